/*
 * Passes drawing calls on to the inner surface after adding dx_ and dy_ to their positions. Sizes,
 * pens, brushes and fonts go through as they are: with an offset of (100, 50), a 30 x 40 rectangle
 * at (10, 20) lands at (110, 70), still 30 x 40. The Move overloads do the shifting; nothing is
 * buffered here, so drawing order is kept.
 */
#include "korvane/charts/OffsetGraphics.hpp"

namespace korvane {

std::vector<PointF> OffsetGraphics::Move(std::span<const PointF> points) const {
    std::vector<PointF> out;
    out.reserve(points.size());
    for (const PointF p : points) out.push_back(Move(p));
    return out;
}

void OffsetGraphics::DoDrawLine(const Pen& pen, PointF p1, PointF p2) {
    inner_.DrawLine(pen, Move(p1), Move(p2));
}

void OffsetGraphics::DoDrawCurve(const Pen& pen, std::span<const PointF> points) {
    // The moved copy is a temporary that lives until this call returns, so the inner surface can
    // read the span during the call but must not keep it.
    inner_.DrawCurve(pen, Move(points));
}

void OffsetGraphics::DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) {
    inner_.DrawClosedCurve(pen, Move(points));
}

void OffsetGraphics::DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) {
    inner_.FillClosedCurve(brush, Move(points));
}

void OffsetGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) {
    inner_.DrawString(text, font, brush, x + dx_, y + dy_);
}

void OffsetGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                                  const StringFormat& format) {
    inner_.DrawString(text, font, brush, Move(box), format);
}

void OffsetGraphics::DoFillRectangle(const Brush& brush, const RectangleF& r) {
    const RectangleF m = Move(r);
    inner_.FillRectangle(brush, m.X, m.Y, m.Width, m.Height);
}

void OffsetGraphics::DoFillEllipse(const Brush& brush, const RectangleF& r) {
    const RectangleF m = Move(r);
    inner_.FillEllipse(brush, m.X, m.Y, m.Width, m.Height);
}

void OffsetGraphics::DoDrawEllipse(const Pen& pen, const RectangleF& r) {
    const RectangleF m = Move(r);
    inner_.DrawEllipse(pen, m.X, m.Y, m.Width, m.Height);
}

void OffsetGraphics::DoSetClip(const Region& region) {
    // The clip is given in the panel's own coordinates, so it has to shift with the drawing.
    inner_.SetClip(Region{Move(region.Rect)});
}

std::int32_t OffsetGraphics::DoMeasureText(const std::string& text, const Font& font) {
    // A text's width does not depend on its position, so nothing is moved.
    return inner_.MeasureText(text, font);
}

void OffsetGraphics::DoDrawImage(const Bitmap& image, const RectangleF& box) {
    inner_.DrawImage(image, Move(box));
}

}  // namespace korvane
