#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Motor ratings chosen by the user as text: a number, a space and a power unit ("20 hp", "15 kw").
class KORVANE_EXPORT PowerRating {
public:
    // The rating restated in kW by the exact unit definitions ("20 hp" gives "14.914 kw"), for the motor
    // sizing, whose own reading of "hp" keeps the catalogue's rounded 0.75 kW. A text that does not read as
    // a rating in a known power unit is returned unchanged, for the sizing to deal with as before.
    static std::string InKiloWatts(const std::string& text);
};

}  // namespace korvane
