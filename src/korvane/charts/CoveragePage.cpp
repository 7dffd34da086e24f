/*
 * Pads the extreme flows and heads of a set of pumps into logarithmic axis ranges, then draws the
 * coverage chart with them. Sorting, areas, grid and names follow in that order on one label
 * layer, and the final flush comes after everything it has to arrange.
 */
#include "korvane/charts/CoveragePage.hpp"

#include <algorithm>
#include <cmath>

#include "korvane/charts/Chart.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/detail/CoverageLayout.hpp"
#include "korvane/hydraulics/sOverlappingMinMax.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

sCoverageRanges CoveragePage::Ranges(const sOverlappingMinMax& extremes) {
    sCoverageRanges r;
    r.hMin = static_cast<float>(std::max(extremes.hMin * 0.8, 0.5));
    // The power leaves 15 % of the logarithmic span free: 100 m3/h gives 100^(1/0.85), about 225,
    // and log 100 is 0.85 of log 225. The floor of 2 keeps that logarithm positive.
    r.qMax = static_cast<float>(std::pow(std::max(extremes.qMax, 2.0f), 1 / 0.85));
    r.hMax = static_cast<float>(r.hMin * std::pow(std::max(extremes.hMax / r.hMin, 1.5f), 1 / 0.85));
    return r;
}

void CoveragePage::Draw(Graphics& g, Bitmap& bmp, std::vector<sPump> pumps, std::int32_t familySpeed,
                        const sCoverageRanges& r, std::int32_t x, std::int32_t y, std::int32_t Width,
                        std::int32_t Height, float viscosity, float brightness, Color bk, bool bLiteral) {
    if (bLiteral) {
        Chart::DrawOverlappingCurves(g, std::move(pumps), familySpeed, r.qMax, r.hMin, r.hMax, x, y, Width, Height,
                                     viscosity, brightness, bk, bmp);
        return;
    }
    const CoverageLayout l(x, y, Width, Height);
    LabelGraphics layer(g);
    // The areas overlap everywhere: their outlines cannot be kept clear, the other labels can.
    layer.SetAvoidCurves(false);
    layer.AddPlotArea(
        RectangleF{static_cast<float>(x), l.Y(40), l.RightFrame() - static_cast<float>(x), l.Bottom() - l.Y(40)});
    Chart::SortForCoverage(pumps);
    Chart::DrawCoverageAreas(layer, pumps, familySpeed, r.qMax, r.hMin, r.hMax, x, y, Width, Height, viscosity,
                             brightness, bk);
    Chart::DrawLogDiagrams(layer, bmp, r.qMax, r.hMin, r.hMax, x, y, Width, Height, bk);
    layer.SetTextRole(LabelGraphics::TextRole::Movable);
    // Heads go in as hMax before hMin here, the reverse of the Chart calls above.
    for (const sPump& pump : pumps) pump.DrawPumpName(layer, r.qMax, r.hMax, r.hMin, Width, Height, x, y, viscosity);
    layer.Flush();
}

}  // namespace korvane
