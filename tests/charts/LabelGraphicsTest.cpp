#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/render/MemoryBitmap.hpp"
#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

const Font kFont{"Arial", 12, FontStyle::Bold, GraphicsUnit::Pixel};
const Color kRed = Color::FromRgb(40, 0, 0);

// A label as the panels write one: a white box as wide as the text, then the text in it.
void Boxed(Graphics& g, const std::string& text, float x, float y) {
    const float w = static_cast<float>(g.MeasureText(text, kFont));
    g.FillRectangle(SolidBrush{Colors::White}, x, y, w, 15);
    g.DrawString(text, kFont, SolidBrush{kRed}, RectangleF{x, y, w, 15});
}

std::vector<RecordedCall> Texts(const RecordingGraphics& g) {
    std::vector<RecordedCall> out;
    for (const auto& c : g.Calls())
        if (c.Op == GraphicsOp::DrawStringAt || c.Op == GraphicsOp::DrawStringInBox) out.push_back(c);
    return out;
}

RectangleF Where(const RecordedCall& c) {
    return c.Op == GraphicsOp::DrawStringInBox ? c.Rect : RectangleF{c.Points[0].X, c.Points[0].Y, 0, 0};
}

bool Overlap(const RectangleF& a, const RectangleF& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

TEST(LabelGraphics, LabelsOnOneSpotMoveApartAlongTheirCurveAndOffIt) {
    RecordingGraphics inner;
    {
        LabelGraphics g(inner);
        // A falling curve ending at (300, 200); five diameter labels all want the spot below its end.
        std::vector<PointF> curve;
        for (int x = 0; x <= 300; ++x) curve.push_back(PointF{static_cast<float>(x), 100 + x / 3.0f});
        g.DrawCurve(Pen{Colors::Black, 2}, curve);
        for (const char* text : {"Ø 214", "Ø 202", "Ø 190", "Ø 178", "Ø 166"}) Boxed(g, text, 303, 205);
        // Nothing is drawn before the flush but the curve.
        EXPECT_TRUE(Texts(inner).empty());
        g.Flush();
    }
    const auto texts = Texts(inner);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].Text, "Ø 214");
    EXPECT_EQ(Where(texts[0]), (RectangleF{303, 205, texts[0].Rect.Width, 15}));  // the first keeps its place
    for (std::size_t i = 0; i < 5; ++i) {
        for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Overlap(Where(texts[i]), Where(texts[j])));
        // No label box lies across the curve.
        for (int x = 0; x < 300; ++x)
            EXPECT_FALSE(Overlap(Where(texts[i]), RectangleF{static_cast<float>(x), 100 + x / 3.0f, 1, 1}))
                << texts[i].Text;
    }
    // Labels moved far from the curve's end point back at the curve.
    std::size_t leaders = 0;
    for (const auto& c : inner.CallsOf(GraphicsOp::DrawLine)) {
        ASSERT_EQ(c.pen.color, Color::FromRgb(110, 110, 110));
        EXPECT_NEAR(c.Points[0].Y, 100 + c.Points[0].X / 3.0f, 1.0f);
        ++leaders;
    }
    EXPECT_GE(leaders, 1u);
    // A white box under each label, drawn just before its text.
    std::size_t boxes = 0;
    for (std::size_t i = 1; i < inner.Calls().size(); ++i)
        boxes += inner.Calls()[i].Op == GraphicsOp::DrawStringInBox &&
                 inner.Calls()[i - 1].Op == GraphicsOp::FillRectangle &&
                 inner.Calls()[i - 1].Rect == inner.Calls()[i].Rect;
    EXPECT_EQ(boxes, 5u);
}

TEST(LabelGraphics, CoincidentCurvesAreNamedOnceAndDistantOnesEach) {
    RecordingGraphics inner;
    {
        LabelGraphics g(inner);
        // A rated curve on a catalogue curve names the same diameter at the same end; another panel's
        // label of that name, far off, stays.
        Boxed(g, "Ø 202", 303, 205);
        Boxed(g, "Ø 202", 304, 207);
        Boxed(g, "Ø 202", 100, 400);
        Boxed(g, "Ø 190", 303, 205);
        g.Flush();
    }
    std::vector<std::string> names;
    for (const auto& c : Texts(inner)) names.push_back(c.Text);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Ø 190", "Ø 202", "Ø 202"}));
}

TEST(LabelGraphics, AMovedLabelKeepsItsSideOfTheCurveWhenTheNearestFreeSpotIsAcrossIt) {
    RecordingGraphics inner;
    {
        LabelGraphics g(inner);
        // Two labels below a level curve, and a wide mark just under them: the nearest free spot for the
        // second is just above the curve, the nearest on its own side further along it.
        std::vector<PointF> curve;
        for (int x = 0; x <= 400; x += 4) curve.push_back(PointF{static_cast<float>(x), 200});
        g.DrawCurve(Pen{Colors::Black, 2}, curve);
        g.FillEllipse(SolidBrush{Colors::Black}, 0, 219, 400, 60);
        Boxed(g, "Ø 202", 200, 203);
        Boxed(g, "Ø 190", 200, 203);
        g.Flush();
    }
    const auto texts = Texts(inner);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Where(texts[0]).Y, 203);
    EXPECT_GT(Where(texts[1]).Y, 200) << "moved across the curve";
    EXPECT_FALSE(Overlap(Where(texts[0]), Where(texts[1])));
}

TEST(LabelGraphics, APictureGoesThroughWholeAndLabelsKeepOffIt) {
    MemoryBitmap logo(20, 10, Colors::White);
    RecordingGraphics inner;
    const RectangleF picture{195, 185, 80, 40};
    {
        LabelGraphics g(inner);
        std::vector<PointF> curve;
        for (int x = 0; x <= 400; x += 4) curve.push_back(PointF{static_cast<float>(x), 200});
        g.DrawCurve(Pen{Colors::Black, 2}, curve);
        g.DrawImage(logo, picture);
        Boxed(g, "Ø 202", 200, 203);
        g.Flush();
    }
    const auto images = inner.CallsOf(GraphicsOp::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Rect, picture);
    // A white picture is not a label box: no white rectangle stands for it.
    EXPECT_EQ(inner.CallsOf(GraphicsOp::FillRectangle).size(), 1u);
    const auto texts = Texts(inner);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_FALSE(Overlap(Where(texts[0]), picture));
}

TEST(LabelGraphics, AMovedLabelStaysInItsFrameAndOneWithNoFreeSpotIsLeftOut) {
    RecordingGraphics inner;
    {
        LabelGraphics g(inner);
        g.AddPlotArea(RectangleF{0, 0, 400, 300});
        g.AddPlotArea(RectangleF{0, 320, 40, 20});  // too small for the label
        std::vector<PointF> wall;
        for (int y = 0; y <= 300; ++y) wall.push_back(PointF{200, static_cast<float>(y)});
        g.DrawCurve(Pen{Colors::Black, 2}, wall);
        Boxed(g, "Qmax", 180, 150);  // across the wall: it must move off it
        Boxed(g, "Ø 123.4", 10, 322);
        g.Flush();
    }
    const auto texts = Texts(inner);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "Qmax");
    const RectangleF r = Where(texts[0]);
    EXPECT_TRUE(r.X + r.Width < 200 || r.X > 200);
    EXPECT_TRUE(r.X >= 0 && r.Y >= 0 && r.X + r.Width <= 400 && r.Y + r.Height <= 300);
}

TEST(LabelGraphics, CrowdedAxisLabelsGiveWayAtTheEndsAndWhereTheScaleClamped) {
    RecordingGraphics inner;
    const SolidBrush black{Colors::Black};
    {
        LabelGraphics g(inner);
        // A left axis 0 to 72 with labels every 10 and its end label 72 just above 70.
        for (const float v : {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f, 70.0f, 72.0f})
            g.DrawString(v == 72 ? "72" : std::to_string(static_cast<int>(v)), kFont, black,
                         RectangleF{0, 400 - v * 5, 30, 16}, StringFormat{StringAlignment::Far});
        // A gallon scale whose first three values all fell on its left edge.
        for (const char* v : {"1", "2", "3"}) g.DrawString(v, kFont, black, 50, 10);
        for (const auto& [v, x] : {std::pair{"4", 80.0f}, {"10", 160.0f}, {"20", 240.0f}, {"30", 320.0f}})
            g.DrawString(v, kFont, black, x, 10);
        // A title on the same row as a number it would cover, with a free gap between two others.
        g.DrawString("US.gpm", kFont, black, 150, 10);
        // A title on a row whose gaps are all too narrow for it: the numbers under it give way.
        for (const auto& [v, x] : {std::pair{"100", 100.0f}, {"200", 150.0f}, {"300", 200.0f}, {"400", 250.0f}})
            g.DrawString(v, kFont, black, x, 60);
        g.DrawString("IM.gpm", kFont, black, 160, 60);
    }
    std::vector<std::string> drawn;
    for (const auto& c : Texts(inner)) drawn.push_back(c.Text);
    EXPECT_EQ(drawn, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "4", "10", "20", "30",
                                               "US.gpm", "100", "300", "400", "IM.gpm"}));
    // The title moved into the nearest gap, clear of the numbers by more than a hair on both sides.
    const auto texts = Texts(inner);
    const auto title =
        std::find_if(texts.begin(), texts.end(), [](const RecordedCall& c) { return c.Text == "US.gpm"; });
    const float left = title->Points[0].X, right = left + static_cast<float>(inner.MeasureText("US.gpm", kFont));
    for (const auto& c : texts) {
        if (c.Op != GraphicsOp::DrawStringAt || c.Points[0].Y != 10 || c.Text == "US.gpm") continue;
        const float l = c.Points[0].X, r = l + static_cast<float>(inner.MeasureText(c.Text, kFont));
        EXPECT_TRUE(r + 3 < left || right + 3 < l) << c.Text;
    }
}

TEST(LabelGraphics, TextOnADarkShadeTurnsLightAndDiameterFormsAreMadeOne) {
    const Color grey = Color::FromRgb(30, 30, 30);
    RecordingGraphics inner;
    {
        LabelGraphics g(inner);
        g.SetTextMap({{"Ø 196.17", "Ø 196.2"}});
        g.FillClosedCurve(SolidBrush{Color::FromRgb(0, 32, 64)},
                          std::vector<PointF>{{0, 0}, {100, 0}, {100, 50}, {0, 50}});
        g.FillClosedCurve(SolidBrush{Color::FromRgb(0, 255, 255)},
                          std::vector<PointF>{{0, 60}, {100, 60}, {100, 110}, {0, 110}});
        g.DrawString("80-400", kFont, SolidBrush{grey}, 10, 10);
        g.DrawString("32-160", kFont, SolidBrush{grey}, 10, 70);
        Boxed(g, "Ø 196.17", 200, 200);
    }
    const auto texts = Texts(inner);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(std::get<SolidBrush>(texts[0].brush).color, Colors::White);
    EXPECT_EQ(std::get<SolidBrush>(texts[1].brush).color, grey);
    EXPECT_EQ(texts[2].Text, "Ø 196.2");
    EXPECT_EQ(texts[2].Rect.Width, static_cast<float>(inner.MeasureText("Ø 196.2", kFont)));

    struct Case {
        Color a, b;
        double ratio;
    };
    for (const Case& c : {Case{Colors::Black, Colors::White, 21}, Case{grey, grey, 1},
                          Case{Colors::White, Color::FromRgb(118, 118, 118), 4.54}})
        EXPECT_NEAR(LabelGraphics::ContrastRatio(c.a, c.b), c.ratio, 0.01);
}

TEST(LabelGraphics, HeldTextIsDrawnUnderTheClipItWasDrawnWith) {
    RecordingGraphics inner;
    const Region panel{RectangleF{0, 100, 500, 200}}, page{RectangleF{0, 0, 500, 800}};
    {
        LabelGraphics g(inner);
        g.SetClip(panel);
        g.DrawString("m3/h", kFont, SolidBrush{Colors::Black}, 200, 250);
        g.SetClip(page);
    }
    std::vector<RecordedCall> calls;
    for (const auto& c : inner.Calls())
        if (c.Op != GraphicsOp::MeasureText) calls.push_back(c);
    ASSERT_EQ(calls.size(), 5u);  // the two clips, the clip again, the text, the page's clip back
    EXPECT_EQ(calls[2].Op, GraphicsOp::SetClip);
    EXPECT_EQ(calls[2].Rect, panel.Rect);
    EXPECT_EQ(calls[3].Text, "m3/h");
    EXPECT_EQ(calls[4].Rect, page.Rect);
}

TEST(LabelGraphics, ACurveLeavingItsFrameIsCutThereAndOneInsideIsDrawnAsItIs) {
    RecordingGraphics inner;
    const RectangleF frame{50, 100, 400, 200};
    const Region block{RectangleF{0, 80, 500, 260}};
    const Pen pen{Colors::Black, 2};
    const std::vector<PointF> inside{{60, 290}, {200, 200}, {440, 110}};
    const std::vector<PointF> leaving{{60, 290}, {120, 150}, {160, 20}};  // runs up over the axes
    {
        LabelGraphics g(inner);
        g.AddPlotArea(frame);
        g.SetClip(block);
        g.DrawCurve(pen, inside);
        g.DrawCurve(pen, leaving);
    }
    std::vector<RecordedCall> calls;
    for (const auto& c : inner.Calls())
        if (c.Op == GraphicsOp::SetClip || c.Op == GraphicsOp::DrawCurve) calls.push_back(c);
    ASSERT_EQ(calls.size(), 5u);  // the block's clip, the curve inside, the frame's clip, the curve, the block's
    EXPECT_EQ(calls[1].Points, inside);
    EXPECT_EQ(calls[2].Op, GraphicsOp::SetClip);
    // The frame with room for the stroke, within the block's clip.
    EXPECT_EQ(calls[2].Rect, (RectangleF{48, 98, 404, 204}));
    EXPECT_EQ(calls[3].Points, leaving);
    EXPECT_EQ(calls[4].Rect, block.Rect);
}

// A crowded chart: labels piled on a few spots and spread over cell-sized steps, a dense zigzag, a long
// straight line across everything, dots, and a second flush over the first. Whatever a label gives way to,
// it gives way to wherever it lies.
TEST(LabelGraphics, OnACrowdedChartNoLabelCoversAnotherAMarkOrACurve) {
    const Font small{"Arial", 9, FontStyle::Regular, GraphicsUnit::Pixel};
    std::vector<std::vector<PointF>> curves(2);
    for (int x = 0; x <= 480; x += 2)
        curves[0].push_back(PointF{static_cast<float>(x), 150 + (x % 8 == 0 ? 6.0f : -6.0f)});
    curves[1] = {PointF{-400, 900}, PointF{900, -400}};
    std::vector<RectangleF> dots;
    for (int k = 0; k < 12; ++k) dots.push_back(RectangleF{40.0f * k + 13, 60.0f + 17 * (k % 5), 7, 7});
    RecordingGraphics inner;
    std::size_t held = 0;
    {
        LabelGraphics g(inner);
        g.AddPlotArea(RectangleF{0, 0, 480, 320});
        for (const auto& curve : curves) g.DrawCurve(Pen{Colors::Black, 1}, curve);
        for (const RectangleF& d : dots) g.FillEllipse(SolidBrush{Colors::Black}, d.X, d.Y, d.Width, d.Height);
        for (int k = 0; k < 90; ++k) {
            Boxed(g, "Ø " + std::to_string(100 + k), k % 2 == 0 ? 200 : 330, 128);
            ++held;
        }
        g.SetTextRole(LabelGraphics::TextRole::Movable);
        for (int i = 0; i < 10; ++i)
            for (int j = 0; j < 6; ++j) {
                g.DrawString(std::to_string(i) + "-" + std::to_string(j), small, SolidBrush{kRed}, 48.0f * i,
                             16.0f * j + 96);
                ++held;
            }
        g.Flush();
        g.SetTextRole(LabelGraphics::TextRole::Auto);
        for (int k = 0; k < 30; ++k) {
            Boxed(g, "Qmax " + std::to_string(k), 240, 190);
            ++held;
        }
        g.Flush();
    }
    RecordingGraphics measure;
    std::vector<std::pair<std::string, RectangleF>> placed;
    for (const auto& c : Texts(inner)) {
        const float w = static_cast<float>(measure.MeasureText(c.Text, c.font));
        // A boxed label keeps its white box clear, a bare one its glyphs.
        placed.emplace_back(c.Text, c.Op == GraphicsOp::DrawStringInBox
                                        ? c.Rect
                                        : LabelGraphics::InkBox(c.font, c.Points[0].X, c.Points[0].Y, w));
    }
    // Crowded: some give way, most find a spot.
    EXPECT_LT(placed.size(), held);
    EXPECT_GT(placed.size(), held / 2);
    std::size_t moved = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& [text, r] = placed[i];
        moved += r.Y != 128 && r.Y != 190 && text.rfind("Ø", 0) == 0;
        EXPECT_TRUE(r.X >= 0 && r.Y >= 0 && r.X + r.Width <= 480 && r.Y + r.Height <= 320) << text;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(r, placed[j].second)) << text << " covers " << placed[j].first;
        for (const RectangleF& d : dots) EXPECT_FALSE(Overlap(r, d)) << text << " covers a dot";
        for (const auto& curve : curves)
            for (std::size_t k = 1; k < curve.size(); ++k) {
                // Points a quarter pixel apart along the segment.
                const PointF a = curve[k - 1], b = curve[k];
                const int steps = static_cast<int>(std::hypot(b.X - a.X, b.Y - a.Y) * 4) + 1;
                for (int t = 0; t <= steps; ++t) {
                    const float f = static_cast<float>(t) / static_cast<float>(steps);
                    const PointF p{a.X + f * (b.X - a.X), a.Y + f * (b.Y - a.Y)};
                    if (p.X > r.X && p.X < r.X + r.Width && p.Y > r.Y && p.Y < r.Y + r.Height) {
                        ADD_FAILURE() << text << " lies across a curve";
                        break;
                    }
                }
            }
    }
    EXPECT_GT(moved, 0u);
}

}  // namespace
}  // namespace korvane
