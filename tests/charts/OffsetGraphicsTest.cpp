/*
 * Sends a run of drawing calls through an OffsetGraphics with the offset (10, -5) and reads back
 * what the RecordingGraphics behind it received. Points and rectangle corners must arrive shifted,
 * so (1, 2) becomes (11, -3), while widths, heights and the text alignment stay as given. The
 * checks go by index, so the order of the drawing calls is part of the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "korvane/charts/OffsetGraphics.hpp"
#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

TEST(OffsetGraphics, MovesEveryCoordinateButNoSize) {
    RecordingGraphics inner;
    OffsetGraphics g(inner, 10, -5);
    const Font font{"Arial", 12, FontStyle::Bold, GraphicsUnit::Pixel};
    const SolidBrush black{Colors::Black};
    g.DrawLine(Pen{}, {1, 2}, {3, 4});
    g.DrawCurve(Pen{}, {{0, 0}, {1, 1}});
    g.FillClosedCurve(black, std::vector<PointF>{{0, 0}, {1, 1}, {2, 0}});
    g.DrawString("a", font, black, 1, 1);
    g.DrawString("b", font, black, RectangleF{1, 1, 20, 10}, StringFormat{StringAlignment::Far});
    g.FillRectangle(black, 1, 1, 5, 6);
    g.DrawEllipse(Pen{}, 2, 2, 7, 8);
    g.SetClip(Region{RectangleF{0, 0, 100, 50}});
    EXPECT_EQ(g.MeasureText("abcd", font), inner.MeasureText("abcd", font));
    EXPECT_THROW(g.DrawCurve(Pen{}, {{0, 0}}), GraphicsError);

    const auto& c = inner.Calls();
    // Eight calls from DrawLine to SetClip and two MeasureText calls make ten, so the one-point
    // curve that throws must leave no record.
    ASSERT_EQ(c.size(), 10u);
    EXPECT_EQ(c[0].Points, (std::vector<PointF>{{11, -3}, {13, -1}}));
    EXPECT_EQ(c[1].Points, (std::vector<PointF>{{10, -5}, {11, -4}}));
    EXPECT_EQ(c[2].Points.back(), (PointF{12, -5}));
    EXPECT_EQ(c[3].Points, (std::vector<PointF>{{11, -4}}));
    EXPECT_EQ(c[4].Rect, (RectangleF{11, -4, 20, 10}));
    EXPECT_EQ(c[4].Format.Alignment, StringAlignment::Far);
    EXPECT_EQ(c[5].Rect, (RectangleF{11, -4, 5, 6}));
    EXPECT_EQ(c[6].Rect, (RectangleF{12, -3, 7, 8}));
    EXPECT_EQ(c[7].Rect, (RectangleF{10, -5, 100, 50}));
}

}  // namespace
}  // namespace korvane
