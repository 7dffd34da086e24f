#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// The duty-point query of a selection.
struct KORVANE_EXPORT sPumpSelector {
    float Q = 0;                       // duty flow, m3/h
    float H = 0;                       // duty head, m
    std::vector<std::string> types;    // pump type codes to consider
    std::vector<std::int32_t> speeds;  // running speeds to consider, rpm
    bool bNPSH = false;                // test NPSH required against npsh
    float npsh = 0;                    // NPSH available, m
    std::string ImpellerType;          // impeller type wanted for "SEW" pumps, "All" for any
    bool bViscosity = false;           // apply the viscosity correction
    float viscosity = 1;               // kinematic viscosity, cSt (1 = water)
    float npshRatio = 0;               // least NPSH available over NPSH required; 0 for the fixed margin
};

}  // namespace korvane
