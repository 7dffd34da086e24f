#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "korvane/charts/Chart.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "render/CairoBitmap.hpp"
#include "render/CairoGraphics.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// The demo catalogue's pumps of one type and speed.
std::vector<sPump> DemoPumps(const std::string& type, int speed) {
    std::ifstream in(KORVANE_DEMO_DIR "/pumps.json");
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::vector<sPump> pumps;
    for (const auto& p : doc.at("pumps")) {
        if (p.at("type") != type || p.at("speed") != speed) continue;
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
        pump.ComputeCoeff();
        pumps.push_back(pump);
    }
    return pumps;
}

// The chart's rectangle inside a picture with room for the titles around it.
constexpr int kX = 70, kY = 30, kW = 720, kH = 460, kPictureW = 820, kPictureH = 540;

void DrawDemoChart(Graphics& g, Bitmap& bmp) {
    Chart::DrawOverlappingCurves(g, DemoPumps("OH1", 2900), 2900, 1000, 10, 150, kX, kY, kW, kH, 1, 0.5f, Colors::White,
                                 bmp);
}

TEST(CoverageRender, DemoRangeToPngSvgAndPdf) {
    const std::vector<sPump> pumps = DemoPumps("OH1", 2900);
    ASSERT_EQ(pumps.size(), 8u);

    CairoBitmap bmp(kPictureW, kPictureH, Colors::White);
    {
        CairoGraphics g(bmp);
        DrawDemoChart(g, bmp);
        g.Finish();
    }
    // Painted areas in the teal family, the grey grid over the background, white grid across the areas.
    int teal = 0, grey = 0, white = 0;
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

    const std::filesystem::path png = std::filesystem::path(KORVANE_TEST_OUTPUT_DIR) / "coverage_OH1_2900.png";
    bmp.SavePng(png.string());
    EXPECT_GT(std::filesystem::file_size(png), 10000u);
    const CairoBitmap back = CairoBitmap::FromPng(png.string());
    EXPECT_EQ(back.Width(), kPictureW);
    EXPECT_EQ(back.Height(), kPictureH);

    test::TempDir dir;
    for (const char* name : {"coverage.svg", "coverage.pdf"}) {
        const std::string path = dir.File(name);
        CairoBitmap pixels(kPictureW, kPictureH, Colors::White);  // the grid reads and writes these
        {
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

}  // namespace
}  // namespace korvane
