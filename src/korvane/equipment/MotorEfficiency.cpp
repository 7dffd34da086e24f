#include "korvane/equipment/MotorEfficiency.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvane {

namespace {

// eta = A (log10 P)^3 + B (log10 P)^2 + C log10 P + D, % for P in kW, per class and for 2, 4, 6 and 8 poles.
struct Fit {
    double a, b, c, d;
};

// The published fits hold from 0.75 to 200 kW.
constexpr std::array<std::array<Fit, 4>, 3> kFits{{
    {{{0.2972, -3.3454, 13.0651, 79.077},
      {0.0278, -1.9247, 10.4395, 80.9761},
      {0.0148, -2.4978, 13.247, 77.5603},
      {2.1311, -12.029, 26.719, 69.735}}},
    {{{0.3569, -3.3076, 11.6108, 82.2503},
      {0.0773, -1.8951, 9.2984, 83.7025},
      {0.1252, -2.613, 11.9963, 80.4769},
      {0.7189, -5.1678, 15.705, 77.074}}},
    {{{0.34, -3.0479, 10.293, 84.8208},
      {0.2412, -2.3608, 8.446, 86.8321},
      {0.3598, -3.2107, 10.7933, 84.107},
      {0.6556, -4.7229, 13.977, 80.247}}},
}};

// Small motors, 0.12 to 0.55 kW, have fits of their own.
constexpr std::array<std::array<Fit, 4>, 3> kSmallFits{{
    {{{22.4864, 27.7603, 37.8091, 82.458},
      {17.2751, 23.978, 35.5822, 84.9935},
      {-15.9218, -30.258, 16.6861, 79.1838},
      {6.4855, 9.4748, 36.852, 70.762}}},
    {{{6.8532, 6.2006, 25.1317, 84.0392},
      {7.6356, 4.8236, 21.0903, 86.0998},
      {-17.361, -44.538, -3.0554, 79.1318},
      {-0.5896, -25.526, 4.2884, 75.831}}},
    {{{-8.8538, -20.3352, 8.9002, 85.0641},
      {8.432, 2.6888, 14.6236, 87.6153},
      {-13.0355, -36.9497, -4.3621, 82.0009},
      {-4.9735, -21.453, 2.6653, 79.055}}},
}};

constexpr double kSmallMin = 0.12, kSmallMax = 0.55, kLargeMin = 0.75, kLargeMax = 200;

double Evaluate(const Fit& f, double kw) {
    const double x = std::log10(kw);
    return ((f.a * x + f.b) * x + f.c) * x + f.d;
}

}  // namespace

std::int32_t MotorEfficiency::GetPoles(std::int32_t speed) {
    if (speed >= 2000) return 2;
    if (speed >= 1200) return 4;
    if (speed >= 850) return 6;
    return 8;
}

float MotorEfficiency::GetNominal(MotorClass motorClass, std::int32_t poles, float ratedPower) {
    const auto cls = static_cast<std::size_t>(std::clamp(static_cast<std::int32_t>(motorClass), 2, 4) - 2);
    const std::size_t column = poles <= 2 ? 0 : poles <= 4 ? 1 : poles <= 6 ? 2 : 3;
    const Fit& large = kFits[cls][column];
    const Fit& small = kSmallFits[cls][column];
    const double kw = ratedPower;
    double eta = 0;
    if (!(kw > kSmallMax)) {
        eta = Evaluate(small, std::max(kw, kSmallMin));
    } else if (kw < kLargeMin) {
        // No rating of the series lies between the two ranges; a motor there takes the straight line
        // between their end figures rather than either fit outside its range.
        const double t = (kw - kSmallMax) / (kLargeMin - kSmallMax);
        eta = Evaluate(small, kSmallMax) * (1 - t) + Evaluate(large, kLargeMin) * t;
    } else {
        eta = Evaluate(large, std::min(kw, kLargeMax));
    }
    return static_cast<float>(eta);
}

float MotorEfficiency::GetAtLoad(float ratedEfficiency, float load) {
    const double eta = ratedEfficiency / 100.0, x = load;
    if (!(eta > 0) || !(x > 0)) return 0;
    const double losses = 1 / eta - 1;
    return static_cast<float>(100 * x / (x + losses * (FixedLossShare + (1 - FixedLossShare) * x * x)));
}

}  // namespace korvane
