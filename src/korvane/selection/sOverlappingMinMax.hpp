#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// Flow and head ranges covered by a set of pumps, for the coverage chart.
struct KORVANE_EXPORT sOverlappingMinMax {
    float qMin = 0;  // smallest flow, m3/h
    float qMax = 0;  // largest flow, m3/h
    float hMin = 0;  // smallest head, m
    float hMax = 0;  // largest head, m
};

}  // namespace korvane
