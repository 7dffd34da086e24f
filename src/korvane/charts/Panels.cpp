// The NPSH and power panels of a pump's curve sheet.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/detail/SheetPanels.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

const Color kLabelRed = Color::FromRgb(40, 0, 0);
const Color kMaroon = Color::FromRgb(128, 0, 0);
const Color kDarkGreen = Color::FromRgb(0, 100, 0);

// The outermost curves with data are always drawn, the inner ones on request.
bool Drawn(const sPump& pump, std::int32_t i, bool bInner) {
    // Without bInner this leaves at most two of the curves, the ones at the indices the pump
    // reports as largest and smallest.
    return i == pump.GetLargestCurve() || i == pump.GetSmallestCurve() || bInner;
}

// Shaft power (kW) along the head quartic coeff at columns first..last; the
// first column repeats the next, so power is never evaluated at zero flow.
std::vector<PointF> PowerPoints(const sPump& pump, const sLinearScale& scale, const std::array<float, 5>& coeff,
                                float viscosity, float Density, std::int32_t first, std::int32_t last, float L) {
    std::vector<PointF> points;
    // The flow comes from the pixel column, the head from the quartic at that flow, and the power
    // from both. GetPower's result is divided by 1000 to match an axis in kW, so the scale passed
    // in must carry power on its head axis.
    ChartText::Columns(first + 1, last, [&](std::int32_t x) {
        const float q = scale.LinearFromXToQ(x);
        const float h = Maths::ComputeNominal(coeff, q);
        const float p = static_cast<float>(pump.GetPower(q, h, viscosity, Density) / 1000.0);
        points.push_back(PointF{L + static_cast<float>(x), scale.LinearFromHToY(p)});
    });
    // With first = 0 the sampling starts at column 1, and the point put in front at column 0
    // borrows its Y. The test keeps front() from being called on an empty list when the range
    // holds no columns.
    if (!points.empty()) points.insert(points.begin(), PointF{L + static_cast<float>(first), points.front().Y});
    return points;
}

// NPSH of curve i at flow q made viscous with the factors of the pump's water
// best-efficiency point through (q, water head of the curve the points were measured on).
float NPSHAxisValue(const sPump& pump, std::int32_t i, float q, float viscosity) {
    const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
    // The head stays 0 if no curve has exactly the diameter ImpSizeNPSH; otherwise the first match
    // supplies it.
    float h = 0;
    for (const sPumpCurve& other : pump.pumpCurves)
        if (other.ImpSize == c.ImpSizeNPSH) {
            h = other.GetH(q, 1);
            break;
        }
    // The four best-efficiency values are taken for water, viscosity 1, because the factors below
    // are what turns water values into those of the liquid. BEP is a percentage and is passed on
    // as a fraction, 75 as 0.75.
    const float qbep = pump.GetQBEP(q, h, 1);
    const float hbep = pump.GetHBEP(q, h, 1);
    const float bep = pump.GetBEP(q, h, 1);
    const float npshBep = pump.GetNPSH_BEP(q, h, 1);
    const auto factors = sPumpCurve::ComputeViscosityFactors(viscosity, qbep, hbep, static_cast<float>(bep / 100.0), q,
                                                             static_cast<float>(pump.speed), npshBep, sPump::GetA());
    // The flow is corrected by CQ before the curve is read, so the value belongs to the shifted
    // flow: with CQ 0.95, a measured flow of 100 is read at 95.
    return c.GetNPSH(static_cast<float>(static_cast<double>(q) * factors.CQ), viscosity);
}

// Flow q of curve i made viscous by the factors at that flow.
float NPSHViscousFlow(const sPump& pump, std::int32_t i, float q, float viscosity) {
    const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
    // Unlike NPSHAxisValue, this takes the best-efficiency point of curve i itself and its own
    // NPSH at q, with no interpolation between impellers.
    const auto factors =
        sPumpCurve::ComputeViscosityFactors(viscosity, c.QBEP, c.HBEP, static_cast<float>(c.BEP / 100.0), q,
                                            static_cast<float>(pump.speed), c.GetNPSH(q), sPump::GetA());
    return static_cast<float>(static_cast<double>(q) * factors.CQ);
}

// Head quartic of the rated impeller through (Q, H) along which the rated NPSH and power are drawn. The
// panels' own operations take the interpolated water quartic; for a viscous liquid that lies above the
// rated curve for the liquid, so their NPSH and power, evaluated for the liquid, miss the duty point's
// values. With bLiquidHead the liquid quartics of the same pair are blended instead: the same bits for
// water, and through the duty point for any liquid.
std::array<float, 5> RatedHead(const sPump& pump, float Q, float H, float viscosity, bool bLiquidHead) {
    if (!bLiquidHead) return pump.GetCoeff(Q, H, viscosity);
    // The selector names the two measured curves around the duty point and the weight t between
    // them. Both quartics are fetched for the liquid's viscosity before they are mixed,
    // coefficient by coefficient, with that one t.
    const sIndexSelector s = pump.GetIndexSelectorQH(Q, H, viscosity);
    const auto a = pump.pumpCurves[static_cast<std::size_t>(s.Imin)].GetCoeff(viscosity);
    const auto b = pump.pumpCurves[static_cast<std::size_t>(s.Imax)].GetCoeff(viscosity);
    std::array<float, 5> out{};
    for (std::size_t k = 0; k < 5; ++k) out[k] = PumpModel::Interpolate(a[k], b[k], s.t);
    return out;
}

// For each of five drawn curves (point lists, empty where none is drawn), the curve that stands for it: the
// longest of those that lie on it within half a pixel over the columns they share, from a common start.
std::array<std::int32_t, 5> SharedCurves(const std::array<std::vector<PointF>, 5>& curves) {
    // At the start each curve stands for itself. An empty curve stays that way, since coincide
    // refuses empty lists.
    std::array<std::int32_t, 5> group{0, 1, 2, 3, 4};
    auto coincide = [&](std::size_t a, std::size_t b) {
        const auto &p = curves[a], &q = curves[b];
        if (p.empty() || q.empty() || std::fabs(p.front().X - q.front().X) > 1) return false;
        // The offsets skip the points before the later of the two starts. With starts at X 35 and
        // 36, p begins at its second point and q at its first, so both are compared at 36. This
        // counts on neighbouring points being one pixel apart.
        const std::size_t offset = static_cast<std::size_t>(std::max(p.front().X, q.front().X) - p.front().X);
        const std::size_t qOffset = static_cast<std::size_t>(std::max(p.front().X, q.front().X) - q.front().X);
        // The comparison ends with the shorter list, so a curve that merely runs on further still
        // coincides. The negated test makes a NaN height count as a difference.
        for (std::size_t k = 0; k + offset < p.size() && k + qOffset < q.size(); ++k)
            if (!(std::fabs(p[k + offset].Y - q[k + qOffset].Y) <= 0.5f)) return false;
        return true;
    };
    // Each curve is compared with the earlier ones that still stand for themselves. If curve 1
    // lies on curve 0 and ends further right, the groups become 1, 1, 2, 3, 4, and curve 2 is then
    // tested against curve 1 but no longer against curve 0.
    for (std::size_t i = 0; i < 5; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (group[j] == static_cast<std::int32_t>(j) && coincide(i, j)) {
                // The longer of the two carries the label.
                const auto holder = static_cast<std::size_t>(group[j]);
                // On equal length the earlier holder stays. Calling back() is allowed here because
                // coincide has already ruled out empty lists.
                const std::size_t longer = curves[i].back().X > curves[holder].back().X ? i : holder;
                // All members of the old group must move to the new holder, or some would point at
                // a curve that no longer carries the label.
                for (auto& g : group)
                    if (g == static_cast<std::int32_t>(holder)) g = static_cast<std::int32_t>(longer);
                group[i] = static_cast<std::int32_t>(longer);
                break;
            }
    return group;
}

// Draws the NPSH panel from back to front: axes and grid, measured curves with their labels, then
// the rated curve with the duty mark, and the flow title last. The axis ranges are settled first
// and stored in scales.linear, since all later steps read that scale, and it stays set for the
// caller afterwards. bLiquidHead picks the head quartic for the rated curve, and
// bOneLabelPerSharedCurve merges the labels of coinciding curves.
void NPSHPanel(const sPump& pump, Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
               const sPumpSelector& selector, bool bStandardCurves, bool bInner, bool bRated, bool bImpSize,
               bool bLiquidHead, bool bOneLabelPerSharedCurve) {
    const float viscosity = selector.viscosity;
    const sAxis flow = AxisRules::Flow(pump, selector);

    // NPSH range from both ends of every measured NPSH curve.
    float top = -1000;
    // The two starting values are crossed, top below bottom, so the first curve with data replaces
    // both. If there is none they stay crossed, which the test after the loop recognises.
    float bottom = 1000;
    for (std::int32_t i = 0; i < 5; ++i) {
        const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
        if (Maths::IsZeroArray(c.NPSHCoeff)) continue;
        const float qHi = *std::max_element(c.QNPSH.begin(), c.QNPSH.end());
        top = std::max(top, NPSHAxisValue(pump, i, qHi, viscosity));
        // Unused entries are pairs of zeros and would pull the lowest flow down to 0. Flows 10,
        // 20, 30, 0 with NPSH 2, 2.5, 3, 0 give 10 here and 30 above, while a point at zero flow
        // with a real NPSH still counts.
        float qLo = 1000;
        for (std::size_t k = 0; k < c.QNPSH.size(); ++k)
            if (!(c.QNPSH[k] == 0 && c.NPSH[k] == 0)) qLo = std::min(qLo, c.QNPSH[k]);
        bottom = std::min(bottom, NPSHAxisValue(pump, i, qLo, viscosity));
    }
    // A curve that hardly varies (a submersible pump's constant NPSH) gets an axis from 0 to twice its
    // value rather than steps too fine to label; a pump without NPSH curves gets an empty 0 to 1 m frame.
    if (!(top >= bottom)) top = bottom = 0;
    const sAxis npsh = top - bottom < AxisRules::FlatSpan ? AxisRules::Flat(top) : AxisRules::Value(top, bottom, 1);
    // The scale's head axis carries NPSH in this panel, so LinearFromHToY is given NPSH values
    // from here on.
    scales.linear = sLinearScale::Of(0, static_cast<float>(flow.Max), static_cast<float>(npsh.Min),
                                     static_cast<float>(npsh.Max), W, H);
    const sLinearScale& scale = scales.linear;
    pump.DrawScalators(g, scale, W, H, static_cast<float>(flow.Max), static_cast<float>(npsh.Min),
                       static_cast<float>(npsh.Max), static_cast<float>(flow.Major), static_cast<float>(flow.Minor),
                       static_cast<float>(npsh.Major), static_cast<float>(npsh.Minor), "m", "ft");

    // The scale counts pixels from the left edge of the plot, so the margin L has to be added to
    // get an X on the surface.
    const float L = PanelLayout::Margin(W);
    const Font labelFont = PanelLayout::Bold(W, 12);
    // The label height follows the plot width, as the font size does, so the text keeps fitting
    // its box when the plot's proportions change.
    const float labelHeight = PanelLayout::X(W, 15);

    // Start column of curve i's NPSH points, made viscous.
    auto startColumn = [&](std::int32_t i) {
        return ChartText::Cut(scale.LinearFromQToX(
            NPSHViscousFlow(pump, i, pump.pumpCurves[static_cast<std::size_t>(i)].QNPSH[0], viscosity)));
    };

    if (bStandardCurves) {
        const Pen black = PanelLayout::PenOf(Colors::Black, W, 2);
        // The points are collected for all curves before any is drawn, because which curve gets a
        // label depends on comparing them with each other.
        std::array<std::vector<PointF>, 5> curves;
        std::array<std::int32_t, 5> ends{};
        for (std::int32_t i = 0; i < 5; ++i) {
            if (!Drawn(pump, i, bInner)) continue;
            const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
            // A curve without a first NPSH value has no data. Skipping it here also protects the
            // search below, where a zero at k = 0 would make the unsigned k - 1 wrap round.
            if (c.NPSH[0] == 0) continue;
            // The last measured point is the one before the first zero: values 2.1, 2.4, 3.0, 0
            // give index 2. Without a zero it is the tenth point.
            std::size_t last = 9;
            for (std::size_t k = 0; k < c.NPSH.size(); ++k)
                if (c.NPSH[k] == 0) {
                    last = k - 1;
                    break;
                }
            // Both ends are made viscous before they are compared, so that the limit applies to
            // flows of the same liquid.
            float end = NPSHViscousFlow(pump, i, c.QNPSH[last], viscosity);
            const float headEnd = NPSHViscousFlow(pump, i, c.Q[4], viscosity);
            // The NPSH curve never runs past the end of the head curve.
            if (end > headEnd) end = headEnd;
            // Without a fitted NPSH curve there is nothing to evaluate; the point list stays empty
            // and the drawing loop passes over it.
            if (Maths::IsZeroArray(c.NPSHCoeff)) continue;
            ends[static_cast<std::size_t>(i)] = ChartText::Cut(scale.LinearFromQToX(end));
            ChartText::Columns(startColumn(i), ends[static_cast<std::size_t>(i)], [&](std::int32_t x) {
                curves[static_cast<std::size_t>(i)].push_back(PointF{
                    L + static_cast<float>(x), scale.LinearFromHToY(c.GetNPSH(scale.LinearFromXToQ(x), viscosity))});
            });
        }
        // Where diameters share one NPSH curve, their curves lie on each other and end one after another
        // along it: the longest carries one label naming them all, not one label each scattered along it.
        const auto groups = bOneLabelPerSharedCurve ? SharedCurves(curves) : std::array<std::int32_t, 5>{0, 1, 2, 3, 4};
        // Every collected curve is drawn, but a label goes to those that stand for their group.
        // Without merging each curve is its own group and so gets its own label.
        for (std::int32_t i = 0; i < 5; ++i) {
            const auto& points = curves[static_cast<std::size_t>(i)];
            if (points.empty()) continue;
            ChartText::Curve(g, black, points);
            if (!bImpSize || groups[static_cast<std::size_t>(i)] != i) continue;
            // The label covers the diameters of the whole group: curves of 200 and 220 that share
            // one line are named by the range from 200 to 220.
            float smallest = pump.pumpCurves[static_cast<std::size_t>(i)].ImpSize, largest = smallest;
            for (std::int32_t j = 0; j < 5; ++j)
                if (groups[static_cast<std::size_t>(j)] == i && !curves[static_cast<std::size_t>(j)].empty()) {
                    smallest = std::min(smallest, pump.pumpCurves[static_cast<std::size_t>(j)].ImpSize);
                    largest = std::max(largest, pump.pumpCurves[static_cast<std::size_t>(j)].ImpSize);
                }
            std::string text = largest == 0 ? std::string() : "Ø " + Maths::FormatedString(largest, 1);
            // A range needs two different diameters, and an unknown one, stored as 0, must not
            // appear as its lower end.
            if (smallest != largest && smallest != 0)
                text = "Ø " + Maths::FormatedString(smallest, 1) + "–" + Maths::FormatedString(largest, 1);
            // The 37 reference pixels are the 35 of the left margin plus a gap of 2, since ends
            // holds columns without the margin. On a plot 532 wide, a curve ending at column 400
            // gets its label at 437.
            ChartText::Boxed(g, text, labelFont, kLabelRed,
                             static_cast<float>(ends[static_cast<std::size_t>(i)]) + PanelLayout::X(W, 37),
                             points.back().Y - PanelLayout::Y(H, 20), labelHeight, true);
        }
    }

    // Beyond the largest or below the smallest impeller there is no rated curve and no rated value to mark.
    if (bRated && pump.HasTrimmedImpeller(selector)) {
        const float Q = selector.Q;
        const float Hd = selector.H;
        const float D = pump.GetImpellerSize(Q, Hd, viscosity);
        // This selector is the one for the NPSH curves; RatedHead looks up its own for the head
        // curves, so the two pairs of neighbours need not be the same.
        const sIndexSelector index = pump.GetIndexSelectorNPSH(Q, Hd, viscosity);
        const double t = index.t;
        const auto coeff = RatedHead(pump, Q, Hd, viscosity, bLiquidHead);
        // The rated curve starts between the starts of its two neighbours, t being the share of
        // Imax. Starts at columns 20 and 30 with t = 0.25 give 22.5, which Cut turns into a
        // column.
        const std::int32_t x1 = ChartText::Cut(startColumn(index.Imin) * (1 - t) + startColumn(index.Imax) * t);
        const std::int32_t x2 = ChartText::Cut(scale.LinearFromQToX(pump.GetQEnd(Q, Hd, viscosity)));
        std::vector<PointF> points;
        ChartText::Columns(x1, x2, [&](std::int32_t x) {
            // The head at each column comes from the rated quartic, and GetNPSH is asked at that
            // flow and head. An error in the quartic therefore shifts the NPSH curve too.
            const float q = scale.LinearFromXToQ(x);
            const float h2 = Maths::ComputeNominal(coeff, q);
            points.push_back(PointF{L + static_cast<float>(x), scale.LinearFromHToY(pump.GetNPSH(q, h2, viscosity))});
        });
        ChartText::Curve(g, PanelLayout::PenOf(kMaroon, W, 2), points);
        // The mark comes after the curve so that it lies on top. It is computed from the duty
        // point itself, not from the points drawn, and meets the curve when the quartic passes
        // through that point.
        pump.DrawNPSHSpot(g, scale, PanelLayout::PenOf(kDarkGreen, W, 2), W, H, selector);
        // The range of columns can be empty, and back() needs at least one point.
        if (bImpSize && !points.empty()) {
            const std::string text = D == 0 ? std::string() : "Ø " + Maths::FormatedString(D, 1);
            ChartText::Boxed(g, text, labelFont, kLabelRed, static_cast<float>(x2) + PanelLayout::X(W, 35),
                             points.back().Y - PanelLayout::Y(H, 20), labelHeight, true);
        }
    }

    sPump::DrawFlowTitle(g, W, H);
}

// Draws the power panel in the same order as the NPSH one, with power in kW on the scale's head
// axis. It returns early for a pump without efficiency or power data; then nothing is drawn, not
// even the frame or the title, and scales.linear keeps whatever it held before.
void PowerPanel(const sPump& pump, Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
                const sPumpSelector& selector, float Density, bool bStandardCurves, bool bRated, bool bInner,
                bool bImpSize, bool bLiquidHead) {
    const sPumpSpec spec = pump.GetPumpSpec(selector);
    if (spec.BEP == 0) return;
    const float viscosity = selector.viscosity;
    const sAxis flow = AxisRules::Flow(pump, selector);
    float top = static_cast<float>(pump.GetMaxPowerRated(viscosity, Density) / 1000.0);
    const float bottom = static_cast<float>(pump.GetMinPowerRated(viscosity, Density) / 1000.0);
    // For this type the upper end is raised by a fifth before the axis is chosen, so 50 kW becomes
    // 60 kW.
    if (pump.type == "SEW") top = static_cast<float>(static_cast<double>(top) * 1.2f);
    // A top of 0 means there is no power to show and no range to build an axis from.
    if (top == 0) return;
    const sAxis power = AxisRules::Value(top, bottom, 2);
    scales.linear = sLinearScale::Of(0, static_cast<float>(flow.Max), static_cast<float>(power.Min),
                                     static_cast<float>(power.Max), W, H);
    const sLinearScale& scale = scales.linear;
    pump.DrawScalators(g, scale, W, H, static_cast<float>(flow.Max), static_cast<float>(power.Min),
                       static_cast<float>(power.Max), static_cast<float>(flow.Major), static_cast<float>(flow.Minor),
                       static_cast<float>(power.Major), static_cast<float>(power.Minor), "kw", "hp");

    if (bStandardCurves) {
        const Pen black = PanelLayout::PenOf(Colors::Black, W, 2);
        for (std::int32_t i = 0; i < 5; ++i) {
            if (!Drawn(pump, i, bInner)) continue;
            const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
            // Both fits are required, because the power at a flow is worked out from the head
            // quartic at that flow.
            if (Maths::IsZeroArray(c.CoeffPower) || Maths::IsZeroArray(c.Coeff)) continue;
            // The quartic is handed over with the viscosity already applied, and the flow limits
            // are the first and fifth measured points converted for the same liquid, so curve and
            // limits agree.
            pump.DrawPowerSingle(g, scale, black, W, H, c.GetCoeffWithViscosityApplied(viscosity), viscosity, Density,
                                 c.ConvertToViscosQ(selector, 0), c.ConvertToViscosQ(selector, 4), c.ImpSize, bImpSize);
        }
    }

    if (bRated && pump.HasTrimmedImpeller(selector)) {
        const float L = PanelLayout::Margin(W);
        const float Q = selector.Q;
        const float Hd = selector.H;
        const float qe = pump.GetQEnd(Q, Hd, viscosity);
        const auto coeff = RatedHead(pump, Q, Hd, viscosity, bLiquidHead);
        // The rated power curve starts at the column of zero flow, whereas the rated NPSH curve
        // starts at the first measured flow. PowerPoints fills that first column from its
        // neighbour.
        const std::int32_t x0 = ChartText::Cut(scale.LinearFromQToX(0));
        const std::int32_t x2 = ChartText::Cut(scale.LinearFromQToX(qe));
        const std::vector<PointF> points = PowerPoints(pump, scale, coeff, viscosity, Density, x0, x2, L);
        ChartText::Curve(g, PanelLayout::PenOf(kMaroon, W, 2), points);
        // Uses the scale set above, so the mark is placed on the same kW axis as the curve.
        pump.DrawPowerSpot(g, scale, PanelLayout::PenOf(kDarkGreen, W, 2), W, selector, Density);
        if (bImpSize && !points.empty()) {
            ChartText::Boxed(g, "Ø " + Maths::FormatedString(pump.GetImpellerSize(Q, Hd, viscosity), 1),
                             PanelLayout::Bold(W, 12), kLabelRed, L + scale.LinearFromQToX(qe) + 3,
                             points.back().Y - 10, PanelLayout::X(W, 15), true);
        }
    }

    sPump::DrawFlowTitle(g, W, H);
}

}  // namespace

void SheetPanels::DrawNPSH(const sPump& pump, Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
                           const sPumpSelector& selector, bool bStandardCurves, bool bInner, bool bRated,
                           bool bImpSize) {
    // The sheet asks for the liquid's head quartic and for one label per shared curve; the pump's
    // own DrawNPSH passes false for both.
    NPSHPanel(pump, g, scales, W, H, selector, bStandardCurves, bInner, bRated, bImpSize, true, true);
}

void SheetPanels::DrawPower(const sPump& pump, Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H,
                            const sPumpSelector& selector, float Density, bool bStandardCurves, bool bRated,
                            bool bInner, bool bImpSize) {
    // The final true selects the liquid's head quartic, so that the rated power curve passes
    // through the marked duty point for a viscous liquid too.
    PowerPanel(pump, g, scales, W, H, selector, Density, bStandardCurves, bRated, bInner, bImpSize, true);
}

void sPump::DrawNPSH(Graphics& g, std::int32_t W, std::int32_t H, const sPumpSelector& selector, bool bStandardCurves,
                     bool bInner, bool bRated, bool bImpSize) const {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { DrawNPSH(g, scales, W, H, selector, bStandardCurves, bInner, bRated, bImpSize); });
}

void sPump::DrawNPSH(Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H, const sPumpSelector& selector,
                     bool bStandardCurves, bool bInner, bool bRated, bool bImpSize) const {
    // Both options are off here, so the rated curve follows the water quartic and every measured
    // curve has its own label. Turning them on would change what existing callers of this method
    // get drawn.
    NPSHPanel(*this, g, scales, W, H, selector, bStandardCurves, bInner, bRated, bImpSize, false, false);
}

// Here bRated comes before bInner, the reverse of DrawNPSH. Since both are bool, arguments in the
// wrong order would still compile.
void sPump::DrawPower(Graphics& g, std::int32_t W, std::int32_t H, const sPumpSelector& selector, float Density,
                      bool bStandardCurves, bool bRated, bool bInner, bool bImpSize) const {
    sChartScales::OnDefault([&](sChartScales& scales) {
        DrawPower(g, scales, W, H, selector, Density, bStandardCurves, bRated, bInner, bImpSize);
    });
}

void sPump::DrawPower(Graphics& g, sChartScales& scales, std::int32_t W, std::int32_t H, const sPumpSelector& selector,
                      float Density, bool bStandardCurves, bool bRated, bool bInner, bool bImpSize) const {
    PowerPanel(*this, g, scales, W, H, selector, Density, bStandardCurves, bRated, bInner, bImpSize, false);
}

void sPump::DrawPowerSingle(Graphics& g, const Pen& pen, std::int32_t W, std::int32_t H,
                            const std::array<float, 5>& Hcoeff, float viscosity, float Density, float q1, float q2,
                            float ImpSize, bool bImpSize) const {
    // The default linear scale must already describe the power panel being drawn on; this overload
    // does not set it.
    DrawPowerSingle(g, sChartScales::Default().linear, pen, W, H, Hcoeff, viscosity, Density, q1, q2, ImpSize,
                    bImpSize);
}

void sPump::DrawPowerSingle(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t W, std::int32_t H,
                            const std::array<float, 5>& Hcoeff, float viscosity, float Density, float q1, float q2,
                            float ImpSize, bool bImpSize) const {
    // Equal limits leave no stretch of flow to draw, as for a curve whose end points are both 0.
    if (q1 == q2) return;
    const float L = PanelLayout::Margin(W);
    const std::int32_t x1 = ChartText::Cut(scale.LinearFromQToX(q1));
    const std::int32_t x2 = ChartText::Cut(scale.LinearFromQToX(q2));
    // Hcoeff must already hold the head curve for this viscosity: PowerPoints takes heads from it
    // unchanged and passes the viscosity on to GetPower alone.
    const std::vector<PointF> points = PowerPoints(*this, scale, Hcoeff, viscosity, Density, x1, x2, L);
    ChartText::Curve(g, pen, points);
    if (bImpSize && !points.empty()) {
        const Font font = PanelLayout::Bold(W, 12);
        const std::string text = "Ø " + ChartText::DefaultNumber(ImpSize);
        // The text is measured with the same font it is drawn in, so the white box is as wide as
        // the label.
        const float w = static_cast<float>(g.MeasureText(text, font));
        const float left = L + scale.LinearFromQToX(q2) + PanelLayout::X(W, 3);
        const float top = points.back().Y - PanelLayout::Y(H, 10);
        // Integer arithmetic keeps the height to whole pixels: a plot 600 wide gives 9000 / 532 =
        // 16.
        const float height = static_cast<float>(15 * W / 532);
        // The white box goes down before the text and after the curve, so that grid and curve
        // lines do not run through the label.
        g.FillRectangle(SolidBrush{Colors::White}, left, top, w, height);
        g.DrawString(text, font, SolidBrush{kLabelRed}, RectangleF{left, top, w, height});
    }
}

void sPump::DrawNPSHSpot(Graphics& g, const Pen& pen, std::int32_t W, std::int32_t H,
                         const sPumpSelector& selector) const {
    // Reads the default linear scale, which must still be that of the NPSH panel; after another
    // panel has set it, the mark would land at the wrong height.
    DrawNPSHSpot(g, sChartScales::Default().linear, pen, W, H, selector);
}

void sPump::DrawNPSHSpot(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t W, std::int32_t /*H*/,
                         const sPumpSelector& selector) const {
    // The value is worked out afresh from the duty point, so this can be called without the rated
    // curve having been drawn.
    const float value = GetNPSH(selector.Q, selector.H, selector.viscosity);
    // The scale gives a position inside the plot, hence the margin in X; the mark is set one pixel
    // above the computed height.
    ChartText::DutyMark(g, pen, W, PanelLayout::Margin(W) + scale.LinearFromQToX(selector.Q),
                        scale.LinearFromHToY(value) - 1, false);
}

void sPump::DrawPowerSpot(Graphics& g, const Pen& pen, std::int32_t W, const sPumpSelector& selector,
                          float Density) const {
    // As for the NPSH mark, the default scale has to belong to the power panel at the time of the
    // call.
    DrawPowerSpot(g, sChartScales::Default().linear, pen, W, selector, Density);
}

void sPump::DrawPowerSpot(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t W,
                          const sPumpSelector& selector, float Density) const {
    // Divided by 1000 like the curve's points: a result of 7500 is marked at 7.5 on the kW axis.
    // Without the same division the mark would leave the curve.
    const float value = static_cast<float>(GetPower(selector.Q, selector.H, selector.viscosity, Density) / 1000.0);
    ChartText::DutyMark(g, pen, W, PanelLayout::Margin(W) + scale.LinearFromQToX(selector.Q),
                        scale.LinearFromHToY(value) - 1, true);
}

}  // namespace korvane
