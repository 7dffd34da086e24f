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
struct sLogScale;

// Axis ranges of a coverage chart, m3/h and m.
struct KORVANE_EXPORT sCoverageRanges {
    float qMax = 0;  // flow at the chart's right edge, m3/h
    float hMin = 0;  // head at the bottom frame, m
    float hMax = 0;  // head at the chart's top edge, m
};

// A coverage chart for publishing: the chart of Chart::DrawOverlappingCurves
// drawn through a LabelGraphics layer, with a title, a legend per speed and
// the model labels on white boxes clear of each other and of the frame. Each
// pump's area spans its allowable operating range (0.3 to 1.2 times the
// best-efficiency flow, within the curve) between its largest and smallest
// impellers, as makers' range charts show it.
class KORVANE_EXPORT CoveragePage {
public:
    // Ranges that leave the largest areas inside the frame with some room: the logarithmic axes put qMax and hMax
    // at the chart's outer edges, beyond the frame.
    static sCoverageRanges Ranges(const sOverlappingMinMax& extremes);
    // Draws the chart of pumps on g, which draws into bmp (background bk), in the rectangle x, y, Width, Height;
    // familySpeed (rpm) picks the colours. The grid is toggled on bmp, as for a PNG. bLiteral draws exactly
    // Chart::DrawOverlappingCurves.
    static void Draw(Graphics& g, Bitmap& bmp, std::vector<sPump> pumps, std::int32_t familySpeed,
                     const sCoverageRanges& ranges, std::int32_t x, std::int32_t y, std::int32_t Width,
                     std::int32_t Height, float viscosity, float brightness, Color bk, bool bLiteral = false);
    // The same published chart with no bitmap, for vector output: the grid is drawn as lines, grey over the
    // background and, over each area, white or dark grey, whichever reads better on its shade.
    static void Draw(Graphics& g, std::vector<sPump> pumps, std::int32_t familySpeed, const sCoverageRanges& ranges,
                     std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height, float viscosity,
                     float brightness, Color bk);
    // The outline of a pump's allowable operating range between its largest and smallest impellers for the
    // liquid's viscosity (cSt), px on the chart's logarithmic scale: along the largest impeller from its
    // allowable minimum to its maximum flow, across to the smallest impeller's maximum, back along the smallest
    // and up to the start. A curve without a best-efficiency flow spans its whole measured range.
    static std::vector<PointF> AllowableOutline(const sLogScale& scale, const sPump& pump, float viscosity);
};

}  // namespace korvane
