/*
 * Estimates motor efficiency in two stages. The class picks a row of cubic coefficients and the
 * pole count a column, which give the efficiency at rated load. A rated figure is then corrected
 * for part load by splitting its losses into a fixed and a load-dependent share.
 */
#include "korvane/equipment/MotorEfficiency.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {

// eta = A (log10 P)^3 + B (log10 P)^2 + C log10 P + D, % for P in kW, per class and for 2, 4 and 6 poles.
struct Fit {
    double a, b, c, d;
};

constexpr std::array<std::array<Fit, 3>, 3> kFits{{
    {{{0.2972, -3.3454, 13.0651, 79.077}, {0.0278, -1.9247, 10.4395, 80.9761}, {0.0148, -2.4978, 13.247, 77.5603}}},
    {{{0.3569, -3.3076, 11.6108, 82.2503}, {0.0773, -1.8951, 9.2984, 83.7025}, {0.1252, -2.613, 11.9963, 80.4769}}},
    {{{0.34, -3.0479, 10.293, 84.8208}, {0.2412, -2.3608, 8.446, 86.8321}, {0.3598, -3.2107, 10.7933, 84.107}}},
}};

}  // namespace

std::int32_t MotorEfficiency::GetPoles(std::int32_t speed) {
    if (speed >= 2000) return 2;
    if (speed >= 1200) return 4;
    if (speed >= 850) return 6;
    return 8;
}

float MotorEfficiency::GetNominal(MotorClass motorClass, std::int32_t poles, float ratedPower) {
    // Clamping before the subtraction keeps the row index within 0 to 2, even for an enum value
    // cast from an unlisted number.
    const auto cls = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(motorClass), 2, 4) - 2);
    const std::size_t column = poles <= 2 ? 0 : poles <= 4 ? 1 : 2;
    const Fit& f = kFits[cls][column];
    const double x = std::log10(std::clamp(static_cast<double>(ratedPower), 0.75, 200.0));
    return static_cast<float>(((f.a * x + f.b) * x + f.c) * x + f.d);
}

float MotorEfficiency::GetAtLoad(float ratedEfficiency, float load) {
    const double eta = ratedEfficiency / 100.0, x = load;
    // Written as negated comparisons so that NaN also returns 0.
    if (!(eta > 0) || !(x > 0)) return 0;
    const double losses = 1 / eta - 1;
    // At 90 % and half load the losses are 0.111 * (0.35 + 0.65 * 0.25) = 0.057, giving 0.5 /
    // 0.557 = 89.8 %. At load 1 the rated figure comes back.
    return static_cast<float>(100 * x / (x + losses * (FixedLossShare + (1 - FixedLossShare) * x * x)));
}

}  // namespace korvane
