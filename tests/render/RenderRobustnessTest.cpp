#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "korvane/render/RecordingGraphics.hpp"

namespace korvane {
namespace {

// Text measured in a font whose size is not finite, or absurdly large, still gives a defined width.
TEST(RecordingRobustness, MeasuresTextInAnyFontSize) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float size;
        std::int32_t width;
    };
    for (const Case c : {Case{std::numeric_limits<float>::quiet_NaN(), 0}, Case{inf, INT32_MAX}, Case{-inf, INT32_MIN},
                         Case{1e30f, INT32_MAX}, Case{10, 20}}) {
        RecordingGraphics g;
        const Font font{"Arial", c.size, FontStyle::Regular, GraphicsUnit::Pixel};
        EXPECT_EQ(g.MeasureText("abcd", font), c.width) << c.size;
        EXPECT_EQ(g.Calls().back().Result, c.width);
    }
}

}  // namespace
}  // namespace korvane
