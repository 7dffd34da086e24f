// The head panel of a pump's curve sheet.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/detail/SheetPanels.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Shared by the impeller-size and efficiency labels of DrawBinomial, so a change here recolours
// both on stored and rated curves alike.
const Color kLabelRed = Color::FromRgb(40, 0, 0);
// Colour of the duty mark, both when it stands alone and when it lies on a rated curve.
const Color kDarkGreen = Color::FromRgb(0, 100, 0);

}  // namespace

// Fills flow and head as outputs and returns the scale built from them, so frame and curves share
// one set of limits. Flow on the scale starts at 0, while head starts at head.Min, which need not
// be 0. The top comes from point 0 of the largest impeller's curve and the bottom from point 4 of
// the smallest's, both converted for the selector's liquid.
sLinearScale SheetPanels::HeadScale(const sPump& pump, const sPumpSelector& selector, std::int32_t W, std::int32_t H,
                                    sAxis& flow, sAxis& head) {
    const sPumpCurve& c0 = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
    const sPumpCurve& c4 = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
    flow = AxisRules::Flow(pump, selector);
    float headTop = c0.ConvertToViscosH(selector, 0);
    float headBottom = c4.ConvertToViscosH(selector, 4);
    // Must come before AxisRules::Value, which derives the axis from these two heads. With curves
    // spanning 20 to 50 m and a duty head of 60 m that no trimmed impeller meets, headTop becomes
    // 60 and headBottom stays 20. When a trimmed impeller exists the curve heads are used
    // unchanged.
    if (!pump.HasTrimmedImpeller(selector)) {
        headTop = std::max(headTop, selector.H);
        headBottom = std::min(headBottom, selector.H);
    }
    head = AxisRules::Value(headTop, headBottom, 2);
    return sLinearScale::Of(0, static_cast<float>(flow.Max), static_cast<float>(head.Min), static_cast<float>(head.Max),
                            W, H);
}

// Runs the overload below on the scales that OnDefault hands in. The DrawBinomial, DrawSpot and
// DrawWaterCurve overloads that take no scale read sChartScales::Default().linear instead of a
// scale from their caller.
void sPump::DrawRatedCurves(Graphics& g, std::int32_t W, std::int32_t H, const sPumpSelector& selector,
                            bool bStandardCurves, bool bInner, bool bRated, bool bWater, bool bEfficiencies,
                            bool bImpSize, bool bShowQmin, bool bShowQmax) const {
    sChartScales::OnDefault([&](sChartScales& scales) {
        DrawRatedCurves(g, scales, W, H, selector, bStandardCurves, bInner, bRated, bWater, bEfficiencies, bImpSize,
                        bShowQmin, bShowQmax);
    });
}

// Draws in layers, later ones over earlier ones: frame, flow limits, stored curves, rated curve
// with the duty mark, water envelope, flow title. The scale has to be set first because each later
// step converts flow and head through it.
void sPump::DrawRatedCurves(Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
                            const sPumpSelector& selector, bool bStandardCurves, bool bInner, bool bRated, bool bWater,
                            bool bEfficiencies, bool bImpSize, bool bShowQmin, bool bShowQmax) const {
    // The outermost curves with data; trailing slots may be empty.
    const std::int32_t largest = GetLargestCurve();
    const std::int32_t smallest = GetSmallestCurve();
    const float viscosity = selector.viscosity;

    // 1. Ranges; a duty point that no impeller reaches widens them so that it shows.
    const bool trimmed = HasTrimmedImpeller(selector);
    sAxis flow;
    sAxis head;
    // Stored in the caller's object, so the linear scale is still there after the call for
    // converting between pixels and flow or head. The reference below aliases it; replacing
    // scales.linear midway would shift the remaining layers against the frame.
    scales.linear = SheetPanels::HeadScale(*this, selector, W, H, flow, head);
    const sLinearScale& scale = scales.linear;

    // 2. Frame.
    DrawScalators(g, scale, W, H, static_cast<float>(flow.Max), static_cast<float>(head.Min),
                  static_cast<float>(head.Max), static_cast<float>(flow.Major), static_cast<float>(flow.Minor),
                  static_cast<float>(head.Major), static_cast<float>(head.Minor), "m", "ft");

    const float L = PanelLayout::Margin(W);
    const Pen black = PanelLayout::PenOf(Colors::Black, W, 2);

    // 3. Minimum- and maximum-flow lines.
    if (bShowQmin || bShowQmax) {
        // One point per curve with data goes into each list, in the order of pumpCurves, so each
        // limit line runs from impeller to impeller across the chart.
        std::vector<PointF> minPoints;
        std::vector<PointF> maxPoints;
        for (const sPumpCurve& c : pumpCurves) {
            const auto coeff = c.GetCoeffWithViscosityApplied(selector);
            // An empty slot has no coefficients and would add a meaningless point that bends both
            // lines.
            if (Maths::IsZeroArray(coeff)) continue;
            const float npshBep = c.GetNPSH(c.QBEP);
            const float beff = static_cast<float>(c.BEP / 100.0);
            // The flow correction depends on the flow it is computed for, so the best-efficiency
            // flow and the last measured flow each get their own CQ. BEP is held in percent and
            // passed as a fraction, 75 becoming 0.75.
            const auto atBep = sPumpCurve::ComputeViscosityFactors(viscosity, c.QBEP, c.HBEP, beff, c.QBEP,
                                                                   static_cast<float>(speed), npshBep, GetA());
            const float qb = static_cast<float>(static_cast<double>(c.QBEP) * atBep.CQ);
            const auto atEnd = sPumpCurve::ComputeViscosityFactors(viscosity, c.QBEP, c.HBEP, beff, c.Q[4],
                                                                   static_cast<float>(speed), npshBep, GetA());
            const float qe = static_cast<float>(static_cast<double>(c.Q[4]) * atEnd.CQ);
            // A single curve that ends at or before 1.2 times its best-efficiency flow hides Qmax
            // for the whole chart. With qb = 100 the limit is 120: an end flow qe of 115 hides the
            // line, 130 keeps it. The flag is a by-value parameter, so the caller's setting is
            // unaffected, and maxPoints is still filled but not drawn.
            if (!(static_cast<double>(1.2f) * qb < qe)) bShowQmax = false;
            for (auto [factor, points] : {std::pair{0.3f, &minPoints}, std::pair{1.2f, &maxPoints}}) {
                const float q = static_cast<float>(static_cast<double>(factor) * qb);
                points->push_back(PointF{L + scale.LinearFromQToX(q), scale.LinearFromHToY(c.GetH(q, viscosity))});
            }
        }
        const Font font = PanelLayout::Bold(W, 12);
        // Labels the line at its first point, the first curve with data. The box starts 23 units
        // above the point and is 15 high, which leaves a gap of 8 for the short tick. The white
        // fill must precede the text, or it would cover it.
        auto limitLine = [&](const std::vector<PointF>& points, const std::string& label) {
            if (points.empty()) return;
            ChartText::Curve(g, black, points);
            const PointF p = points.front();
            g.DrawLine(black, p, PointF{p.X + PanelLayout::X(W, 5), p.Y - PanelLayout::Y(H, 5)});
            const float w = static_cast<float>(ChartText::Cut(Maths::GetWidthText(g, label, font)));
            const RectangleF box{static_cast<float>(ChartText::Cut(p.X - w / 2.0)),
                                 static_cast<float>(ChartText::Cut(p.Y - PanelLayout::X(W, 23))), w,
                                 static_cast<float>(ChartText::Cut(PanelLayout::X(W, 15)))};
            g.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
            g.DrawString(label, font, SolidBrush{Colors::Black}, box);
        };
        if (bShowQmin) limitLine(minPoints, "Qmin");
        if (bShowQmax) limitLine(maxPoints, "Qmax");
    }

    // 4. Stored impeller curves.
    if (bStandardCurves) {
        // The largest and smallest curves are drawn regardless of bInner, which governs just the
        // slots between them. A slot whose five coefficients are all zero is dropped inside
        // DrawBinomial.
        for (std::int32_t i = 0; i < 5; ++i) {
            const bool inner = i != largest && i != smallest;
            if (inner && !bInner) continue;
            const sPumpCurve& c = pumpCurves[static_cast<std::size_t>(i)];
            const auto coeff = c.GetCoeffWithViscosityApplied(selector);
            std::vector<PointF> marks;
            // Inner curves of type SEW get marks at points 0 to 3 only, leaving their last
            // measured flow unlabelled.
            const std::int32_t markCount = inner && type == "SEW" ? 4 : 5;
            for (std::int32_t k = 0; k < markCount; ++k) {
                const float q = c.ConvertToViscosQ(selector, k);
                marks.push_back(PointF{q, c.GetEfficiency(q, viscosity)});
            }
            DrawBinomial(g, scale, black, W, H, coeff[0], coeff[1], coeff[2], coeff[3], coeff[4],
                         c.ConvertToViscosQ(selector, 0), c.ConvertToViscosQ(selector, 4), c.ImpSize, marks,
                         bEfficiencies, bImpSize);
        }
    }

    // 5. Rated curve and duty point. Beyond the largest or below the smallest impeller no trimmed
    // impeller exists: the duty point is shown alone.
    if (bRated && !trimmed) DrawSpot(g, scale, PanelLayout::PenOf(kDarkGreen, W, 2), W, H, selector);
    if (bRated && trimmed) {
        const sPumpSpec spec = GetPumpSpec(selector);
        std::vector<PointF> marks;
        for (std::int32_t k = 0; k <= 4; ++k) {
            // Splits the flow from 0 to Qmax into quarters: a Qmax of 80 gives marks at 0, 20, 40,
            // 60 and 80.
            const float q = static_cast<float>(static_cast<double>(spec.Qmax) * k / 4.0);
            const float h = Maths::ComputeNominal(spec.Coeff, q);
            // Each mark's efficiency comes from a fresh GetPumpSpec for a duty point lying on the
            // rated curve. The liquid and NPSH settings are copied over so that it is worked out
            // under the same conditions as the curve itself.
            sPumpSelector at;
            at.Q = q;
            at.H = h;
            at.bNPSH = selector.bNPSH;
            at.bViscosity = selector.bViscosity;
            at.viscosity = selector.viscosity;
            marks.push_back(PointF{q, GetPumpSpec(at).Efficiency});
        }
        // A sixth mark, after the evenly spaced ones, shows the best-efficiency point, which
        // seldom falls on a quarter of Qmax.
        marks.push_back(PointF{spec.QBEP, spec.BEP});
        DrawBinomial(g, scale, PanelLayout::PenOf(Color::FromRgb(100, 0, 0), W, 2), W, H, spec.Coeff[0], spec.Coeff[1],
                     spec.Coeff[2], spec.Coeff[3], spec.Coeff[4], spec.Qmin, spec.Qmax, spec.ImpSize, marks,
                     bEfficiencies, bImpSize);
        // Comes after the rated curve so that the mark stays visible on top of it.
        DrawSpot(g, scale, PanelLayout::PenOf(kDarkGreen, W, 2), W, H, selector);
    }

    // 6. Water envelope of a viscous liquid.
    if (bWater && selector.bViscosity && selector.viscosity > 1) DrawWaterCurve(g, scale, selector);

    // 7.
    DrawFlowTitle(g, W, H);
}

void sPump::DrawBinomial(Graphics& g, const Pen& pen, std::int32_t W, std::int32_t H, float a, float b, float c,
                         float d, float e, float q1, float q2, float impSize, const std::vector<PointF>& eff,
                         bool bShowEff, bool bImpsize) {
    DrawBinomial(g, sChartScales::Default().linear, pen, W, H, a, b, c, d, e, q1, q2, impSize, eff, bShowEff, bImpsize);
}

// Draws head as a polynomial in flow with coefficients a to e, between q1 and q2. Each mark in eff
// holds a flow and an efficiency in percent; its height on the chart is taken from the polynomial,
// so marks sit on the curve.
void sPump::DrawBinomial(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t W, std::int32_t H,
                         float a, float b, float c, float d, float e, float q1, float q2, float impSize,
                         const std::vector<PointF>& eff, bool bShowEff, bool bImpsize) {
    // All-zero coefficients mean a slot without data; without this return a flat line at zero head
    // would be drawn.
    if (a == 0 && b == 0 && c == 0 && d == 0 && e == 0) return;
    const float L = PanelLayout::Margin(W);
    auto head = [&](float q) { return Maths::ComputeNominal5(a, b, c, d, e, q); };

    const std::int32_t x1 = ChartText::Cut(scale.LinearFromQToX(q1));
    const std::int32_t x2 = ChartText::Cut(scale.LinearFromQToX(q2));
    std::vector<PointF> points;
    // Sampling by pixel column and converting each column back to a flow ties the smoothness to
    // the chart's resolution. Scale columns are relative to the plot, so the margin L is added
    // only when drawing: column 100 with a margin of 40 lands at 140. LinearFromXToQ must get the
    // column without L.
    ChartText::Columns(x1, x2, [&](std::int32_t x) {
        points.push_back(PointF{L + static_cast<float>(x), scale.LinearFromHToY(head(scale.LinearFromXToQ(x)))});
    });
    ChartText::Curve(g, pen, points);

    if (bImpsize) {
        ChartText::Boxed(g, "Ø " + Maths::FormatedString(impSize, 2), PanelLayout::Bold(W, 12), kLabelRed,
                         L + scale.LinearFromQToX(q2) + PanelLayout::X(W, 3),
                         scale.LinearFromHToY(head(q2)) + PanelLayout::Y(H, 5), PanelLayout::Y(H, 15), true);
    }
    if (bShowEff) {
        const Font font = PanelLayout::Bold(W, 11);
        for (const PointF mark : eff) {
            // An efficiency of exactly zero gets no label, which keeps a "0.0 %" box off the
            // curve.
            if (mark.Y == 0) continue;
            const float X = L + scale.LinearFromQToX(mark.X);
            const float Y = scale.LinearFromHToY(head(mark.X));
            const std::string text = Maths::FormatedString(mark.Y, 1) + " %";
            const float w = Maths::GetWidthText(g, text, font);
            // The box spans from 20 to 5 units above the curve, so the tick drawn below starts at
            // its lower edge and ends on the curve.
            const RectangleF box{X, Y - PanelLayout::Y(H, 20), w, PanelLayout::Y(H, 15)};
            g.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
            g.DrawLine(pen, PointF{X + PanelLayout::X(W, 3), Y - PanelLayout::Y(H, 5)}, PointF{X, Y});
            g.DrawString(text, font, SolidBrush{kLabelRed}, box);
        }
    }
}

void sPump::DrawSpot(Graphics& g, const Pen& pen, std::int32_t W, std::int32_t H, const sPumpSelector& selector) {
    DrawSpot(g, sChartScales::Default().linear, pen, W, H, selector);
}

void sPump::DrawSpot(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t W, std::int32_t /*H*/,
                     const sPumpSelector& selector) {
    ChartText::DutyMark(g, pen, W, PanelLayout::Margin(W) + scale.LinearFromQToX(selector.Q),
                        scale.LinearFromHToY(selector.H) - 1, true);
}

void sPump::DrawWaterCurve(Graphics& g, const sPumpSelector& selector) const {
    DrawWaterCurve(g, sChartScales::Default().linear, selector);
}

void sPump::DrawWaterCurve(Graphics& g, const sLinearScale& scale, const sPumpSelector& selector) const {
    // Every conversion yields water values while the envelope is drawn.
    sPumpSelector water = selector;
    // Set on the local copy, so the caller's selector keeps its viscosity. The end points below
    // are read straight from the stored Q and H arrays, matching these unconverted coefficients.
    water.bViscosity = false;
    const sPumpCurve& c0 = pumpCurves[static_cast<std::size_t>(GetLargestCurve())];
    const sPumpCurve& c4 = pumpCurves[static_cast<std::size_t>(GetSmallestCurve())];
    const auto coeff0 = c0.GetCoeffWithViscosityApplied(water);
    const auto coeff4 = c4.GetCoeffWithViscosityApplied(water);
    const float L = PanelLayout::Margin(scale.Width);
    auto Cut = [](double v) { return ChartText::Cut(v); };
    // Corners are cut to whole pixels because the outline is walked one column or row at a time: a
    // to b along the largest impeller, b to d across, d to c back along the smallest, then c to a.
    const std::int32_t xa = Cut(scale.LinearFromQToX(c0.Q[0])), xb = Cut(scale.LinearFromQToX(c0.Q[4]));
    const std::int32_t xc = Cut(scale.LinearFromQToX(c4.Q[0])), xd = Cut(scale.LinearFromQToX(c4.Q[4]));
    const std::int32_t ya = Cut(scale.LinearFromHToY(c0.H[0])), yb = Cut(scale.LinearFromHToY(c0.H[4]));
    const std::int32_t yc = Cut(scale.LinearFromHToY(c4.H[0])), yd = Cut(scale.LinearFromHToY(c4.H[4]));

    std::vector<PointF> outline;
    auto along = [&](const std::array<float, 5>& coeff, std::int32_t from, std::int32_t to) {
        // Leaves out a side whose ends lie absurdly far apart, which would otherwise add a huge
        // number of points. The subtraction is done in 64 bits because the difference of two
        // 32-bit values can overflow. The loop includes both ends and adds one point when they
        // coincide.
        if (std::abs(static_cast<std::int64_t>(to) - from) > 100000) return;
        const std::int32_t step = to >= from ? 1 : -1;
        for (std::int32_t x = from;; x += step) {
            outline.push_back(PointF{L + static_cast<float>(x),
                                     scale.LinearFromHToY(Maths::ComputeNominal(coeff, scale.LinearFromXToQ(x)))});
            if (x == to) break;
        }
    };
    // Rows are walked toward their end whichever way it lies, so that pumps
    // whose curve ends cross still get a closed outline.
    auto rows = [](std::int32_t from, std::int32_t to, auto&& f) {
        if (std::abs(static_cast<std::int64_t>(to) - from) > 100000) return;
        const std::int32_t step = to >= from ? 1 : -1;
        for (std::int32_t y = from;; y += step) {
            f(y);
            if (y == to) break;
        }
    };
    along(coeff0, xa, xb);
    rows(yb, yd, [&](std::int32_t y) {
        // Interpolates the column between the two curve ends. From (400, 100) to (300, 200), row
        // 150 gives 400 + 50 * (-100) / 100 = 350. Ends on the same row would divide by zero, so
        // that case uses xb.
        const double x = yd == yb ? xb : xb + static_cast<double>(y - yb) * (xd - xb) / (yd - yb);
        outline.push_back(PointF{static_cast<float>(L + x), static_cast<float>(y)});
    });
    along(coeff4, xd, xc);
    rows(yc, ya, [&](std::int32_t y) { outline.push_back(PointF{L + static_cast<float>(xa), static_cast<float>(y)}); });

    try {
        g.FillClosedCurve(SolidBrush{Color{96, 0, 0, 128}}, outline);
        g.DrawClosedCurve(Pen{Color{96, 0, 0, 0}, PanelLayout::X(scale.Width, 1.5)}, outline);
    } catch (const Error&) {
        // The envelope is a hint only; a degenerate outline leaves it out.
    }
}

}  // namespace korvane
