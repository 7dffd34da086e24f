#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

struct sPump;
struct sPumpSelector;
struct sChartScales;
struct sLinearScale;

// What a curve-sheet page shows; every switch is on by default.
struct KORVANE_EXPORT sCurveSheetOptions {
    bool bStandardCurves = true;  // the stored impeller curves
    bool bInner = true;           // also the inner impeller curves 1 to 3
    bool bRated = true;           // the rated curve and the duty-point mark
    bool bWater = true;           // the water envelope of a viscous liquid
    bool bEfficiencies =
        true;  // efficiency labels on the head curves (published pages: where no line of equal efficiency is drawn)
    bool bImpSize = true;                       // impeller diameters at the curve ends
    bool bShowQmin = true;                      // the minimum-flow line
    bool bShowQmax = true;                      // the maximum-flow line
    bool bIsoEfficiency = true;                 // lines of equal efficiency on the head panel (not on literal pages)
    bool bLiteral = false;                      // the panels exactly as their drawing operations draw them
    bool bRegions = true;                       // the preferred and allowable regions along the rated curve
                                                // (not on literal pages)
    std::string TestGrade;                      // acceptance grade whose band is drawn around the duty point
                                                // ("2B"); none when empty (not on literal pages)
    std::string Heading = "Performance curve";  // text of the page's header band
    // The title block's figures and the power band's density in the document's units: the value in the SI
    // unit the page writes it in ("m3/h", "m", "kW", "mm", "kg/m3") and its decimals. Empty, and on literal
    // pages, the page writes SI.
    std::function<std::string(float, std::string_view, std::int32_t)> Figure;
    // Drawn over the head panel once its curves are in, on the panel's scale (plot width and height, px).
    std::function<void(Graphics&, const sLinearScale&, std::int32_t, std::int32_t)> HeadPanelOverlay;
};

// A complete curve sheet as a host lays it out on one page: a title block with
// the pump and its duty point above the head, NPSH and power panels, which
// share one flow axis. By default the page is drawn for publishing: through a
// LabelGraphics layer, so that no label covers another, with one form of each
// impeller diameter and with lines of equal efficiency in place of the
// percentages on the curves. A literal page shows the panels as drawn.
class KORVANE_EXPORT CurveSheetPage {
public:
    // page width used when none is given, px
    static constexpr std::int32_t DefaultWidth = 900;

    // where the duty point lies when it is outside the pump's curves ("above the largest impeller", "below
    // the smallest impeller" or "beyond the end of the curves"); empty when it lies inside
    static std::string OutsideNote(const sPump& pump, const sPumpSelector& selector);
    // height of a page Width px wide, px
    static std::int32_t PageHeight(std::int32_t Width = DefaultWidth);
    // draws the page with its top-left corner at (0, 0) of g; Density in kg/m3
    static void Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, float Density,
                     std::int32_t Width = DefaultWidth, const sCurveSheetOptions& options = {});
    // the same page on the scales of one drawing, which it sets; the page draws on nothing process-wide
    static void Draw(Graphics& g, sChartScales& scales, const sPump& pump, const sPumpSelector& selector, float Density,
                     std::int32_t Width = DefaultWidth, const sCurveSheetOptions& options = {});
};

}  // namespace korvane
