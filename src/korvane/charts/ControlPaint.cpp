/*
 * Shades a colour by moving its channels part of the way to 255 or 0. An open-ended amount is
 * first turned into a fraction from 0 to 1.
 */
#include "korvane/charts/ControlPaint.hpp"

#include <cmath>
#include <cstdint>

namespace korvane {

namespace {

double Fraction(float amount) {
    if (!(amount > 0)) return 0.0;  // also catches NaN
    // Infinity divided by infinity would give NaN.
    if (std::isinf(amount)) return 1.0;
    return static_cast<double>(amount) / (1.0 + static_cast<double>(amount));
}

std::uint8_t Toward(std::uint8_t channel, double target, double t) {
    // Since t stays within 0 to 1, the result lies between channel and target and fits a byte.
    // Channel 100 toward 255 with amount 1 gives 177.5, rounded to 178.
    const double v = channel + (target - channel) * t;
    return static_cast<std::uint8_t>(std::lround(v));
}

}  // namespace

Color ControlPaint::Light(Color color, float amount) {
    const double t = Fraction(amount);
    return Color{color.A, Toward(color.R, 255, t), Toward(color.G, 255, t), Toward(color.B, 255, t)};
}

Color ControlPaint::Dark(Color color, float amount) {
    const double t = Fraction(amount);
    return Color{color.A, Toward(color.R, 0, t), Toward(color.G, 0, t), Toward(color.B, 0, t)};
}

}  // namespace korvane
