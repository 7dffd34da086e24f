#pragma once

#include "korvane/Export.hpp"
#include "korvane/PointF.hpp"

namespace korvane {

// A guaranteed point of a pump test with its tolerances.
struct KORVANE_EXPORT sLabTestPoint {
    PointF PG;          // guaranteed flow (m3/h) and value (head m, or power kW)
    float QTolMin = 0;  // flow tolerance below, % of PG.X
    float QTolMax = 0;  // flow tolerance above, % of PG.X
    float HTolMin = 0;  // value tolerance below, % of PG.Y; 0 leaves a power limit untested
    float HTolMax = 0;  // value tolerance above, % of PG.Y; 0 leaves a power limit untested
};

}  // namespace korvane
