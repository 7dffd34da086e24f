#include "korvane/charts/Chart.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CoveragePumps.hpp"
#include "korvane/charts/ControlPaint.hpp"
#include "korvane/charts/CoveragePage.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/render/MemoryBitmap.hpp"
#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

using test::CoveragePump;

const Color kBk = Colors::White;
// What a grid line leaves on bare background; over any other colour it leaves white.
const Color kGrey = Color::FromRgb(164, 164, 164);

std::vector<std::string> Names(const std::vector<sPump>& pumps) {
    std::vector<std::string> names;
    for (const sPump& p : pumps) names.push_back(p.GetPumpName());
    return names;
}

TEST(CoverageOrder, SwapTestCases) {
    struct Case {
        sPump a, b;
        bool swap;
    };
    // The pumps differ only in size, suffix and speed, so nothing else can decide a case.
    auto P = [](int m1, int m2, const char* suffix, int speed = 2900) {
        return CoveragePump("OH1", m1, m2, suffix, speed, 100, 50);
    };
    // True means that b has to be painted before a. The fixed pairs turn the usual order round: by
    // the plain rule 100-450 would come before 100-400, as the larger impeller.
    const Case cases[] = {
        {P(50, 200, "", 1450), P(50, 200, "", 2900), true},  // faster first
        {P(50, 200, "", 2900), P(50, 200, "", 1450), false},
        {P(50, 200, ""), P(65, 200, ""), true},  // larger size first
        {P(65, 200, ""), P(50, 200, ""), false},
        {P(50, 200, "S"), P(50, 250, "L"), true},  // "S" always gives way
        {P(50, 200, "L"), P(50, 160, ""), true},   // "L" gives way to all but "S"
        {P(50, 200, "L"), P(50, 250, "S"), false},
        {P(50, 200, ""), P(50, 250, ""), true},  // same suffix: larger impeller first
        {P(50, 250, ""), P(50, 200, ""), false},
        {P(50, 200, ""), P(50, 250, "A"), false},  // different suffixes, neither "S" nor "L"
        // Fixed pairs that override the plain rule.
        {P(80, 450, "XL"), P(80, 400, "XL"), true},
        {P(80, 400, "XL"), P(80, 450, "XL"), false},
        {P(100, 450, ""), P(100, 400, ""), true},
        {P(100, 400, ""), P(100, 450, ""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chart::IsSwapNeeded(c.a, c.b), c.swap) << c.a.GetPumpName() << " / " << c.b.GetPumpName();
}

TEST(CoverageOrder, EightyFourHundredIsPaintedBeforeEightyFourHundredFiftyXL) {
    const sPump a = CoveragePump("OH1", 80, 400, "XL", 1450, 300, 60);
    const sPump b = CoveragePump("OH1", 80, 450, "XL", 1450, 300, 70);
    const sPump big = CoveragePump("OH1", 100, 250, "", 1450, 300, 40);
    const sPump fast = CoveragePump("OH1", 32, 160, "", 2900, 30, 35);
    // The same four pumps in two starting orders have to end in one order. The loop variable is a
    // copy, so it can be sorted in place.
    for (std::vector<sPump> pumps : {std::vector<sPump>{a, b, big, fast}, std::vector<sPump>{fast, b, big, a}}) {
        Chart::SortForCoverage(pumps);
        // The 2900 pump leads although it is the smallest. Among the 1450 ones size 100 comes
        // before 80, and the fixed pair then puts 80-400-XL before 80-450-XL.
        EXPECT_EQ(Names(pumps), (std::vector<std::string>{"OH1-32-160-2900", "OH1-100-250-1450", "OH1-80-400-XL-1450",
                                                          "OH1-80-450-XL-1450"}));
        // The curves follow their pump through the exchanges.
        for (const sPump& p : pumps)
            for (const sPumpCurve& c : p.pumpCurves) EXPECT_EQ(c.Parent, &p);
    }
}

TEST(CoverageColours, FamiliesShadesAndBrightness) {
    // k is the position of the pump among the n pumps of its group, counted from 0.
    struct Case {
        int speed, k, n;
        Color expected;
    };
    // The main channel runs from 64 to 255 in n - 1 equal steps, cut to whole numbers: position 1
    // of 3 is 64 + 95 = 159, and position 1 of 4 is 64 + 63 = 127. At 2900 green runs from 32 to
    // 255 beside it, so position 1 of 4 adds 74 and a lone pump gets 32 + 111 = 143.
    const Case cases[] = {
        {960, 0, 3, Color::FromRgb(0, 0, 64)},
        {960, 2, 3, Color::FromRgb(0, 0, 255)},
        {1450, 1, 3, Color::FromRgb(0, 0 + 159, 0)},
        {2900, 0, 3, Color::FromRgb(0, 32, 64)},
        {2900, 2, 3, Color::FromRgb(0, 255, 255)},
        {2900, 1, 4, Color::FromRgb(0, 32 + 74, 64 + 63)},
        {3500, 1, 3, Color::FromRgb(0, 0, 159)},  // any other speed is blue
        // A lone pump takes the middle shade of its family.
        {960, 0, 1, Color::FromRgb(0, 0, 159)},
        {1450, 0, 1, Color::FromRgb(0, 159, 0)},
        {2900, 0, 1, Color::FromRgb(0, 143, 159)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Chart::GetCoverageColor(c.speed, c.k, c.n, 0.5f), c.expected) << c.speed << " " << c.k << "/" << c.n;

    const Color base = Chart::GetCoverageColor(1450, 1, 3, 0.5f);
    // Brightness 0.5 leaves the shade as it is; a distance of 0.25 to either side gives an amount
    // of 1.
    EXPECT_EQ(Chart::GetCoverageColor(1450, 1, 3, 0.75f), ControlPaint::Light(base, 1.0f));
    EXPECT_EQ(Chart::GetCoverageColor(1450, 1, 3, 0.25f), ControlPaint::Dark(base, 1.0f));
}

TEST(CoverageLabels, FlowLabelFilter) {
    struct Case {
        float q, qMax;
        bool shown;
    };
    // The limits are sharp: 5000 is shown at 5999 and hidden at 6000. At 20000 the labels 11000
    // and 20000 are hidden too, while 10000 and 30000 stay, and at 50000 both are shown again.
    const Case cases[] = {
        {5000, 5999, true},   {15000, 5999, true},   {5000, 6000, false},   {4000, 6000, true},   {10000, 6000, true},
        {5000, 20000, false}, {11000, 20000, false}, {20000, 20000, false}, {10000, 20000, true}, {30000, 20000, true},
        {11000, 50000, true}, {20000, 50000, true},  {5000, 50000, false},  {11000, 10000, true},
    };
    for (const Case& c : cases) EXPECT_EQ(Chart::IsQPrintOk(c.q, c.qMax), c.shown) << c.q << " on " << c.qMax;
}

// The m3/h labels of a chart: texts at the bottom axis in the tick-label font.
std::vector<std::string> FlowLabels(const RecordingGraphics& g, float bottomTop) {
    // The height is compared exactly, so the caller must form it from the same numbers as the
    // drawing. The style test leaves out texts in another style at the same height.
    std::vector<std::string> texts;
    for (const RecordedCall& call : g.CallsOf(GraphicsOp::DrawStringAt))
        if (call.Points.at(0).Y == bottomTop && call.font.Style == FontStyle::Regular) texts.push_back(call.Text);
    return texts;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

TEST(CoverageLabels, HiddenLabelsKeepTheirTickAndGridLine) {
    const int x = 60, y = 10, W = 720, H = 460;
    struct Case {
        float qMax;
        std::vector<std::string> shown, hidden;  // all of them left of the right frame
    };
    const Case cases[] = {
        {6000, {"1", "10", "100", "1000"}, {}},
        {40000, {"1000", "4000", "10000"}, {"5000", "11000", "12000", "13000", "14000", "15000"}},
        {50000, {"1000", "4000", "10000", "11000", "15000", "20000"}, {"5000"}},
    };
    for (const Case& c : cases) {
        RecordingGraphics g;
        MemoryBitmap bmp(800, 520, kBk);
        // Also sets the flow scale that FromQToX uses further down, so each case has its own
        // positions.
        Chart::DrawLogDiagrams(g, bmp, c.qMax, 1, 200, x, y, W, H, kBk);
        const std::vector<std::string> labels = FlowLabels(g, static_cast<float>(y + H) + 6);
        // A tick is a line from the bottom axis to 3 pixels below it, and both ends have to match
        // exactly.
        auto tickAt = [&](int X) {
            for (const RecordedCall& call : g.CallsOf(GraphicsOp::DrawLine))
                if (call.Points[0] == PointF{static_cast<float>(X), static_cast<float>(y + H)} &&
                    call.Points[1] == PointF{static_cast<float>(X), static_cast<float>(y + H) + 3})
                    return true;
            return false;
        };
        for (const std::string& text : c.shown) {
            // The cast cuts to a whole pixel, as ticks and grid lines stand on whole columns.
            const int X = static_cast<int>(Maths::FromQToX(std::stof(text)));
            EXPECT_TRUE(Has(labels, text)) << text << " on " << c.qMax;
            EXPECT_TRUE(tickAt(X)) << text << " on " << c.qMax;
        }
        for (const std::string& text : c.hidden) {
            const int X = static_cast<int>(Maths::FromQToX(std::stof(text)));
            // Keeps the label at least 60 pixels inside the right frame, so its absence cannot
            // come from the edge.
            ASSERT_LE(X, x + W - 60) << text;
            EXPECT_FALSE(Has(labels, text)) << text << " on " << c.qMax;
            EXPECT_TRUE(tickAt(X)) << text << " on " << c.qMax;
            // Looks one pixel above the axis, where only the grid line of this flow can have
            // changed the background.
            EXPECT_EQ(bmp.GetPixel(X, y + H - 1), kGrey) << text << " on " << c.qMax;
        }
        // Whatever is drawn afterwards is no longer clipped.
        EXPECT_EQ(g.Calls().back().Op, GraphicsOp::SetClip);
        EXPECT_EQ(g.Calls().back().Rect, (RectangleF{0, 0, 30000, 30000}));
    }
}

TEST(CoverageLabels, CrowdedUsGallonLabelsAreLeftOutButKeepTheirTicks) {
    RecordingGraphics g(0.5f);
    MemoryBitmap bmp(400, 300, kBk);
    // A small chart crowds the gallon labels of each decade together.
    Chart::DrawLogDiagrams(g, bmp, 5000, 1, 200, 30, 10, 300, 200, kBk);
    // Height relative to the reference of 460. The label tops and the tick starts compared below
    // are offsets multiplied by it.
    const float b = 200.0f / 460.0f;
    std::vector<float> lefts, rights;
    int ticks = 0;
    for (const RecordedCall& c : g.CallsOf(GraphicsOp::DrawStringAt))
        if (c.Points[0].Y == 10 + 5 * b) {
            lefts.push_back(c.Points[0].X);
            rights.push_back(c.Points[0].X + static_cast<float>(g.MeasureText(c.Text, c.font)));
        }
    // The comparison counts as 1 or 0, so this adds up the lines that start at the tick height.
    for (const RecordedCall& c : g.CallsOf(GraphicsOp::DrawLine)) ticks += c.Points[0].Y == 10 + 15 * b;
    // With fewer than two labels the loop below would compare nothing and pass.
    ASSERT_GE(lefts.size(), 2u);
    EXPECT_GT(ticks, static_cast<int>(lefts.size()));  // some labels were dropped, their ticks were not
    // Each label must start beyond the measured end of the one before it, plus a gap of 4 pixels
    // scaled by width: 4 * 300 / 720 is about 1.7.
    for (std::size_t i = 1; i < lefts.size(); ++i) EXPECT_GT(lefts[i], rights[i - 1] + 4 * 300.0f / 720.0f);
}

TEST(CoverageGrid, PixelsToggleGreyOverBackgroundAndWhiteOverAreas) {
    const Color area = Color::FromRgb(0, 0, 200);
    // The valid columns are 0 to 5 and the valid rows 0 to 4, so the later calls with 6, 5, 9 and
    // 99 go past the edge.
    MemoryBitmap bmp(6, 5, kBk);
    bmp.SetPixel(4, 1, area);
    Chart::DrawLineX(bmp, 1, 0, 4, kBk);  // a column over the background
    // Each pixel is decided by the colour it has at that moment, so the order of the two lines
    // matters where they cross: the column has already turned that pixel grey.
    Chart::DrawLineY(bmp, 0, 9, 1, kBk);  // a row across the column and the painted pixel, running off the edge
    EXPECT_EQ(bmp.GetPixel(1, 0), kGrey);
    EXPECT_EQ(bmp.GetPixel(1, 4), kGrey);          // both ends included
    EXPECT_EQ(bmp.GetPixel(1, 1), Colors::White);  // crossing: grey, then white
    EXPECT_EQ(bmp.GetPixel(0, 1), kGrey);
    EXPECT_EQ(bmp.GetPixel(4, 1), Colors::White);  // across a pump area
    EXPECT_EQ(bmp.GetPixel(5, 1), kGrey);          // up to the edge
    EXPECT_EQ(bmp.GetPixel(2, 2), kBk);            // untouched
    Chart::DrawLineX(bmp, 6, 0, 4, kBk);           // beyond the width: skipped
    Chart::DrawLineY(bmp, 0, 5, 5, kBk);           // beyond the height: skipped
    Chart::DrawLineX(bmp, 3, 3, 99, kBk);          // pixels past the bottom are left alone
    EXPECT_EQ(bmp.GetPixel(3, 3), kGrey);
    EXPECT_EQ(bmp.GetPixel(3, 4), kGrey);
}

TEST(CoverageArea, OutlineFollowsBothImpellersAndTheStraightEnds) {
    const sPump pump = CoveragePump("OH1", 50, 200, "", 2900, 100, 60);
    RecordingGraphics g;
    const int x = 50, y = 20, W = 720, H = 460;
    pump.Draw(g, SolidBrush{Colors::Red}, Pen{Colors::Black, 1.5f}, 1000, 200, 5, W, H, x, y, true, 1);
    const auto fills = g.CallsOf(GraphicsOp::FillClosedCurve);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(g.CallsOf(GraphicsOp::DrawClosedCurve).size(), 1u);
    // The outline uses the same points as the fill, so the border cannot part from the area.
    EXPECT_EQ(g.CallsOf(GraphicsOp::DrawClosedCurve)[0].Points, fills[0].Points);

    const sPumpCurve& c0 = pump.pumpCurves[0];
    const sPumpCurve& c4 = pump.pumpCurves[4];
    auto col = [](float q) { return static_cast<int>(Maths::FromQToX(q)); };
    // The corners are A and B, the first and last points of the largest impeller on curve 0, and C
    // and D, those of curve 4.
    const int xa = col(c0.Q[0]), xb = col(c0.Q[4]), xc = col(c4.Q[0]), xd = col(c4.Q[4]);
    const std::vector<PointF>& p = fills[0].Points;
    // Each curve gives one point per pixel column with both ends included, hence the + 1, and each
    // straight side gives 200 points.
    ASSERT_EQ(p.size(), static_cast<std::size_t>((xb - xa + 1) + 200 + (xd - xc + 1) + 200));
    // Log scale: 1 m3/h at the left edge, 1000 at the right, heads 5 to 200 m below a 25-pixel strip.
    EXPECT_FLOAT_EQ(Maths::FromQToX(1000), static_cast<float>(x + W));
    EXPECT_FLOAT_EQ(Maths::FromHToY(5), static_cast<float>(y + H));
    EXPECT_NEAR(Maths::FromHToY(200), static_cast<float>(y + 25), 1e-3);

    EXPECT_EQ(p[0].X, static_cast<float>(xa));
    // Half a pixel is allowed because the curve is taken at a whole column, not at the exact flow.
    EXPECT_NEAR(p[0].Y, Maths::FromHToY(c0.H[0]), 0.5f);
    const std::size_t endOfLargest = static_cast<std::size_t>(xb - xa);
    EXPECT_EQ(p[endOfLargest].X, static_cast<float>(xb));
    // Straight segment B to D, then curve 4 back from D to C, then C to A.
    const std::size_t bd = endOfLargest + 1;
    // The straight sides start from the exact position, not from the whole column used for the
    // curves.
    EXPECT_FLOAT_EQ(p[bd].X, Maths::FromQToX(c0.Q[4]));
    // Index 199 is the last of the 200 points on this side, so it has to lie on D.
    EXPECT_FLOAT_EQ(p[bd + 199].Y, Maths::FromHToY(c4.H[4]));
    EXPECT_EQ(p[bd + 200].X, static_cast<float>(xd));
    const std::size_t ca = bd + 200 + static_cast<std::size_t>(xd - xc + 1);
    EXPECT_EQ(p[ca - 1].X, static_cast<float>(xc));
    EXPECT_FLOAT_EQ(p[ca].X, Maths::FromQToX(c4.Q[0]));
    // The last point returns to A and closes the outline.
    EXPECT_FLOAT_EQ(p.back().Y, Maths::FromHToY(c0.H[0]));

    // The full name, light grey, ending 10 pixels left of the end of the largest impeller.
    const auto texts = g.CallsOf(GraphicsOp::DrawStringAt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Text, "OH1-50-200-2900");
    // The label is placed by its right end, which is its left position plus the measured width.
    EXPECT_FLOAT_EQ(texts[0].Points[0].X + static_cast<float>(g.MeasureText(texts[0].Text, texts[0].font)),
                    static_cast<float>(xb - 10));
    EXPECT_EQ(std::get<SolidBrush>(texts[0].brush).color, Color::FromRgb(192, 192, 192));
}

// With its trailing slots empty, the area runs down to the smallest measured impeller, not to zero head.
TEST(CoverageArea, APumpWithEmptySlotsEndsAtItsSmallestCurve) {
    sPump pump = CoveragePump("OH1", 50, 200, "", 2900, 100, 60);
    for (std::size_t c : {3u, 4u}) {
        pump.pumpCurves[c] = sPumpCurve{};
        // The assignment above replaced the whole curve together with its Parent, so the link to
        // the pump has to be set again.
        pump.pumpCurves[c].Parent = &pump;
    }
    RecordingGraphics g;
    pump.Draw(g, SolidBrush{Colors::Red}, Pen{Colors::Black, 1.5f}, 1000, 200, 5, 720, 460, 0, 0, false, 1);
    const auto fills = g.CallsOf(GraphicsOp::FillClosedCurve);
    ASSERT_EQ(fills.size(), 1u);
    float lowest = 0;
    // Y grows downwards, so the largest Y belongs to the lowest head.
    for (const PointF& q : fills[0].Points) lowest = std::max(lowest, q.Y);
    EXPECT_NEAR(lowest, Maths::FromHToY(pump.pumpCurves[2].H[4]), 1.0f);
}

TEST(CoverageArea, ModelLabelSitsLeftOfAndAboveTheEndOfTheLargestImpeller) {
    const sPump pump = CoveragePump("OH1", 80, 400, "XL", 1450, 300, 60);
    RecordingGraphics g;
    const int W = 1440, H = 920;  // twice the reference size: a = b = 2
    pump.DrawPumpName(g, 1000, 200, 5, W, H, 10, 20, 1);
    const auto texts = g.CallsOf(GraphicsOp::DrawStringAt);
    ASSERT_EQ(texts.size(), 1u);
    // The short label leaves out the type and the speed.
    EXPECT_EQ(texts[0].Text, "80-400-XL");
    EXPECT_EQ(texts[0].font, (Font{"Microsoft Sans Serif", 12.5f, FontStyle::Regular, GraphicsUnit::Point}));
    EXPECT_EQ(std::get<SolidBrush>(texts[0].brush).color, Color::FromRgb(30, 30, 30));
    const sPumpCurve& c0 = pump.pumpCurves[0];
    const float right = texts[0].Points[0].X + static_cast<float>(g.MeasureText(texts[0].Text, texts[0].font));
    // The end of the curve is cut to a whole pixel before the 10 pixels are taken off.
    EXPECT_FLOAT_EQ(right, static_cast<float>(static_cast<int>(Maths::FromQToX(c0.Q[4]))) - 10);
    EXPECT_FLOAT_EQ(texts[0].Points[0].Y, Maths::FromHToY(c0.H[4]) - 20);
}

TEST(CoverageArea, PublishedAreaSpansTheAllowableRangeOfBothImpellers) {
    // Best efficiency at 70 % of the end flow, curves measured from 20 % of it.
    const struct {
        const char* what;
        float qbepShare;  // QBEP as a share of each curve's end flow; 0 for none
        float lo, hi;     // the allowable range expected, shares of the end flow
    } cases[] = {
        {"0.3 to 1.2 QBEP", 0.7f, 0.21f, 0.84f},
        {"cut at the end of the curve", 0.9f, 0.27f, 1.0f},
        {"cut at the first measured flow", 0.5f, 0.2f, 0.6f},
        {"no best-efficiency flow: the whole curve", 0.0f, 0.2f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sPump pump = CoveragePump("OH1", 50, 200, "", 2900, 100, 60);
        for (sPumpCurve& curve : pump.pumpCurves) curve.QBEP = curve.Q[4] * c.qbepShare;
        const sLogScale scale = Chart::CoverageScale(1000, 5, 200, 0, 0, 720, 460);
        // The outline is on the scale it is given, whatever the process-wide one is.
        Chart::SetCoverageScaling(50, 1, 10, 30, 30, 300, 200);
        const std::vector<PointF> outline = CoveragePage::AllowableOutline(scale, pump, 1);
        const sPumpCurve& largest = pump.pumpCurves[0];
        const sPumpCurve& smallest = pump.pumpCurves[4];
        auto col = [&scale](float q) { return static_cast<float>(static_cast<int>(scale.FromQToX(q))); };
        const float loL = largest.Q[4] * c.lo, hiL = largest.Q[4] * c.hi;
        ASSERT_FALSE(outline.empty());
        // Along the largest impeller from its allowable minimum to its maximum ...
        EXPECT_EQ(outline.front().X, col(loL));
        EXPECT_NEAR(outline.front().Y, scale.FromHToY(Maths::ComputeNominal(largest.Coeff, loL)), 0.5f);
        const auto end = static_cast<std::size_t>(col(hiL) - col(loL));
        EXPECT_EQ(outline[end].X, col(hiL));
        // ... and no flow outside the two impellers' allowable ranges anywhere.
        float left = 1e9f, right = -1e9f;
        for (const PointF p : outline) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
        }
        EXPECT_NEAR(left, std::min(col(loL), scale.FromQToX(smallest.Q[4] * c.lo)), 1.0f);
        EXPECT_NEAR(right, scale.FromQToX(hiL), 1.0f);
    }
}

TEST(CoverageArea, ViscousLiquidMovesTheCorners) {
    const sPump pump = CoveragePump("OH1", 50, 200, "", 2900, 100, 60);
    const float viscosity = 300;
    RecordingGraphics water, oil;
    pump.Draw(water, SolidBrush{}, Pen{}, 1000, 200, 5, 720, 460, 0, 0, false, 1);
    // Differs from the call before only in the viscosity, so any change in the points comes from
    // the liquid.
    pump.Draw(oil, SolidBrush{}, Pen{}, 1000, 200, 5, 720, 460, 0, 0, false, viscosity);
    const auto w = water.CallsOf(GraphicsOp::FillClosedCurve)[0].Points;
    const auto o = oil.CallsOf(GraphicsOp::FillClosedCurve)[0].Points;
    const sPumpCurve& c0 = pump.pumpCurves[0];
    const PointF A = c0.ConvertToViscos({c0.Q[0], c0.H[0]}, viscosity);
    const PointF B = c0.ConvertToViscos({c0.Q[4], c0.H[4]}, viscosity);
    // Stops here if the conversion did not lower the head, since the comparisons below would then
    // prove little.
    ASSERT_LT(B.Y, c0.H[4]);  // the liquid does correct this pump
    // Both drawings used the same limits and size, so the scale left by the second also holds for
    // the first.
    const int xa = static_cast<int>(Maths::FromQToX(A.X));
    const int xb = static_cast<int>(Maths::FromQToX(B.X));
    EXPECT_EQ(o.front().X, static_cast<float>(xa));
    EXPECT_GT(o.front().Y, w.front().Y);  // lower head further down
    // The straight edge starts at the converted end point of the largest impeller.
    const PointF bStart = o[static_cast<std::size_t>(xb - xa + 1)];
    EXPECT_FLOAT_EQ(bStart.X, Maths::FromQToX(B.X));
    EXPECT_FLOAT_EQ(bStart.Y, Maths::FromHToY(B.Y));
}

TEST(CoverageChart, PaintsLargestFirstDarkestFirstThenGridAndLabels) {
    // The smallest pump comes first here, so the expected order can only come from sorting.
    std::vector<sPump> pumps = {CoveragePump("OH1", 32, 160, "", 1450, 20, 12),
                                CoveragePump("OH1", 80, 400, "XL", 1450, 300, 60),
                                CoveragePump("OH1", 80, 450, "XL", 1450, 350, 75)};
    RecordingGraphics g;
    MemoryBitmap bmp(800, 520, kBk);
    const int x = 60, y = 10, W = 720, H = 460;
    Chart::DrawOverlappingCurves(g, pumps, 1450, 1000, 2, 200, x, y, W, H, 1, 0.5f, kBk, bmp);

    const auto fills = g.CallsOf(GraphicsOp::FillClosedCurve);
    ASSERT_EQ(fills.size(), 3u);
    // The shades follow the painting order, so the pump painted first is the darkest: 64, then
    // 159, then 255.
    EXPECT_EQ(std::get<SolidBrush>(fills[0].brush).color, Color::FromRgb(0, 64, 0));
    EXPECT_EQ(std::get<SolidBrush>(fills[1].brush).color, Color::FromRgb(0, 159, 0));
    EXPECT_EQ(std::get<SolidBrush>(fills[2].brush).color, Color::FromRgb(0, 255, 0));
    EXPECT_FLOAT_EQ(g.CallsOf(GraphicsOp::DrawClosedCurve)[0].pen.Width, 1.5f);

    const auto rects = g.CallsOf(GraphicsOp::FillRectangle);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].Rect, (RectangleF{55, 10, 4, 460}));

    // Model labels come last, in painting order, after the axes.
    const auto& calls = g.Calls();
    std::vector<std::string> lastTexts;
    // The labels lie within the last six calls, and entries that are not texts are passed over.
    for (auto it = calls.end() - 6; it != calls.end(); ++it)
        if (it->Op == GraphicsOp::DrawStringAt) lastTexts.push_back(it->Text);
    // This is the order of the fills: the fixed pair puts 80-400-XL before the larger 80-450-XL,
    // and the size 32 pump is last and so lies on top.
    EXPECT_EQ(lastTexts, (std::vector<std::string>{"80-400-XL", "80-450-XL", "32-160"}));
}

}  // namespace
}  // namespace korvane
