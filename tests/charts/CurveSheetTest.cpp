/*
 * Checks the three panels of a curve sheet (head, NPSH and power) and the routines they are built
 * from, by recording the drawing calls and comparing points, colours and labels. The scales are
 * static members of sPump: SetScales or the drawing of a panel sets them, and the LinearFrom
 * functions and the minH, maxH and maxQ checks read them. Expected positions must therefore be
 * worked out after the panel concerned and before the next one is drawn. Curves are told apart by
 * pen colour, which makes the colours part of what is tested.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// At this width the sizes that grow with the panel have a factor of 1, so offsets can be compared
// without scaling.
constexpr std::int32_t W = 532;
constexpr std::int32_t H = 283;
// Left margin of the plot at width 532. It grows with the width, to 70 at 1064, so DrawSpot's test
// computes its own.
constexpr float L = 35;
// Pen of the rated curve on the head panel; the NPSH and power panels use kMaroon for theirs.
const Color kDarkRed = Color::FromRgb(100, 0, 0);
const Color kMaroon = Color::FromRgb(128, 0, 0);

// The defaults stand for water: viscosity 1 and the viscosity switch off.
sPumpSelector Duty(float Q, float H, float viscosity = 1, bool bViscosity = false) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    s.viscosity = viscosity;
    s.bViscosity = bViscosity;
    return s;
}

// Keeps the drawing order, so an index into the result follows the order of the pump's curves. The
// calls are copied and do not depend on the recorder afterwards.
std::vector<RecordedCall> CurvesIn(const RecordingGraphics& g, Color color) {
    std::vector<RecordedCall> out;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawCurve))
        if (c.pen.color == color) out.push_back(c);
    return out;
}

int CountText(const RecordingGraphics& g, const std::string& text) {
    int n = 0;
    for (const auto& c : g.Calls())
        if ((c.Op == GraphicsOp::DrawStringInBox || c.Op == GraphicsOp::DrawStringAt) && c.Text == text) ++n;
    return n;
}

// The length is tested first, since the unsigned subtraction would wrap around for a text shorter
// than the suffix.
int CountSuffix(const RecordingGraphics& g, const std::string& suffix) {
    int n = 0;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        n +=
            c.Text.size() >= suffix.size() && c.Text.compare(c.Text.size() - suffix.size(), suffix.size(), suffix) == 0;
    return n;
}

TEST(DrawSpot, SquareAndEdgesBelowLeftDotCentred) {
    struct Case {
        std::int32_t W;
        float side, dot;
    };
    // Doubling the width doubles the square and the dot while the height stays the same, which
    // shows that the sizes follow the width.
    for (const Case c : {Case{532, 16, 8}, Case{1064, 32, 16}}) {
        // The duty point is the middle of both axes, 20 in 0 to 40 and 50 in 15 to 85, so it falls
        // at half the width and half the height: X = 35 + 266 = 301 for the narrow panel and 70 +
        // 532 = 602 for the wide one.
        sPump::SetScales(0, 40, 15, 85, c.W, H);
        RecordingGraphics g;
        const Pen pen{Color::FromRgb(0, 100, 0), 2};
        sPump::DrawSpot(g, pen, c.W, H, Duty(20, 50));
        const float X = 35.0f * c.W / 532 + c.W / 2.0f;
        // One pixel above the middle of the panel, so 140.5. The edges use this value as it is,
        // while the square starts at the whole row 140.
        const float Y = 141.5f - 1;
        // The order counts too: hatched square, top edge, right edge, and the dot last so that it
        // lies over them.
        ASSERT_EQ(g.Calls().size(), 4u);
        const auto& square = g.Calls()[0];
        EXPECT_EQ(square.Op, GraphicsOp::FillRectangle);
        EXPECT_EQ(square.Rect, (RectangleF{X - c.side, 140, c.side, c.side}));
        const auto& hatch = std::get<HatchBrush>(square.brush);
        EXPECT_EQ(hatch.Style, HatchStyle::ForwardDiagonal);
        EXPECT_EQ(hatch.ForeColor, Colors::Black);
        // An alpha of 0 lets whatever lies beneath show between the hatch lines.
        EXPECT_EQ(hatch.BackColor.A, 0);
        EXPECT_EQ(g.Calls()[1].Points, (std::vector<PointF>{{X, Y}, {X - c.side, Y}}));
        EXPECT_EQ(g.Calls()[2].Points, (std::vector<PointF>{{X, Y}, {X, Y + c.side}}));
        EXPECT_EQ(g.Calls()[1].pen, pen);
        const auto& dot = g.Calls()[3];
        EXPECT_EQ(dot.Op, GraphicsOp::FillEllipse);
        // The dot's top is cut to a whole pixel but its left side is not: 140.5 - 4 = 136.5
        // becomes 136, and 140.5 - 8 = 132.5 becomes 132.
        EXPECT_EQ(dot.Rect,
                  (RectangleF{X - c.dot / 2, static_cast<float>(static_cast<int>(Y - c.dot / 2)), c.dot, c.dot}));
    }
}

TEST(DrawBinomial, OneColumnPerPixelLabelsOnlyNonZeroEfficiencies) {
    sPump::SetScales(0, 40, 0, 100, W, H);
    RecordingGraphics g;
    const Pen pen{Colors::Black, 2};
    // H = 80 - 0.02 q^2
    sPump::DrawBinomial(g, pen, W, H, 0, 0, -0.02f, 0, 80, 5, 30, 219, {{0, 0}, {10, 0}, {20, 55.25f}}, true, true);
    const auto curves = g.CallsOf(GraphicsOp::DrawCurve);
    ASSERT_EQ(curves.size(), 1u);
    // Flow 5 lies at 5 / 40 * 532 = 66.5 and flow 30 at 399, so with both ends included there are
    // 334 columns.
    ASSERT_EQ(curves[0].Points.size(), static_cast<std::size_t>(399 - 66 + 1));  // columns 66.5 and 399 cut
    EXPECT_FLOAT_EQ(curves[0].Points.front().X, L + 66);
    EXPECT_FLOAT_EQ(curves[0].Points.back().X, L + 399);
    EXPECT_NEAR(curves[0].Points.back().Y, sPump::LinearFromHToY(80 - 0.02f * 30 * 30), 0.1);

    EXPECT_EQ(CountText(g, "Ø 219"), 1);
    // Of the three marks two have efficiency 0 and get no label; 55.25 is written with one decimal
    // as 55.3.
    EXPECT_EQ(CountSuffix(g, " %"), 1);
    EXPECT_EQ(CountText(g, "55.3 %"), 1);
    // The leader line runs from up-right of the mark down to the curve at the mark's flow.
    const float X = L + sPump::LinearFromQToX(20);
    const float Y = sPump::LinearFromHToY(80 - 0.02f * 400);
    EXPECT_EQ(g.CallsOf(GraphicsOp::DrawLine).at(0).Points, (std::vector<PointF>{{X + 3, Y - 5}, {X, Y}}));
    // Diameter box just right of and below the curve end, whole pixels.
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        if (c.Text == "Ø 219") {
            // The curve ends at 35 + 399 = 434, so the box starts at 437. Its top comes from the
            // head at flow 30, 80 - 18 = 62, plus five pixels down.
            EXPECT_EQ(c.Rect.X, static_cast<float>(static_cast<int>(L + 399 + 3)));
            EXPECT_EQ(c.Rect.Y, static_cast<float>(static_cast<int>(sPump::LinearFromHToY(62) + 5)));
            EXPECT_EQ(c.Rect.Height, 15);
            EXPECT_EQ(std::get<SolidBrush>(c.brush).color, Color::FromRgb(40, 0, 0));
        }

    RecordingGraphics none;
    // With every coefficient at zero there is no curve, and then neither the diameter nor the
    // efficiency label may appear, although a mark of 50 is passed.
    sPump::DrawBinomial(none, pen, W, H, 0, 0, 0, 0, 0, 5, 30, 219, {{20, 50}}, true, true);
    EXPECT_TRUE(none.Calls().empty());
}

TEST(DrawRatedCurves, QmaxLineIsDroppedWhenAnyCurveEndsBeforeItsLimit) {
    sPump pump = test::ExamplePump();
    const auto draw = [&](const sPump& p) {
        RecordingGraphics g;
        // The last two switches alone are on, so every curve recorded here is a flow-limit line
        // and can be counted without looking at its colour.
        p.DrawRatedCurves(g, W, H, Duty(50, 50), false, false, false, false, false, false, true, true);
        return g;
    };
    RecordingGraphics both = draw(pump);
    EXPECT_EQ(CountText(both, "Qmin"), 1);
    EXPECT_EQ(CountText(both, "Qmax"), 1);
    ASSERT_EQ(both.CallsOf(GraphicsOp::DrawCurve).size(), 2u);
    EXPECT_EQ(both.CallsOf(GraphicsOp::DrawCurve)[0].Points.size(), 5u);

    // Curve 3 ends before 1.2 times its best-efficiency flow: no Qmax line at all.
    pump.pumpCurves[3].QBEP = pump.pumpCurves[3].Q[4] / 1.15f;
    RecordingGraphics minOnly = draw(pump);
    EXPECT_EQ(CountText(minOnly, "Qmin"), 1);
    EXPECT_EQ(CountText(minOnly, "Qmax"), 0);
    EXPECT_EQ(minOnly.CallsOf(GraphicsOp::DrawCurve).size(), 1u);

    // A curve without head data gives no limit point.
    sPump gap = test::ExamplePump();
    // Clearing the coefficients takes the curve out although its points remain. ComputeCoeff must
    // not be called afterwards, as it would work them out again from those points.
    gap.pumpCurves[2].Coeff = {};
    RecordingGraphics fewer = draw(gap);
    EXPECT_EQ(fewer.CallsOf(GraphicsOp::DrawCurve)[0].Points.size(), 4u);
}

TEST(CurveSheet, PumpWithOneCurveOrNoneDrawsWhatItCanAndNeverFails) {
    for (const std::size_t kept : {1u, 0u}) {
        sPump pump = test::ExamplePump();
        // Empties the slots from kept upwards, so the first pass leaves the largest impeller and
        // the second leaves none.
        for (std::size_t i = kept; i < 5; ++i) {
            sPumpCurve& c = pump.pumpCurves[i];
            c.Q = c.H = c.QPower = c.Power = {};
            // Needs a statement of its own because the NPSH arrays hold more points than the head
            // and power arrays and cannot be assigned from them.
            c.QNPSH = c.NPSH = {};
            c.ImpSize = c.ImpSizeNPSH = c.QBEP = c.HBEP = c.BEP = 0;
        }
        // Brings the coefficients in line with the emptied slots; otherwise the old curves would
        // still be drawn.
        pump.ComputeCoeff();
        const sPumpSelector duty = Duty(50, 50);
        RecordingGraphics g;
        // A flow-limit line of one point, and any other curve that comes down to a point, is left out.
        EXPECT_NO_THROW(pump.DrawRatedCurves(g, W, H, duty, true, true, true, true, true, true, true, true));
        EXPECT_NO_THROW(pump.DrawNPSH(g, W, H, duty, true, true, true, true));
        EXPECT_NO_THROW(pump.DrawPower(g, W, H, duty, 1000, true, true, true, true));
        for (const auto& c : g.CallsOf(GraphicsOp::DrawCurve)) EXPECT_GE(c.Points.size(), 2u);
        EXPECT_EQ(CurvesIn(g, Colors::Black).empty(), kept == 0);  // the one stored curve
        EXPECT_EQ(CountText(g, "Qmin"), static_cast<int>(kept));   // labelled at its one point
    }
}

// Left labels of the last frame drawn, bottom first.
std::vector<std::string> LeftLabels(const RecordingGraphics& g) {
    std::vector<std::string> out;
    // The labels of the left axis are recognised by a box starting exactly at the panel's left
    // edge; other boxed texts start further right.
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
        if (c.Rect.X == 0) out.push_back(c.Text);
    return out;
}

// Counts the dot that DrawSpot fills, one for each duty point drawn.
int DutyMarks(const RecordingGraphics& g) {
    return static_cast<int>(g.CallsOf(GraphicsOp::FillEllipse).size());
}

TEST(CurveSheet, AThreeCurvePumpIsDrawnFromItsLargestToItsSmallestCurve) {
    const sPump pump = test::ThreeCurvePump();
    const sPumpCurve& c0 = pump.pumpCurves[0];
    const sPumpCurve& c2 = pump.pumpCurves[2];
    const float Q = 40;
    // The head lies halfway between the largest and the smallest measured curve at this flow, so a
    // trimmed impeller exists and a rated curve is due.
    const sPumpSelector duty =
        Duty(Q, 0.5f * (Maths::ComputeNominal(c2.Coeff, Q) + Maths::ComputeNominal(c0.Coeff, Q)));
    RecordingGraphics head;
    // The switches start with the outer, inner and rated curves; the fourth is the water envelope,
    // the fifth the efficiency marks and the last two the flow limits.
    pump.DrawRatedCurves(head, W, H, duty, true, false, true, false, false, true, false, false);
    EXPECT_EQ(CurvesIn(head, Colors::Black).size(), 2u);  // curves 0 and 2, the outermost with data
    EXPECT_EQ(CountText(head, "Ø 199"), 1);
    EXPECT_EQ(CurvesIn(head, kDarkRed).size(), 1u);
    // The head axis ends at the smallest measured curve, not at an empty slot's zero head.
    EXPECT_FLOAT_EQ(sPump::minH, static_cast<float>(AxisRules::Value(c0.H[0], c2.H[4], 2).Min));

    RecordingGraphics npsh;
    pump.DrawNPSH(npsh, W, H, duty, true, false, true, false);
    EXPECT_EQ(CurvesIn(npsh, Colors::Black).size(), 2u);
    RecordingGraphics power;
    pump.DrawPower(power, W, H, duty, 1000, true, true, false, false);
    EXPECT_EQ(CurvesIn(power, Colors::Black).size(), 2u);
}

// Above the largest or below the smallest impeller no trimmed impeller exists: the panels show the catalogue
// curves and the head panel the duty point, with axes wide enough to hold it, and no rated curve.
TEST(CurveSheet, ADutyPointNoImpellerReachesGetsNoRatedCurve) {
    // The cases below hold references to these pumps, so both must live as long as the table.
    const sPump full = test::ExamplePump();
    const sPump three = test::ThreeCurvePump();
    const float Q = 40;
    struct Case {
        const char* what;
        const sPump& pump;
        float H;
    };
    // The heads are 30 above or below the outermost curves at flow 40. The third takes the head of
    // curve 3 of the full pump, a slot that is empty in the three-curve pump, so a search that
    // went on into empty slots would show up.
    const Case cases[] = {
        {"above the largest", full, Maths::ComputeNominal(full.pumpCurves[0].Coeff, Q) + 30},
        {"below the smallest", full, Maths::ComputeNominal(full.pumpCurves[4].Coeff, Q) - 30},
        {"below the smallest measured", three, Maths::ComputeNominal(full.pumpCurves[3].Coeff, Q)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sPumpSelector duty = Duty(Q, c.H);
        RecordingGraphics head;
        c.pump.DrawRatedCurves(head, W, H, duty, true, true, true, false, true, true, false, false);
        EXPECT_EQ(CurvesIn(head, kDarkRed).size(), 0u);
        // GetSmallestCurve gives an index, so one more is the number of curves: five for the full
        // pump and three for the other.
        EXPECT_EQ(CurvesIn(head, Colors::Black).size(), c.pump.GetSmallestCurve() + 1u);
        EXPECT_EQ(DutyMarks(head), 1);
        // Read before the NPSH and power panels are drawn, because they replace these static
        // limits with their own.
        EXPECT_LE(sPump::minH, c.H);
        EXPECT_GE(sPump::maxH, c.H);
        RecordingGraphics npsh, power;
        c.pump.DrawNPSH(npsh, W, H, duty, true, true, true, true);
        c.pump.DrawPower(power, W, H, duty, 1000, true, true, true, true);
        EXPECT_EQ(CurvesIn(npsh, kMaroon).size() + CurvesIn(power, kMaroon).size(), 0u);
        EXPECT_EQ(DutyMarks(npsh) + DutyMarks(power), 0);
        EXPECT_GT(CurvesIn(npsh, Colors::Black).size(), 0u);
    }
    // Far beyond the end of the curves the flow axis reaches the duty flow.
    RecordingGraphics far;
    // Both values are far outside the pump's range, so the axis can reach 300 only by taking the
    // duty flow into account.
    full.DrawRatedCurves(far, W, H, Duty(300, 300), true, true, true, false, false, false, false, false);
    EXPECT_GE(sPump::maxQ, 300.0f);
}

TEST(DrawNPSH, AFlatCurveGetsAnAxisFromZeroToTwiceItsValue) {
    sPump pump = test::ExamplePump();
    pump.type = "SEW";  // NPSH required 1 m at every flow
    RecordingGraphics g;
    pump.DrawNPSH(g, W, H, Duty(50, 50), true, true, true, true);
    // A constant 1 m has no spread to build an axis from, so the range runs from 0 to 2 and puts
    // the line in the middle.
    EXPECT_EQ(sPump::minH, 0.0f);
    EXPECT_EQ(sPump::maxH, 2.0f);
    EXPECT_EQ(LeftLabels(g), (std::vector<std::string>{"0", "0.5", "1", "1.5", "2"}));

    // Without any NPSH curve the frame runs from 0 to 1 m.
    for (sPumpCurve& c : pump.pumpCurves) c.NPSHCoeff = {};
    pump.type = "OH1";
    RecordingGraphics none;
    pump.DrawNPSH(none, W, H, Duty(50, 50), true, true, false, true);
    EXPECT_EQ(sPump::minH, 0.0f);
    EXPECT_EQ(sPump::maxH, 1.0f);
}

TEST(DrawScalators, BothEndsOfTheValueAxisAreAlwaysLabelled) {
    struct Case {
        const char* what;
        float minP, maxP, HS, hs;
        std::size_t labels;
    };
    // The label counts include both ends. The first axis spans 0.0005, two steps of hs, and has
    // its two ends and 1 between them. The second has 0, 5, 10 and the odd top 10.5. The third has
    // 15 and 85 besides the multiples of 20 from 20 to 80.
    const Case cases[] = {
        // Single-precision ends a hair off the walk from the bottom.
        {"ends rounded to single precision", 0.99975f, 1.00025f, 0.001f, 0.00025f, 3},
        // A top that is no step of the walk from the bottom.
        {"top off the minor grid", 0, 10.5f, 5, 1, 4},
        {"ordinary axis", 15, 85, 20, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sPump::SetScales(0, 40, c.minP, c.maxP, W, H);
        RecordingGraphics g;
        // An empty pump will do, as the limits and steps of the frame are passed in.
        sPump().DrawScalators(g, W, H, 40, c.minP, c.maxP, 10, 2, c.HS, c.hs, "m", "");
        const auto labels = LeftLabels(g);
        ASSERT_EQ(labels.size(), c.labels);
        // Compares the top label by its text, since that is the end a walk from the bottom can
        // miss.
        EXPECT_EQ(labels.back(), Maths::FormatedString(c.maxP, 2));
    }
}

TEST(DrawRatedCurves, SubmersibleInnerCurvesCarryOneEfficiencyMarkFewer) {
    auto labels = [](const std::string& type, bool bInner) {
        sPump pump = test::ExamplePump();
        pump.type = type;
        RecordingGraphics g;
        pump.DrawRatedCurves(g, W, H, Duty(50, 50), true, bInner, false, false, true, false, false, false);
        return CountSuffix(g, " %");
    };
    EXPECT_EQ(labels("SEW", false), labels("OH1", false));
    // Three curves lie between the outermost two and each loses one mark, hence 3 fewer.
    EXPECT_EQ(labels("SEW", true), labels("OH1", true) - 3);
    // Makes sure there are marks to count, so the comparison of the outer curves is not just 0
    // with 0.
    EXPECT_GT(labels("OH1", false), 0);
}

TEST(DrawRatedCurves, RatedCurveAndDutyPointWithSixMarksButNoLabelAtZeroEfficiency) {
    const sPump pump = test::ExamplePump();
    const sPumpSelector duty = Duty(50, 50);
    RecordingGraphics g;
    pump.DrawRatedCurves(g, W, H, duty, false, false, true, false, true, false, false, false);
    const auto rated = CurvesIn(g, kDarkRed);
    ASSERT_EQ(rated.size(), 1u);
    const sPumpSpec spec = pump.GetPumpSpec(duty);
    // Curve points sit on whole columns, so the expected start is cut to an integer before the
    // margin is added.
    EXPECT_EQ(rated[0].Points.front().X, L + static_cast<float>(static_cast<int>(sPump::LinearFromQToX(spec.Qmin))));
    int expected = spec.BEP != 0;  // the best-efficiency mark
    for (int k = 0; k <= 4; ++k) {
        // Five marks at 0, 25, 50, 75 and 100 % of the largest flow, besides the one at best
        // efficiency.
        const float q = static_cast<float>(spec.Qmax * k / 4.0);
        // Takes the head from the rated curve at this flow, so the efficiency is asked for a point
        // on the curve itself.
        sPumpSelector at = Duty(q, Maths::ComputeNominal(spec.Coeff, q));
        expected += pump.GetPumpSpec(at).Efficiency != 0;
    }
    EXPECT_LT(expected, 6);  // the mark at zero flow has no efficiency
    EXPECT_EQ(CountSuffix(g, " %"), expected);
    EXPECT_EQ(g.CallsOf(GraphicsOp::FillEllipse).size(), 1u);
    EXPECT_EQ(CountText(g, "m3/h"), 1);
}

TEST(DrawRatedCurves, WaterEnvelopeOnlyForAViscousLiquid) {
    const sPump pump = test::ExamplePump();
    struct Case {
        float viscosity;
        bool bViscosity;
        bool bWater;
        bool shown;
    };
    // Each case after the first changes one condition: the envelope needs a viscosity above that
    // of water, the viscosity switch and the envelope switch together.
    for (const Case c : {Case{1, true, true, false}, Case{120, true, true, true}, Case{120, false, true, false},
                         Case{120, true, false, false}}) {
        RecordingGraphics g;
        pump.DrawRatedCurves(g, W, H, Duty(40, 40, c.viscosity, c.bViscosity), true, false, false, c.bWater, false,
                             false, false, false);
        const auto fills = g.CallsOf(GraphicsOp::FillClosedCurve);
        ASSERT_EQ(fills.size(), c.shown ? 1u : 0u) << c.viscosity << c.bViscosity << c.bWater;
        if (!c.shown) continue;
        EXPECT_EQ(std::get<SolidBrush>(fills[0].brush).color, (Color{96, 0, 0, 128}));
        const auto outline = g.CallsOf(GraphicsOp::DrawClosedCurve).at(0);
        EXPECT_EQ(outline.pen.color, (Color{96, 0, 0, 0}));
        EXPECT_FLOAT_EQ(outline.pen.Width, 1.5f);
        // The outline has to follow exactly the filled area, otherwise its edge would show a gap
        // or an overlap.
        EXPECT_EQ(outline.Points, fills[0].Points);
        // The envelope starts on the water curve of the largest impeller at its shut-off.
        EXPECT_FLOAT_EQ(outline.Points.front().X,
                        L + static_cast<float>(static_cast<int>(sPump::LinearFromQToX(pump.pumpCurves[0].Q[0]))));
    }
}

TEST(DrawWaterCurve, ClosesTheOutlineWhenTheSmallestImpellerEndsHigher) {
    sPump pump = test::ExamplePump();
    // The coefficients are left as they were; just the stored end point moves, and the joining
    // line is expected to run to it.
    pump.pumpCurves[4].H[4] = pump.pumpCurves[0].H[4] + 8;  // its end row lies above curve 0's
    sPump::SetScales(0, 100, 0, 80, W, H);
    RecordingGraphics g;
    pump.DrawWaterCurve(g, Duty(40, 40, 120, true));
    const auto fill = g.CallsOf(GraphicsOp::FillClosedCurve).at(0);
    const float yb = static_cast<float>(static_cast<int>(sPump::LinearFromHToY(pump.pumpCurves[0].H[4])));
    const float yd = static_cast<float>(static_cast<int>(sPump::LinearFromHToY(pump.pumpCurves[4].H[4])));
    // Rows count downwards, so a smaller row is a higher point. This confirms that the raised end
    // really lies above the other one.
    ASSERT_LT(yd, yb);
    // The joining line walks up from curve 0's end row to curve 4's end row.
    std::size_t rows = 0;
    // Counts steps of exactly one row upwards between the two end rows. The curves may add such
    // steps of their own, so the result is a lower limit, not an exact number.
    for (std::size_t i = 1; i < fill.Points.size(); ++i)
        rows += fill.Points[i].Y == fill.Points[i - 1].Y - 1 && fill.Points[i].Y <= yb && fill.Points[i].Y >= yd &&
                fill.Points[i].X > L + 100;  // not the vertical at shut-off
    EXPECT_GE(rows, static_cast<std::size_t>(yb - yd));
    EXPECT_EQ(g.CallsOf(GraphicsOp::DrawClosedCurve).size(), 1u);
}

TEST(DrawNPSH, StoredCurvesStopAtTheirLastPointAndTheHeadCurveEnd) {
    sPump pump = test::ExamplePump();
    pump.pumpCurves[4].NPSH[0] = 0;  // not drawn at all
    // Leaves points 0 to 2, so the curve has to stop at index 2 and not run on into the zeros.
    for (std::size_t k = 3; k < 10; ++k) pump.pumpCurves[1].NPSH[k] = pump.pumpCurves[1].QNPSH[k] = 0;
    pump.pumpCurves[2].ImpSize = 0;
    pump.ComputeCoeff();
    RecordingGraphics g;
    pump.DrawNPSH(g, W, H, Duty(50, 50), true, true, false, true);
    const auto curves = CurvesIn(g, Colors::Black);
    // Curve 4 is missing because its first value is zero. Curve 2 is still drawn, as a diameter of
    // 0 affects nothing but its label.
    ASSERT_EQ(curves.size(), 4u);
    // Uses the scales the NPSH panel has just set, so it may be called only after that panel is
    // drawn.
    const auto column = [](float q) { return L + static_cast<float>(static_cast<int>(sPump::LinearFromQToX(q))); };
    // Curve 0 measured NPSH up to 80 m3/h, its head curve ends at 80: the end of the head curve.
    EXPECT_FLOAT_EQ(curves[0].Points.back().X, column(pump.pumpCurves[0].Q[4]));
    EXPECT_FLOAT_EQ(curves[0].Points.front().X, column(pump.pumpCurves[0].QNPSH[0]));
    // Curve 1 stops at its third point.
    EXPECT_FLOAT_EQ(curves[1].Points.back().X, column(pump.pumpCurves[1].QNPSH[2]));
    // Diameter labels: curve 2 has none, so an empty box.
    EXPECT_EQ(CountText(g, ""), 1);
    EXPECT_EQ(CountText(g, "Ø 219"), 1);
    // The empty label still gets its background: zero wide but of the usual height of 15.
    for (const auto& c : g.CallsOf(GraphicsOp::FillRectangle))
        if (c.Rect.Width == 0) {
            EXPECT_EQ(c.Rect.Height, 15);
        }
}

TEST(Panels, SwitchOrdersDifferBetweenNPSHAndPower) {
    const sPump pump = test::ExamplePump();
    const sPumpSelector duty = Duty(50, 50);
    struct Case {
        bool a, b, c;
        std::size_t stored, rated;
    };
    // NPSH: standard, inner, rated. Power: standard, rated, inner.
    for (const Case c :
         {Case{true, false, false, 2, 0}, Case{true, true, false, 5, 0}, Case{false, false, true, 0, 1}}) {
        RecordingGraphics npsh;
        pump.DrawNPSH(npsh, W, H, duty, c.a, c.b, c.c, false);
        EXPECT_EQ(CurvesIn(npsh, Colors::Black).size(), c.stored);
        EXPECT_EQ(CurvesIn(npsh, kMaroon).size(), c.rated);
        RecordingGraphics power;
        // The second and third switches change places here compared with DrawNPSH, so that each
        // case means the same on both panels.
        pump.DrawPower(power, W, H, duty, 1000, c.a, c.c, c.b, false);
        EXPECT_EQ(CurvesIn(power, Colors::Black).size(), c.stored);
        EXPECT_EQ(CurvesIn(power, kMaroon).size(), c.rated);
    }
}

TEST(DrawPower, AxisFromTheRatedPowerRangeAndTwentyPercentMoreForSubmersibles) {
    for (const std::string type : {"OH1", "SEW"}) {
        sPump pump = test::ExamplePump();
        pump.type = type;
        RecordingGraphics g;
        pump.DrawPower(g, W, H, Duty(50, 50), 1000, true, true, true, true);
        // The limits are divided by 1000 before the axis is built, which has to match the scale
        // the panel draws in.
        float top = static_cast<float>(pump.GetMaxPowerRated(1, 1000) / 1000.0);
        const float bottom = static_cast<float>(pump.GetMinPowerRated(1, 1000) / 1000.0);
        // Only the top is raised, so a maximum of 10 would give an axis for 12 while the bottom
        // stays.
        if (type == "SEW") top = static_cast<float>(top * 1.2f);
        const sAxis axis = AxisRules::Value(top, bottom, 2);
        EXPECT_FLOAT_EQ(sPump::maxH, static_cast<float>(axis.Max)) << type;
        EXPECT_FLOAT_EQ(sPump::minH, static_cast<float>(axis.Min)) << type;
        EXPECT_GT(CountText(g, "hp"), 0);
    }
}

TEST(Panels, RatedDiameterZeroIsWrittenOnThePowerPanelOnly) {
    sPump pump = test::ExamplePump();
    // The coefficients remain, so curves can still be drawn and just the diameters are missing.
    for (sPumpCurve& c : pump.pumpCurves) c.ImpSize = 0;
    const sPumpSelector duty = Duty(50, 50);
    // Confirms the premise: the rated impeller is found, but its size works out to 0. The panels
    // treat that differently, an empty box for NPSH and a written zero for power.
    ASSERT_EQ(pump.GetImpellerSize(50, 50, 1), 0);
    RecordingGraphics npsh, power;
    pump.DrawNPSH(npsh, W, H, duty, false, false, true, true);
    pump.DrawPower(power, W, H, duty, 1000, false, true, false, true);
    EXPECT_EQ(CountText(npsh, ""), 1);  // an empty box
    EXPECT_EQ(CountText(power, "Ø 0"), 1);
}

TEST(DrawPower, PowerCurvesNeverEvaluateZeroFlow) {
    const sPump pump = test::ExamplePump();
    // Set by hand because the single curve is drawn here without the panel that would set the
    // scales.
    sPump::SetScales(0, 100, 0, 20, W, H);
    RecordingGraphics g;
    const auto& c = pump.pumpCurves[0];
    pump.DrawPowerSingle(g, Pen{Colors::Black, 2}, W, H, c.Coeff, 1, 1000, 0, 80, 219, true);
    const auto curve = g.CallsOf(GraphicsOp::DrawCurve).at(0);
    ASSERT_GE(curve.Points.size(), 3u);
    // The efficiency at zero flow is zero, and power is divided by it. The first point therefore
    // stands at the axis but borrows the height of the second, and the curve starts to change from
    // the third on.
    EXPECT_FLOAT_EQ(curve.Points[0].X, L);
    EXPECT_FLOAT_EQ(curve.Points[0].Y, curve.Points[1].Y);
    EXPECT_NE(curve.Points[1].Y, curve.Points[2].Y);
    EXPECT_EQ(CountText(g, "Ø 219"), 1);

    RecordingGraphics none;
    // Start and end flow are equal, so there is no curve and the diameter label is left out too,
    // although its switch is on.
    pump.DrawPowerSingle(none, Pen{Colors::Black, 2}, W, H, c.Coeff, 1, 1000, 40, 40, 219, true);
    EXPECT_TRUE(none.Calls().empty());
}

}  // namespace
}  // namespace korvane
