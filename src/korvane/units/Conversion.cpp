#include "korvane/units/Conversion.hpp"

#include <string>

#include "korvane/Error.hpp"
#include "korvane/units/UnitNames.hpp"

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

// Exact definitions: the working unit per unit named, as a scale and an offset (working = v * scale + offset).
struct Exact {
    std::string_view unit;
    double scale;
    double offset;
};

constexpr double kPsiInBar = 0.45359237 * 9.80665 / (0.0254 * 0.0254) / 1e5;  // pound-force per square inch

constexpr Exact kExact[] = {
    {"ft", 0.3048, 0},
    {"mm", 0.001, 0},
    {"lit/s", 3.6, 0},
    {"lit/min", 0.06, 0},
    {"USgpm", 3.785411784 * 60 / 1000, 0},
    {"F", 1 / 1.8, -32 / 1.8},  // worked as (v - 32) / 1.8 below, so that 212 F is exactly 100 C
    {"hp", 0.74569987158227022, 0},
    {"barg", 1, kAtmosphere},
    {"psia", kPsiInBar, 0},
    {"psi", kPsiInBar, 0},
    {"psig", kPsiInBar, kAtmosphere},
    {"atm", kAtmosphere, 0},
    {"kPa", 0.01, 0},
    {"MPa", 10, 0},
    {"kg/cm2", 0.980665, 0},
};

const Exact* FindExact(std::string_view unit) {
    for (const Exact& e : kExact)
        if (e.unit == unit) return &e;
    if (!unit.empty() && !UnitNames::IsAnyKnown(unit))
        throw Error("unknown unit " + QuoteText(unit) + ": no quantity has a unit of that name");
    return nullptr;
}

}  // namespace

double Conversion::ToWorking(double value, std::string_view unit) {
    const Exact* e = FindExact(unit);
    if (e == nullptr) return value;
    if (e->unit == "F") return (value - 32) / 1.8;
    return value * e->scale + e->offset;
}

double Conversion::FromWorking(double value, std::string_view unit) {
    const Exact* e = FindExact(unit);
    if (e == nullptr) return value;
    if (e->unit == "F") return value * 1.8 + 32;
    return (value - e->offset) / e->scale;
}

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
