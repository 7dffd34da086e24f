/*
 * Draws the overlapping-range chart from a real catalogue and checks it in two ways: Cairo output
 * by pixel counts and file sizes, recorded drawing calls by colour and order. The pumps go from a
 * JSON file through Pumps::Add into a temporary catalogue, and the chart is given just a type and
 * speeds, so the catalogue must be filled before anything is drawn. Its file name is global state,
 * set and cleared by one fixture object that each test holds until its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/charts/Chart.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/MemoryBitmap.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// The demo catalogue's pumps, all of them when type is empty.
std::vector<sPump> DemoPumps(const std::string& type = "", int speed = 0) {
    // A missing file ends in a parse exception and at() throws on a missing key, so broken demo
    // data stops the test instead of giving a short list.
    std::ifstream in(KORVANE_DEMO_DIR "/pumps.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<sPump> pumps;
    for (const auto& p : doc.at("pumps")) {
        // With an empty type the speed is ignored. With a type both must match, so a speed left at
        // 0 would keep nothing but pumps stored with speed 0.
        if (!type.empty() && (p.at("type") != type || p.at("speed") != speed)) continue;
        sPump pump;
        pump.type = p.at("type");
        pump.model1 = p.at("model1");
        pump.model2 = p.at("model2");
        pump.suffix = p.at("suffix");
        pump.speed = p.at("speed");
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& c = p.at("curves").at(i);
            sPumpCurve& curve = pump.pumpCurves[i];
            curve.ImpSize = c.at("ImpSize");
            for (std::size_t j = 0; j < 5; ++j) {
                curve.Q[j] = c.at("Q").at(j);
                curve.H[j] = c.at("H").at(j);
            }
            curve.QBEP = c.at("QBEP");
            curve.HBEP = c.at("HBEP");
            curve.BEP = c.at("BEP");
        }
        // Has to follow the loop, as the coefficients are computed from the points just stored.
        pump.ComputeCoeff();
        pumps.push_back(pump);
    }
    return pumps;
}

// The chart's rectangle inside a picture with room for the titles around it.
constexpr int kX = 70, kY = 30, kW = 720, kH = 460, kPictureW = 820, kPictureH = 540;

// A catalogue file holding every demo pump.
class DemoCatalogue {
public:
    // The name is set before the pumps are added because Pumps::Add is not told a file. It is
    // static, so two catalogues alive at once would share it.
    DemoCatalogue() {
        DataBase::CreateNewDataBase(dir_.File("demo.sdf"));
        SqlQuery::dataBaseName = dir_.File("demo.sdf");
        for (const sPump& pump : DemoPumps()) Pumps::Add(pump);
    }
    // The body runs before dir_ is destroyed, so the global name does not outlive the directory it
    // points into.
    ~DemoCatalogue() { SqlQuery::dataBaseName.clear(); }
    const test::TempDir& Dir() const { return dir_; }

private:
    test::TempDir dir_;
};

void DrawDemoChart(Graphics& g, Bitmap& bmp) {
    const std::int32_t speeds[] = {2900};
    Chart::DrawOverlappingCurves(g, "OH1", speeds, 1000, 10, 150, kX, kY, kW, kH, 1, 0.5f, Colors::White, bmp);
}

TEST(CoverageRender, DemoRangeFromTheCatalogueToPngSvgAndPdf) {
    const DemoCatalogue catalogue;
    ASSERT_EQ(Pumps::GetAllDetails("OH1", 2900).size(), 8u);

    CairoBitmap bmp(kPictureW, kPictureH, Colors::White);
    {
        // The inner scope ends the drawing context before the pixels are read below.
        CairoGraphics g(bmp);
        DrawDemoChart(g, bmp);
        g.Finish();
    }
    // Painted areas in the teal family, the grey grid over the background, white grid across the areas.
    int teal = 0, grey = 0, white = 0;
    // The window leaves out the top 40 rows and the right 60 columns: 420 rows of 660 columns,
    // 277200 pixels, of which 20000 teal ones are about 7 %.
    for (int y = kY + 40; y < kY + kH; ++y)
        for (int x = kX; x < kX + kW - 60; ++x) {
            const Color c = bmp.GetPixel(x, y);
            teal += c.R == 0 && c.G > 30 && c.B > 60;
            grey += c == Color::FromRgb(164, 164, 164);
            white += c == Colors::White;
        }
    EXPECT_GT(teal, 20000);
    EXPECT_GT(grey, 2000);
    EXPECT_GT(white, 1000);

    // Written outside the temporary directory, so the picture can still be looked at after the
    // run.
    const std::filesystem::path png = std::filesystem::path(KORVANE_TEST_OUTPUT_DIR) / "coverage_OH1_2900.png";
    bmp.SavePng(png.string());
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
    const CairoBitmap back = CairoBitmap::FromPng(png.string());
    EXPECT_EQ(back.Width(), kPictureW);
    EXPECT_EQ(back.Height(), kPictureH);

    const test::TempDir& dir = catalogue.Dir();
    for (const char* name : {"coverage.svg", "coverage.pdf"}) {
        const std::string path = dir.File(name);
        CairoBitmap pixels(kPictureW, kPictureH, Colors::White);  // the grid reads and writes these
        {
            // Any name not ending in .svg becomes a PDF, so a third format needs its own branch
            // here.
            CairoGraphics g = std::string(name).ends_with(".svg") ? CairoGraphics::Svg(path, kPictureW, kPictureH)
                                                                  : CairoGraphics::Pdf(path, kPictureW, kPictureH);
            DrawDemoChart(g, pixels);
            g.Finish();
        }
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << name;
    }
    std::ifstream svg(dir.File("coverage.svg"));
    const std::string text((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<svg"), std::string::npos);
}

TEST(CoverageRender, ReadsOneTypeAtTheGivenSpeedsAndColoursByTheFirst) {
    const DemoCatalogue catalogue;
    RecordingGraphics g;
    MemoryBitmap bmp(kPictureW, kPictureH, Colors::White);
    // The slower speed comes first and decides the colour family: green here, teal in the test
    // above, where 2900 leads.
    const std::int32_t speeds[] = {1450, 2900};
    Chart::DrawOverlappingCurves(g, "OH1", speeds, 1000, 2, 150, kX, kY, kW, kH, 1, 0.5f, Colors::White, bmp);
    const auto fills = g.CallsOf(GraphicsOp::FillClosedCurve);
    ASSERT_EQ(fills.size(), 16u);
    for (std::size_t k = 0; k < fills.size(); ++k) {
        const Color c = std::get<SolidBrush>(fills[k].brush).color;
        // The green ramp is spread over 16 pumps in integer steps: k = 0 gives 64, k = 1 gives 64
        // + 12 = 76 and k = 15 gives 255.
        EXPECT_EQ(c, Color::FromRgb(0, static_cast<std::uint8_t>(64 + 191 * static_cast<int>(k) / 15), 0)) << k;
    }
    // The faster pumps are painted first, and their labels are written first.
    std::vector<std::string> labels;
    for (const RecordedCall& c : g.CallsOf(GraphicsOp::DrawStringAt))
        if (c.font.Size == 6.25f) labels.push_back(c.Text);
    ASSERT_EQ(labels.size(), 16u);
    EXPECT_EQ(labels.front(), "100-250");
    EXPECT_EQ(labels.back(), "32-160");
}

}  // namespace
}  // namespace korvane
