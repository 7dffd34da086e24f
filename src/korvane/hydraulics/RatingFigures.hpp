#pragma once

#include <optional>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"

namespace korvane {

// A range of flows, m3/h.
struct KORVANE_EXPORT sFlowRange {
    float Min = 0;  // lowest flow, m3/h
    float Max = 0;  // highest flow, m3/h
};

// Figures derived from a rating, named apart from the rating's own fields: the rating's Qmin and Qmax are
// the ends of the rated curve, not the flows a pump may run at.
class KORVANE_EXPORT RatingFigures {
public:
    // The allowable operating region: from 0.3 x QBEP to 1.2 x QBEP, but no further than the end of the rated
    // curve, m3/h (the region whose leaving sets DefectAllowableRegion).
    static sFlowRange AllowableFlow(const sPumpSpec& spec);
    // The NPSH required at the duty point, m; none for a pump of type `type` that has no NPSH requirement
    // (a submersible pump, whose model gives a nominal 1 m) or no NPSH curve (0 or no number).
    static std::optional<float> NPSHRequired(const std::string& type, const sPumpSpec& spec);
};

}  // namespace korvane
