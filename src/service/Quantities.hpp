#pragma once

// Quantities as a request gives them: a number in one of the system's unit names.

#include <string>
#include <vector>

#include "korvane/units/Quantity.hpp"

namespace korvane {

// A number in a named unit, as typed on the command line or given as a query parameter.
struct sQuantity {
    double value = 0;  // in `unit`
    std::string unit;  // a unit name ("USgpm", "ft"); empty for the working unit of its quantity
    std::string text;  // the number as the user wrote it, for messages; empty to show `value`
};

class Quantities {
public:
    // Unit names the library converts for a quantity, the working unit first.
    static std::vector<std::string> UnitNames(Quantity quantity);

    // Fails with a request error on `parameter` naming the accepted units unless `unit` is one of them.
    static void CheckUnit(Quantity quantity, const std::string& unit, const std::string& parameter);

    // The quantity in the working unit of its kind; a request error on `parameter` (its unit on
    // "`parameter`-unit") when the unit is unknown or the value leaves the single-precision range.
    static double Working(const sQuantity& q, Quantity quantity, const std::string& parameter);

    // `value` given in `unit`, taken as a 32-bit value, converted to the working unit of its quantity by the
    // exact unit definitions.
    static double ToWorking(double value, const std::string& unit);

    // `value` given in the working unit converted to `unit`, by the exact unit definitions.
    static double FromWorking(double value, const std::string& unit);
};

}  // namespace korvane
