#pragma once

#include <cstdint>
#include <optional>

#include "korvane/Export.hpp"
#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"

namespace korvane {

// What the system chart shows beside a pump's curves.
struct KORVANE_EXPORT sSystemChart {
    std::optional<sSystemCurve> System;  // the system curve, if any
    std::int32_t Parallel = 1;           // identical pumps side by side
    std::int32_t Series = 1;             // identical pumps one after the other
};

// A pump, or a set of identical pumps, on a system curve: drawn over the curve sheet's head panel and on a
// panel of its own whose flow axis reaches the whole set's flow.
class KORVANE_EXPORT SystemCurveChart {
public:
    // Over a head panel already drawn on its linear scale (plot Width x Height px): the system as one pump of
    // the set sees it, and where the rated impeller of the selector's duty point runs on it.
    static void DrawOnHeadPanel(Graphics& g, std::int32_t Width, std::int32_t Height, const sPump& pump,
                                const sPumpSelector& selector, const sSystemChart& chart);
    static void DrawOnHeadPanel(Graphics& g, const sLinearScale& scale, std::int32_t Width, std::int32_t Height,
                                const sPump& pump, const sPumpSelector& selector, const sSystemChart& chart);
    // A panel of plot Width x Height px with the linear panels' frame: the rated curve of one pump, the combined
    // curves of 2 ... N of them, the system curve and where 1 ... N running pumps meet it.
    static void DrawPanel(Graphics& g, std::int32_t Width, std::int32_t Height, const sPump& pump,
                          const sPumpSelector& selector, const sSystemChart& chart);
    // The same, setting the linear scale of `scales` (one drawing's).
    static void DrawPanel(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height, const sPump& pump,
                          const sPumpSelector& selector, const sSystemChart& chart);

    // Height of the page, px: the curve sheet with the system panel below it.
    static std::int32_t PageHeight(std::int32_t Width = CurveSheetPage::DefaultWidth);
    // The curve sheet of the selector's duty point (each pump's share) with the system drawn over its head
    // panel, and the system panel below; Density in kg/m3.
    static void DrawPage(Graphics& g, const sPump& pump, const sPumpSelector& selector, float Density,
                         std::int32_t Width, const sSystemChart& chart, sCurveSheetOptions options = {});
};

}  // namespace korvane
