#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// Fills in flow and head and leaves the other fields at their defaults; the viscous tests set the
// switch and the value afterwards.
sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

// Compares the whole text, not a part of it, and covers both ways of drawing text, at a point and
// in a box.
bool HasText(const RecordingGraphics& g, const std::string& text) {
    for (const auto& c : g.Calls())
        if ((c.Op == GraphicsOp::DrawStringAt || c.Op == GraphicsOp::DrawStringInBox) && c.Text == text) return true;
    return false;
}

TEST(CurveSheetPage, TitleBlockAndThreePanelsFitThePage) {
    const sPump pump = test::ExamplePump();
    const sPumpSelector duty = Duty(50, 50);
    // Width 900 comes twice, as a normal and as a literal page, so the two layouts are compared at
    // equal size.
    for (const auto& [width, literal] :
         {std::pair{600, false}, std::pair{900, false}, std::pair{1400, false}, std::pair{900, true}}) {
        RecordingGraphics g;
        sCurveSheetOptions options;
        options.bLiteral = literal;
        CurveSheetPage::Draw(g, pump, duty, 1000, width, options);
        const float height = static_cast<float>(CurveSheetPage::PageHeight(width));
        EXPECT_GT(height, width);

        EXPECT_TRUE(HasText(g, pump.GetPumpName()));
        EXPECT_TRUE(HasText(g, "2900 rpm"));
        EXPECT_TRUE(HasText(g, "50 m3/h"));
        // The expected number comes from the pump's own result at this duty, rounded to one
        // decimal like the page's, so a changed example pump needs no edit here.
        EXPECT_TRUE(HasText(g, Maths::FormatedString(pump.GetPumpSpec(duty).Efficiency, 1) + " %"));
        EXPECT_TRUE(HasText(g, "water"));
        int flowTitles = 0;
        for (const auto& c : g.CallsOf(GraphicsOp::DrawStringAt)) {
            flowTitles += c.Text == "m3/h";
            // Every text starts on the page.
            EXPECT_GE(c.Points[0].X, 0) << c.Text << " at width " << width;
            EXPECT_LE(c.Points[0].X, static_cast<float>(width)) << c.Text;
            EXPECT_GE(c.Points[0].Y, 0) << c.Text;
            EXPECT_LE(c.Points[0].Y, height) << c.Text;
        }
        EXPECT_EQ(flowTitles, 3);
        // Boxed texts are held to the right edge with one pixel of tolerance. Texts drawn at a
        // point are checked above by their start alone.
        for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
            EXPECT_LE(c.Rect.X + c.Rect.Width, static_cast<float>(width) + 1) << c.Text << " at width " << width;
        // Panels are clipped one by one and the clip is lifted at the end; labels placed at the end of a
        // published page are drawn under their panels' clips again.
        const auto clips = g.CallsOf(GraphicsOp::SetClip);
        // Compares two truth values: a literal page must have exactly six clips and any other page
        // must have a different number.
        ASSERT_EQ(clips.size() == 6u, literal);
        EXPECT_EQ(clips.back().Rect, (RectangleF{0, 0, static_cast<float>(width), height}));
    }
}

TEST(CurveSheetPage, TheLegendOfAViscousSheetStaysOnThePage) {
    // The viscous legend has its most items; at every width its last text must end inside the page.
    const sPump pump = test::ExamplePump();
    // The viscosity needs both the switch and the value; 120 lies inside the range the correction
    // accepts, unlike the 4000 used further down.
    sPumpSelector duty = Duty(40, 50);
    duty.bViscosity = true;
    duty.viscosity = 120;
    for (const int width : {500, 600, 900, 1400}) {
        RecordingGraphics g;
        CurveSheetPage::Draw(g, pump, duty, 1000, width, sCurveSheetOptions{});
        // Without this flag the test would pass for a page that draws no such legend text at all.
        bool found = false;
        for (const auto& c : g.CallsOf(GraphicsOp::DrawStringAt)) {
            if (c.Text != "Equal efficiency") continue;
            found = true;
            // The right end is the start plus the text's width in its own font, measured by the
            // recorder the page was laid out with.
            EXPECT_LE(c.Points[0].X + static_cast<float>(g.MeasureText(c.Text, c.font)), static_cast<float>(width))
                << "at width " << width;
        }
        EXPECT_TRUE(found) << "at width " << width;
    }
}

TEST(CurveSheetPage, SaysWhyTheDutyPointLiesOutsideThePump) {
    // Each case pairs a pump and a duty point with the full note expected. A flow of 86 is past
    // the curves but its note does not deny a rated curve; a flow of 500 does. The last case is
    // the plain one, with nothing added after the liquid.
    const struct {
        sPump pump;
        sPumpSelector duty;
        std::string note;
    } cases[] = {
        {test::ExamplePump(), Duty(40, 100), "water; duty point above the largest impeller: no rated curve"},
        {test::ThreeCurvePump(), Duty(40, 30), "water; duty point below the smallest impeller: no rated curve"},
        {test::ExamplePump(), Duty(86, 30), "water; duty point beyond the end of the curves"},
        {test::ExamplePump(), Duty(500, 50), "water; duty point beyond the end of the curves: no rated curve"},
        {test::ExamplePump(), Duty(45, 45), "water"},
    };
    for (const auto& c : cases) {
        RecordingGraphics g;
        CurveSheetPage::Draw(g, c.pump, c.duty, 1000);
        EXPECT_TRUE(HasText(g, c.note)) << c.note;
        // Ties the title block to the pump's own answer: the text has to appear exactly when no
        // trimmed impeller exists, so both a missing and a needless message fail.
        EXPECT_EQ(HasText(g, "none at this duty point"), !c.pump.HasTrimmedImpeller(c.duty)) << c.note;
    }
}

TEST(CurveSheetPage, SaysWhenTheViscosityCorrectionIsOutOfRange) {
    // This duty point gives a plain note for water in the cases above, so the viscosity alone
    // causes the message here.
    sPumpSelector thick = Duty(45, 45);
    thick.bViscosity = true;
    thick.viscosity = 4000;
    RecordingGraphics g;
    CurveSheetPage::Draw(g, test::ExamplePump(), thick, 1000);
    EXPECT_TRUE(HasText(g, "viscosity correction for 4000 cSt outside the method's range"));
}

TEST(CurveSheetPage, ALongHeadNoteStaysOnOneLineInItsBand) {
    // Joins the flow beyond the curves with the viscosity out of range, so both reasons for a
    // remark hold at once and the note gets long.
    sPumpSelector thick = Duty(500, 50);
    thick.bViscosity = true;
    thick.viscosity = 4000;
    // Wider characters make the note first take the band beside the caption, then a smaller type, then a
    // shortened text.
    for (const float charWidth : {0.45f, 0.6f, 0.9f}) {
        SCOPED_TRACE(charWidth);
        RecordingGraphics g(charWidth);
        CurveSheetPage::Draw(g, test::ExamplePump(), thick, 1000);
        // Both pointers refer to calls stored in g, so g must stay alive and draw nothing more
        // while they are used.
        const RecordedCall* caption = nullptr;
        const RecordedCall* note = nullptr;
        for (const auto& c : g.Calls())
            if (c.Op == GraphicsOp::DrawStringInBox && c.Text == "Head")
                caption = &c;
            else if (c.Op == GraphicsOp::DrawStringInBox && c.Text.starts_with("viscosity correction"))
                note = &c;
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(note, nullptr);
        // Has to be built with the same charWidth as g; with another one the widths would not be
        // those the page was laid out by.
        RecordingGraphics measure(charWidth);
        EXPECT_LE(measure.MeasureText(note->Text, note->font), note->Rect.Width) << note->Text;
        EXPECT_GE(note->Rect.X, caption->Rect.X + static_cast<float>(measure.MeasureText("Head", caption->font)));
        // The page is drawn at its default width, taken here as 900, and 24 are kept free at the
        // right, so the note must end by 876.
        EXPECT_LE(note->Rect.X + note->Rect.Width, 900.0f - 24);
        EXPECT_LE(note->font.Size, 12.0f);
        EXPECT_GE(note->font.Size, 9.0f);
        // The ellipsis may show up for 0.9 alone; at 0.45 and 0.6 the text must still be complete.
        EXPECT_EQ(note->Text.ends_with("…"), charWidth > 0.8f);
    }
}

// The sheet's power panel, as recorded: the stored impeller curves in index order, the rated curve and the
// duty-point dot, in page coordinates.
struct PowerPanel {
    std::vector<std::vector<PointF>> impellers;
    std::vector<PointF> rated;
    PointF dot{};                   // the point of the duty mark, one pixel above the rated power
    std::vector<PointF> ratedNPSH;  // the NPSH panel's rated curve
    PointF npshDot{};               // its duty mark, one pixel above the NPSH required
};

PowerPanel RecordPowerPanel(const sPump& pump, const sPumpSelector& duty, float density, bool literal) {
    RecordingGraphics g;
    sCurveSheetOptions options;
    options.bLiteral = literal;
    CurveSheetPage::Draw(g, pump, duty, density, 900, options);
    const Color maroon = Color::FromRgb(128, 0, 0), green = Color::FromRgb(0, 100, 0);
    PowerPanel panel;
    int maroons = 0, marks = 0;
    for (const auto& c : g.Calls()) {
        if (c.Op == GraphicsOp::DrawCurve && c.pen.color == maroon)
            (++maroons == 1 ? panel.ratedNPSH : panel.rated) = c.Points;
        // The NPSH panel's rated curve comes first; the power panel's stored curves lie between the two.
        if (c.Op == GraphicsOp::DrawCurve && c.pen.color == Colors::Black && maroons == 1)
            panel.impellers.push_back(c.Points);
        // Each duty mark draws two lines from the point one pixel above its value: the power mark's are the
        // fifth and sixth, the NPSH mark's the third and fourth (the power dot is cut to whole pixels, the lines
        // are not).
        if (c.Op == GraphicsOp::DrawLine && c.pen.color == green && ++marks % 2 == 1)
            (marks == 3 ? panel.npshDot : panel.dot) = c.Points[0];
    }
    return panel;
}

// y of a recorded curve at column x.
float YAt(const std::vector<PointF>& curve, float x) {
    for (std::size_t i = 1; i < curve.size(); ++i)
        if (curve[i].X >= x) return curve[i - 1].Y + (curve[i].Y - curve[i - 1].Y) * (x - curve[i - 1].X);
    return curve.back().Y;
}

TEST(CurveSheetPage, TheRatedPowerAndNPSHCurvesPassThroughTheDutyPointsValues) {
    const sPump pump = test::ExamplePump();
    const struct {
        float viscosity;
        float density;
    } liquids[] = {{1, 1000}, {100, 950}, {300, 880}, {1000, 900}};
    for (const auto& liquid : liquids) {
        SCOPED_TRACE(liquid.viscosity);
        sPumpSelector duty = Duty(40, 0);
        duty.bViscosity = liquid.viscosity != 1;
        duty.viscosity = liquid.viscosity;
        // Between the impellers for the liquid, off any one of them.
        duty.H = 0.4f * Maths::ComputeNominal(pump.pumpCurves[4].GetCoeff(liquid.viscosity), duty.Q) +
                 0.6f * Maths::ComputeNominal(pump.pumpCurves[0].GetCoeff(liquid.viscosity), duty.Q);
        ASSERT_TRUE(pump.HasTrimmedImpeller(duty));
        const PowerPanel panel = RecordPowerPanel(pump, duty, liquid.density, false);
        ASSERT_EQ(panel.impellers.size(), 5u);
        ASSERT_GT(panel.rated.size(), 10u);
        // The dot stands one pixel above the rated power; the curve meets it within a pixel.
        EXPECT_NEAR(YAt(panel.rated, panel.dot.X), panel.dot.Y + 1, 1.0f);
        EXPECT_NEAR(YAt(panel.ratedNPSH, panel.npshDot.X), panel.npshDot.Y + 1, 1.0f);
        // Column by column the rated curve lies between the impellers that bracket it (y grows downward).
        const sIndexSelector s = pump.GetIndexSelectorQH(duty.Q, duty.H, liquid.viscosity);
        const auto& below = panel.impellers[static_cast<std::size_t>(s.Imin)];
        const auto& above = panel.impellers[static_cast<std::size_t>(s.Imax)];
        for (const PointF& p : panel.rated) {
            if (p.X > below.back().X || p.X > above.back().X) break;
            EXPECT_LE(p.Y, YAt(below, p.X) + 0.5f) << "at x " << p.X;
            EXPECT_GE(p.Y, YAt(above, p.X) - 0.5f) << "at x " << p.X;
        }
        // For water the page draws the panel's own rated curve, point for point.
        if (liquid.viscosity == 1) {
            const PowerPanel literal = RecordPowerPanel(pump, duty, liquid.density, true);
            ASSERT_EQ(literal.rated.size(), panel.rated.size());
            for (std::size_t i = 0; i < panel.rated.size(); ++i) EXPECT_EQ(literal.rated[i], panel.rated[i]);
        }
    }
}

TEST(CurveSheetPage, UnitsAndLimitLinesAreWrittenAsThePageNamesThemAndALiteralPageAsDrawn) {
    const sPump pump = test::ExamplePump();
    for (const bool literal : {false, true}) {
        RecordingGraphics g;
        sCurveSheetOptions options;
        options.bLiteral = literal;
        CurveSheetPage::Draw(g, pump, Duty(50, 50), 1000, 900, options);
        EXPECT_EQ(HasText(g, "kW"), !literal);
        EXPECT_EQ(HasText(g, "kw"), literal);
        // The limit lines are the allowable region, named as the data sheet names it.
        EXPECT_EQ(HasText(g, "min. allowable flow"), !literal);
        EXPECT_EQ(HasText(g, "Qmin"), literal);
    }
}

TEST(CurveSheetPage, TheHeadPanelAlwaysShowsTheEfficiency) {
    const sPump pump = test::ExamplePump();
    for (const bool iso : {true, false}) {
        SCOPED_TRACE(iso);
        RecordingGraphics g;
        sCurveSheetOptions options;
        options.bIsoEfficiency = iso;
        CurveSheetPage::Draw(g, pump, Duty(50, 50), 1000, 900, options);
        // Beyond the header's one figure, the lines' levels or the figures along the curves.
        int percentages = 0;
        for (const auto& c : g.Calls())
            if ((c.Op == GraphicsOp::DrawStringAt || c.Op == GraphicsOp::DrawStringInBox) && c.Text.ends_with(" %"))
                ++percentages;
        EXPECT_GT(percentages, 3);
    }
}

TEST(CurveSheetPage, ASubmersiblePumpHasNoNPSHPanel) {
    sPump pump = test::ExamplePump();
    // Changing the type is enough; the curves and their coefficients stay those of the example
    // pump.
    pump.type = "SEW";
    RecordingGraphics g;
    CurveSheetPage::Draw(g, pump, Duty(45, 45), 1000);
    EXPECT_TRUE(HasText(g, "none for a submersible pump"));
    EXPECT_TRUE(HasText(g, "A submersible pump works flooded and has no NPSH requirement"));
    EXPECT_TRUE(HasText(g, "none (submersible)"));
    // Two panels only: the head and the power frames carry unit texts, the NPSH frame would add a third.
    int units = 0;
    for (const auto& c : g.Calls()) units += c.Op == GraphicsOp::DrawStringInBox && (c.Text == "ft" || c.Text == "hp");
    for (const auto& c : g.Calls()) units += c.Op == GraphicsOp::DrawStringAt && (c.Text == "ft" || c.Text == "hp");
    EXPECT_EQ(units, 2);
}

}  // namespace
}  // namespace korvane
