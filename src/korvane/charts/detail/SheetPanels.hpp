#pragma once

#include <cstdint>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane::detail {

// The NPSH and power panels as a curve-sheet page draws them by default: like sPump::DrawNPSH and
// sPump::DrawPower, except that their rated curves follow the rated impeller's head for the liquid, so that
// for a viscous liquid they pass through the duty point's NPSH and power. For water they are the same.
class SheetPanels {
public:
    // The head panel's linear scale as sPump::DrawRatedCurves sets it, so that layers beneath its curves
    // can be drawn first; flow and head receive the axes.
    static sLinearScale HeadScale(const sPump& pump, const sPumpSelector& selector, std::int32_t W, std::int32_t H,
                                  sAxis& flow, sAxis& head);
    static void DrawNPSH(const sPump& pump, Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
                         const sPumpSelector& selector, bool bStandardCurves, bool bInner, bool bRated, bool bImpSize);
    static void DrawPower(const sPump& pump, Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
                          const sPumpSelector& selector, float Density, bool bStandardCurves, bool bRated, bool bInner,
                          bool bImpSize);
};

}  // namespace korvane::detail
