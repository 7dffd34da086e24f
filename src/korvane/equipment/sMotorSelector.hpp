#pragma once

#include <cstdint>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// A motor sizing request for a chosen pump at its duty point.
struct KORVANE_EXPORT sMotorSelector {
    std::string AreaClassification;            // "Safe Area" or a hazardous-area class name
    std::string type;                          // pump type code, kept for the host
    std::int32_t Speed = 0;                    // rpm, kept for the host (sizing uses the pump's own speed)
    float Q = 0;                               // duty flow, m3/h
    float H = 0;                               // duty head, m
    bool bViscosity = false;                   // kept for the host
    float viscosity = 0;                       // liquid viscosity, cSt
    float Density = 0;                         // liquid density, kg/m3
    float Temperature = 0;                     // liquid temperature for the derating, degrees C
    float Altitude = 0;                        // site altitude for the derating, m
    bool bOpenValved = false;                  // size at the end of the curve
    std::string DeratingFactor;                // a number replacing the power margin; empty for none
    std::string RecommendedPower;              // a rating chosen by the user, "15 kw"; empty for none
    bool bMotorSizingBasedOnEndCurve = false;  // size at the end of the curve, ignoring both overrides
};

}  // namespace korvane
