/*
 * Checks that Light and Dark move a colour towards white or black and keep its alpha: amount 0
 * changes nothing, 1 goes half way, so 100 becomes 178 or 50, and 2 still stops short of the end.
 */
#include <gtest/gtest.h>

#include "korvane/charts/ControlPaint.hpp"

namespace korvane {
namespace {

TEST(ControlPaint, ShadesMoveFurtherWithLargerAmounts) {
    const Color c{200, 0, 100, 200};
    EXPECT_EQ(ControlPaint::Light(c, 0), c);
    EXPECT_EQ(ControlPaint::Dark(c, 0), c);
    EXPECT_EQ(ControlPaint::Light(c, 1), (Color{200, 128, 178, 228}));
    EXPECT_EQ(ControlPaint::Dark(c, 1), (Color{200, 0, 50, 100}));
    const Color l1 = ControlPaint::Light(c, 0.5f), l2 = ControlPaint::Light(c, 2);
    const Color d1 = ControlPaint::Dark(c, 0.5f), d2 = ControlPaint::Dark(c, 2);
    EXPECT_LT(l1.G, l2.G);
    EXPECT_GT(d1.G, d2.G);
    EXPECT_LT(l2.G, 255);
    EXPECT_GT(d2.B, 0);
}

}  // namespace
}  // namespace korvane
