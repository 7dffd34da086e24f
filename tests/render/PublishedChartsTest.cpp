#include <gtest/gtest.h>

#include <filesystem>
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
#include "korvane/hydraulics/PumpSelector.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/render.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// Rendered pictures stay in the build tree for a person to look at.
std::filesystem::path OutputDir() {
    std::filesystem::path dir = KORVANE_RENDER_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

class DemoCatalogue : public ::testing::Test {
protected:
    void SetUp() override { SqlQuery::dataBaseName = KORVANE_DEMO_CATALOGUE; }
    void TearDown() override { SqlQuery::dataBaseName.clear(); }
};

struct TextBox {
    std::string Text;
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
            const float left = c.Format.Alignment == StringAlignment::Far ? c.Rect.X + c.Rect.Width - w : c.Rect.X;
            boxes.push_back({c.Text, LabelGraphics::InkBox(c.font, left, c.Rect.Y, w)});
        }
    }
    return boxes;
}

bool Overlap(const RectangleF& a, const RectangleF& b) {
    constexpr float slack = 0.5f;
    return a.X + slack < b.X + b.Width && b.X + slack < a.X + a.Width && a.Y + slack < b.Y + b.Height &&
           b.Y + slack < a.Y + a.Height;
}

bool Inside(const RectangleF& a, const RectangleF& frame) {
    return a.X >= frame.X && a.Y >= frame.Y && a.X + a.Width <= frame.X + frame.Width &&
           a.Y + a.Height <= frame.Y + frame.Height;
}

// The plot frames of the linear panels: each panel's frame ends with two grey verticals and two grey horizontals.
std::vector<RectangleF> PanelFrames(const RecordingGraphics& g) {
    const Color frameGrey = Color::FromRgb(128, 128, 128);
    std::vector<RecordedCall> run;
    std::vector<RectangleF> frames;
    for (const RecordedCall& c : g.Calls()) {
        if (c.Op != GraphicsOp::DrawLine || c.pen.color != frameGrey) {
            run.clear();
            continue;
        }
        run.push_back(c);
        if (run.size() < 4) continue;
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
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = 0; j < i; ++j) n += Overlap(boxes[i].Ink, boxes[j].Ink);
    return n;
}

// No two texts overlap and none lies across a frame.
void ExpectReadable(const RecordingGraphics& g, const std::vector<RectangleF>& frames, const std::string& what) {
    const auto boxes = TextBoxes(g);
    ASSERT_FALSE(boxes.empty()) << what;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(Overlap(boxes[i].Ink, boxes[j].Ink))
                << what << ": \"" << boxes[i].Text << "\" covers \"" << boxes[j].Text << "\"";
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
        const sPump pump = *Pumps::GetDetails(name);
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
        EXPECT_GT(Collisions(literal), 3u);
    }
    for (const auto& [name, duty] : DemoSheets()) {
        const std::optional<sPump> pump = Pumps::GetDetails(name);
        ASSERT_TRUE(pump) << name;
        RecordingGraphics g;
        CurveSheetPage::Draw(g, *pump, duty, 1000);
        const auto frames = PanelFrames(g);
        EXPECT_GE(frames.size(), 2u) << name;
        ExpectReadable(g, frames, name);

        // One form of each diameter on the whole page.
        std::set<std::string> diameters;
        for (const TextBox& b : TextBoxes(g))
            if (b.Text.starts_with("Ø ")) diameters.insert(b.Text.substr(0, b.Text.find(" mm")));
        for (const std::string& d : diameters)
            EXPECT_TRUE(d.find('.') == std::string::npos || d.find('.') == d.size() - 2) << name << ": " << d;
        CurveSheetFile::Write((OutputDir() / ("sheet-" + name + ".png")).string(), *pump, duty, 1000);
    }
}

// Pumps whose labels all want the same few spots.
std::vector<std::pair<std::string, sPump>> AwkwardPumps() {
    std::vector<std::pair<std::string, sPump>> pumps;
    {
        // Five impellers within 5 % of each other: curves, ends and labels bunch up.
        sPump p = test::ExamplePump();
        for (std::size_t c = 1; c < 5; ++c) {
            const float r = 1 - 0.012f * static_cast<float>(c);
            sPumpCurve& curve = p.pumpCurves[c];
            curve = p.pumpCurves[0];
            curve.ImpSize = p.pumpCurves[0].ImpSize * r;
            curve.ImpSizeNPSH = curve.ImpSize;
            for (auto& h : curve.H) h *= r * r;
            for (auto& q : curve.Q) q *= r;
            for (auto& q : curve.QPower) q *= r;
            curve.HBEP *= r * r;
            curve.QBEP *= r;
        }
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

// The coverage chart's rectangle and the picture around it, as the CLI lays them out.
constexpr std::int32_t kX = 90, kY = 24, kW = 1080, kH = 690, kPictureW = kX + kW + 20, kPictureH = kY + kH + 60;

RectangleF CoverageFrame() {
    const float a = kW / 720.0f, b = kH / 460.0f;
    return RectangleF{kX, kY + 40 * b, kW - 60 * a, kH - 40 * b};
}

TEST_F(DemoCatalogue, PublishedCoverageChartsKeepEveryTextClearAndReadable) {
    const std::vector<std::pair<std::string, std::vector<std::int32_t>>> ranges = {
        {"OH1", {1450}}, {"OH1", {2900}}, {"OH2", {960}},  {"OH2", {1450}}, {"OH2", {2900}},
        {"VS4", {960}},  {"VS4", {1450}}, {"VS4", {2900}}, {"SEW", {1450}}, {"SEW", {2900}}};
    for (const auto& [type, speeds] : ranges) {
        const std::string what = "coverage-" + type + "-" + std::to_string(speeds[0]);
        const auto extremes = PumpSelector::GetOverlappingCurvesMinMax({type}, speeds, 1);
        const auto pumps = Pumps::GetAllDetails({type}, speeds);
        ASSERT_FALSE(pumps.empty()) << what;
        RecordingGraphics g;
        MemoryBitmap bmp(kPictureW, kPictureH, Colors::White);
        CoveragePage::Draw(g, bmp, pumps, speeds[0], CoveragePage::Ranges(extremes), kX, kY, kW, kH, 1, 0.5f,
                           Colors::White);
        ExpectReadable(g, {CoverageFrame()}, what);
        RecordingGraphics literal;
        CoveragePage::Draw(literal, bmp, pumps, speeds[0], CoveragePage::Ranges(extremes), kX, kY, kW, kH, 1, 0.5f,
                           Colors::White, true);
        EXPECT_GT(Collisions(literal), 0u) << what << " as drawn by the chart operation";

        // Every model label reads against the shade under it.
        std::vector<std::pair<std::vector<PointF>, Color>> areas;
        for (const RecordedCall& c : g.CallsOf(GraphicsOp::FillClosedCurve))
            areas.emplace_back(c.Points, std::get<SolidBrush>(c.brush).color);
        for (const RecordedCall& c : g.CallsOf(GraphicsOp::DrawStringAt)) {
            if (c.Text.find('-') == std::string::npos) continue;
            const Color text = std::get<SolidBrush>(c.brush).color;
            const float em = c.font.SizeInPixels();
            const PointF middle{c.Points[0].X + 1, c.Points[0].Y + 0.6f * em};
            Color under = Colors::White;
            for (const auto& [outline, colour] : areas) {
                bool in = false;
                for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++)
                    if ((outline[i].Y > middle.Y) != (outline[j].Y > middle.Y) &&
                        middle.X <
                            (outline[j].X - outline[i].X) * (middle.Y - outline[i].Y) / (outline[j].Y - outline[i].Y) +
                                outline[i].X)
                        in = !in;
                if (in) under = colour;
            }
            EXPECT_GE(LabelGraphics::ContrastRatio(text, under), 4.5) << what << ": " << c.Text;
        }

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

}  // namespace
}  // namespace korvane
