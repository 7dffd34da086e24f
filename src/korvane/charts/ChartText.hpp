#pragma once

#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// Small drawing steps shared by the curve-sheet panels.
class KORVANE_EXPORT ChartText {
public:
    // v cut toward zero to a whole pixel; values that are not finite or lie
    // far off any surface are held at +-1000000 (NaN gives 0) so that loops
    // over pixel columns stay bounded
    static std::int32_t Cut(double v) {
        if (std::isnan(v)) return 0;
        if (v > 1.0e6) return 1000000;
        if (v < -1.0e6) return -1000000;
        return static_cast<std::int32_t>(v);
    }
    // calls f for every pixel column from..to; none when the run is absurdly
    // long (values that were not finite)
    template <class F>
    static void Columns(std::int32_t from, std::int32_t to, F f) {
        if (static_cast<std::int64_t>(to) - from > 100000) return;
        for (std::int32_t x = from; x <= to; ++x) f(x);
    }
    // an open spline through the points; with fewer than two there is no
    // curve to draw, and a chart never fails over it
    static void Curve(Graphics& g, const Pen& pen, std::span<const PointF> points) {
        if (points.size() >= 2) g.DrawCurve(pen, points);
    }
    // text in an opaque white box of the given left, top and height, as wide as the text
    static void Boxed(Graphics& g, const std::string& text, const Font& font, Color color, float left, float top,
                      float height, bool wholePixels);
    // the duty-point mark at (X, Y): a hatched square of side 16/532 of the
    // plot width left of and below the point, two edges in the pen and a dark
    // green dot on the point; wholePixels cuts the square's and dot's positions
    static void DutyMark(Graphics& g, const Pen& pen, std::int32_t Width, float X, float Y, bool wholePixels);
    // a number in the default number format (shortest form that reads back), in the user's decimal point
    static std::string DefaultNumber(float v);
};

}  // namespace korvane
