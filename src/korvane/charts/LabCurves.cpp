/*
 * Draws measured pump curves (head, efficiency and power against flow) and decides whether they
 * meet guaranteed points within tolerance. Measured points become a cubic Hermite spline: drawing
 * and the head check run over its samples, while the power check evaluates it at one flow, found
 * where a line through the guaranteed point crosses the head curve. Drawing overloads without
 * scales borrow a set from sChartScales::OnDefault. DrawFrame must run first in a panel, because
 * it sets the linear scale that curves, spots and tolerance marks are then plotted on. With fewer
 * than three points nothing is drawn and both checks refuse.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/sLabTestPoint.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

namespace {

// The spline's end tangents need three points.
constexpr std::size_t kMinPoints = 3;
constexpr std::int32_t kSamplesPerSegment = 500;

// Formulas run in double and round to float only where this is called, so moving a call can tip an
// exact comparison such as the one that ends the crossing search.
float F(double v) {
    return static_cast<float>(v);
}

// Measured value at parameter t (0..1) of segment i, cubic Hermite with the segment's tangents.
float SegmentValue(const std::vector<PointF>& p, const std::vector<SplineCoeff>& m, std::size_t i, double t) {
    // At t = 0 the weights are 1, 0, 0, 0 and at t = 1 they are 0, 1, 0, 0, so the curve passes
    // through the measured points. Halfway they are 0.5, 0.5, 0.125 and -0.125. The tangents are
    // per unit of t, not per unit of flow.
    const double t2 = t * t;
    const double t3 = t2 * t;
    return F((2 * t3 - 3 * t2 + 1) * p[i].Y + (-2 * t3 + 3 * t2) * p[i + 1].Y + (t3 - 2 * t2 + t) * m[i].m0 +
             (t3 - t2) * m[i].m1);
}

// Flow is linear in t, which lets the power check turn a flow back into t by a plain division.
float SegmentFlow(const std::vector<PointF>& p, std::size_t i, double t) {
    return F(p[i].X + (static_cast<double>(p[i + 1].X) - p[i].X) * t);
}

// Dividing by 499 makes j = 0 give 0 and j = 499 give 1, so both ends of a segment are sampled and
// each inner measured point appears twice.
double SampleT(std::int32_t j) {
    return static_cast<double>(F(static_cast<double>(j) / (kSamplesPerSegment - 1)));
}

// Bounds of a tolerance box, single precision.
struct Box {
    float QLow, QHigh, HLow, HHigh;
};

// Tolerances are percentages of the guaranteed values: a flow of 200 with QTolMin 5 and QTolMax 8
// gives 190 to 216. A zero tolerance closes that side on the guaranteed value itself.
Box ToleranceBox(const sLabTestPoint& t) {
    const double q = t.PG.X;
    const double h = t.PG.Y;
    return Box{F(q - F(t.QTolMin * q / 100)), F(q + F(t.QTolMax * q / 100)), F(h - F(t.HTolMin * h / 100)),
               F(h + F(t.HTolMax * h / 100))};
}

// Every sample of the measured spline, segment by segment; empty for fewer than three points.
std::vector<PointF> LabSplineSamples(const std::vector<PointF>& points, float c) {
    std::vector<PointF> samples;
    if (points.size() < kMinPoints) return samples;
    const std::vector<SplineCoeff> m = Maths::GetSplineCoeff(points, c);
    samples.reserve((points.size() - 1) * kSamplesPerSegment);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        for (std::int32_t j = 0; j < kSamplesPerSegment; ++j) {
            const double t = SampleT(j);
            samples.push_back(PointF{SegmentFlow(points, i, t), SegmentValue(points, m, i, t)});
        }
    return samples;
}

// Sets the linear scale for measured values against flow and draws the panel frame; the flow axis runs to the
// last measured flow, the value axis from bottom to top.
void DrawFrame(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height, float qTop, float top,
               float bottom, const std::string& unitLeft, const std::string& unitRight) {
    const sAxis q = AxisRules::Flow(qTop);
    const sAxis v = AxisRules::Value(top, bottom, 2);
    // The scale and the tick marks below take the same axis ends, so the curve and the numbers
    // beside it agree.
    scales.linear = sLinearScale::Of(0, F(q.Max), F(v.Min), F(v.Max), Width, Height);
    sPump().DrawScalators(g, scales.linear, Width, Height, F(q.Max), F(v.Min), F(v.Max), F(q.Major), F(q.Minor),
                          F(v.Major), F(v.Minor), unitLeft, unitRight);
}

// The measured spline with c = 0.5 as one curve through all its samples.
void DrawMeasured(Graphics& g, const sLinearScale& scale, std::int32_t Width, const std::vector<PointF>& points) {
    // The scale's x counts from the plot's left edge, so the margin is added; y needs no such
    // offset here.
    const float L = PanelLayout::Margin(Width);
    std::vector<PointF> pixels;
    for (const PointF& s : LabSplineSamples(points, 0.5f))
        pixels.push_back(PointF{L + scale.LinearFromQToX(s.X), scale.LinearFromHToY(s.Y)});
    ChartText::Curve(g, PanelLayout::PenOf(Colors::Black, Width, 2), pixels);
}

// Measured values against flow on a panel whose value axis spans all points.
void DrawMeasuredPanel(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                       const std::vector<PointF>& points, const std::string& unitLeft, const std::string& unitRight) {
    if (points.size() < kMinPoints) return;
    float top = points.front().Y;
    float bottom = points.front().Y;
    for (const PointF& p : points) {
        top = std::max(top, p.Y);
        bottom = std::min(bottom, p.Y);
    }
    // The flow axis is sized from the last point, so the points must come in order of rising flow.
    DrawFrame(g, scales, Width, Height, points.back().X, top, bottom, unitLeft, unitRight);
    DrawMeasured(g, scales.linear, Width, points);
    sPump::DrawFlowTitle(g, Width, Height);
}

}  // namespace

void sPump::DrawLabCurve(Graphics& g, std::int32_t Width, std::int32_t Height, const std::vector<PointF>& points,
                         const std::vector<sLabTestPoint>& LabTestPoints) {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { DrawLabCurve(g, scales, Width, Height, points, LabTestPoints); });
}

void sPump::DrawLabCurve(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                         const std::vector<PointF>& points, const std::vector<sLabTestPoint>& LabTestPoints) {
    if (points.size() < kMinPoints) return;
    // The head axis spans the first and last measured heads only.
    DrawFrame(g, scales, Width, Height, points.back().X, points.front().Y, points.back().Y, "m", "ft");
    const sLinearScale& scale = scales.linear;
    DrawMeasured(g, scale, Width, points);
    const float L = PanelLayout::Margin(Width);
    const Pen spotPen = PanelLayout::PenOf(Color::FromRgb(0, 100, 0), Width, 2);
    const Pen tolerancePen = PanelLayout::PenOf(Color::FromRgb(100, 0, 100), Width, 2);
    for (const sLabTestPoint& test : LabTestPoints) {
        sPumpSelector guaranteed;
        guaranteed.Q = test.PG.X;
        guaranteed.H = test.PG.Y;
        guaranteed.viscosity = 1;
        DrawSpot(g, scale, spotPen, Width, Height, guaranteed);
        const Box box = ToleranceBox(test);
        const float left = L + scale.LinearFromQToX(box.QLow);
        const float right = L + scale.LinearFromQToX(box.QHigh);
        const float top = scale.LinearFromHToY(box.HHigh);
        const float bottom = scale.LinearFromHToY(box.HLow);
        // The ellipse only touches the middle of each side of the box, while IsLabCurveAcceptable
        // tests the whole rectangle: a curve crossing just a corner passes although it misses the
        // drawn mark.
        g.DrawEllipse(tolerancePen, left, top, right - left, bottom - top);
    }
    DrawFlowTitle(g, Width, Height);
}

void sPump::DrawLabEfficiencyCurve(Graphics& g, std::int32_t Width, std::int32_t Height,
                                   const std::vector<PointF>& points, const std::vector<sLabTestPoint>& LabTestPoints) {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { DrawLabEfficiencyCurve(g, scales, Width, Height, points, LabTestPoints); });
}

void sPump::DrawLabEfficiencyCurve(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                                   const std::vector<PointF>& points, const std::vector<sLabTestPoint>&) {
    DrawMeasuredPanel(g, scales, Width, Height, points, "m", "");
}

void sPump::DrawLabPowerCurve(Graphics& g, std::int32_t Width, std::int32_t Height, const std::vector<PointF>& points,
                              const std::vector<sLabTestPoint>& LabTestPoints) {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { DrawLabPowerCurve(g, scales, Width, Height, points, LabTestPoints); });
}

void sPump::DrawLabPowerCurve(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                              const std::vector<PointF>& points, const std::vector<sLabTestPoint>&) {
    DrawMeasuredPanel(g, scales, Width, Height, points, "kw", "hp");
}

// Every test point needs at least one spline sample inside its tolerance box, edges included. An
// empty list of test points is accepted.
bool sPump::IsLabCurveAcceptable(const std::vector<PointF>& points, float c,
                                 const std::vector<sLabTestPoint>& LabTestPoints) {
    if (points.size() < kMinPoints) return false;
    // The caller's c shapes this spline, whereas the drawn one is fixed at 0.5.
    const std::vector<PointF> samples = LabSplineSamples(points, c);
    for (const sLabTestPoint& test : LabTestPoints) {
        const Box box = ToleranceBox(test);
        bool met = false;
        for (const PointF& s : samples)
            if (s.X >= box.QLow && s.X <= box.QHigh && s.Y >= box.HLow && s.Y <= box.HHigh) {
                met = true;
                break;
            }
        if (!met) return false;
    }
    return true;
}

// Walks from the guaranteed flow along the line through the origin and PG until that line crosses
// the head curve, and returns the flow there. PG.X must not be zero, since the slope is PG.Y /
// PG.X.
float sPump::LabFindIntersectionPointToHQ(const std::vector<PointF>& points, PointF PG) {
    // The head curve here comes from these fitted coefficients, not from the Hermite spline that
    // is drawn.
    const std::vector<float> coeff = Maths::SolveEquation(points);
    auto H = [&](float q) { return Maths::ComputeNominal(coeff, q); };
    auto line = [&](float k, float q) { return F(static_cast<double>(k) * q); };
    const float k = F(static_cast<double>(PG.Y) / PG.X);
    const float h = H(PG.X);
    // Leaving here also keeps the step below from being zero.
    if (h == PG.Y) return PG.X;

    // Above the guaranteed point the falling curve meets the rising line at a larger flow, below it at a
    // smaller one; either way the crossing lies within about |h - PG.Y| / k of the guaranteed flow.
    const float direction = h > PG.Y ? 1.0f : -1.0f;
    // For PG = (100, 50) and h = 60, k is 0.5 and the step 10 / (2000 * 0.5) = 0.01, so 2000 steps
    // cover the 20 units up to where the line reaches 60.
    const float step = F(std::fabs(static_cast<double>(h) - PG.Y) / (2000.0 * k));
    float q0 = PG.X;
    for (std::int32_t count = 0;;) {
        const float q1 = F(q0 + static_cast<double>(direction) * step);
        const float h1 = H(q1);
        if (line(k, q1) == h1) return q1;
        const float h0 = H(q0);
        const bool belowAt0 = line(k, q0) < h0;
        const bool aboveAt0 = line(k, q0) > h0;
        const bool belowAt1 = line(k, q1) < h1;
        const bool aboveAt1 = line(k, q1) > h1;
        // The line changed sides within this step, so the midpoint is at most about half a step
        // off.
        if ((belowAt0 && aboveAt1) || (aboveAt0 && belowAt1)) return F((static_cast<double>(q0) + q1) / 2);
        q0 = q1;
        // Bounds the walk when no crossing turns up. A NaN head fails every comparison above and
        // also ends here, with the guaranteed flow as the answer.
        if (++count > 2000) return PG.X;
    }
}

// Finds the working flow from the head points, reads the measured power there and holds that one
// value against each test point's limits. Here PG.Y of a test point is a power; its PG.X is not
// read.
bool sPump::IsLabPowerCurveAcceptable(const std::vector<PointF>& points, float c,
                                      const std::vector<sLabTestPoint>& LabTestPoints,
                                      const std::vector<PointF>& hqPoints, PointF PG) {
    if (points.size() < kMinPoints || hqPoints.size() < kMinPoints) return false;
    const float qx = LabFindIntersectionPointToHQ(hqPoints, PG);
    const std::vector<SplineCoeff> m = Maths::GetSplineCoeff(points, c);
    bool found = false;
    float P = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        if (points[i].X <= qx && qx <= points[i + 1].X) {
            // Inverse of SegmentFlow. If the first two points both lie at qx this is 0 / 0, and
            // the finite test below turns the NaN into a refusal.
            const double t =
                F((static_cast<double>(qx) - points[i].X) / (static_cast<double>(points[i + 1].X) - points[i].X));
            P = SegmentValue(points, m, i, t);
            found = true;
            break;
        }
    // Outside the measured power points the power is unknown: nothing is accepted on a guess.
    if (!found || !std::isfinite(P)) return false;
    for (const sLabTestPoint& test : LabTestPoints) {
        const double g = test.PG.Y;
        // A guaranteed 50 with HTolMax 10 allows up to 55. Unlike in ToleranceBox, a zero
        // tolerance means no limit on that side.
        if (test.HTolMax != 0 && P > F(g + F(test.HTolMax * g / 100))) return false;
        if (test.HTolMin != 0 && P < F(g - F(test.HTolMin * g / 100))) return false;
    }
    return true;
}

}  // namespace korvane
