#include <gtest/gtest.h>

#include <string>

#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

bool HasText(const RecordingGraphics& g, const std::string& text) {
    for (const auto& c : g.Calls())
        if ((c.Op == GraphicsOp::DrawStringAt || c.Op == GraphicsOp::DrawStringInBox) && c.Text == text) return true;
    return false;
}

TEST(CurveSheetPage, TitleBlockAndThreePanelsFitThePage) {
    const sPump pump = test::ExamplePump();
    const sPumpSelector duty = Duty(50, 50);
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
        for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox))
            EXPECT_LE(c.Rect.X + c.Rect.Width, static_cast<float>(width) + 1) << c.Text << " at width " << width;
        // Panels are clipped one by one and the clip is lifted at the end; labels placed at the end of a
        // published page are drawn under their panels' clips again.
        const auto clips = g.CallsOf(GraphicsOp::SetClip);
        ASSERT_EQ(clips.size() == 6u, literal);
        EXPECT_EQ(clips.back().Rect, (RectangleF{0, 0, static_cast<float>(width), height}));
    }
}

TEST(CurveSheetPage, TheLegendOfAViscousSheetStaysOnThePage) {
    // The viscous legend has its most items; at every width its last text must end inside the page.
    const sPump pump = test::ExamplePump();
    sPumpSelector duty = Duty(40, 50);
    duty.bViscosity = true;
    duty.viscosity = 120;
    for (const int width : {500, 600, 900, 1400}) {
        RecordingGraphics g;
        CurveSheetPage::Draw(g, pump, duty, 1000, width, sCurveSheetOptions{});
        bool found = false;
        for (const auto& c : g.CallsOf(GraphicsOp::DrawStringAt)) {
            if (c.Text != "Equal efficiency") continue;
            found = true;
            EXPECT_LE(c.Points[0].X + static_cast<float>(g.MeasureText(c.Text, c.font)), static_cast<float>(width))
                << "at width " << width;
        }
        EXPECT_TRUE(found) << "at width " << width;
    }
}

TEST(CurveSheetPage, SaysWhyTheDutyPointLiesOutsideThePump) {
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
        EXPECT_EQ(HasText(g, "none at this duty point"), !c.pump.HasTrimmedImpeller(c.duty)) << c.note;
    }
}

TEST(CurveSheetPage, SaysWhenTheViscosityCorrectionIsOutOfRange) {
    sPumpSelector thick = Duty(45, 45);
    thick.bViscosity = true;
    thick.viscosity = 4000;
    RecordingGraphics g;
    CurveSheetPage::Draw(g, test::ExamplePump(), thick, 1000);
    EXPECT_TRUE(HasText(g, "viscosity correction for 4000 cSt outside the method's range"));
}

TEST(CurveSheetPage, ALongHeadNoteStaysOnOneLineInItsBand) {
    sPumpSelector thick = Duty(500, 50);
    thick.bViscosity = true;
    thick.viscosity = 4000;
    // Wider characters make the note first take the band beside the caption, then a smaller type, then a
    // shortened text.
    for (const float charWidth : {0.45f, 0.6f, 0.9f}) {
        SCOPED_TRACE(charWidth);
        RecordingGraphics g(charWidth);
        CurveSheetPage::Draw(g, test::ExamplePump(), thick, 1000);
        const RecordedCall* caption = nullptr;
        const RecordedCall* note = nullptr;
        for (const auto& c : g.Calls())
            if (c.Op == GraphicsOp::DrawStringInBox && c.Text == "Head")
                caption = &c;
            else if (c.Op == GraphicsOp::DrawStringInBox && c.Text.starts_with("viscosity correction"))
                note = &c;
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(note, nullptr);
        RecordingGraphics measure(charWidth);
        EXPECT_LE(measure.MeasureText(note->Text, note->font), note->Rect.Width) << note->Text;
        EXPECT_GE(note->Rect.X, caption->Rect.X + static_cast<float>(measure.MeasureText("Head", caption->font)));
        EXPECT_LE(note->Rect.X + note->Rect.Width, 900.0f - 24);
        EXPECT_LE(note->font.Size, 12.0f);
        EXPECT_GE(note->font.Size, 9.0f);
        EXPECT_EQ(note->Text.ends_with("…"), charWidth > 0.8f);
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

TEST(CurveSheetPage, ASubmersiblePumpHasNoNPSHPanel) {
    sPump pump = test::ExamplePump();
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
