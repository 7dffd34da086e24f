#pragma once

// The two chart scales as values: one per drawing, so that several drawings can run at once. The static scales
// of Maths and sPump are the default one, for a host that draws one chart at a time.

#include <cstdint>
#include <span>

#include "korvane/Export.hpp"
#include "korvane/PointF.hpp"

namespace korvane {

// Linear scale of one curve-sheet panel: flows from 0 to maxQ m3/h over Width px, values minH..maxH over
// Height px.
struct KORVANE_EXPORT sLinearScale {
    float minH = 0;           // bottom of the vertical axis, panel unit
    float maxH = 0;           // top of the vertical axis, panel unit
    float minQ = 0;           // flow range start, m3/h (the mapping starts at 0)
    float maxQ = 0;           // flow at the right edge, m3/h
    std::int32_t Width = 0;   // plot width, px
    std::int32_t Height = 0;  // plot height, px

    // The scale of flows minQ..maxQ m3/h and values minH..maxH over Width x Height px.
    static sLinearScale Of(float minQ, float maxQ, float minH, float maxH, std::int32_t Width, std::int32_t Height);
    // Plot column of flow q (m3/h), px from the plot's left edge.
    float LinearFromQToX(float q) const;
    // Flow at plot column x, m3/h.
    float LinearFromXToQ(std::int32_t x) const;
    // Plot row of vertical value h (panel unit), px from the plot's top.
    float LinearFromHToY(float h) const;
    // Vertical value at plot row y, panel unit.
    float LinearFromYToH(std::int32_t y) const;
};

// Logarithmic scale of a coverage chart: heads from CurveH0 m, flows from 1 m3/h.
struct KORVANE_EXPORT sLogScale {
    std::int32_t x0 = 0;          // pixel column of the plot's left edge
    std::int32_t y0 = 0;          // pixel row of the plot's top edge
    float CurveH0 = 0;            // head at the bottom edge, m
    float CurveTQ = 0;            // pixels per doubling of flow
    float CurveTH = 0;            // pixels per doubling of head
    std::int32_t CURVE_X = 0;     // horizontal offset, px (always 0)
    std::int32_t CURVE_Y = 0;     // vertical offset, px (always 0)
    std::int32_t CURVE_XMAX = 0;  // plot width, px
    std::int32_t CURVE_YMAX = 0;  // plot height, px

    // Heads minH..HMax m over Height px, flows 1..QMax m3/h over Width px, the plot's top left at x0, y0.
    static sLogScale Of(float minH, std::int32_t Width, std::int32_t Height, float HMax, float QMax, std::int32_t x0,
                        std::int32_t y0);
    // Pixel column of flow Q (m3/h); flows up to 1 m3/h lie on the left edge.
    float FromQToX(float Q) const;
    // Pixel row of head H (m).
    float FromHToY(float H) const;
    // Flow (m3/h) at pixel column X.
    float FromXToQ(std::int32_t X) const;
    // Head (m) at pixel row Y.
    float FromYToH(std::int32_t Y) const;
    // Writes points n..n+199 along the straight segment (Q1 m3/h, H1 m) to (Q2, H2), mapped to this scale.
    void Add200Points(float H1, float Q1, float H2, float Q2, std::span<PointF> points, std::int32_t n) const;
};

// The scales of one drawing: each panel or chart sets the one it draws on, and what it draws next on the same
// page reads it back.
struct KORVANE_EXPORT sChartScales {
    sLinearScale linear;  // the curve-sheet panel drawn last
    sLogScale log;        // the coverage chart drawn last

    // The process-wide scales of Maths and sPump, which the drawing operations without a scale argument use.
    static sChartScales Default();
    // Writes both into the process-wide scales.
    static void SetDefault(const sChartScales& scales);
    // Runs draw(scales) on a copy of the process-wide scales and stores what it set: the operations without a
    // scale argument are this over the ones with one.
    template <typename Draw>
    static void OnDefault(Draw&& draw) {
        sChartScales scales = Default();
        draw(scales);
        SetDefault(scales);
    }
};

}  // namespace korvane
