#include "korvane/units/Conversion.hpp"

namespace korvane {

namespace {

// The factors are the single-precision values of their decimals; the arithmetic is done in double.
constexpr double kFeet = 3.28f;
constexpr double kLitrePerSecond = 3.6f;
constexpr double kLitrePerMinute = 0.06f;
constexpr double kUsGallonPerMinute = 0.227f;
constexpr double kFahrenheitScale = 1.8f;
constexpr double kFahrenheitOffset = 32.0f;
constexpr double kHorsepower = 0.75f;
constexpr double kMilli = 1000.0f;
// Pressures work in bar absolute: a gauge reading adds the standard atmosphere, and a psi is 0.0689476 bar.
// These two are physical constants, kept in double so that 1 barg reads 2.01325 bara.
constexpr double kAtmosphere = 1.01325;
constexpr double kBarPerPsi = 0.0689476;

}  // namespace

float Conversion::Convert(float value, std::string_view unit) {
    const double v = value;
    if (unit == "ft") return static_cast<float>(v / kFeet);
    if (unit == "lit/s") return static_cast<float>(v * kLitrePerSecond);
    if (unit == "lit/min") return static_cast<float>(v * kLitrePerMinute);
    if (unit == "USgpm") return static_cast<float>(v * kUsGallonPerMinute);
    if (unit == "F") return static_cast<float>((v - kFahrenheitOffset) / kFahrenheitScale);
    if (unit == "hp") return static_cast<float>(v * kHorsepower);
    if (unit == "mm") return static_cast<float>(v / kMilli);
    if (unit == "barg") return static_cast<float>(v + kAtmosphere);
    if (unit == "psia") return static_cast<float>(v * kBarPerPsi);
    if (unit == "psig") return static_cast<float>(v * kBarPerPsi + kAtmosphere);
    return value;
}

float Conversion::BackConvert(float value, std::string_view unit) {
    const double v = value;
    if (unit == "ft") return static_cast<float>(v * kFeet);
    if (unit == "lit/s") return static_cast<float>(v / kLitrePerSecond);
    if (unit == "lit/min") return static_cast<float>(v / kLitrePerMinute);
    if (unit == "USgpm") return static_cast<float>(v / kUsGallonPerMinute);
    if (unit == "F") return static_cast<float>(v * kFahrenheitScale + kFahrenheitOffset);
    if (unit == "hp") return static_cast<float>(v / kHorsepower);
    if (unit == "mm") return static_cast<float>(v * kMilli);
    if (unit == "barg") return static_cast<float>(v - kAtmosphere);
    if (unit == "psia") return static_cast<float>(v / kBarPerPsi);
    if (unit == "psig") return static_cast<float>((v - kAtmosphere) / kBarPerPsi);
    return value;
}

}  // namespace korvane
