/*
 * Checks a number given in a named unit and converts it to the working unit through the library.
 * UnitNames is the base of the rest: CheckUnit accepts only its names, and Working takes its first
 * name when no unit was given. Working checks the unit, then the range, then converts and checks
 * the result, reporting each failure as a RequestError.
 */
#include "service/Quantities.hpp"

#include "service/RequestError.hpp"

#include "korvane/korvane.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace korvane {

std::vector<std::string> Quantities::UnitNames(Quantity quantity) {
    const auto library = [](UnitType t) {
        auto names = Units::GetUnits(t);
        return names ? *names : std::vector<std::string>{};
    };
    switch (quantity) {
        case Quantity::Flow:
            return library(UnitType::FlowRate);
        case Quantity::Head:
            return library(UnitType::Head);
        case Quantity::Length:
            return {"m", "ft", "mm"};
        case Quantity::Temperature:
            return library(UnitType::Temperature);
        case Quantity::Power:
            return {"kw", "KW", "hp"};
        case Quantity::Density:
            return library(UnitType::Density);
        case Quantity::Viscosity:
            return {"cSt"};
        case Quantity::Speed:
            return library(UnitType::Speed);
    }
    return {};
}

void Quantities::CheckUnit(Quantity quantity, const std::string& unit, const std::string& parameter) {
    const auto names = UnitNames(quantity);
    if (std::find(names.begin(), names.end(), unit) != names.end()) return;
    std::string list;
    for (const auto& n : names) list += (list.empty() ? "" : ", ") + n;
    throw RequestError(parameter, "unknown unit '" + unit + "' (use one of " + list + ")");
}

double Quantities::Working(const sQuantity& q, Quantity quantity, const std::string& parameter) {
    const auto names = UnitNames(quantity);
    // An empty unit means the first listed name, so reordering a list in UnitNames changes what a
    // bare number means.
    const std::string unit = q.unit.empty() && !names.empty() ? names.front() : q.unit;
    CheckUnit(quantity, unit, parameter + "-unit");
    std::string shown = q.text;
    if (shown.empty()) {
        char buf[64];
        // to_chars writes no terminating zero, so the text ends at the pointer it returns.
        shown.assign(buf, std::to_chars(buf, buf + sizeof buf, q.value).ptr);
    }
    // Every quantity ends up in a 32-bit field; beyond its range it would turn into infinity.
    if (!std::isfinite(q.value) || std::fabs(q.value) > std::numeric_limits<float>::max())
        throw RequestError(parameter, "'" + shown + "' is too large");
    // A value that fits a float can still overflow when converted, hence the second check on the
    // result.
    const double value = ToWorking(q.value, unit);
    if (!std::isfinite(value)) throw RequestError(parameter, "'" + shown + "' " + unit + " is too large");
    return value;
}

// The value is narrowed to a float here without a check; Working tests the range before it calls
// this.
double Quantities::ToWorking(double value, const std::string& unit) {
    return Conversion::Convert(static_cast<float>(value), unit);
}

double Quantities::FromWorking(double value, const std::string& unit) {
    return Conversion::BackConvert(static_cast<float>(value), unit);
}

}  // namespace korvane
