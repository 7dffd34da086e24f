#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/SystemCurveChart.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

const Color kGreen = Color::FromRgb(0, 128, 64);

sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

std::vector<RecordedCall> CurvesOf(const RecordingGraphics& g, Color color) {
    std::vector<RecordedCall> out;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawCurve))
        if (c.pen.color == color) out.push_back(c);
    return out;
}

// Flow and head of a panel pixel, on the scale the panel set.
PointF Value(std::int32_t Width, PointF p) {
    return {sPump::LinearFromXToQ(static_cast<std::int32_t>(std::lround(p.X - PanelLayout::Margin(Width)))),
            sPump::LinearFromYToH(static_cast<std::int32_t>(std::lround(p.Y)))};
}

TEST(SystemCurveChartTest, PanelShowsTheSetTheSystemAndWhereTheyMeet) {
    const sPump pump = test::ExamplePump(2900);
    const sPumpSelector share = Duty(40, 50);
    const sSystemChart chart{SystemCurve::FromDutyPoint(20, 120, 50), 3, 1};
    RecordingGraphics g;
    SystemCurveChart::DrawPanel(g, 532, 283, pump, share, chart);

    // One rated curve, the curves of two and three pumps, and the system.
    EXPECT_EQ(CurvesOf(g, Color::FromRgb(100, 0, 0)).size(), 1u);
    EXPECT_EQ(CurvesOf(g, Color::FromRgb(0, 51, 102)).size(), 2u);
    ASSERT_EQ(CurvesOf(g, kGreen).size(), 1u);
    // The three-pump curve reaches three times the rated curve's last flow.
    const sPumpSpec spec = pump.GetPumpSpec(share);
    EXPECT_NEAR(Value(532, CurvesOf(g, Color::FromRgb(0, 51, 102)).back().Points.back()).X, 3 * spec.Qmax, 1.5);

    // A mark for each of 1, 2 and 3 running that meets the system (one pump alone runs off its curve).
    std::vector<sOperatingPoint> found;
    for (std::int32_t k = 1; k <= 3; ++k) {
        const sOperatingPoint op = SystemCurve::GetOperatingPoint(spec.Coeff, spec.Qmin, spec.Qmax, *chart.System, k);
        if (op.Status == OperatingPointStatus::Found) found.push_back(op);
    }
    ASSERT_EQ(found.size(), 2u);
    const auto marks = g.CallsOf(GraphicsOp::FillEllipse);
    ASSERT_EQ(marks.size(), found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
        const auto& r = marks[k].Rect;
        const PointF at = Value(532, {r.X + r.Width / 2, r.Y + r.Height / 2});
        EXPECT_NEAR(at.X, found[k].Q, 1.0) << k;
        EXPECT_NEAR(at.Y, found[k].H, 0.5) << k;
    }
    // All three running meet the system at the whole duty.
    EXPECT_NEAR(found.back().Q, 120, 1e-3);
}

TEST(SystemCurveChartTest, WithoutASystemOnlyTheSetsCurves) {
    RecordingGraphics g;
    SystemCurveChart::DrawPanel(g, 532, 283, test::ExamplePump(2900), Duty(50, 22.5f), {std::nullopt, 1, 2});
    EXPECT_EQ(CurvesOf(g, Color::FromRgb(0, 51, 102)).size(), 1u);
    EXPECT_TRUE(CurvesOf(g, kGreen).empty());
    EXPECT_TRUE(g.CallsOf(GraphicsOp::FillEllipse).empty());
}

TEST(SystemCurveChartTest, PageAddsThePanelAndPutsTheSystemOnTheHeadPanel) {
    EXPECT_GT(SystemCurveChart::PageHeight(900), CurveSheetPage::PageHeight(900));
    RecordingGraphics g;
    SystemCurveChart::DrawPage(g, test::ExamplePump(2900), Duty(50, 45), 1000, 900,
                               {SystemCurve::FromDutyPoint(20, 50, 45), 1, 1});
    // Once over the head panel, once on the system panel.
    EXPECT_EQ(CurvesOf(g, kGreen).size(), 2u);
}

}  // namespace
}  // namespace korvane
