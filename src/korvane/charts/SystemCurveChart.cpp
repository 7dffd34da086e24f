// A pump, or a set of identical pumps, on a system curve.
#include "korvane/charts/SystemCurveChart.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/OffsetGraphics.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/detail/SheetLayout.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/PumpSet.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Draws a system curve together with a pump's curves, over the head panel of the curve sheet and
// on a separate panel for the whole pump set. On the head panel the system is reduced to one
// pump's share, so it fits that pump's own axes; the separate panel keeps the full system and
// scales the pump curve up instead. DrawPage ties both together: it hooks the first into the sheet
// as an overlay, then draws a band and the second panel below. One sChartScales object passes
// through the page, and DrawPanel replaces its linear scale before drawing anything on it.
const Color kRated = Color::FromRgb(100, 0, 0);
// For the combined curves of two or more pumps; the single pump's curve uses kRated.
const Color kSet = Color::FromRgb(0, 51, 102);
const Color kSystem = Color::FromRgb(0, 128, 64);
const Color kPoint = Color::FromRgb(0, 100, 0);
const Color kDefect = Color::FromRgb(200, 0, 0);

// Evaluates the polynomial from the highest power down, so c[0] belongs to q^4 and c[4] is the
// head at zero flow. With {0, 0, -0.01, 0, 50} and q = 20 the result is -0.01 * 400 + 50 = 46.
double Quartic(const std::array<float, 5>& c, double q) {
    return (((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4];
}

// Adds the left margin to x just as DrawScalators does, which keeps curves and marks in line with
// the grid.
PointF At(const sLinearScale& scale, std::int32_t Width, double q, double h) {
    return {PanelLayout::Margin(Width) + scale.LinearFromQToX(static_cast<float>(q)),
            scale.LinearFromHToY(static_cast<float>(h))};
}

// A curve h(q) from q1 to q2 on the current linear scale.
template <typename Head>
void Trace(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t Width, double q1, double q2,
           Head head) {
    std::vector<PointF> points;
    // 200 equal parts need 201 points, so both q1 and q2 are on the curve.
    for (int i = 0; i <= 200; ++i) {
        const double q = q1 + (q2 - q1) * i / 200;
        points.push_back(At(scale, Width, q, head(q)));
    }
    g.DrawCurve(pen, points);
}

// A filled dot where the pumps run; an open ring (bOpen) where they run on beyond the curve.
void Mark(Graphics& g, const sLinearScale& scale, std::int32_t Width, double q, double h, const std::string& label,
          Color colour = kPoint, bool bOpen = false) {
    // The dot is centred on the point. Its size follows the panel width in both directions, so it
    // stays round when the panel's proportions change.
    const PointF p = At(scale, Width, q, h);
    const float d = PanelLayout::X(Width, 9);
    if (bOpen)
        g.DrawEllipse(PanelLayout::PenOf(colour, Width, 2), p.X - d / 2, p.Y - d / 2, d, d);
    else
        g.FillEllipse(SolidBrush{colour}, p.X - d / 2, p.Y - d / 2, d, d);
    // Without a label the mark ends here, leaving no white box behind.
    if (label.empty()) return;
    const Font font = PanelLayout::Bold(Width, 11);
    const float w = static_cast<float>(g.MeasureText(label, font));
    const float boxH = PanelLayout::X(Width, 15);
    const float x = p.X + PanelLayout::X(Width, 6), y = p.Y - boxH - PanelLayout::X(Width, 4);
    // The white box keeps lines already drawn from running through the text, so curves have to be
    // traced before their marks are set.
    g.FillRectangle(SolidBrush{Colors::White}, x, y, w, boxH);
    g.DrawString(label, font, SolidBrush{colour}, x, y);
}

// The set's checks on the chart's system; none without a system.
sPumpSetCheck SetCheck(const sPump& pump, const sPumpSelector& selector, const sSystemChart& chart, float Density) {
    if (!chart.System) return {};
    return PumpSet::Check(pump, selector, *chart.System, std::max(chart.Parallel, 1), std::max(chart.Series, 1),
                          Density);
}

// The system as one pump of a set sees it: each of N in parallel carries 1/N of the flow, each of N in
// series lifts 1/N of the head.
sSystemCurve PerPump(const sSystemCurve& s, std::int32_t parallel, std::int32_t series) {
    // Friction takes the square of the parallel count because friction head grows with the square
    // of the flow. For static head 20, friction 0.01 and two pumps in parallel, the share is 20
    // and 0.04; at 10 per pump that gives 24, the same as the full system at 20.
    const double p = parallel, n = series;
    return {static_cast<float>(s.StaticHead / n), static_cast<float>(s.Friction * p * p / n)};
}

// The block below the curve sheet: a band and a panel as tall as the head panel, and the page margin.
float BlockHeight(const SheetLayout& lay) {
    return lay.Block(lay.headH) + lay.margin;
}

// Lifts the plot's clip again for the frame's texts around it.
void Unclip(Graphics& g, std::int32_t Width, std::int32_t Height) {
    // The rectangle reaches one full plot size beyond each side, which takes in the negative
    // coordinates above and to the left of the plot.
    g.SetClip(Region{RectangleF{-static_cast<float>(Width), -static_cast<float>(Height), 3.0f * Width, 3.0f * Height}});
}

}  // namespace

// Uses the default linear scale, which must still be the one the head panel was drawn with.
void SystemCurveChart::DrawOnHeadPanel(Graphics& g, std::int32_t Width, std::int32_t Height, const sPump& pump,
                                       const sPumpSelector& selector, const sSystemChart& chart) {
    DrawOnHeadPanel(g, sChartScales::Default().linear, Width, Height, pump, selector, chart);
}

void SystemCurveChart::DrawOnHeadPanel(Graphics& g, const sLinearScale& scale, std::int32_t Width, std::int32_t Height,
                                       const sPump& pump, const sPumpSelector& selector, const sSystemChart& chart) {
    if (!chart.System) return;
    // The panel's axes are those of a single pump, so the system is converted to them and the
    // pump's own curve stays as it is.
    const sSystemCurve each = PerPump(*chart.System, chart.Parallel, chart.Series);
    // The page has the head panel's frame clipped to its block; the system curve stays within the plot.
    const float L = PanelLayout::Margin(Width);
    g.SetClip(Region{RectangleF{L, 0, static_cast<float>(Width), static_cast<float>(Height)}});
    // Runs over the full flow axis and not just the pump's range, so the system curve is visible
    // on both sides of the operating point.
    Trace(g, scale, PanelLayout::PenOf(kSystem, Width, 2), Width, 0, scale.maxQ,
          [&](double q) { return SystemCurve::GetHead(each, static_cast<float>(q)); });
    const sOperatingPoint op = SystemCurve::GetOperatingPoint(pump, selector, each, SystemCurve::RatedImpeller);
    // Any other status means there is no point to show, and the curve is left without a dot.
    if (op.Status == OperatingPointStatus::Found) Mark(g, scale, Width, op.Q, op.H, "");
    Unclip(g, Width, Height);
}

void SystemCurveChart::DrawPanel(Graphics& g, std::int32_t Width, std::int32_t Height, const sPump& pump,
                                 const sPumpSelector& selector, const sSystemChart& chart) {
    // The panel is drawn inside the callback, so its linear scale is still in the default scales
    // for later conversions.
    sChartScales::OnDefault([&](sChartScales& scales) { DrawPanel(g, scales, Width, Height, pump, selector, chart); });
}

void SystemCurveChart::DrawPanel(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                                 const sPump& pump, const sPumpSelector& selector, const sSystemChart& chart) {
    const sPumpSpec spec = pump.GetPumpSpec(selector);
    // Counts below 1 are treated as a single pump.
    const std::int32_t parallel = std::max(chart.Parallel, 1), series = std::max(chart.Series, 1);
    const std::int32_t n = std::max(parallel, series);
    const double q1 = spec.Qmin, q2 = spec.Qmax;
    // Leaves before the scale is replaced, so a pump without a curve or without a flow range draws
    // nothing and changes nothing. The negated comparison also catches limits that are not
    // numbers.
    if (Maths::IsZeroArray(spec.Coeff) || !(q2 > q1)) return;

    // The axes reach the whole set's curve.
    double hTop = 0;
    // Samples the whole curve because its highest head can lie between Qmin and Qmax and not at an
    // end.
    for (int i = 0; i <= 50; ++i) hTop = std::max(hTop, Quartic(spec.Coeff, q1 + (q2 - q1) * i / 50));
    // Parallel pumps add their flows: three pumps with a Qmax of 50 need an axis that reaches 150.
    const sAxis flow = AxisRules::Flow(parallel * q2);
    double hBottom = series * Quartic(spec.Coeff, q2);
    // A static head below the end of the pump curves pulls the axis down, so that the start of the
    // system curve is on the panel.
    if (chart.System) hBottom = std::min<double>(hBottom, chart.System->StaticHead);
    const sAxis head = AxisRules::Value(series * hTop, hBottom, 2);
    // Has to come before the frame, the curves and the marks, since they all convert through this
    // scale. The frame below gets the same limits, which keeps its ticks on it.
    scales.linear = sLinearScale::Of(0, static_cast<float>(flow.Max), static_cast<float>(head.Min),
                                     static_cast<float>(head.Max), Width, Height);
    const sLinearScale& scale = scales.linear;
    // Passing "ft" as the right unit switches on the feet scale, and because it is not empty the
    // left axis shows "m".
    pump.DrawScalators(g, scale, Width, Height, static_cast<float>(flow.Max), static_cast<float>(head.Min),
                       static_cast<float>(head.Max), static_cast<float>(flow.Major), static_cast<float>(flow.Minor),
                       static_cast<float>(head.Major), static_cast<float>(head.Minor), "m", "ft");
    const float L = PanelLayout::Margin(Width);
    // Set after the frame, whose labels lie outside the plot, and before the curves, which must
    // not run out of it.
    g.SetClip(Region{RectangleF{L, 0, static_cast<float>(Width), static_cast<float>(Height)}});

    const Font font = PanelLayout::Bold(Width, 11);
    for (std::int32_t k = 1; k <= n; ++k) {
        // k pumps in parallel carry k times the flow at the same head, and k in series lift k
        // times the head at the same flow. For two in parallel, the head at 80 is that of one pump
        // at 40.
        const double p = parallel > 1 ? k : 1, s = series > 1 ? k : 1;
        const auto h = [&](double q) { return s * Quartic(spec.Coeff, q / p); };
        Trace(g, scale, PanelLayout::PenOf(k == 1 ? kRated : kSet, Width, 2), Width, p * q1, p * q2, h);
        const std::string label = std::to_string(k) + (k == 1 ? " pump" : " pumps");
        const PointF end = At(scale, Width, p * q2, h(p * q2));
        // Right-aligned to the end of the curve and just below it, so the text does not reach past
        // the curve's last flow.
        g.DrawString(label, font, SolidBrush{k == 1 ? kRated : kSet},
                     end.X - static_cast<float>(g.MeasureText(label, font)), end.Y + PanelLayout::Y(Height, 4));
    }
    if (chart.System) {
        const sSystemCurve& system = *chart.System;
        // Here the flow axis carries the flow of the whole set, so the system is drawn unreduced,
        // unlike on the head panel.
        Trace(g, scale, PanelLayout::PenOf(kSystem, Width, 2), Width, 0, flow.Max,
              [&](double q) { return SystemCurve::GetHead(system, static_cast<float>(q)); });
        for (std::int32_t k = 1; k <= n; ++k) {
            // Solves for k running pumps against the same system, which gives one mark for each
            // combined curve that meets it. A k without such a point is passed over.
            const sOperatingPoint op = SystemCurve::GetOperatingPoint(spec.Coeff, spec.Qmin, spec.Qmax, system,
                                                                      parallel > 1 ? k : 1, series > 1 ? k : 1);
            if (op.Status == OperatingPointStatus::Found)
                Mark(g, scale, Width, op.Q, op.H, n > 1 ? std::to_string(k) + " running" : "");
        }
        // Where fewer pumps run out beyond their curves, the end of their curve is marked in red: they run
        // there or further out.
        const sPumpSetCheck check = SetCheck(pump, selector, chart, 1000);
        if (check.DefectRunOut) {
            const double p = parallel > 1 ? check.RunOutRunning : 1, s = series > 1 ? check.RunOutRunning : 1;
            // This is the last point of the combined curve for that number of pumps. With three in
            // parallel and one running out, the open ring stands at q2 and the single pump's head
            // there.
            Mark(g, scale, Width, p * q2, s * Quartic(spec.Coeff, q2),
                 std::to_string(check.RunOutRunning) + " running: run-out", kDefect, true);
        }
    }
    // The flow title stands below the plot and would be cut off by the clip.
    Unclip(g, Width, Height);
    sPump::DrawFlowTitle(g, Width, Height);
}

std::int32_t SystemCurveChart::PageHeight(std::int32_t Width) {
    // Rounds the block up, so that a fraction of a pixel does not cut off its lower edge.
    return CurveSheetPage::PageHeight(Width) + static_cast<std::int32_t>(std::ceil(BlockHeight(SheetLayout(Width))));
}

void SystemCurveChart::DrawPage(Graphics& g, const sPump& pump, const sPumpSelector& selector, float Density,
                                std::int32_t Width, const sSystemChart& chart, sCurveSheetOptions options) {
    // A set of scales of its own keeps this page from changing the default ones.
    sChartScales scales;
    // What the caller draws over the head panel comes on top of the system.
    options.HeadPanelOverlay = [&, given = options.HeadPanelOverlay](Graphics& panel, const sLinearScale& scale,
                                                                     std::int32_t w, std::int32_t h) {
        DrawOnHeadPanel(panel, scale, w, h, pump, selector, chart);
        // given is a copy of the caller's overlay taken before the option was overwritten. Reading
        // options.HeadPanelOverlay here instead would call this same function without end.
        if (given) given(panel, scale, w, h);
    };
    CurveSheetPage::Draw(g, scales, pump, selector, Density, Width, options);
    const SheetLayout lay(Width);
    const float top = static_cast<float>(CurveSheetPage::PageHeight(Width));
    // The block lies below the sheet, so the clip is widened to the height of the full page before
    // anything is drawn there.
    g.SetClip(Region{RectangleF{0, 0, static_cast<float>(Width), static_cast<float>(PageHeight(Width))}});
    g.FillRectangle(SolidBrush{Colors::White}, 0, top, static_cast<float>(Width), BlockHeight(lay));
    std::string caption = "On the system";
    if (chart.Parallel > 1) caption = std::to_string(chart.Parallel) + " pumps in parallel";
    if (chart.Series > 1) caption = std::to_string(chart.Series) + " pumps in series";
    // The plain caption already names the system, so the words are added just for a set: three in
    // parallel give "3 pumps in parallel on the system".
    if (chart.System && (chart.Parallel > 1 || chart.Series > 1)) caption += " on the system";
    std::string note = chart.System ? "system curve in green; marks where the running pumps meet it" : "";
    const sPumpSetCheck check = SetCheck(pump, selector, chart, Density);
    if (check.DefectShutOff) note = "red: the static head is at or above the shut-off head; no check valve opens";
    // Comes after the shut-off note and replaces it, so the text has to mention both when both
    // apply. Two pumps running out as well as a shut-off defect give "red: shut-off and 2 pumps
    // run out beyond the curve".
    if (check.DefectRunOut)
        note = std::string(check.DefectShutOff ? "red: shut-off and " : "red: ") +
               (check.RunOutRunning == 1 ? "one pump alone" : std::to_string(check.RunOutRunning) + " pumps") + " run" +
               (check.RunOutRunning == 1 ? "s" : "") + " out beyond the curve";
    DrawBand(g, lay, Width, top, caption, note);
    if (options.bLiteral) {
        // Moves the origin to the plot's corner below the band, so DrawPanel can work from 0, 0.
        // With bLiteral the panel goes straight to g without the label layer.
        OffsetGraphics panel(g, lay.margin, top + lay.bandH + lay.Above(lay.headH));
        DrawPanel(panel, scales, lay.plotW, lay.headH, pump, selector, chart);
        return;
    }
    // Through the label layer as the sheet's panels are, so that its scales give way as theirs do.
    LabelGraphics layer(g);
    {
        OffsetGraphics panel(layer, lay.margin, top + lay.bandH + lay.Above(lay.headH));
        DrawPanel(panel, scales, lay.plotW, lay.headH, pump, selector, chart);
    }
    // Follows the complete panel, because the layer can weigh labels against each other only once
    // it has received them.
    layer.Flush();
}

}  // namespace korvane
