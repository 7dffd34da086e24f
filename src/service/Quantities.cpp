#include "service/Quantities.hpp"

#include "service/RequestError.hpp"

#include "korvane/korvane.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace korvane {

std::vector<std::string> Quantities::UnitNames(Quantity quantity) {
    // A request gives kinematic viscosity only: centipoise would need the liquid's density first.
    if (quantity == Quantity::Viscosity) return {"cSt"};
    return korvane::UnitNames::Known(quantity);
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
    const std::string unit = q.unit.empty() && !names.empty() ? names.front() : q.unit;
    CheckUnit(quantity, unit, parameter + "-unit");
    std::string shown = q.text;
    if (shown.empty()) {
        char buf[64];
        shown.assign(buf, std::to_chars(buf, buf + sizeof buf, q.value).ptr);
    }
    // Every quantity ends up in a 32-bit field; beyond its range it would turn into infinity.
    if (!std::isfinite(q.value) || std::fabs(q.value) > std::numeric_limits<float>::max())
        throw RequestError(parameter, "'" + shown + "' is too large");
    const double value = ToWorking(q.value, unit);
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        throw RequestError(parameter, "'" + shown + "' " + unit + " is too large");
    // Stored as a 32-bit value, as every quantity is.
    return static_cast<float>(value);
}

double Quantities::ToWorking(double value, const std::string& unit) {
    // The value as the 32-bit number it is typed into, so that every front end converts alike.
    return Conversion::ToWorking(static_cast<float>(value), unit);
}

double Quantities::FromWorking(double value, const std::string& unit) {
    return Conversion::FromWorking(value, unit);
}

}  // namespace korvane
