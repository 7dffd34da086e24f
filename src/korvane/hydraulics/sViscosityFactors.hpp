#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// Viscosity correction factors at one flow.
struct KORVANE_EXPORT sViscosityFactors {
    bool bUncertainity = false;     // outside the method's range: point conversions keep water values
    bool bNormalCondition = false;  // specific speed within the method's range (60 or less)
    float CH = 0;                   // head factor: viscous head = water head * CH
    float CQ = 0;                   // flow factor: viscous flow = water flow * CQ
    float Ceff = 0;                 // efficiency factor: viscous efficiency = water efficiency * Ceff
    float CNPSH = 0;                // NPSH factor: viscous NPSH required = water NPSH required * CNPSH
};

}  // namespace korvane
