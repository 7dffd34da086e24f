/*
 * Checks the number rules behind the chart axes and then the axes as drawn. The first tests cover
 * the choice of steps and ends and the mapping between values and pixels; the later ones draw
 * scales into a RecordingGraphics and pick lines and labels out again by pen colour, position and
 * text. Both mappings live in static state of sPump and Maths, so a test sets the scale before it
 * converts or draws, and its expected positions come from that same scale.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

// The pen colour is how the tests tell lines apart: minor rows, columns and the right-hand ticks
// use 192, major rows and the rule under the US scale 96, the two ends of the vertical range 128.
const Color kMinor = Color::FromRgb(192, 192, 192);
const Color kMajor = Color::FromRgb(96, 96, 96);
const Color kFrame = Color::FromRgb(128, 128, 128);

// Gives the first match in drawing order, or null when the text was not drawn with that operation.
// The pointer leads into the recorder's list, so use it before g records anything more.
const RecordedCall* FindText(const RecordingGraphics& g, const std::string& text, GraphicsOp op) {
    for (const auto& c : g.Calls())
        if (c.Op == op && c.Text == text) return &c;
    return nullptr;
}

std::vector<RecordedCall> LinesOf(const RecordingGraphics& g, Color color) {
    std::vector<RecordedCall> out;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawLine))
        if (c.pen.color == color) out.push_back(c);
    return out;
}

// The major step is the largest 1, 2 or 5 times a power of ten that fits into the first argument
// divided by the second: 37 / 4.5 is 8.2, which gives 5, and 60 / 2 is 30, which gives 20. The
// minor step is a quarter of a step of the 2 kind and a fifth of the others, so 20 gives 5 but 50
// gives 10.
TEST(TickRules, StepsAndAxisEnds) {
    struct Case {
        double got;
        double want;
    };
    const Case cases[] = {
        {sPump::GetBigScalator(37, 4.5), 5},
        {sPump::GetSmallScalator(5), 1},
        {sPump::GetMaxScalator(37, 4.5, 1), 38},
        {sPump::GetBigScalator(60, 2), 20},
        {sPump::GetSmallScalator(20), 5},
        {sPump::GetMinScalator(20, 2, 5), 15},
        {sPump::GetMaxScalator(80, 2, 5), 85},
        // A value on a multiple of the minor step still gets a full minor step of margin.
        {sPump::GetMaxScalator(40, 4.5, 1), 41},
        {sPump::GetMinScalator(40, 4.5, 1), 39},
        {sPump::GetSmallScalator(2), 0.5},
        {sPump::GetSmallScalator(0.2), 0.05},
        {sPump::GetSmallScalator(50), 10},
        {sPump::GetSmallScalator(100), 20},
        {sPump::GetBigScalator(9.999, 1), 10},  // the decade takes the same 0.001 of slack
        {sPump::GetBigScalator(1.9999, 1), 2},  // within 0.001 of the step counts
        {sPump::GetBigScalator(1.99, 1), 1},
        {sPump::GetBigScalator(0.03, 1), 0.02},
    };
    // Steps such as 0.05 have no exact binary form, hence a tolerance; the index in the message
    // finds the failing row.
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(cases[i].got, cases[i].want, 1e-12) << "case " << i;

    // The result is the highest exponent whose power of ten is at most the value plus 0.001, held
    // between -6 and 5. For -0.00095 the sum is 0.00005, which reaches 10^-5 but not 10^-4. 1e7
    // stops at the upper bound and -3 falls to the lower one.
    EXPECT_EQ(sPump::GetBaseScalatorToStart(0.999), 0);  // 1 <= 0.999 + 0.001
    EXPECT_EQ(sPump::GetBaseScalatorToStart(1e7), 5);
    EXPECT_EQ(sPump::GetBaseScalatorToStart(0.00002), -3);  // the slack reaches 10^-3
    EXPECT_EQ(sPump::GetBaseScalatorToStart(-0.00095), -5);
    EXPECT_EQ(sPump::GetBaseScalatorToStart(-3), -6);
}

// The flow axis starts at 0 and ends on a major step, so 37 goes up to 40 and not to the 38 that
// the minor step would give. The value axis takes its ends from the minor step: 20 and 80 both lie
// on multiples of 5, so each gets a further 5 of margin.
TEST(TickRules, FlowAndValueAxisRecipes) {
    const sAxis flow = AxisRules::Flow(37);
    EXPECT_DOUBLE_EQ(flow.Major, 5);
    EXPECT_DOUBLE_EQ(flow.Minor, 1);
    EXPECT_DOUBLE_EQ(flow.Min, 0);
    EXPECT_DOUBLE_EQ(flow.Max, 40);
    const sAxis head = AxisRules::Value(80, 20, 2);
    EXPECT_DOUBLE_EQ(head.Major, 20);
    EXPECT_DOUBLE_EQ(head.Minor, 5);
    EXPECT_DOUBLE_EQ(head.Min, 15);
    EXPECT_DOUBLE_EQ(head.Max, 85);
}

TEST(LinearScale, MapsFlowFromZeroAndValuesBetweenTheirEnds) {
    // With 40 m3/h across 532 pixels, 20 lands on 266. Heads run downwards from the top: 50 lies
    // halfway between 85 and 15, so it lands on half of 283.
    sPump::SetScales(5, 40, 15, 85, 532, 283);
    EXPECT_FLOAT_EQ(sPump::minQ, 5);
    EXPECT_FLOAT_EQ(sPump::LinearFromQToX(0), 0);  // minQ is stored but not used
    EXPECT_FLOAT_EQ(sPump::LinearFromQToX(20), 266);
    EXPECT_FLOAT_EQ(sPump::LinearFromXToQ(532), 40);
    EXPECT_FLOAT_EQ(sPump::LinearFromHToY(85), 0);
    EXPECT_FLOAT_EQ(sPump::LinearFromHToY(15), 283);
    EXPECT_FLOAT_EQ(sPump::LinearFromHToY(50), 141.5f);
    EXPECT_FLOAT_EQ(sPump::LinearFromYToH(0), 85);
    EXPECT_FLOAT_EQ(sPump::LinearFromYToH(283), 15);
}

TEST(LogScale, EdgesOfThePlot) {
    // Flows from 1 to 1000 take 720 pixels starting at x = 10, and heads from 2 to 200 take 400
    // pixels ending at y = 30, so the low head is at 430.
    Maths::SetScaling(2, 720, 400, 200, 1000, 10, 30);
    // A logarithm has no value at 0 and is negative below 1, so these flows are held at the left
    // edge.
    for (float q : {0.0f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(Maths::FromQToX(q), 10) << q;
    EXPECT_NEAR(Maths::FromQToX(1000), 730, 1e-3);
    // From 1000 to 2000 the flow doubles, which on a log scale is a fixed distance: 720 /
    // log2(1000), about 72 pixels.
    EXPECT_NEAR(Maths::FromQToX(2000), 730 + Maths::CurveTQ, 1e-3);  // no clamp on the right
    EXPECT_NEAR(Maths::FromHToY(2), 430, 1e-3);
    EXPECT_NEAR(Maths::FromHToY(200), 30, 1e-3);
    EXPECT_NEAR(Maths::FromXToQ(730), 1000, 0.05);
    EXPECT_NEAR(Maths::FromYToH(30), 200, 0.01);
    EXPECT_EQ(Maths::CURVE_X, 0);
    EXPECT_EQ(Maths::CURVE_YMAX, 400);

    RecordingGraphics g;
    const Font font{"Arial", 10, FontStyle::Regular, GraphicsUnit::Pixel};
    EXPECT_FLOAT_EQ(Maths::GetWidthText(g, "1000", font), static_cast<float>(g.MeasureText("1000", font)));
}

// Head panel frame 0..40 m3/h by 5 and 1, 15..85 m by 20 and 5, on the reference plot.
class ScalatorsTest : public ::testing::Test {
protected:
    // The scale must be set first and with the same ends and size as the drawing, because the
    // tests work out expected positions from it. The defaults are the head panel; other panels
    // pass their own range and steps.
    void Draw(const std::string& left, const std::string& right, float minP = 15, float maxP = 85, float HS = 20,
              float hs = 5) {
        sPump::SetScales(0, 40, minP, maxP, W, H);
        pump.DrawScalators(g, W, H, 40, minP, maxP, 5, 1, HS, hs, left, right);
    }
    static constexpr std::int32_t W = 532;
    static constexpr std::int32_t H = 283;
    // Left margin of the plot. LinearFromQToX counts from the plot's edge, so positions across the
    // page need L added.
    static constexpr float L = 35;
    sPump pump;
    RecordingGraphics g;
};

// Boxes at x = 0 belong to the left scale. The ends 15 and 85 are labelled although neither is a
// multiple of 20.
TEST_F(ScalatorsTest, LeftScaleLabelsEndsAndMultiplesAndFramesTheEnds) {
    Draw("m", "ft");
    std::vector<std::string> left;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        if (c.Rect.X == 0) {
            left.push_back(c.Text);
            EXPECT_EQ(c.Format.Alignment, StringAlignment::Far);
            EXPECT_EQ(c.Rect.Width, 30);
            EXPECT_EQ(c.Rect.Height, 16);
        }
    EXPECT_EQ(left, (std::vector<std::string>{"15", "20", "40", "60", "80", "85"}));
    // The bottom label sits one pixel higher, its box cut to whole pixels.
    EXPECT_EQ(FindText(g, "15", GraphicsOp::DrawStringInBox)->Rect.Y, 283 - 1 - 8);

    // Frame pen at both ends of the vertical range, major pen between.
    int frameRows = 0;
    for (const auto& c : LinesOf(g, kFrame))
        if (c.Points[0].X == 32 && c.Points[0].Y == c.Points[1].Y) ++frameRows;
    EXPECT_EQ(frameRows, 4);  // from step 4 and again from the frame
    int majorRows = 0;
    for (const auto& c : LinesOf(g, kMajor))
        if (c.Points[0].X == 32) ++majorRows;
    EXPECT_EQ(majorRows, 4);  // 20, 40, 60, 80

    // Minor rows skip the ends and the multiples of 20; minor columns the multiples of 5.
    int minorRows = 0, minorColumns = 0;
    for (const auto& c : LinesOf(g, kMinor)) {
        if (c.Points[0].X == 33) ++minorRows;
        if (c.Points[0].X == c.Points[1].X && c.Points[0].Y == 0) {
            ++minorColumns;
            EXPECT_FLOAT_EQ(c.Points[1].Y, H + 2);
        }
    }
    // From 15 to 85 by 5 there are 15 rows; without the two ends and 20, 40, 60 and 80, nine
    // remain.
    EXPECT_EQ(minorRows, 9);
    // From 0 to 40 by 1 there are 41 columns, less the nine multiples of 5.
    EXPECT_EQ(minorColumns, 32);

    // The left unit stands at the middle of the first major step that reaches the middle of the range.
    const RecordedCall* unit = FindText(g, "m", GraphicsOp::DrawStringAt);
    ASSERT_NE(unit, nullptr);
    EXPECT_FLOAT_EQ(unit->Points[0].X, 10);
    // The middle of the range is 50. The step from 20 to 40 does not reach it, the one from 40 to
    // 60 does, and the middle of that step is 50 again.
    EXPECT_FLOAT_EQ(unit->Points[0].Y, sPump::LinearFromHToY(50));
    EXPECT_FLOAT_EQ(unit->font.Size, 12);
    EXPECT_EQ(unit->font.Style, FontStyle::Bold);
    EXPECT_EQ(unit->font.Family, "Arial");
}

TEST_F(ScalatorsTest, RoundingOfRepeatedAdditionDoesNotLoseTheTopOfTheAxis) {
    // 0.2f added fourteen times to 0.2f lands a few 1e-9 above 3.
    Draw("m", "ft", 0.2f, 3, 1, 0.2f);
    std::vector<std::string> left;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        if (c.Rect.X == 0) left.push_back(c.Text);
    // 0.2 is labelled as the lower end, not as a multiple of 1. The 3 is both the upper end and a
    // multiple, yet must appear once.
    EXPECT_EQ(left, (std::vector<std::string>{"0.2", "1", "2", "3"}));
}

TEST_F(ScalatorsTest, FlowLabelsAreCentredBelowTheMajorLines) {
    Draw("m", "ft");
    std::vector<std::string> flow;
    // The row 3 pixels below the plot separates flow labels from other free-standing text. Each
    // label is read back as a number, and its middle must lie under that flow's line.
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringAt))
        if (c.Points[0].Y == H + 3) {
            flow.push_back(c.Text);
            const float w = static_cast<float>(g.MeasureText(c.Text, c.font));
            EXPECT_FLOAT_EQ(c.Points[0].X + w / 2, L + sPump::LinearFromQToX(std::stof(c.Text))) << c.Text;
        }
    EXPECT_EQ(flow, (std::vector<std::string>{"0", "5", "10", "15", "20", "25", "30", "35", "40"}));
}

TEST_F(ScalatorsTest, FeetScaleLabelsItsMultiplesWithinTheRange) {
    Draw("m", "ft");
    std::vector<std::string> right;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        if (c.Rect.X == 572) {
            right.push_back(c.Text);
            EXPECT_EQ(c.Format.Alignment, StringAlignment::Near);
        }
    // 15 to 85 m is about 49 to 279 ft, so 0 and 300 fall outside.
    EXPECT_EQ(right, (std::vector<std::string>{"100", "200"}));
    int ticks = 0;
    for (const auto& c : LinesOf(g, kMinor))
        if (c.Points[0].X == L + W) ++ticks;
    EXPECT_EQ(ticks, 9);  // 60, 80, 120 ... 260 ft
    const RecordedCall* unit = FindText(g, "ft", GraphicsOp::DrawStringAt);
    ASSERT_NE(unit, nullptr);
    // The middle of the range, 50 m, is 164 ft. The first labelled step to reach it runs from 100
    // to 200, so the unit stands at 150 ft, turned back into metres for the scale.
    EXPECT_FLOAT_EQ(unit->Points[0].Y, sPump::LinearFromHToY(static_cast<float>(150 * (1.0f / 3.28f))));
}

TEST_F(ScalatorsTest, HorsepowerScaleOfAThirtyKilowattPanel) {
    Draw("kw", "hp", 0, 30, 10, 2);
    std::vector<std::string> right;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        if (c.Rect.X == 572) right.push_back(c.Text);
    // At 0.75 kW to the horsepower, 30 kW is exactly 40 hp, so the top label falls on the end of
    // the range and must still be drawn.
    EXPECT_EQ(right, (std::vector<std::string>{"0", "20", "40"}));
    std::vector<float> ticks;
    for (const auto& c : LinesOf(g, kMinor))
        if (c.Points[0].X == L + W) {
            ticks.push_back(c.Points[0].Y);
            EXPECT_FLOAT_EQ(c.Points[1].X, L + W + 3);
        }
    std::vector<float> want;
    // The panel's scale is in kilowatts, so each horsepower tick is converted first; 20 hp is
    // absent because it has a label.
    for (float hp : {5, 10, 15, 25, 30, 35}) want.push_back(sPump::LinearFromHToY(hp * 0.75f));
    ASSERT_EQ(ticks.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(ticks[i], want[i], 1e-3);
    EXPECT_NE(FindText(g, "kw", GraphicsOp::DrawStringAt), nullptr);
    EXPECT_NE(FindText(g, "hp", GraphicsOp::DrawStringAt), nullptr);
}

TEST_F(ScalatorsTest, PercentagePanelHasNoRightScale) {
    Draw("m", "", 0, 100, 20, 5);
    // The left unit passed in is "m", but this panel must show a percent sign in its place.
    EXPECT_NE(FindText(g, "%", GraphicsOp::DrawStringAt), nullptr);
    EXPECT_EQ(FindText(g, "m", GraphicsOp::DrawStringAt), nullptr);
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox)) EXPECT_EQ(c.Rect.X, 0) << c.Text;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawLine)) EXPECT_LE(c.Points[1].X, L + W) << "tick right of the plot";
}

TEST_F(ScalatorsTest, GallonScalesAboveThePlot) {
    Draw("m", "ft");
    std::vector<std::string> us, im;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringAt)) {
        // The plot's top edge is y = 0, so both gallon rows have negative positions: US at -40,
        // imperial at -19.
        if (c.Points[0].Y == -40) us.push_back(c.Text);
        if (c.Points[0].Y == -19) im.push_back(c.Text);
    }
    // Texts are compared in drawing order. 40 m3/h at 0.227 to the US gallon per minute is about
    // 176, so 150 is the last label, and the title is drawn before it.
    EXPECT_EQ(us, (std::vector<std::string>{"0", "50", "100", "US.gpm", "150"}));
    EXPECT_EQ(im, (std::vector<std::string>{"0", "20", "40", "60", "80", "IM.gpm", "100", "120", "140"}));
    const RecordedCall* title = FindText(g, "US.gpm", GraphicsOp::DrawStringAt);
    // The title is centred between the labels 100 and 150, not over the middle of the plot.
    const float mid = L + (sPump::LinearFromQToX(100 * 0.227f) + sPump::LinearFromQToX(150 * 0.227f)) / 2;
    EXPECT_NEAR(title->Points[0].X + static_cast<float>(g.MeasureText("US.gpm", title->font)) / 2, mid, 1e-3);
    // The rule under the US scale spans the plot.
    bool rule = false;
    for (const auto& c : LinesOf(g, kMajor))
        rule = rule || (c.Points[0] == PointF{L, -21} && c.Points[1] == PointF{L + W, -21});
    EXPECT_TRUE(rule);
}

TEST(Scalators, FontFollowsThePlotShapeButNotBelowSevenTenths) {
    struct Case {
        std::int32_t W, H;
        float size;
    };
    // The size is 12 times the width ratio to 532, times the height ratio over the width ratio but
    // at least 0.7. At 1064 by 283 that last factor would be 0.5, so 0.7 applies and gives 16.8;
    // at 532 by 566 it is 2 and gives 24.
    for (const Case c : {Case{532, 283, 12}, Case{1064, 566, 24}, Case{1064, 283, 12 * 2 * 0.7f}, Case{532, 566, 24}}) {
        RecordingGraphics g;
        sPump::SetScales(0, 40, 0, 100, c.W, c.H);
        sPump().DrawScalators(g, c.W, c.H, 40, 0, 100, 5, 1, 20, 5, "m", "ft");
        EXPECT_NEAR(g.CallsOf(GraphicsOp::DrawStringAt).at(0).font.Size, c.size, 1e-4) << c.W << "x" << c.H;
    }
}

TEST(FlowTitle, BelowThePlotAtTheWholeHalfWidth) {
    RecordingGraphics g;
    sPump::DrawFlowTitle(g, 533, 283);
    const auto calls = g.CallsOf(GraphicsOp::DrawStringAt);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Text, "m3/h");
    // 533 / 2 is cut to 266 as an integer, and the title stands 18 pixels below the plot.
    EXPECT_EQ(calls[0].Points[0], (PointF{266, 301}));
}

}  // namespace
}  // namespace korvane
