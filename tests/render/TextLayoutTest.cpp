#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "korvane/render/render.hpp"
#include "support/PdfText.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// A project name as a Persian customer writes it: two words, a space and a Persian digit.
const std::string kPersianName = "ایستگاه پمپاژ شماره ۳";
const Font kBold{"Arial", 14, FontStyle::Bold, GraphicsUnit::Pixel};
const SolidBrush kBlack{Colors::Black};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

int InkColumns(const Bitmap& bmp, int y0, int y1) {
    int n = 0;
    for (int x = 0; x < bmp.Width(); ++x)
        for (int y = y0; y < y1; ++y)
            if (bmp.GetPixel(x, y).R < 128) {
                ++n;
                break;
            }
    return n;
}

TEST(TextLayout, APersianNameReadsBackFromThePdfInItsOrder) {
    test::TempDir dir;
    const std::string pdf = dir.File("offer.pdf");
    auto g = CairoGraphics::Pdf(pdf, 600, 200);
    g.DrawString("Project", kBold, kBlack, 20, 20);
    g.DrawString(kPersianName, kBold, kBlack, 20, 60);
    g.DrawString(kPersianName, kBold, kBlack, RectangleF{20, 100, 560, 20}, StringFormat{StringAlignment::Far});
    EXPECT_TRUE(g.TextsWithMissingGlyphs().empty());
    g.Finish();
    // The faces travel with the file.
    EXPECT_NE(ReadAll(pdf).find("/FontFile2"), std::string::npos);

    const auto text = test::PdfText(pdf);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(Lines(*text), (std::vector<std::string>{"Project", kPersianName, kPersianName, "\f"}));
}

TEST(TextLayout, PersianTextIsDrawnFromAFaceThatHasItAndAMissingGlyphIsReported) {
    CairoBitmap bmp(400, 60, Colors::White);
    CairoGraphics g(bmp);
    const int w = g.MeasureText(kPersianName, kBold);
    EXPECT_GT(w, 100);
    g.DrawString(kPersianName, kBold, kBlack, 10, 5);
    EXPECT_TRUE(g.TextsWithMissingGlyphs().empty());
    // Ink over most of the measured width, and none beyond it.
    EXPECT_GT(InkColumns(bmp, 0, 30), w * 3 / 4);
    EXPECT_LE(InkColumns(bmp, 0, 30), w + 2);

    EXPECT_TRUE(g.IsRightToLeft(kPersianName));
    EXPECT_FALSE(g.IsRightToLeft("Qmin 120"));
    EXPECT_FALSE(g.IsRightToLeft("1 of 2: " + kPersianName));  // the first strong letter is Latin
    EXPECT_TRUE(g.IsRightToLeft("12 " + kPersianName));        // digits have no direction of their own

    // A character from the private-use plane, which no installed face has.
    const std::string unknown = "Pump \xF3\xB0\x80\x80";
    g.DrawString(unknown, kBold, kBlack, 10, 35);
    EXPECT_EQ(g.TextsWithMissingGlyphs(), std::vector<std::string>{unknown});

    // Bytes that are not UTF-8 (a catalogue text in a code page) are drawn as replacement characters,
    // quietly.
    testing::internal::CaptureStderr();
    EXPECT_GT(g.MeasureText("Pump \xD8 250", kBold), g.MeasureText("Pump  250", kBold));
    g.DrawString("Pump \xD8 250", kBold, kBlack, 200, 35);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(TextLayout, SvgMarksRightToLeftTextAndNamesAFaceForIt) {
    test::TempDir dir;
    const std::string path = dir.File("page.svg");
    {
        SvgGraphics g(path, 400, 100);
        g.DrawString(kPersianName, kBold, kBlack, RectangleF{10, 10, 300, 20});
        g.DrawString(kPersianName, kBold, kBlack, RectangleF{10, 40, 300, 20}, StringFormat{StringAlignment::Far});
        g.DrawString("Qmin 120", kBold, kBlack, 10, 70);
        g.Finish();
    }
    const std::string svg = ReadAll(path);
    std::vector<std::string> texts;
    const std::regex element("<text [^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it)
        texts.push_back(it->str());
    ASSERT_EQ(texts.size(), 3u);
    // In a right-to-left paragraph the start is the right edge: the box's left edge is where it ends.
    EXPECT_NE(texts[0].find("x=\"10\""), std::string::npos);
    EXPECT_NE(texts[0].find("text-anchor=\"end\" direction=\"rtl\""), std::string::npos);
    EXPECT_NE(texts[1].find("x=\"310\""), std::string::npos);
    EXPECT_NE(texts[1].find("text-anchor=\"start\" direction=\"rtl\""), std::string::npos);
    EXPECT_EQ(texts[2].find("direction"), std::string::npos);
    EXPECT_EQ(texts[2].find("text-anchor"), std::string::npos);
    for (const auto& t : texts)
        EXPECT_NE(t.find("font-family=\"'Arial', 'Liberation Sans', 'Noto Sans Arabic', 'DejaVu Sans', sans-serif\""),
                  std::string::npos)
            << t;
    EXPECT_NE(svg.find(">" + kPersianName + "</text>"), std::string::npos);
}

}  // namespace
}  // namespace korvane
