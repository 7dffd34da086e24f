/*
 * Checks the point count ahead of the spline calls, draws pictures pixel by pixel for surfaces
 * that lack their own way, and converts cardinal splines to Bézier segments. Each public spline
 * call throws before reaching its Do function, so a surface receives at least two points through
 * them. CardinalToBezier instead returns an empty list for fewer than two.
 */
#include "korvane/charts/Graphics.hpp"

#include <string>

namespace korvane {

namespace {

void RequireTwoPoints(std::span<const PointF> points, const char* operation) {
    if (points.size() < 2)
        throw GraphicsError(std::string(operation) + ": a curve needs at least two points, got " +
                            std::to_string(points.size()) + " (the flow range may be empty).");
}

}  // namespace

void Graphics::DrawCurve(const Pen& pen, std::span<const PointF> points) {
    RequireTwoPoints(points, "DrawCurve");
    DoDrawCurve(pen, points);
}

void Graphics::DrawClosedCurve(const Pen& pen, std::span<const PointF> points) {
    RequireTwoPoints(points, "DrawClosedCurve");
    DoDrawClosedCurve(pen, points);
}

void Graphics::FillClosedCurve(const Brush& brush, std::span<const PointF> points) {
    RequireTwoPoints(points, "FillClosedCurve");
    DoFillClosedCurve(brush, points);
}

void Graphics::DoDrawImage(const Bitmap& image, const RectangleF& box) {
    const std::int32_t w = image.Width(), h = image.Height();
    // An empty picture has nothing to draw and would divide by zero below.
    if (w <= 0 || h <= 0) return;
    const float sx = box.Width / static_cast<float>(w), sy = box.Height / static_cast<float>(h);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const Color c = image.GetPixel(x, y);
            if (c.A == 0) continue;
            DoFillRectangle(SolidBrush{c},
                            RectangleF{box.X + static_cast<float>(x) * sx, box.Y + static_cast<float>(y) * sy, sx, sy});
        }
}

std::vector<BezierSegment> CardinalToBezier(std::span<const PointF> points, bool closed, float tension) {
    std::vector<BezierSegment> segments;
    const std::size_t n = points.size();
    if (n < 2) return segments;
    // Tangent at point i is tension times the chord of its neighbours; an open
    // end uses the end point itself as its missing neighbour.
    auto neighbour = [&](std::ptrdiff_t i) -> PointF {
        // Adding n before the second remainder brings -1 to the last point: with n = 4 it gives 3,
        // and index 4 gives 0.
        if (closed) return points[static_cast<std::size_t>((i % static_cast<std::ptrdiff_t>(n) + n) % n)];
        if (i < 0) return points.front();
        if (i >= static_cast<std::ptrdiff_t>(n)) return points.back();
        return points[static_cast<std::size_t>(i)];
    };
    auto tangent = [&](std::ptrdiff_t i) -> PointF {
        const PointF a = neighbour(i - 1);
        const PointF b = neighbour(i + 1);
        return PointF{tension * (b.X - a.X), tension * (b.Y - a.Y)};
    };
    const std::size_t count = closed ? n : n - 1;
    segments.reserve(count);
    for (std::size_t s = 0; s < count; ++s) {
        const auto i = static_cast<std::ptrdiff_t>(s);
        const PointF p0 = neighbour(i);
        const PointF p3 = neighbour(i + 1);
        const PointF m0 = tangent(i);
        const PointF m1 = tangent(i + 1);
        // A control point lies a third of the tangent from its end. For open points at x = 0, 3
        // and 6 with tension 0.5 the first two tangents are 1.5 and 3, so the first segment has
        // its control points at x = 0.5 and 2.
        segments.push_back(BezierSegment{p0, PointF{p0.X + m0.X / 3.0f, p0.Y + m0.Y / 3.0f},
                                         PointF{p3.X - m1.X / 3.0f, p3.Y - m1.Y / 3.0f}, p3});
    }
    return segments;
}

}  // namespace korvane
