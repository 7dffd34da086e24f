#pragma once

#include <string_view>

#include "korvane/Export.hpp"

namespace korvane {

// Conversions between a named unit and the library's working unit of the same quantity.
// A name the table does not know (the working units, viscosity units, "kw", "") passes the value unchanged.
class KORVANE_EXPORT Conversion {
public:
    // `value` given in `unit`, in the working unit (m3/h, m, degrees C, kW, bara).
    static float Convert(float value, std::string_view unit);
    // `value` given in the working unit, in `unit`.
    static float BackConvert(float value, std::string_view unit);
};

}  // namespace korvane
