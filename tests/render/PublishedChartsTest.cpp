/*
 * Checks that published curve sheets and coverage charts can be read, and that the literal ones
 * match what the chart operations draw. A page is drawn on a recording surface, and helpers turn
 * the recorded calls into text boxes, panel frames and fills, which are tested for overlap,
 * crossing and contrast. Some literal pages are drawn as well, and their collisions show that the
 * helpers do find trouble. Other tests compare drawings call by call, and several leave PNG files
 * in the output folder. The last test matches SVG text with the places where the same page puts
 * its text on a bitmap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/charts/Chart.hpp"
#include "korvane/charts/CoveragePage.hpp"
#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/OffsetGraphics.hpp"
#include "korvane/charts/SystemCurveChart.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/render.hpp"
#include "korvane/selection/PumpSelector.hpp"
#include "support/ExamplePump.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// Rendered pictures stay in the build tree for a person to look at.
std::filesystem::path OutputDir() {
    std::filesystem::path dir = KORVANE_RENDER_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

// Points the shared SqlQuery at the demo catalogue for one test and clears the name afterwards, so
// tests without this fixture do not read that catalogue by accident.
class DemoCatalogue : public ::testing::Test {
protected:
    void SetUp() override { SqlQuery::dataBaseName = KORVANE_DEMO_CATALOGUE; }
    void TearDown() override { SqlQuery::dataBaseName.clear(); }
};

struct TextBox {
    std::string Text;
    // Area the glyphs cover, in page pixels, as LabelGraphics::InkBox gives it; the overlap checks
    // use this and not the layout box.
    RectangleF Ink;
};

// The glyph area of every text that reached the surface.
std::vector<TextBox> TextBoxes(const RecordingGraphics& g) {
    RecordingGraphics measure;
    std::vector<TextBox> boxes;
    for (const RecordedCall& c : g.Calls()) {
        if (c.Op != GraphicsOp::DrawStringAt && c.Op != GraphicsOp::DrawStringInBox) continue;
        const float w = static_cast<float>(measure.MeasureText(c.Text, c.font));
        if (c.Op == GraphicsOp::DrawStringAt) {
            boxes.push_back({c.Text, LabelGraphics::InkBox(c.font, c.Points[0].X, c.Points[0].Y, w)});
        } else {
            // Far-aligned text ends at the right edge of its box: with X 10, width 100 and a text
            // 30 wide it starts at 80.
            const float left = c.Format.Alignment == StringAlignment::Far ? c.Rect.X + c.Rect.Width - w : c.Rect.X;
            boxes.push_back({c.Text, LabelGraphics::InkBox(c.font, left, c.Rect.Y, w)});
        }
    }
    return boxes;
}

// Touching is not overlapping: two boxes must share more than half a pixel in both directions. If
// a ends at X 10, b starting at 9.6 is still clear (9.6 + 0.5 is over 10), while b starting at 9
// overlaps.
bool Overlap(const RectangleF& a, const RectangleF& b) {
    constexpr float slack = 0.5f;
    return a.X + slack < b.X + b.Width && b.X + slack < a.X + a.Width && a.Y + slack < b.Y + b.Height &&
           b.Y + slack < a.Y + a.Height;
}

// No slack here: a lies wholly in the frame, and sharing an edge still counts as inside.
bool Inside(const RectangleF& a, const RectangleF& frame) {
    return a.X >= frame.X && a.Y >= frame.Y && a.X + a.Width <= frame.X + frame.Width &&
           a.Y + a.Height <= frame.Y + frame.Height;
}

// The plot frames of the linear panels: each panel's frame ends with two grey verticals and two grey horizontals.
std::vector<RectangleF> PanelFrames(const RecordingGraphics& g) {
    // Frames are told apart by this colour, so a change of the frame pen in the charts leaves the
    // tests without frames.
    const Color frameGrey = Color::FromRgb(128, 128, 128);
    std::vector<RecordedCall> run;
    std::vector<RectangleF> frames;
    for (const RecordedCall& c : g.Calls()) {
        if (c.Op != GraphicsOp::DrawLine || c.pen.color != frameGrey) {
            // Any other call breaks the run, so four lines count only when drawn directly one
            // after another.
            run.clear();
            continue;
        }
        run.push_back(c);
        if (run.size() < 4) continue;
        // Looks at the last four lines at each step, so grey lines drawn just before the frame do
        // not hide it. They must come as left, right, bottom, top: Y grows downwards, so the
        // height is h1 minus h2.
        const auto& v1 = run[run.size() - 4];
        const auto& v2 = run[run.size() - 3];
        const auto& h1 = run[run.size() - 2];
        const auto& h2 = run[run.size() - 1];
        if (v1.Points[0].X == v1.Points[1].X && v2.Points[0].X == v2.Points[1].X && h1.Points[0].Y == h1.Points[1].Y &&
            h2.Points[0].Y == h2.Points[1].Y)
            frames.push_back(RectangleF{v1.Points[0].X, h2.Points[0].Y, v2.Points[0].X - v1.Points[0].X,
                                        h1.Points[0].Y - h2.Points[0].Y});
    }
    return frames;
}

// Texts that cover one another.
std::size_t Collisions(const RecordingGraphics& g) {
    const auto boxes = TextBoxes(g);
    std::size_t n = 0;
    // j stays below i, so each pair is counted once and no text is compared with itself; a true
    // result adds 1.
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) n += Overlap(boxes[i].Ink, boxes[j].Ink);
    return n;
}

// No two texts overlap and none lies across a frame.
void ExpectReadable(const RecordingGraphics& g, const std::vector<RectangleF>& frames, const std::string& what) {
    const auto boxes = TextBoxes(g);
    // Without this a page that lost its texts would pass. ASSERT leaves only this helper, and the
    // calling test runs on.
    ASSERT_FALSE(boxes.empty()) << what;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(boxes[i].Ink, boxes[j].Ink))
                << what << ": \"" << boxes[i].Text << "\" covers \"" << boxes[j].Text << "\"";
        // For each frame a text is either clear of it or wholly in it. Overlap forgives half a
        // pixel, so a label that touches the outside of the frame passes.
        for (const RectangleF& f : frames)
            EXPECT_TRUE(!Overlap(boxes[i].Ink, f) || Inside(boxes[i].Ink, f))
                << what << ": \"" << boxes[i].Text << "\" lies across the frame";
    }
}

sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

// Five demo pumps of all four types, each at a point between its impellers.
std::vector<std::pair<std::string, sPumpSelector>> DemoSheets() {
    std::vector<std::pair<std::string, sPumpSelector>> sheets{{"OH1-65-200-2900", Duty(100, 50)}};
    for (const char* name : {"OH2-150-400-1450", "OH1-32-160-2900", "VS4-100-300-960", "SEW-80-250-2900"}) {
        // The optional is dereferenced at once, so these names have to be in the demo catalogue.
        const sPump pump = *Pumps::GetDetails(name);
        // Where head falls with flow, the curve at 90 % of its best-efficiency flow stands above
        // HBEP, so the duty lies a little under the third curve and not on it.
        sheets.emplace_back(name, Duty(pump.pumpCurves[2].QBEP * 0.9f, pump.pumpCurves[2].HBEP));
    }
    return sheets;
}

TEST_F(DemoCatalogue, PublishedSheetsKeepEveryTextClearOfTheOthersAndOfTheFrames) {
    {
        // As the panels draw it, the demo sheet's labels cover each other: what the published page mends.
        RecordingGraphics literal;
        sCurveSheetOptions options;
        options.bLiteral = true;
        CurveSheetPage::Draw(literal, *Pumps::GetDetails("OH1-65-200-2900"), Duty(100, 50), 1000,
                             CurveSheetPage::DefaultWidth, options);
        // Also a check on the helpers: if Collisions no longer found anything, the clean result
        // for the published sheets would mean nothing.
        EXPECT_GT(Collisions(literal), 3u);
    }
    for (const auto& [name, duty] : DemoSheets()) {
        const std::optional<sPump> pump = Pumps::GetDetails(name);
        ASSERT_TRUE(pump) << name;
        RecordingGraphics g;
        CurveSheetPage::Draw(g, *pump, duty, 1000);
        const auto frames = PanelFrames(g);
        // A pump without an NPSH panel has two frames, so two is the least for all types.
        EXPECT_GE(frames.size(), 2u) << name;
        ExpectReadable(g, frames, name);

        // One form of each diameter on the whole page.
        std::set<std::string> diameters;
        // Cutting at " mm" makes labels with and without the unit one entry; where it is missing,
        // substr keeps the whole text.
        for (const TextBox& b : TextBoxes(g))
            if (b.Text.starts_with("Ø ")) diameters.insert(b.Text.substr(0, b.Text.find(" mm")));
        // Passes whole numbers and one decimal: in Ø 209.5 the point is the last character but
        // one, in Ø 209.55 it is not.
        for (const std::string& d : diameters)
            EXPECT_TRUE(d.find('.') == std::string::npos || d.find('.') == d.size() - 2) << name << ": " << d;
        CurveSheetFile::Write((OutputDir() / ("sheet-" + name + ".png")).string(), *pump, duty, 1000);
    }
}

// Shortest distance from p to the segments of the line. Each t is the foot of the perpendicular,
// held between 0 and 1 so that it stays on the segment: from (0,0) to (10,0) with p at (12,3), t
// is 1.2, becomes 1, and the distance is that to the end point, about 3.6. Fewer than two points
// give infinity.
double DistanceToPolyline(const std::vector<PointF>& line, PointF p) {
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t k = 1; k < line.size(); ++k) {
        const PointF a = line[k - 1], b = line[k];
        const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
        // Two equal points have no direction; t = 0 avoids the division by zero and measures to
        // the point itself.
        const double t = len2 == 0 ? 0 : std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0);
        best = std::min(best, std::hypot(a.X + t * dx - p.X, a.Y + t * dy - p.Y));
    }
    return best;
}

// Zero for a point in the box, else the distance to the nearest edge or corner. With X 10 and
// width 20, a point at X 35 gives dx 5, and one at X 15 gives max(-5, 0, -15) = 0.
double DistanceToBox(const RectangleF& r, PointF p) {
    const double dx = std::max({static_cast<double>(r.X) - p.X, 0.0, static_cast<double>(p.X) - (r.X + r.Width)});
    const double dy = std::max({static_cast<double>(r.Y) - p.Y, 0.0, static_cast<double>(p.Y) - (r.Y + r.Height)});
    return std::hypot(dx, dy);
}

TEST_F(DemoCatalogue, TheLabelAtTheEndOfTheRatedCurveNamesItAndItsLeaderEndsOnIt) {
    struct Case {
        std::string name;
        sPumpSelector duty;
    };
    sPumpSelector viscous = Duty(100, 50);
    viscous.bViscosity = true;
    viscous.viscosity = 200;
    // A rated impeller between two catalogue ones whose curves end close to its own; a viscous liquid that
    // spreads the ends; a plain water sheet.
    const std::vector<Case> cases = {
        {"VS4-100-300-1450", Duty(100, 24)}, {"OH1-65-200-2900", viscous}, {"OH1-65-200-2900", Duty(100, 50)}};
    const Color leaderGrey = Color::FromRgb(110, 110, 110);
    for (const auto& [name, duty] : cases) {
        SCOPED_TRACE(name + " at " + std::to_string(duty.viscosity) + " cSt");
        const sPump pump = *Pumps::GetDetails(name);
        RecordingGraphics g;
        CurveSheetPage::Draw(g, pump, duty, 1000);
        // The label may show the size from the pump spec or the one computed for the duty, each
        // with one decimal; where both give the same text the set holds one entry.
        const std::set<std::string> rated = {
            "Ø " + Maths::FormatedString(pump.GetPumpSpec(duty).ImpSize, 1),
            "Ø " + Maths::FormatedString(pump.GetImpellerSize(duty.Q, duty.H, duty.viscosity), 1)};
        const auto frames = PanelFrames(g);
        ASSERT_EQ(frames.size(), 3u);
        std::vector<TextBox> diameters;
        for (const TextBox& b : TextBoxes(g))
            if (b.Text.starts_with("Ø ")) diameters.push_back(b);
        std::size_t ratedCurves = 0;
        for (const RecordedCall& c : g.Calls()) {
            // The rated curve is known only by its pen, one of two dark reds; the count of three
            // at the end fails if a pen changes.
            if (c.Op != GraphicsOp::DrawCurve ||
                (c.pen.color != Color::FromRgb(100, 0, 0) && c.pen.color != Color::FromRgb(128, 0, 0)))
                continue;
            ++ratedCurves;
            const PointF end = c.Points.back();
            const auto frame = std::find_if(frames.begin(), frames.end(), [&](const RectangleF& f) {
                return end.X >= f.X - 2 && end.X <= f.X + f.Width + 2 && end.Y >= f.Y - 2 &&
                       end.Y <= f.Y + f.Height + 2;
            });
            ASSERT_NE(frame, frames.end());
            // Points into diameters, which therefore must not grow while this loop runs.
            const TextBox* nearest = nullptr;
            for (const TextBox& b : diameters)
                if (Inside(b.Ink, *frame) &&
                    (nearest == nullptr || DistanceToBox(b.Ink, end) < DistanceToBox(nearest->Ink, end)))
                    nearest = &b;
            ASSERT_NE(nearest, nullptr);
            EXPECT_TRUE(rated.contains(nearest->Text))
                << "the label nearest the rated curve's end reads " << nearest->Text;
            // A leader drawn to the rated label starts on the rated curve.
            for (const RecordedCall& l : g.Calls()) {
                if (l.Op != GraphicsOp::DrawLine || l.pen.color != leaderGrey) continue;
                // Points[1] is the end at the label. A leader that ends 2 px or more from this
                // label belongs to another one and is passed over.
                if (DistanceToBox(nearest->Ink, l.Points[1]) >= 2) continue;
                EXPECT_LT(DistanceToPolyline(c.Points, l.Points[0]), 1.5);
            }
        }
        // One rated curve for each of the head, NPSH and power panels. The checks above sit in a
        // loop that would pass if no curve were found.
        EXPECT_EQ(ratedCurves, 3u);
    }

    // Where every diameter shares one NPSH curve, one label names them all beside the rated one.
    const sPump vs4 = *Pumps::GetDetails("VS4-100-300-1450");
    RecordingGraphics g;
    CurveSheetPage::Draw(g, vs4, Duty(100, 24), 1000);
    const RectangleF npsh = PanelFrames(g).at(1);
    std::multiset<std::string> labels;
    for (const TextBox& b : TextBoxes(g))
        if (b.Text.starts_with("Ø ") && Inside(b.Ink, npsh)) labels.insert(b.Text);
    // A multiset keeps duplicates, so a label drawn twice fails as well.
    EXPECT_EQ(labels, (std::multiset<std::string>{"Ø 254–322", "Ø 293.1"}));
}

TEST_F(DemoCatalogue, AScalesUnitKeepsClearOfTheNumbersBesideIt) {
    // Sets whose flow axis runs to wide gallon numbers on narrow steps: "800 US.gpm1000" as the scale set it.
    const std::vector<std::pair<std::string, std::int32_t>> sets = {
        {"SEW-80-250-2900", 3}, {"OH2-150-400-1450", 2}, {"OH1-65-200-2900", 3}, {"OH1-32-160-2900", 2}};
    for (const auto& [name, n] : sets) {
        SCOPED_TRACE(name + " x " + std::to_string(n));
        RecordingGraphics g;
        // The total flow of 60 is shared by the n pumps: with n = 3 each gets 20, with n = 2 each
        // gets 30.
        SystemCurveChart::DrawPage(g, *Pumps::GetDetails(name), Duty(60.0f / static_cast<float>(n), 30), 1000, 900,
                                   {SystemCurve::FromDutyPoint(10, 60, 30), n, 1});
        const auto boxes = TextBoxes(g);
        std::size_t units = 0;
        for (const TextBox& unit : boxes) {
            if (unit.Text != "US.gpm" && unit.Text != "IM.gpm") continue;
            ++units;
            const float room = 0.2f * unit.Ink.Height;
            // Widens the unit's box on both sides by a fifth of its height, 2 px for a text 10 px
            // high, so near misses count too.
            const RectangleF clear{unit.Ink.X - room, unit.Ink.Y, unit.Ink.Width + 2 * room, unit.Ink.Height};
            for (const TextBox& b : boxes) {
                // Compares only texts on the same line, whose tops differ by less than half a
                // pixel, and leaves out the unit itself by address.
                if (&b == &unit || std::fabs(b.Ink.Y - unit.Ink.Y) >= 0.5f) continue;
                EXPECT_FALSE(Overlap(clear, b.Ink)) << b.Text << " crowds " << unit.Text;
            }
        }
        EXPECT_GE(units, 6u);  // two on each panel: a submersible pump has no NPSH panel
    }
}

// Pumps whose labels all want the same few spots.
std::vector<std::pair<std::string, sPump>> AwkwardPumps() {
    std::vector<std::pair<std::string, sPump>> pumps;
    {
        // Five impellers within 5 % of each other: curves, ends and labels bunch up.
        sPump p = test::ExamplePump();
        for (std::size_t c = 1; c < 5; ++c) {
            // The sizes go 1, 0.988, 0.976, 0.964 and 0.952 times the first.
            const float r = 1 - 0.012f * static_cast<float>(c);
            sPumpCurve& curve = p.pumpCurves[c];
            // Starts from a copy of the first curve, so only the factor r tells the five apart.
            // Flow then scales with r and head with r squared, as the affinity laws have it.
            curve = p.pumpCurves[0];
            curve.ImpSize = p.pumpCurves[0].ImpSize * r;
            curve.ImpSizeNPSH = curve.ImpSize;
            for (auto& h : curve.H) h *= r * r;
            for (auto& q : curve.Q) q *= r;
            for (auto& q : curve.QPower) q *= r;
            curve.HBEP *= r * r;
            curve.QBEP *= r;
        }
        // Comes after the changes to the arrays, so that it works from the altered points; the two
        // pumps below do the same.
        p.ComputeCoeff();
        pumps.emplace_back("five close impellers", p);
    }
    {
        // Every curve ends at the same flow, and every NPSH curve too.
        sPump p = test::ExamplePump();
        for (sPumpCurve& curve : p.pumpCurves) {
            curve.Q = p.pumpCurves[0].Q;
            curve.QPower = p.pumpCurves[0].QPower;
            curve.QNPSH = p.pumpCurves[0].QNPSH;
        }
        p.ComputeCoeff();
        pumps.emplace_back("equal end flows", p);
    }
    {
        // Steep small impellers whose ends cross the flatter large ones.
        sPump p = test::ExamplePump();
        for (std::size_t c = 1; c < 5; ++c) {
            sPumpCurve& curve = p.pumpCurves[c];
            // Runs from 1.08 to 1.32, so these curves are stretched in flow while their last two
            // heads drop to 0.8 and 0.55 of their values.
            const float stretch = 1 + 0.08f * static_cast<float>(c);
            for (auto& q : curve.Q) q *= stretch;
            for (auto& q : curve.QPower) q *= stretch;
            curve.H[4] *= 0.55f;
            curve.H[3] *= 0.8f;
        }
        p.ComputeCoeff();
        pumps.emplace_back("crossing ends", p);
    }
    return pumps;
}

TEST(PublishedSheets, AwkwardCurvesStillGiveReadableSheets) {
    for (const auto& [what, pump] : AwkwardPumps()) {
        const sPumpCurve& c = pump.pumpCurves[2];
        RecordingGraphics g;
        CurveSheetPage::Draw(g, pump, Duty(c.QBEP, c.HBEP), 1000);
        ExpectReadable(g, PanelFrames(g), what);
        CurveSheetFile::Write((OutputDir() / ("sheet-" + what + ".png")).string(), pump, Duty(c.QBEP, c.HBEP), 1000);
    }
}

TEST(PublishedSheets, AHostsOwnPanelWithItsPercentagesReadsThroughTheLayer) {
    // The rated curve's best-efficiency label and its 3/4 Qmax label want one spot, as do the end labels.
    const sPump pump = test::ExamplePump();
    RecordingGraphics g;
    {
        // Calls pass from the pump through the offset to the layer and then to g. This block never
        // calls Flush, so labels the layer still holds have to reach g when it is destroyed,
        // before TextBoxes reads them.
        LabelGraphics layer(g);
        OffsetGraphics panel(layer, 20, 60);
        // The area is in page coordinates, because the layer lies under the offset: the panel
        // starts at X 20 and its plot 35 further right, at 55. Width and height repeat those given
        // to DrawRatedCurves.
        layer.AddPlotArea(RectangleF{20 + 35, 60, 532, 283});
        pump.DrawRatedCurves(panel, 532, 283, Duty(50, 50), true, true, true, true, true, true, true, true);
    }
    std::size_t percentages = 0;
    for (const TextBox& b : TextBoxes(g)) percentages += b.Text.ends_with(" %");
    EXPECT_GT(percentages, 15u);
    ExpectReadable(g, PanelFrames(g), "head panel with percentages");

    CairoBitmap bmp(660, 400);
    {
        CairoGraphics cg(bmp);
        LabelGraphics layer(cg);
        OffsetGraphics panel(layer, 20, 60);
        layer.AddPlotArea(RectangleF{20 + 35, 60, 532, 283});
        pump.DrawRatedCurves(panel, 532, 283, Duty(50, 50), true, true, true, true, true, true, true, true);
        // Flush has to come before Finish: left to the destructor, held labels would reach the
        // Cairo surface after it was finished.
        layer.Flush();
        cg.Finish();
    }
    bmp.SavePng((OutputDir() / "head-panel-with-percentages.png").string());
}

std::vector<std::string> TextsOf(const RecordingGraphics& g) {
    std::vector<std::string> texts;
    for (const RecordedCall& c : g.Calls())
        if (c.Op == GraphicsOp::DrawStringAt || c.Op == GraphicsOp::DrawStringInBox) texts.push_back(c.Text);
    return texts;
}

// Every solid fill with the number of its call: areas, label boxes, the legend.
struct RecordedFill {
    // Index into Calls(), so a text can be set against only those fills drawn before it.
    std::size_t Call;
    std::vector<PointF> Outline;
    Color color;
};

std::vector<RecordedFill> Fills(const RecordingGraphics& g) {
    std::vector<RecordedFill> fills;
    for (std::size_t i = 0; i < g.Calls().size(); ++i) {
        const RecordedCall& c = g.Calls()[i];
        if (c.Op == GraphicsOp::FillClosedCurve) fills.push_back({i, c.Points, std::get<SolidBrush>(c.brush).color});
        if (c.Op == GraphicsOp::FillRectangle) {
            const RectangleF& r = c.Rect;
            fills.push_back({i,
                             {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}},
                             std::get<SolidBrush>(c.brush).color});
        }
    }
    return fills;
}

// The colour of the topmost fill drawn at p before call number `before`, white where there is none.
Color GroundAt(const std::vector<RecordedFill>& fills, std::size_t before, PointF p) {
    Color under = Colors::White;
    for (const RecordedFill& f : fills) {
        if (f.Call >= before) break;
        bool in = false;
        const auto& o = f.Outline;
        // Counts the edges to the right of p and flips in at each: odd is inside. j trails i and
        // starts at the last point, which closes the outline with straight edges. In a square from
        // 0 to 10 with p at (5,5), both upright edges span p.Y but only the one at X 10 lies to
        // the right, so in ends true.
        for (std::size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
            if ((o[i].Y > p.Y) != (o[j].Y > p.Y) &&
                p.X < (o[j].X - o[i].X) * (p.Y - o[i].Y) / (o[j].Y - o[i].Y) + o[i].X)
                in = !in;
        // No break, since a later fill covers an earlier one and the last hit is the one on top.
        if (in) under = f.color;
    }
    return under;
}

// Every text reads against the topmost fill drawn under it before it.
void ExpectTextReadsOnItsGround(const RecordingGraphics& g, const std::string& what) {
    const auto fills = Fills(g);
    for (std::size_t i = 0; i < g.Calls().size(); ++i) {
        const RecordedCall& c = g.Calls()[i];
        if (c.Op != GraphicsOp::DrawStringAt && c.Op != GraphicsOp::DrawStringInBox) continue;
        const float em = c.font.SizeInPixels();
        const PointF corner = c.Op == GraphicsOp::DrawStringAt ? c.Points[0] : PointF{c.Rect.X, c.Rect.Y};
        // Samples the ground at one point near the corner of the text, 2 px in and 0.6 of the font
        // size down: for a 10 px font that is 6 px below the corner.
        const Color under = GroundAt(fills, i, PointF{corner.X + 2, corner.Y + 0.6f * em});
        EXPECT_GE(LabelGraphics::ContrastRatio(std::get<SolidBrush>(c.brush).color, under), 4.5)
            << what << ": " << c.Text;
    }
}

// The coverage chart's rectangle and the picture around it, as the CLI lays them out.
constexpr std::int32_t kX = 90, kY = 24, kW = 1080, kH = 690, kPictureW = kX + kW + 20, kPictureH = kY + kH + 60;

RectangleF CoverageFrame() {
    // Both factors are 1.5 with the sizes above, so the frame starts at X 90, Y 24 + 60 = 84 and
    // measures 1080 - 90 = 990 by 690 - 60 = 630. It must follow the chart's own layout, or the
    // frame check looks in the wrong place.
    const float a = kW / 720.0f, b = kH / 460.0f;
    return RectangleF{kX, kY + 40 * b, kW - 60 * a, kH - 40 * b};
}

TEST_F(DemoCatalogue, PublishedCoverageChartsKeepEveryTextClearAndReadable) {
    const std::vector<std::pair<std::string, std::vector<std::int32_t>>> ranges = {
        {"OH1", {1450}}, {"OH1", {2900}}, {"OH2", {960}},        {"OH2", {1450}},
        {"OH2", {2900}}, {"VS4", {960}},  {"VS4", {1450}},       {"VS4", {2900}},
        {"SEW", {1450}}, {"SEW", {2900}}, {"OH1", {2900, 1450}}, {"OH2", {2900, 1450, 960}}};
    for (const auto& [type, speeds] : ranges) {
        std::string what = "coverage-" + type;
        for (const auto n : speeds) what += "-" + std::to_string(n);
        const auto extremes = PumpSelector::GetOverlappingCurvesMinMax({type}, speeds, 1);
        const auto pumps = Pumps::GetAllDetails({type}, speeds);
        ASSERT_FALSE(pumps.empty()) << what;
        RecordingGraphics g;
        MemoryBitmap bmp(kPictureW, kPictureH, Colors::White);
        CoveragePage::Draw(g, bmp, pumps, speeds[0], CoveragePage::Ranges(extremes), kX, kY, kW, kH, 1, 0.5f,
                           Colors::White);
        ExpectReadable(g, {CoverageFrame()}, what);
        // The title names the type and every speed; the legend names each speed once, and with several speeds
        // every model label carries its own.
        const std::vector<std::string> texts = TextsOf(g);
        const auto title = std::find_if(texts.begin(), texts.end(),
                                        [&](const std::string& t) { return t.starts_with(type + " pumps at "); });
        ASSERT_NE(title, texts.end()) << what;
        for (const auto n : speeds) {
            EXPECT_NE(title->find(std::to_string(n)), std::string::npos) << what << ": " << *title;
            EXPECT_EQ(std::count(texts.begin(), texts.end(), std::to_string(n) + " rpm"), 1) << what;
        }
        // A hyphen without a space marks a bare model name: 65-200 alone is reported, with a speed
        // after a space it is not.
        if (speeds.size() > 1)
            for (const std::string& t : texts)
                if (t.find('-') != std::string::npos && t.find(' ') == std::string::npos)
                    ADD_FAILURE() << what << ": model label without its speed: " << t;
        RecordingGraphics literal;
        CoveragePage::Draw(literal, bmp, pumps, speeds[0], CoveragePage::Ranges(extremes), kX, kY, kW, kH, 1, 0.5f,
                           Colors::White, true);
        EXPECT_GT(Collisions(literal), 0u) << what << " as drawn by the chart operation";

        ExpectTextReadsOnItsGround(g, what);

        // Drawn for SVG and PDF, the same chart with its grid as lines: the same texts, as readable, and every
        // grid line reads on the area it crosses.
        RecordingGraphics vector;
        CoveragePage::Draw(vector, pumps, speeds[0], CoveragePage::Ranges(extremes), kX, kY, kW, kH, 1, 0.5f,
                           Colors::White);
        EXPECT_EQ(TextsOf(vector), texts) << what;
        ExpectReadable(vector, {CoverageFrame()}, what + " (vector)");
        ExpectTextReadsOnItsGround(vector, what + " (vector)");
        std::size_t gridLines = 0;
        const auto fills = Fills(vector);
        for (std::size_t i = 0; i < vector.Calls().size(); ++i) {
            const RecordedCall& c = vector.Calls()[i];
            if (c.Op != GraphicsOp::DrawLine || c.pen.Width != 1) continue;
            const bool across = c.Points[0].X == c.Points[1].X || c.Points[0].Y == c.Points[1].Y;
            if (!across) continue;
            ++gridLines;
            const PointF middle{(c.Points[0].X + c.Points[1].X) / 2, (c.Points[0].Y + c.Points[1].Y) / 2};
            const Color under = GroundAt(fills, i, middle);
            if (under == Colors::White) continue;
            EXPECT_GE(LabelGraphics::ContrastRatio(c.pen.color, under), 3.0)
                << what << ": grid line at " << middle.X << ", " << middle.Y;
        }
        EXPECT_GT(gridLines, 40u) << what;

        CairoBitmap picture(kPictureW, kPictureH, Colors::White);
        {
            CairoGraphics cg(picture);
            CoveragePage::Draw(cg, picture, pumps, speeds[0], CoveragePage::Ranges(extremes), kX, kY, kW, kH, 1, 0.5f,
                               Colors::White);
            cg.Finish();
        }
        picture.SavePng((OutputDir() / (what + ".png")).string());
    }
}

// Allows 0.001 for small values and a thousandth of a beyond 1, so 500 and 500.4 are near. Moving
// a panel adds an offset in float arithmetic, which rounds.
bool Near(float a, float b) {
    return std::fabs(a - b) <= 1e-3f * std::max(1.0f, std::fabs(a));
}

// The same call, once its geometry is moved by (dx, dy).
bool SameCall(const RecordedCall& page, const RecordedCall& alone, float dx, float dy) {
    if (page.Op != alone.Op || page.Text != alone.Text || page.Result != alone.Result || !(page.pen == alone.pen) ||
        !(page.brush == alone.brush) || !(page.font == alone.font) || !(page.Format == alone.Format) ||
        page.Points.size() != alone.Points.size())
        return false;
    for (std::size_t i = 0; i < page.Points.size(); ++i)
        if (!Near(page.Points[i].X, alone.Points[i].X + dx) || !Near(page.Points[i].Y, alone.Points[i].Y + dy))
            return false;
    // Only for these calls is Rect taken as a position that moves; for the others it is compared
    // without the shift.
    const bool moved = page.Op == GraphicsOp::DrawStringInBox || page.Op == GraphicsOp::FillRectangle ||
                       page.Op == GraphicsOp::FillEllipse || page.Op == GraphicsOp::DrawEllipse ||
                       page.Op == GraphicsOp::SetClip;
    return Near(page.Rect.X, alone.Rect.X + (moved ? dx : 0)) && Near(page.Rect.Y, alone.Rect.Y + (moved ? dy : 0)) &&
           Near(page.Rect.Width, alone.Rect.Width) && Near(page.Rect.Height, alone.Rect.Height);
}

// Whether the page holds every call of the panel drawn alone, in one unbroken run, moved to one place.
bool HoldsPanel(const RecordingGraphics& page, const RecordingGraphics& alone) {
    const auto& p = page.Calls();
    const auto& a = alone.Calls();
    const RecordedCall& first = a.front();  // the panel's first grid line
    // Adding a.size() on the left keeps the unsigned sizes from wrapping when the page has fewer
    // calls than the panel.
    for (std::size_t k = 0; k + a.size() <= p.size(); ++k) {
        if (p[k].Op != first.Op || p[k].Points.empty()) continue;
        // The shift is taken from the first point and must then hold for all the calls after it,
        // so a panel whose parts moved differently is not found.
        const float dx = p[k].Points[0].X - first.Points[0].X;
        const float dy = p[k].Points[0].Y - first.Points[0].Y;
        std::size_t i = 0;
        while (i < a.size() && SameCall(p[k + i], a[i], dx, dy)) ++i;
        if (i == a.size()) return true;
    }
    return false;
}

TEST(LiteralPages, TheLiteralSheetHoldsEachPanelExactlyAsItsOperationDrawsIt) {
    const sPump pump = test::ExamplePump();
    for (const sPumpSelector& duty : {Duty(50, 50), Duty(45, 45)}) {
        sCurveSheetOptions options;
        options.bLiteral = true;
        RecordingGraphics page;
        CurveSheetPage::Draw(page, pump, duty, 1000, CurveSheetPage::DefaultWidth, options);

        // Panel sizes as the page lays them out: the head panel's plot is the widest grey frame line.
        const auto frames = PanelFrames(page);
        ASSERT_EQ(frames.size(), 3u);
        // Frame sizes come from float coordinates; rounding gives back the whole pixels that the
        // draw calls take.
        const auto W = static_cast<std::int32_t>(std::lround(frames[0].Width));
        RecordingGraphics head, npsh, power;
        pump.DrawRatedCurves(head, W, static_cast<std::int32_t>(std::lround(frames[0].Height)), duty, true, true, true,
                             true, true, true, true, true);
        pump.DrawNPSH(npsh, W, static_cast<std::int32_t>(std::lround(frames[1].Height)), duty, true, true, true, true);
        pump.DrawPower(power, W, static_cast<std::int32_t>(std::lround(frames[2].Height)), duty, 1000, true, true, true,
                       true);
        EXPECT_TRUE(HoldsPanel(page, head));
        EXPECT_TRUE(HoldsPanel(page, npsh));
        EXPECT_TRUE(HoldsPanel(page, power));

        // The published page is another drawing of the same pump.
        RecordingGraphics published;
        CurveSheetPage::Draw(published, pump, duty, 1000);
        EXPECT_FALSE(HoldsPanel(published, head));
    }
}

TEST_F(DemoCatalogue, TheLiteralCoverageChartIsTheChartOperationsDrawing) {
    const std::vector<std::int32_t> speeds{2900};
    const sCoverageRanges r = CoveragePage::Ranges(PumpSelector::GetOverlappingCurvesMinMax({"OH1"}, speeds, 1));
    RecordingGraphics literal, direct;
    // Two bitmaps, because each drawing also works on the one it is given; what lands there is
    // compared by pixel, apart from the recorded calls.
    MemoryBitmap a(kPictureW, kPictureH, Colors::White), b(kPictureW, kPictureH, Colors::White);
    CoveragePage::Draw(literal, a, Pumps::GetAllDetails({"OH1"}, speeds), 2900, r, kX, kY, kW, kH, 1, 0.5f,
                       Colors::White, true);
    Chart::DrawOverlappingCurves(direct, "OH1", speeds, r.qMax, r.hMin, r.hMax, kX, kY, kW, kH, 1, 0.5f, Colors::White,
                                 b);
    ASSERT_EQ(literal.Calls().size(), direct.Calls().size());
    for (std::size_t i = 0; i < direct.Calls().size(); ++i)
        EXPECT_TRUE(SameCall(literal.Calls()[i], direct.Calls()[i], 0, 0)) << i;
    for (std::int32_t y = 0; y < kPictureH; y += 7)
        for (std::int32_t x = 0; x < kPictureW; ++x) ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y));
}

// A surface that draws on another and notes where each text went.
class TextTap : public Graphics {
public:
    struct Placed {
        std::string Text;
        Font font;
        float X;    // left edge, or right edge for far-aligned text
        float Top;  // top of the layout box
        bool bEnd;  // ends at X
    };
    // Keeps a reference, so the inner surface must outlive the tap.
    explicit TextTap(Graphics& inner) : inner_(inner) {}
    std::vector<Placed> Texts;

protected:
    void DoDrawLine(const Pen& pen, PointF p1, PointF p2) override { inner_.DrawLine(pen, p1, p2); }
    void DoDrawCurve(const Pen& pen, std::span<const PointF> points) override { inner_.DrawCurve(pen, points); }
    void DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) override {
        inner_.DrawClosedCurve(pen, points);
    }
    void DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) override {
        inner_.FillClosedCurve(brush, points);
    }
    void DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) override {
        Texts.push_back({text, font, x, y, false});
        inner_.DrawString(text, font, brush, x, y);
    }
    void DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                      const StringFormat& format) override {
        const bool far = format.Alignment == StringAlignment::Far;
        // Stores the edge the text is tied to: a box from 10 to 110 gives X 110 and bEnd true for
        // far-aligned text, X 10 otherwise.
        Texts.push_back({text, font, far ? box.X + box.Width : box.X, box.Y, far});
        inner_.DrawString(text, font, brush, box, format);
    }
    void DoFillRectangle(const Brush& brush, const RectangleF& r) override {
        inner_.FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
    }
    void DoFillEllipse(const Brush& brush, const RectangleF& r) override {
        inner_.FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
    }
    void DoDrawEllipse(const Pen& pen, const RectangleF& r) override {
        inner_.DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
    }
    void DoSetClip(const Region& region) override { inner_.SetClip(region); }
    // Measured by the inner surface, so the page is laid out with the widths of the PNG.
    std::int32_t DoMeasureText(const std::string& text, const Font& font) override {
        return inner_.MeasureText(text, font);
    }

private:
    Graphics& inner_;
};

TEST(SvgSheets, TextStaysTextWhereThePngPutsIt) {
    test::TempDir dir;
    const sPump pump = test::ExamplePump();
    const std::int32_t w = CurveSheetPage::DefaultWidth, h = CurveSheetPage::PageHeight(w);
    CairoBitmap bmp(w, h);
    CairoGraphics png(bmp);
    TextTap tap(png);
    CurveSheetPage::Draw(tap, pump, Duty(50, 50), 1000);
    png.Finish();

    const std::string path = dir.File("sheet.svg");
    CurveSheetFile::Write(path, pump, Duty(50, 50), 1000);
    std::ifstream in(path, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_LT(svg.size(), 1000000u);

    // Groups: 1 and 2 position, 3 font family, 4 size, 5 bold, 6 end anchor, 7 text. The
    // attributes must come in this order, so an SVG writer that reorders them leaves the list
    // short and the count below fails.
    const std::regex element(
        "<text x=\"([-0-9.]+)\" y=\"([-0-9.]+)\" font-family=\"([^\"]+)\" font-size=\"([0-9.]+)px\""
        "( font-weight=\"bold\")?( text-anchor=\"end\")?[^>]*>([^<]*)</text>");
    // The matches point into svg, which therefore has to stay alive and unchanged.
    std::vector<std::smatch> texts;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        texts.push_back(*it);
    // Texts are paired by index, so both outputs must draw them in the same order; unequal counts
    // end the test here.
    ASSERT_EQ(texts.size(), tap.Texts.size());
    bool named = false;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto& t = texts[i];
        const auto& p = tap.Texts[i];
        SCOPED_TRACE(p.Text);
        std::string text = t[7];
        for (auto [from, to] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}})
            for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from))
                text.replace(pos, from.size(), to);
        EXPECT_EQ(text, p.Text);
        EXPECT_NEAR(std::stod(t[1]), p.X, 0.01);
        // The baseline lies one ascent of the font below the layout box's top.
        EXPECT_NEAR(std::stod(t[2]), p.Top + png.Ascent(p.font), 0.01);
        EXPECT_NEAR(std::stod(t[4]), p.font.SizeInPixels(), 0.01);
        // An optional group that took no part in the match has matched false, so plain text must
        // lack the attribute and bold text must have it.
        EXPECT_EQ(t[5].matched, p.font.Style == FontStyle::Bold);
        EXPECT_EQ(t[6].matched, p.bEnd);
        named = named || t[3].str().find("Arial") != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_NE(svg.find(">" + pump.GetPumpName() + "</text>"), std::string::npos);
}

}  // namespace
}  // namespace korvane
