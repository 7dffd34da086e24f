#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// A point of a curve or a chart: X is a flow or a pixel column, Y a head (or
// another quantity plotted against flow) or a pixel row.
struct KORVANE_EXPORT PointF {
    float X = 0;
    float Y = 0;

    friend constexpr bool operator==(const PointF&, const PointF&) = default;
};

}  // namespace korvane
