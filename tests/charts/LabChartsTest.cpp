/*
 * Draws the laboratory head, efficiency and power charts from measured points and checks the
 * recorded calls. Drawing also sets the static axis limits of sPump, which the tests read directly
 * and through the flow and head conversions. Expected positions are therefore computed only after
 * the chart in question is drawn, and before another one replaces its limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korvane/charts/sLabTestPoint.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

const std::vector<PointF> kHead = {{0, 50}, {25, 48.75f}, {50, 45}, {75, 38.75f}, {100, 30}};
constexpr int kW = 532, kH = 283;
constexpr float kL = 35;  // panel margin of a 532-pixel plot

const Color kBlack = Colors::Black;
const Color kPurple = Color::FromRgb(100, 0, 100);

// The measured curve: the one spline drawn in the black pen.
std::vector<RecordedCall> MeasuredCurves(const RecordingGraphics& g) {
    // Both colour and width must match, so splines drawn with another pen are left out.
    std::vector<RecordedCall> curves;
    for (const RecordedCall& c : g.CallsOf(GraphicsOp::DrawCurve))
        if (c.pen == Pen{kBlack, 2}) curves.push_back(c);
    return curves;
}

// The whole text must match, so "ft" is not found inside a longer label.
bool HasText(const RecordingGraphics& g, const std::string& text) {
    const auto& calls = g.Calls();
    return std::any_of(calls.begin(), calls.end(), [&](const RecordedCall& c) {
        return (c.Op == GraphicsOp::DrawStringAt || c.Op == GraphicsOp::DrawStringInBox) && c.Text == text;
    });
}

TEST(LabCharts, HeadCurveWithGuaranteedPointsAndToleranceEllipses) {
    RecordingGraphics g;
    // The four numbers after each point are percentages: flow below and above, then head below and
    // above. For the first point, 5 % of 44 m is 2.2 m, giving 41.8 to 46.2 m.
    const std::vector<sLabTestPoint> tests = {{{50, 44}, 10, 10, 5, 5}, {{80, 36}, 0, 20, 10, 0}};
    sPump::DrawLabCurve(g, kW, kH, kHead, tests);

    // Flow axis 0 to 115 for the last flow 100; head axis 28 to 52 for the first and last heads.
    EXPECT_EQ(sPump::maxQ, 115);
    EXPECT_EQ(sPump::minH, 28);
    EXPECT_EQ(sPump::maxH, 52);

    const auto curves = MeasuredCurves(g);
    ASSERT_EQ(curves.size(), 1u);
    // Five measured points make four segments, each drawn with 500 points.
    ASSERT_EQ(curves[0].Points.size(), 4u * 500u);
    // The conversion gives the flow position within the plot, so the panel margin is added to X; Y
    // needs no such shift.
    EXPECT_FLOAT_EQ(curves[0].Points.front().X, kL + sPump::LinearFromQToX(0));
    EXPECT_FLOAT_EQ(curves[0].Points.front().Y, sPump::LinearFromHToY(50));
    EXPECT_FLOAT_EQ(curves[0].Points.back().X, kL + sPump::LinearFromQToX(100));
    EXPECT_NEAR(curves[0].Points.back().Y, sPump::LinearFromHToY(30), 1e-3);

    std::vector<RecordedCall> ellipses;
    for (const RecordedCall& c : g.CallsOf(GraphicsOp::DrawEllipse))
        if (c.pen == Pen{kPurple, 2}) ellipses.push_back(c);
    ASSERT_EQ(ellipses.size(), 2u);
    // 45 to 55 m3/h and 41.8 to 46.2 m; 80 to 96 m3/h and 32.4 to 36 m.
    const RectangleF first{kL + sPump::LinearFromQToX(45), sPump::LinearFromHToY(46.2f),
                           sPump::LinearFromQToX(55) - sPump::LinearFromQToX(45),
                           sPump::LinearFromHToY(41.8f) - sPump::LinearFromHToY(46.2f)};
    // Y grows downwards, so the upper head limit gives the top edge, and the height is the lower
    // limit's Y minus the upper one's.
    EXPECT_NEAR(ellipses[0].Rect.X, first.X, 1e-3);
    EXPECT_NEAR(ellipses[0].Rect.Y, first.Y, 1e-3);
    EXPECT_NEAR(ellipses[0].Rect.Width, first.Width, 1e-3);
    EXPECT_NEAR(ellipses[0].Rect.Height, first.Height, 1e-3);
    // With no tolerance below the flow or above the head, this ellipse starts at the point's own
    // flow and head and extends to larger flows and lower heads; 20 % of 80 puts its right edge at
    // 96.
    EXPECT_NEAR(ellipses[1].Rect.X, kL + sPump::LinearFromQToX(80), 1e-3);
    EXPECT_NEAR(ellipses[1].Rect.X + ellipses[1].Rect.Width, kL + sPump::LinearFromQToX(96), 1e-3);
    EXPECT_NEAR(ellipses[1].Rect.Y, sPump::LinearFromHToY(36), 1e-3);

    // Each guaranteed point carries the duty-point mark: its dark green dot.
    int dots = 0;
    // The brush type is tested first because std::get throws if the variant holds another kind.
    for (const RecordedCall& c : g.CallsOf(GraphicsOp::FillEllipse))
        dots += std::holds_alternative<SolidBrush>(c.brush) &&
                std::get<SolidBrush>(c.brush).color == Color::FromRgb(0, 100, 0);
    EXPECT_EQ(dots, 2);
    EXPECT_TRUE(HasText(g, "m3/h"));
    EXPECT_TRUE(HasText(g, "ft"));
}

TEST(LabCharts, HeadsAboveTheFirstPointRunAboveTheAxisTop) {
    RecordingGraphics g;
    sPump::DrawLabCurve(g, kW, kH, {{0, 40}, {30, 46}, {60, 42}, {90, 30}}, {});
    const auto curves = MeasuredCurves(g);
    ASSERT_EQ(curves.size(), 1u);
    // The smallest Y is the highest place on the chart. The axis follows the first and last heads,
    // 40 and 30, so the 46 m point lands above the top edge at Y = 0.
    const float highest = std::min_element(curves[0].Points.begin(), curves[0].Points.end(), [](PointF a, PointF b) {
                              return a.Y < b.Y;
                          })->Y;
    EXPECT_LT(highest, 0);
    EXPECT_TRUE(g.CallsOf(GraphicsOp::DrawEllipse).empty());  // no test points, no ellipses
}

TEST(LabCharts, EfficiencyAndPowerPanelsSpanAllValues) {
    const std::vector<PointF> efficiency = {{0, 0}, {40, 55}, {80, 72}, {100, 68}};
    RecordingGraphics eff;
    sPump::DrawLabEfficiencyCurve(eff, kW, kH, efficiency, {{{50, 70}, 5, 5, 5, 5}});
    // These limits must be read before the power chart is drawn, since that call sets them again.
    EXPECT_LE(sPump::minH, 0);
    // The peak of 72 is neither the first nor the last value, so the range has to come from all
    // the points.
    EXPECT_GE(sPump::maxH, 72);
    EXPECT_EQ(MeasuredCurves(eff).size(), 1u);
    EXPECT_TRUE(HasText(eff, "%"));
    EXPECT_FALSE(HasText(eff, "ft") || HasText(eff, "hp"));
    EXPECT_TRUE(eff.CallsOf(GraphicsOp::DrawEllipse).empty());  // test points are not drawn here

    RecordingGraphics power;
    sPump::DrawLabPowerCurve(power, kW, kH, {{0, 10}, {50, 15}, {100, 20}}, {});
    EXPECT_LE(sPump::minH, 10);
    EXPECT_GE(sPump::maxH, 20);
    EXPECT_EQ(MeasuredCurves(power).size(), 1u);
    EXPECT_TRUE(HasText(power, "kw"));
    EXPECT_TRUE(HasText(power, "hp"));
}

TEST(LabCharts, FewerThanThreePointsDrawNothing) {
    const std::vector<PointF> two = {{0, 50}, {100, 30}};
    // All three calls share one recorder, so a single empty list at the end shows that none of
    // them drew, not even for the test point passed to the first.
    RecordingGraphics g;
    sPump::DrawLabCurve(g, kW, kH, two, {{{50, 40}, 5, 5, 5, 5}});
    sPump::DrawLabEfficiencyCurve(g, kW, kH, two, {});
    sPump::DrawLabPowerCurve(g, kW, kH, {}, {});
    EXPECT_TRUE(g.Calls().empty());
}

}  // namespace
}  // namespace korvane
