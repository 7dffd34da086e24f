#pragma once

#include <cstdint>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// Highest drive speed a request may ask for, rpm: the synchronous speed of a two-pole motor at 60 Hz.
inline constexpr std::int32_t kMaxDriveSpeed = 3600;

// The drive limits and the impeller of a variable-speed selection.
struct KORVANE_EXPORT sVariableSpeedQuery {
    SpeedImpeller Impeller = SpeedImpeller::Largest;  // the impeller the drive turns
    std::int32_t MinSpeed = 0;                        // lowest speed allowed, rpm; 0 for no limit
    std::int32_t MaxSpeed = 0;  // highest speed allowed, rpm; 0 for each pump's catalogue speed, which no pump then
                                // passes
};

// One ranked candidate of a variable-speed selection.
struct KORVANE_EXPORT sSpeedSelectedPump {
    sPump pump;           // the catalogue pump, at its catalogue speed
    bool bRed = false;    // a defect is set at the speed found (copy of rating.spec.bRed)
    sSpeedRating rating;  // the speed found and the rating there
};

}  // namespace korvane
