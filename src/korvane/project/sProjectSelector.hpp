#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The pump chosen for a project item and how its curve sheet is shown.
struct KORVANE_EXPORT sProjectSelector {
    std::string SelectedPumpName;      // name of the chosen pump; empty until one is chosen
    bool bShowQmin = false;            // mark the minimum flow on the curve sheet
    bool bShowQmax = false;            // mark the maximum flow on the curve sheet
    bool bShowWaterNPSH = false;       // show the NPSH required for water
    std::string BalancingGrade;        // impeller balancing grade
    std::string FB;                    // FB value as typed
    std::string SelectedCouplingSize;  // size of the chosen coupling

    friend bool operator==(const sProjectSelector&, const sProjectSelector&) = default;
};

}  // namespace korvane
