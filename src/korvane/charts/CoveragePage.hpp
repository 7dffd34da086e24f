#pragma once

#include <cstdint>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Bitmap.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/host/Color.hpp"

namespace korvane {

struct sPump;
struct sOverlappingMinMax;

// Axis ranges of a coverage chart, m3/h and m.
struct KORVANE_EXPORT sCoverageRanges {
    float qMax = 0;  // flow at the chart's right edge, m3/h
    float hMin = 0;  // head at the bottom frame, m
    float hMax = 0;  // head at the chart's top edge, m
};

// A coverage chart for publishing: the areas, grid and scales of
// Chart::DrawOverlappingCurves drawn through a LabelGraphics layer, so that
// the model labels move clear of each other and of the frame, read against
// the shade under them, and crowded scale labels are left out.
class KORVANE_EXPORT CoveragePage {
public:
    // Ranges that leave the largest areas inside the frame with some room: the logarithmic axes put qMax and hMax
    // at the chart's outer edges, beyond the frame.
    static sCoverageRanges Ranges(const sOverlappingMinMax& extremes);
    // Draws the chart of pumps on g, which draws into bmp (background bk), in the rectangle x, y, Width, Height;
    // familySpeed (rpm) picks the colours. bLiteral draws exactly Chart::DrawOverlappingCurves.
    static void Draw(Graphics& g, Bitmap& bmp, std::vector<sPump> pumps, std::int32_t familySpeed,
                     const sCoverageRanges& ranges, std::int32_t x, std::int32_t y, std::int32_t Width,
                     std::int32_t Height, float viscosity, float brightness, Color bk, bool bLiteral = false);
};

}  // namespace korvane
