/*
 * Checks the tolerance box of a test grade and the shaded operating regions, first drawn directly
 * and then through a whole curve sheet. The direct test sets the scale itself and converts the
 * expected limits with that same scale. The sheet test compares counts of recorded calls between
 * option sets, so other fills on the page do not matter.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/charts/OperatingRegions.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// The example pump's duty point of 50 m3/h at 50 m.
const sPumpSelector kDuty = [] {
    sPumpSelector s;
    s.Q = 50;
    s.H = 50;
    return s;
}();

// An empty text matches every call of the given operation.
std::size_t Count(const RecordingGraphics& g, GraphicsOp op, const std::string& text = "") {
    std::size_t n = 0;
    for (const auto& c : g.Calls()) n += c.Op == op && (text.empty() || c.Text == text);
    return n;
}

TEST(OperatingRegions, TheGradeBoxSpansItsTolerancesAroundTheDutyPoint) {
    const sPump pump = test::ExamplePump();
    const sPumpSelector& duty = kDuty;
    constexpr std::int32_t W = 800, H = 400;
    // Must come before Draw, as the expected edges below are read from this static scale too.
    sPump::SetScales(0, 100, 0, 100, W, H);
    RecordingGraphics g;
    OperatingRegions::Draw(g, pump, duty, W, H, false, OperatingRegions::Grade("2B"));
    const auto boxes = g.CallsOf(GraphicsOp::FillRectangle);
    ASSERT_EQ(boxes.size(), 1u);
    const float L = PanelLayout::Margin(W);
    const RectangleF& box = boxes[0].Rect;
    // 2B: flow +/- 8 %, head +/- 5 %.
    EXPECT_NEAR(box.X, L + sPump::LinearFromQToX(46), 0.01);
    EXPECT_NEAR(box.X + box.Width, L + sPump::LinearFromQToX(54), 0.01);
    // Pixel Y grows downwards, so the box's top is the higher head: 50 * 1.05 = 52.5, and its
    // bottom 50 * 0.95 = 47.5.
    EXPECT_NEAR(box.Y, sPump::LinearFromHToY(52.5f), 0.01);
    EXPECT_NEAR(box.Y + box.Height, sPump::LinearFromHToY(47.5f), 0.01);
    EXPECT_EQ(Count(g, GraphicsOp::FillClosedCurve), 0u);  // no regions asked
    // The unilateral grades allow nothing below the guarantee; an unknown grade is none.
    const auto u = OperatingRegions::Grade("2U");
    ASSERT_TRUE(u);
    EXPECT_EQ(u->FlowMinus, 0.0f);
    // Tolerances are fractions of the duty value, so 0.10 means 10 %.
    EXPECT_EQ(u->HeadPlus, 0.10f);
    EXPECT_FALSE(OperatingRegions::Grade("2b"));
}

TEST(OperatingRegions, TheDefaultSheetShadesTheRegionsAndTheLiteralOneDoesNot) {
    const sPump pump = test::ExamplePump();
    const sPumpSelector& duty = kDuty;
    // Returns the number of filled regions and of grade labels, counting a label whether it is
    // drawn at a point or in a box.
    const auto fills = [&](bool literal, bool regions, const std::string& grade) {
        RecordingGraphics g;
        sCurveSheetOptions options;
        options.bLiteral = literal;
        options.bRegions = regions;
        options.TestGrade = grade;
        CurveSheetPage::Draw(g, pump, duty, 1000, 900, options);
        return std::pair{Count(g, GraphicsOp::FillClosedCurve), Count(g, GraphicsOp::DrawStringAt, "grade 1B") +
                                                                    Count(g, GraphicsOp::DrawStringInBox, "grade 1B")};
    };
    const auto plain = fills(false, false, "");
    const auto shaded = fills(false, true, "");
    EXPECT_EQ(shaded.first, plain.first + 2);  // allowable and preferred
    EXPECT_EQ(fills(false, true, "1B").second, 1u);
    // With bLiteral set, asking for regions and a grade must change neither count.
    EXPECT_EQ(fills(true, true, "1B"), fills(true, false, ""));
}

}  // namespace
}  // namespace korvane
