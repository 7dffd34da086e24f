#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "korvane/PointF.hpp"
#include "korvane/hydraulics/ChartScales.hpp"

namespace korvane::detail {

// Steps of a coverage area's outline on the logarithmic scale of the chart it is drawn on.
struct CoverageOutline {
    // One point per pixel column from column `from` to column `to` (either direction) on the head curve c.
    static void AddCurveColumns(const sLogScale& scale, std::vector<PointF>& points, std::span<const float> c,
                                std::int32_t from, std::int32_t to);
    // 200 points on the straight segment between two (flow m3/h, head m) points.
    static void AddSegment(const sLogScale& scale, std::vector<PointF>& points, PointF from, PointF to);
};

}  // namespace korvane::detail
