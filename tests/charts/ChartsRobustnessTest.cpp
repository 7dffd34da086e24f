#include <gtest/gtest.h>

#include <cmath>

#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

// A scale whose value range is empty puts the left labels at rows that are not a number; the label
// boxes carry that on instead of turning it into an arbitrary whole pixel.
TEST(ScalatorsRobustness, LabelBoxesOfAnEmptyValueRangeStayNotANumber) {
    constexpr std::int32_t W = 532;
    constexpr std::int32_t H = 283;
    sPump::SetScales(0, 40, 50, 50, W, H);
    RecordingGraphics g;
    sPump().DrawScalators(g, W, H, 40, 50, 50, 5, 1, 20, 5, "m", "ft");
    const auto boxes = g.CallsOf(GraphicsOp::DrawStringInBox);
    ASSERT_FALSE(boxes.empty());
    int notANumber = 0;
    for (const auto& box : boxes) {
        EXPECT_TRUE(std::isnan(box.Rect.Y) || std::fabs(box.Rect.Y) < 10000) << box.Text << " at " << box.Rect.Y;
        notANumber += std::isnan(box.Rect.Y) ? 1 : 0;
    }
    EXPECT_GT(notANumber, 0);
}

}  // namespace
}  // namespace korvane
