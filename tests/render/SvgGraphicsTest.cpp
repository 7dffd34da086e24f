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

std::ptrdiff_t Count(const std::string& text, const std::string& pattern) {
    const std::regex re(pattern);
    return std::distance(std::sregex_iterator(text.begin(), text.end(), re), std::sregex_iterator());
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
        const bool badClip = !(c.clip.Width < 1000 && c.clip.X == c.clip.X && c.clip.Height < 1000);
        // a bad clip leaves drawing unclipped; a bad font leaves its text out
        EXPECT_EQ(Count(svg, "<g clip-path"), badClip ? 0 : 1);
        EXPECT_EQ(Count(svg, "<text "), c.fontSize > 0 && c.fontSize < 1000 ? 2 : 0);
        EXPECT_EQ(Count(svg, "<rect x=\"1\""), 1);
    }
}

}  // namespace
}  // namespace korvane
