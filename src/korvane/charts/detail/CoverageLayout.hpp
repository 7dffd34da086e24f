#pragma once

#include <cstdint>

#include "korvane/charts/ChartText.hpp"

namespace korvane::detail {

// Lengths of the coverage chart, laid out for 720 x 460 pixels and scaled to
// the rectangle x, y, Width, Height it is drawn in.
struct CoverageLayout {
    std::int32_t x, y, Width, Height;
    float a;  // px per reference pixel across
    float b;  // px per reference pixel down

    CoverageLayout(std::int32_t x_, std::int32_t y_, std::int32_t width, std::int32_t height)
        : x(x_),
          y(y_),
          Width(width),
          Height(height),
          a(static_cast<float>(width) / 720.0f),
          b(static_cast<float>(height) / 460.0f) {}

    // n reference pixels right of the chart's left edge, px
    float X(float n) const { return static_cast<float>(x) + n * a; }
    // n reference pixels below the chart's top edge, px
    float Y(float n) const { return static_cast<float>(y) + n * b; }
    // the bottom frame, px
    float Bottom() const { return static_cast<float>(y + Height); }
    // the right frame; the feet scale lies beyond it, px
    float RightFrame() const { return static_cast<float>(x + Width) - 60 * a; }
    // top edge of the logarithmic scale, whole px
    std::int32_t PlotTop() const { return Cut(Y(25)); }
    // height of the logarithmic scale, whole px
    std::int32_t PlotHeight() const { return Cut(static_cast<float>(Height) - 25 * b); }

    // v cut toward zero to a whole pixel, bounded so that pixel loops stay finite
    static std::int32_t Cut(double v) { return ChartText::Cut(v); }
};

}  // namespace korvane::detail
