#pragma once

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"

namespace korvane {

// One ranked candidate of a catalogue selection.
struct KORVANE_EXPORT sSelectedPump {
    sPump pump;                    // the catalogue pump
    bool bRed = false;             // a defect is set (copy of spec.bRed)
    float value = 0;               // ranking value, higher is better (copy of spec.value)
    sPumpSpec spec;                // rating at the duty point
    bool bViscosityRange = false;  // the viscosity correction is outside its range (copy of spec.DefectViscosityRange)
};

}  // namespace korvane
