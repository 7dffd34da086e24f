#pragma once

#include <string_view>

#include "korvane/Export.hpp"

namespace korvane {

// Conversions between a named unit and the library's working unit of the same quantity.
class KORVANE_EXPORT Conversion {
public:
    // `value` given in `unit`, in the working unit (m3/h, m, degrees C, kW, bara), with the catalogue's
    // traditional rounded factors (1 ft = 1/3.28 m, 1 USgpm = 0.227 m3/h, 1 hp = 0.75 kW) that hosts and
    // the motor sizing built on them rely on. A name the table does not know (the working units, viscosity
    // units, "kw", "") passes the value unchanged.
    static float Convert(float value, std::string_view unit);
    // `value` given in the working unit, in `unit`; the inverse of Convert.
    static float BackConvert(float value, std::string_view unit);

    // `value` given in `unit`, in the working unit, with the exact definitions of the units (1 ft =
    // 0.3048 m, 1 US gal = 3.785411784 L, 1 hp = 745.69987 W, 1 psi = 6.894757 kPa, 1 atm = 1.01325 bar).
    // Working units and the viscosity names (converted by callers that know the density) pass unchanged,
    // as does an empty name; a name of no quantity (UnitNames) fails with an Error.
    static double ToWorking(double value, std::string_view unit);
    // `value` given in the working unit, in `unit`; the inverse of ToWorking.
    static double FromWorking(double value, std::string_view unit);
};

}  // namespace korvane
