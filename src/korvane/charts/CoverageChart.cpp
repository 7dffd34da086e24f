/*
 * Paints one pump's area on a logarithmic coverage chart and writes its model label. The overloads
 * without scales obtain them from sChartScales::OnDefault and forward to the ones that do the
 * work. Those first set scales.log for the given rectangle, then convert flows and heads to pixels
 * through it, so neither depends on the other having run. Draw joins the largest and smallest
 * impeller curves into a closed outline with the CoverageOutline helpers, and DrawPumpName anchors
 * its text at the end of the largest curve.
 */
#include <string>
#include <vector>

#include "korvane/charts/Chart.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/detail/CoverageLayout.hpp"
#include "korvane/charts/detail/CoverageOutline.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

// Adds one point per pixel column, walking left or right as needed, with both ends included: from
// 300 to 297 gives 300, 299, 298, 297. The end test comes after the point is added, so equal ends
// still give one point.
void CoverageOutline::AddCurveColumns(const sLogScale& scale, std::vector<PointF>& points, std::span<const float> c,
                                      std::int32_t from, std::int32_t to) {
    const std::int32_t step = from <= to ? 1 : -1;
    for (std::int32_t column = from;; column += step) {
        const float head = Maths::ComputeNominal(c, scale.FromXToQ(column));
        points.push_back(PointF{static_cast<float>(column), scale.FromHToY(head)});
        if (column == to) break;
    }
}

// The ends are given as flow and head, not pixels. The vector is grown first so that Add200Points
// has room from index n on, behind the points already there; note that it takes head before flow.
void CoverageOutline::AddSegment(const sLogScale& scale, std::vector<PointF>& points, PointF from, PointF to) {
    const std::size_t n = points.size();
    points.resize(n + 200);
    scale.Add200Points(from.Y, from.X, to.Y, to.X, points, static_cast<std::int32_t>(n));
}

void sPump::Draw(Graphics& g, const SolidBrush& brush, const Pen& pen, float maxQ, float maxH, float minH,
                 std::int32_t Width, std::int32_t Height, std::int32_t x0, std::int32_t y0, bool bDrawName,
                 float viscosity) const {
    sChartScales::OnDefault([&](sChartScales& scales) {
        Draw(g, scales, brush, pen, maxQ, maxH, minH, Width, Height, x0, y0, bDrawName, viscosity);
    });
}

void sPump::Draw(Graphics& g, sChartScales& scales, const SolidBrush& brush, const Pen& pen, float maxQ, float maxH,
                 float minH, std::int32_t Width, std::int32_t Height, std::int32_t x0, std::int32_t y0, bool bDrawName,
                 float viscosity) const {
    // Replaces whatever logarithmic scale the caller had in scales. CoverageScale expects the
    // lower head first while this method receives maxH before minH; both are floats, so a mix-up
    // would compile unnoticed.
    scales.log = Chart::CoverageScale(maxQ, minH, maxH, x0, y0, Width, Height);
    const sLogScale& scale = scales.log;
    const sPumpCurve& largest = pumpCurves[static_cast<std::size_t>(GetLargestCurve())];
    const sPumpCurve& smallest = pumpCurves[static_cast<std::size_t>(GetSmallestCurve())];
    // Corners of the area: A and B are points 0 and 4 of the largest curve, C and D the same
    // points of the smallest. They are corrected for viscosity like the curve coefficients below,
    // so that corners and curves meet.
    const PointF A = largest.ConvertToViscos(PointF{largest.Q[0], largest.H[0]}, viscosity);
    const PointF B = largest.ConvertToViscos(PointF{largest.Q[4], largest.H[4]}, viscosity);
    const PointF C = smallest.ConvertToViscos(PointF{smallest.Q[0], smallest.H[0]}, viscosity);
    const PointF D = smallest.ConvertToViscos(PointF{smallest.Q[4], smallest.H[4]}, viscosity);
    auto column = [&scale](PointF p) { return CoverageLayout::Cut(scale.FromQToX(p.X)); };

    std::vector<PointF> outline;
    // The outline runs round the area in one direction: A to B on the largest curve, across to D,
    // back along the smallest to C, and home to A. Taking the smallest curve from C to D instead
    // would make the outline cross itself.
    CoverageOutline::AddCurveColumns(scale, outline, largest.GetCoeffWithViscosityApplied(viscosity), column(A),
                                     column(B));
    CoverageOutline::AddSegment(scale, outline, B, D);
    CoverageOutline::AddCurveColumns(scale, outline, smallest.GetCoeffWithViscosityApplied(viscosity), column(D),
                                     column(C));
    CoverageOutline::AddSegment(scale, outline, C, A);

    // A degenerate area is simply not painted; the pump keeps its label.
    try {
        // Filled before it is outlined, as the fill would otherwise cover the inner half of the
        // pen line.
        g.FillClosedCurve(brush, outline);
        g.DrawClosedCurve(pen, outline);
    } catch (const GraphicsError&) {
    }

    if (bDrawName) {
        // Text grows with the chart: 7.25 pt at a width of 720 becomes 14.5 pt at 1440.
        const Font font{"Microsoft Sans Serif", 7.25f * static_cast<float>(Width) / 720.0f, FontStyle::Regular,
                        GraphicsUnit::Point};
        const std::string name = GetPumpName();
        // The name is right-aligned, ending 10 px left of corner B, so long names extend back over
        // the area rather than past its end.
        const float right = static_cast<float>(column(B)) - 10;
        g.DrawString(name, font, SolidBrush{Color::FromRgb(192, 192, 192)},
                     right - static_cast<float>(g.MeasureText(name, font)),
                     scale.FromHToY(B.Y) - 10.0f / 460.0f * static_cast<float>(Height));
    }
}

void sPump::DrawPumpName(Graphics& g, float maxQ, float maxH, float minH, std::int32_t Width, std::int32_t Height,
                         std::int32_t x0, std::int32_t y0, float viscosity, bool bWithSpeed, bool bOnWhite) const {
    sChartScales::OnDefault([&](sChartScales& scales) {
        DrawPumpName(g, scales, maxQ, maxH, minH, Width, Height, x0, y0, viscosity, bWithSpeed, bOnWhite);
    });
}

void sPump::DrawPumpName(Graphics& g, sChartScales& scales, float maxQ, float maxH, float minH, std::int32_t Width,
                         std::int32_t Height, std::int32_t x0, std::int32_t y0, float viscosity, bool bWithSpeed,
                         bool bOnWhite) const {
    scales.log = Chart::CoverageScale(maxQ, minH, maxH, x0, y0, Width, Height);
    const sLogScale& scale = scales.log;
    const CoverageLayout l(x0, y0, Width, Height);
    const sPumpCurve& largest = pumpCurves[static_cast<std::size_t>(GetLargestCurve())];
    // The same point as corner B in Draw, with the same viscosity correction, which ties the label
    // to the end of the painted area.
    const PointF end = largest.ConvertToViscos(PointF{largest.Q[4], largest.H[4]}, viscosity);
    // Models 50 and 200 with suffix "A" and speed 2900 give "50-200-A 2900"; an empty suffix
    // leaves out its dash as well.
    std::string text = std::to_string(model1) + "-" + std::to_string(model2);
    if (!suffix.empty()) text += "-" + suffix;
    if (bWithSpeed) text += " " + std::to_string(speed);
    const Font font{"Microsoft Sans Serif", 6.25f * l.a, FontStyle::Regular, GraphicsUnit::Point};
    const float right = static_cast<float>(CoverageLayout::Cut(scale.FromQToX(end.X))) - 5 * l.a;
    const auto width = static_cast<float>(g.MeasureText(text, font));
    const SolidBrush ink{Color::FromRgb(30, 30, 30)};
    if (!bOnWhite) {
        g.DrawString(text, font, ink, right - width, scale.FromHToY(end.Y) - 10 * l.b);
        return;
    }
    // The box reaches equally far beyond both ends of the measured text. Its height comes from the
    // font size in pixels because the font itself is set in points. It must be filled before the
    // text is drawn, or it would hide it.
    const RectangleF box{right - width - 2 * l.a, scale.FromHToY(end.Y) - 11 * l.b, width + 4 * l.a,
                         font.SizeInPixels() * 1.3f};
    g.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
    g.DrawString(text, font, ink, box);
}

}  // namespace korvane
