/*
 * Draws small documents to PDF, PNG and SVG in a temporary folder and checks the results from
 * outside: page counts and sizes by searching the PDF and SVG text, picture sizes by loading the
 * PNG. The logo test first records the drawing calls to learn where the logo goes, then looks at
 * the pixels of that place in a real bitmap.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "korvane/charts/DataSheetPage.hpp"
#include "korvane/render/render.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(DocumentFile, APdfHoldsEveryPageAndPicturesGoOneFilePerPage) {
    test::TempDir dir;
    std::vector<sDocumentPage> pages;
    // Only the heights differ. The second page, 600 x 900 px, comes to 600 x 72 / 96 = 450 by 900
    // x 72 / 96 = 675 points.
    for (const std::int32_t h : {400, 900, 300})
        pages.push_back({600, h, [](Graphics& g) { g.FillRectangle(SolidBrush{Colors::Black}, 10, 10, 50, 50); }});
    const std::string pdf = dir.File("offer.pdf");
    DocumentFile::WritePdf(pdf, pages);
    const std::string text = ReadAll(pdf);
    // The character after Page must not be an s, so the /Pages node that groups them is not
    // counted.
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), page), {}), 3);
    // Each page keeps its own size, in points at 96 px per inch.
    EXPECT_NE(text.find("/MediaBox [ 0 0 450 675 ]"), std::string::npos);

    // A PDF takes one path however many pages it has; pictures get -1, -2 before the extension,
    // but a single page keeps the name as given.
    EXPECT_EQ(DocumentFile::PagePaths(pdf, 3), std::vector<std::string>{pdf});
    EXPECT_EQ(DocumentFile::PagePaths("out/sheet.png", 2),
              (std::vector<std::string>{"out/sheet-1.png", "out/sheet-2.png"}));
    EXPECT_EQ(DocumentFile::PagePaths("sheet.svg", 1), std::vector<std::string>{"sheet.svg"});
    EXPECT_THROW(DocumentFile::PagePaths("sheet.doc", 2), FileError);
}

TEST(DocumentFile, PagesOnPaperAreThePapersSizeWhateverTheirDrawing) {
    test::TempDir dir;
    std::vector<sDocumentPage> pages;
    // A tall drawing and a wide one, each scaled into the paper's margins.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{900, 1760}, {1200, 300}})
        pages.push_back(
            {w, h, [](Graphics& g) { g.FillRectangle(SolidBrush{Colors::Black}, 0, 0, 5, 5); }, sPaper::A4(), 48});
    const std::string pdf = dir.File("a4.pdf");
    DocumentFile::WritePdf(pdf, pages);
    const std::string text = ReadAll(pdf);
    // A4 is 210 x 297 mm, about 595.2756 x 841.8898 points; the pattern leaves the last decimals
    // open.
    const std::regex a4("/MediaBox \\[ 0 0 595\\.27\\d* 841\\.8\\d* \\]");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), a4), {}), 2) << "both pages A4";
    pages[0].Paper = sPaper::Letter();
    DocumentFile::WritePdf(pdf, {pages[0]});
    EXPECT_NE(ReadAll(pdf).find("/MediaBox [ 0 0 612 792 ]"), std::string::npos);
    DocumentFile::WritePage(dir.File("a4.png"), pages[1]);
    const Picture png = CairoBitmap::LoadPicture(dir.File("a4.png"));
    // At 96 px per inch A4 is 793.7 x 1122.52 px. A bitmap needs whole pixels, hence 794 x 1123,
    // while the SVG keeps the fractions.
    EXPECT_EQ(png.Width(), 794);
    EXPECT_EQ(png.Height(), 1123);
    DocumentFile::WritePage(dir.File("a4.svg"), pages[1]);
    EXPECT_NE(ReadAll(dir.File("a4.svg")).find("width=\"793.7px\" height=\"1122.52px\""), std::string::npos);
    EXPECT_THROW(sPaper::Named("A3"), Error);
    EXPECT_EQ(sPaper::Named("letter").Width, sPaper::Letter().Width);
}

TEST(DataSheetRender, TheCustomersLogoIsDrawnInItsCell) {
    sDataSheet sheet;
    sheet.TitleBlock = {{"Project no.", "P-17"}};
    sheet.Logo = Picture(4, 2, std::vector<Color>(8, Color::FromRgb(200, 0, 0)));
    RecordingGraphics recording;
    DataSheetPage::Draw(recording, sheet);
    const auto images = recording.CallsOf(GraphicsOp::DrawImage);
    ASSERT_EQ(images.size(), 1u);
    // The box found here also serves for the bitmap below, so both surfaces must lay the sheet out
    // alike.
    const RectangleF box = images[0].Rect;
    EXPECT_FLOAT_EQ(box.Width / box.Height, 2.0f);  // the logo keeps its proportions

    const std::int32_t height = DataSheetPage::MinimumHeight();
    CairoBitmap bitmap(DataSheetPage::DefaultWidth, height);
    {
        CairoGraphics g(bitmap);
        DataSheetPage::Draw(g, sheet);
        // Ends the drawing before GetPixel reads the bitmap.
        g.Finish();
    }
    const Color centre = bitmap.GetPixel(static_cast<std::int32_t>(box.X + box.Width / 2),
                                         static_cast<std::int32_t>(box.Y + box.Height / 2));
    EXPECT_EQ(centre, Color::FromRgb(200, 0, 0));
    // Three pixels left of the logo the sheet must still be white, so the picture does not spill
    // out of its box.
    EXPECT_EQ(bitmap.GetPixel(static_cast<std::int32_t>(box.X) - 3, static_cast<std::int32_t>(box.Y + 2)),
              Colors::White);
}

}  // namespace
}  // namespace korvane
