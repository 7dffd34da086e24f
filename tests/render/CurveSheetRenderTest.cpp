/*
 * Renders the pump curve sheet to real files and reads them back. The PNG test draws on a Cairo
 * bitmap itself, reloads the saved picture and judges its size and amount of ink; the vector test
 * lets CurveSheetFile choose the format from the file extension and looks for marks of a complete
 * SVG or PDF. PNG pages go to the lasting output directory, the vector files to a temporary one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/render.hpp"
#include "support/ExamplePump.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// Rendered pages stay in the build tree for a person to look at.
std::filesystem::path OutputDir() {
    std::filesystem::path dir = KORVANE_RENDER_OUTPUT_DIR;
    std::filesystem::create_directories(dir);
    return dir;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

sPumpSelector Duty(float Q, float H, float viscosity = 1) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    s.viscosity = viscosity;
    // Any viscosity other than 1 switches the flag on: Duty(50, 50) leaves it off, Duty(45, 45,
    // 120) sets it.
    s.bViscosity = viscosity != 1;
    return s;
}

// Share of pixels that differ from white.
double Coverage(const Bitmap& bmp) {
    long inked = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x) inked += bmp.GetPixel(x, y) != Colors::White;
    // The width is converted first, so the product is formed in double and cannot overflow an
    // integer.
    return static_cast<double>(inked) / (static_cast<double>(bmp.Width()) * bmp.Height());
}

TEST(CurveSheetRender, PngPagesForWaterAndAViscousLiquid) {
    const sPump pump = test::ExamplePump();
    struct Case {
        const char* file;
        sPumpSelector duty;
        float density;
    };
    for (const Case& c :
         {Case{"curve-sheet-water.png", Duty(50, 50), 1000}, Case{"curve-sheet-viscous.png", Duty(45, 45, 120), 900}}) {
        const std::int32_t w = CurveSheetPage::DefaultWidth;
        const std::int32_t h = CurveSheetPage::PageHeight(w);
        CairoBitmap bmp(w, h);
        CairoGraphics g(bmp);
        CurveSheetPage::Draw(g, pump, c.duty, c.density, w);
        // The drawing is ended by hand because g is still alive when the bitmap is saved.
        g.Finish();
        const auto path = OutputDir() / c.file;
        bmp.SavePng(path.string());

        const CairoBitmap back = CairoBitmap::FromPng(path.string());
        EXPECT_EQ(back.Width(), w);
        EXPECT_EQ(back.Height(), h);
        const double coverage = Coverage(back);
        // A blank page would give 0 and a fully inked one 1; the two limits catch a page that
        // stayed empty or was flooded.
        EXPECT_GT(coverage, 0.05) << c.file;
        EXPECT_LT(coverage, 0.6) << c.file;
    }
}

TEST(CurveSheetRender, VectorPagesReopenAsSvgAndPdf) {
    test::TempDir dir;
    const sPump pump = test::ExamplePump();
    const auto svg = dir.Path() / "sheet.svg";
    // The upper-case extension checks that the format is chosen without regard to case.
    const auto pdf = dir.Path() / "sheet.PDF";
    CurveSheetFile::Write(svg.string(), pump, Duty(50, 50), 1000, 700);
    CurveSheetFile::Write(pdf.string(), pump, Duty(50, 50), 1000, 700);
    const std::string svgText = ReadAll(svg);
    EXPECT_NE(svgText.find("<svg"), std::string::npos);
    // The closing quote is left out of the search, so a unit after the number, as in 700pt, is
    // accepted too.
    EXPECT_NE(svgText.find("width=\"700"), std::string::npos);
    EXPECT_NE(svgText.find("</svg>"), std::string::npos);
    EXPECT_GT(svgText.size(), 20000u);
    const std::string pdfText = ReadAll(pdf);
    // With start position 0, rfind can match only at the very beginning, so this is a prefix test.
    EXPECT_EQ(pdfText.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdfText.find("%%EOF"), std::string::npos);
    EXPECT_GT(pdfText.size(), 5000u);

    EXPECT_THROW(CurveSheetFile::Write((dir.Path() / "sheet.jpg").string(), pump, Duty(50, 50), 1000), FileError);
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "sheet.jpg"));
    // The extension is a valid one here, so the error has to come from the directory that does not
    // exist.
    EXPECT_THROW(CurveSheetFile::Write((dir.Path() / "none" / "sheet.png").string(), pump, Duty(50, 50), 1000),
                 FileError);
}

}  // namespace
}  // namespace korvane
