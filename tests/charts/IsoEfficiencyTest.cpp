/*
 * Checks the iso-efficiency lines of a pump chart: which levels are chosen, where each contour
 * runs, how it is labelled and when it is painted on a page. Contours come back in panel pixels,
 * so the geometry test draws the rated curves first to set the scale, then converts each point
 * back to a flow and seeks the impeller curve under it. That scale is static state of sPump, so
 * points only make sense against the scale set last. Drawing goes into RecordingGraphics, whose
 * recorded calls are inspected afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/charts/IsoEfficiency.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

TEST(IsoEfficiency, LevelsStepByTwoNearTheBestThenByFive) {
    // The two largest even values below the best come first, then multiples of five, six levels in
    // all: 71.2 gives 70 and 68, then 65 down to 50.
    EXPECT_EQ(IsoEfficiency::Levels(77.2f), (std::vector<float>{76, 74, 70, 65, 60, 55}));
    EXPECT_EQ(IsoEfficiency::Levels(71.2f), (std::vector<float>{70, 68, 65, 60, 55, 50}));
    EXPECT_TRUE(IsoEfficiency::Levels(0).empty());
    // A best efficiency of a damaged pump far beyond the float's whole numbers once looped until memory ran out.
    for (const float best : {1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_LE(IsoEfficiency::Levels(best).size(), 8u) << best;
}

TEST(IsoEfficiency, EachLineRunsThroughThePointsOfItsEfficiencyOnTheImpellerCurves) {
    const sPump pump = test::ExamplePump();
    sPumpSelector duty;
    duty.Q = 50;
    duty.H = 50;
    constexpr std::int32_t W = 532, H = 283;
    RecordingGraphics g;
    pump.DrawRatedCurves(g, W, H, duty, true, true, true, true, false, true, true, true);  // sets the scale
    const std::vector<float> levels{70, 65, 50};
    const auto contours = IsoEfficiency::Contours(pump, duty, W, levels);
    ASSERT_EQ(contours.size(), levels.size());
    const float L = PanelLayout::Margin(W);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        ASSERT_GE(contours[i].size(), 4u) << levels[i];
        for (std::size_t k = 0; k < contours[i].size(); ++k) {
            const PointF p = contours[i][k];
            // Inverts the panel's mapping x = margin + Q * W / maxQ.
            const float q = static_cast<float>((p.X - L) * static_cast<double>(sPump::maxQ) / W);
            // The point lies on one of the impeller curves, where that impeller reaches the level.
            bool onCurve = false;
            for (const sPumpCurve& c : pump.pumpCurves) {
                // Compared in pixels, at the point's own flow. Where impeller curves coincide
                // within 0.05 pixel, each of them has to pass the efficiency checks.
                if (std::fabs(sPump::LinearFromHToY(Maths::ComputeNominal(c.Coeff, q)) - p.Y) > 0.05f) continue;
                onCurve = true;
                // Only a lower bound, since a point on a stretch closing along an impeller may lie
                // above the level.
                EXPECT_GE(c.GetEfficiency(q, 1), levels[i] - 0.1f) << levels[i] << " point " << k;
                // The line's ends are points of the level itself (between them it may close along an impeller).
                if (k == 0 || k + 1 == contours[i].size()) {
                    EXPECT_NEAR(c.GetEfficiency(q, 1), levels[i], 0.1f);
                }
            }
            EXPECT_TRUE(onCurve) << levels[i] << " point " << k;
        }
    }
    // The best impeller peaks at 71.2 %: nothing reaches 72 %.
    EXPECT_TRUE(IsoEfficiency::Contours(pump, duty, W, {72})[0].empty());

    // Drawn with one label each.
    RecordingGraphics drawn;
    pump.DrawRatedCurves(drawn, W, H, duty, true, true, true, true, false, true, true, true);
    // The rated curves write text of their own, so only boxed strings recorded after this count
    // are labels of the iso lines.
    const std::size_t before = drawn.CallsOf(GraphicsOp::DrawStringInBox).size();
    IsoEfficiency::Draw(drawn, pump, duty, W, H);
    const auto texts = drawn.CallsOf(GraphicsOp::DrawStringInBox);
    std::vector<std::string> labels;
    for (std::size_t k = before; k < texts.size(); ++k) labels.push_back(texts[k].Text);
    EXPECT_EQ(labels, (std::vector<std::string>{"70 %", "68 %", "65 %", "60 %", "55 %", "50 %"}));
}

TEST(IsoEfficiency, OnAPageEachBranchRunsOneWayInFlowBeneathTheImpellerCurves) {
    const sPump pump = test::ExamplePump();
    for (const float viscosity : {1.0f, 200.0f}) {
        SCOPED_TRACE(viscosity);
        sPumpSelector duty;
        duty.Q = 50;
        duty.H = 50;
        duty.bViscosity = viscosity != 1;
        duty.viscosity = viscosity;
        RecordingGraphics g;
        CurveSheetPage::Draw(g, pump, duty, 1000, 900, sCurveSheetOptions{});
        // Starting one past the last call lets std::min pick the index of the first black curve.
        std::size_t firstImpeller = g.Calls().size(), lastIso = 0, lines = 0;
        for (std::size_t i = 0; i < g.Calls().size(); ++i) {
            const RecordedCall& c = g.Calls()[i];
            if (c.Op != GraphicsOp::DrawCurve) continue;
            if (c.pen.color == Colors::Black) firstImpeller = std::min(firstImpeller, i);
            if (!(c.pen.color == IsoEfficiency::LineColor())) continue;
            ++lines;
            lastIso = i;
            // Without a hook: the flow only rises or only falls along a branch.
            const float sign = c.Points.back().X >= c.Points.front().X ? 1.0f : -1.0f;
            // A branch from X = 300 to 200 has sign -1, so a step of -4 counts as +4. The small
            // negative bound leaves room for float rounding.
            for (std::size_t k = 1; k < c.Points.size(); ++k)
                EXPECT_GE(sign * (c.Points[k].X - c.Points[k - 1].X), -1e-3f) << "line " << i << " point " << k;
        }
        ASSERT_GT(lines, 2u);
        // Later calls paint over earlier ones, so the last iso line must precede the first
        // impeller curve.
        EXPECT_LT(lastIso, firstImpeller);
    }
}

}  // namespace
}  // namespace korvane
