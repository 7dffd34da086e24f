#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// Electrical figures of a pump and motor pair.
struct KORVANE_EXPORT sMotorSpec {
    float Pout = 0;             // motor output power, W
    float AbsorbedCurrent = 0;  // line current, A
    float EffTotal = 0;         // efficiency of pump, transmission and motor together, fraction
    float PH = 0;               // hydraulic power, W
    float PBHP = 0;             // pump shaft power, W
    float Pin = 0;              // electrical input power, W
};

}  // namespace korvane
