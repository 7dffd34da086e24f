#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Bearing sizes of an overhung pump, common to the OH1 and OH2 technical tables.
struct KORVANE_EXPORT sTechnicalOH {
    std::string BearingSizeMotorSide;  // bearing designation at the coupling end
    std::string BearingSizePumpSide;   // bearing designation at the impeller end
};

}  // namespace korvane
