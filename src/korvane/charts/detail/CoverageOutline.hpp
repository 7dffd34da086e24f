#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "korvane/PointF.hpp"

namespace korvane {

// Steps of a coverage area's outline on the logarithmic chart scale set last.
struct CoverageOutline {
    // One point per pixel column from column `from` to column `to` (either direction) on the head curve c.
    static void AddCurveColumns(std::vector<PointF>& points, std::span<const float> c, std::int32_t from,
                                std::int32_t to);
    // 200 points on the straight segment between two (flow m3/h, head m) points.
    static void AddSegment(std::vector<PointF>& points, PointF from, PointF to);
};

}  // namespace korvane
