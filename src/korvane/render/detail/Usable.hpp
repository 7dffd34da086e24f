#pragma once

#include <cmath>
#include <span>

#include "korvane/PointF.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane::detail {

// Coordinates beyond this are not drawn: cairo keeps paths in fixed point, and
// the charts pass non-finite values on rather than report them.
inline constexpr double kMaxCoordinate = 1.0e6;

inline bool Usable(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxCoordinate;
}
inline bool Usable(PointF p) {
    return Usable(p.X) && Usable(p.Y);
}
inline bool Usable(std::span<const PointF> points) {
    for (const PointF p : points)
        if (!Usable(p)) return false;
    return true;
}
// every edge is a usable coordinate; the size may still be zero or negative
inline bool Usable(const RectangleF& r) {
    return Usable(r.X) && Usable(r.Y) && Usable(r.Width) && Usable(r.Height);
}
// a font size a surface can render
inline bool UsableFont(const Font& font) {
    const float px = font.SizeInPixels();
    return std::isfinite(px) && px > 0 && px <= 10000;
}

}  // namespace korvane::detail
