/*
 * Checks SvgGraphics by writing a small drawing to a temporary file, finishing it and examining
 * the text of the result. Elements are counted by regular expression, and an embedded picture is
 * cut out, decoded from base64 and loaded again as a PNG to compare its pixels with the source.
 * Each file is read only after Finish and after the surface has gone out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <regex>
#include <string>

#include "korvane/render/render.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pattern is a regular expression, so special characters in it need escaping. Matches that
// overlap are counted once.
std::ptrdiff_t Count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
}

// Gathers six bits per digit and gives out a byte as soon as eight are held. For "TW" the values
// 19 and 22 make 1238; shifted right by the 4 bits left over, that is 77, the letter M. Older bits
// run off the top of the unsigned value harmlessly, since only the low eight are taken after the
// shift.
std::string FromBase64(const std::string& text) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        if (c == '=') break;
        bits = bits << 6 | static_cast<std::uint32_t>(digits.find(c));
        held += 6;
        if (held >= 8) {
            held -= 8;
            out += static_cast<char>(bits >> held & 0xFF);
        }
    }
    return out;
}

TEST(SvgGraphics, APictureIsOneEmbeddedPngOfTheSamePixels) {
    test::TempDir dir;
    MemoryBitmap logo(30, 20, Colors::Transparent);
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 30; ++x)
            if ((x + y) % 3 != 0) logo.SetPixel(x, y, Color{255, static_cast<std::uint8_t>(x * 8), 40, 200});
    const std::string path = dir.File("logo.svg");
    {
        SvgGraphics g(path, 200, 100);
        g.DrawImage(logo, RectangleF{10, 5, 90, 60});
        g.Finish();
    }
    const std::string svg = ReadAll(path);
    // One image element shows that the picture was not written as a rectangle per pixel.
    EXPECT_EQ(Count(svg, "<image "), 1);
    EXPECT_EQ(Count(svg, "<rect "), 1);  // the background only
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        svg, m,
        std::regex("<image x=\"10\" y=\"5\" width=\"90\" height=\"60\"[^>]* href=\"data:image/png;base64,([^\"]+)\"")));
    const std::string png = dir.File("logo.png");
    // The stream is a temporary, destroyed at the end of this statement, so the file is complete
    // before FromPng opens it.
    std::ofstream(png, std::ios::binary) << FromBase64(m[1].str());
    const CairoBitmap back = CairoBitmap::FromPng(png);
    ASSERT_EQ(back.Width(), 30);
    ASSERT_EQ(back.Height(), 20);
    for (std::int32_t y = 0; y < 20; ++y)
        for (std::int32_t x = 0; x < 30; ++x) {
            // transparent pixels keep no colour
            const Color want = logo.GetPixel(x, y);
            EXPECT_EQ(back.GetPixel(x, y), (want.A == 0 ? Color{0, 0, 0, 0} : want)) << x << "," << y;
        }
}

TEST(SvgGraphics, UnusableClipsAndFontsWriteNoBadNumbers) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        RectangleF clip;
        float fontSize;
    };
    const Case cases[] = {
        {"nan clip", {nan, 0, 50, 50}, 10},    {"infinite clip", {0, 0, inf, 50}, 10},
        {"huge clip", {0, 0, 50, 2.0e6f}, 10}, {"infinite font", {0, 0, 50, 50}, inf},
        {"nan font", {0, 0, 50, 50}, nan},     {"huge font", {0, 0, 50, 50}, 1.0e5f},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("bad.svg");
        {
            SvgGraphics g(path, 100, 100);
            g.SetClip(Region{c.clip});
            g.DrawString("boxed", Font{"Arial", c.fontSize}, SolidBrush{Colors::Black}, RectangleF{5, 5, 60, 20});
            g.DrawString("free", Font{"Arial", c.fontSize}, SolidBrush{Colors::Black}, 5, 40);
            g.FillRectangle(SolidBrush{Colors::Black}, 1, 1, 2, 2);
            g.Finish();
        }
        const std::string svg = ReadAll(path);
        EXPECT_EQ(svg.find("nan"), std::string::npos);
        EXPECT_EQ(svg.find("inf"), std::string::npos);
        // Comparing X with itself is false only for NaN. The infinite width and the height of two
        // million fail the comparisons with 1000.
        const bool badClip = !(c.clip.Width < 1000 && c.clip.X == c.clip.X && c.clip.Height < 1000);
        // a bad clip leaves drawing unclipped; a bad font leaves its text out
        EXPECT_EQ(Count(svg, "<g clip-path"), badClip ? 0 : 1);
        // NaN fails the first comparison, infinity and 100000 the second. A usable font gives two
        // text elements, the boxed and the free one.
        EXPECT_EQ(Count(svg, "<text "), c.fontSize > 0 && c.fontSize < 1000 ? 2 : 0);
        // The rectangle must survive in every case, so a bad clip or font spoils nothing drawn
        // after it.
        EXPECT_EQ(Count(svg, "<rect x=\"1\""), 1);
    }
}

}  // namespace
}  // namespace korvane
