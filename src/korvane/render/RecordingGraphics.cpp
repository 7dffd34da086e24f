/*
 * Stands in for a drawing surface by appending one RecordedCall per operation to a single list.
 * Each override obtains a fresh entry from Add and fills in just the fields its operation takes.
 * Measuring text is recorded as well, and its result comes from arithmetic alone, so it is the
 * same on every machine with the same inputs. Calls and CallsOf read the list back in call order.
 */
#include "korvane/render/RecordingGraphics.hpp"

#include <algorithm>
#include <cmath>

namespace korvane {

const char* ToString(GraphicsOp op) {
    switch (op) {
        case GraphicsOp::DrawLine:
            return "DrawLine";
        case GraphicsOp::DrawCurve:
            return "DrawCurve";
        case GraphicsOp::DrawClosedCurve:
            return "DrawClosedCurve";
        case GraphicsOp::FillClosedCurve:
            return "FillClosedCurve";
        case GraphicsOp::DrawStringAt:
            return "DrawStringAt";
        case GraphicsOp::DrawStringInBox:
            return "DrawStringInBox";
        case GraphicsOp::FillRectangle:
            return "FillRectangle";
        case GraphicsOp::FillEllipse:
            return "FillEllipse";
        case GraphicsOp::DrawEllipse:
            return "DrawEllipse";
        case GraphicsOp::SetClip:
            return "SetClip";
        case GraphicsOp::MeasureText:
            return "MeasureText";
        case GraphicsOp::DrawImage:
            return "DrawImage";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    return "?";
}

// Returns copies, so the result stays valid after Clear or further recording.
std::vector<RecordedCall> RecordingGraphics::CallsOf(GraphicsOp op) const {
    std::vector<RecordedCall> out;
    for (const auto& c : calls_)
        if (c.Op == op) out.push_back(c);
    return out;
}

// The reference holds only until the next Add, because a growing vector may move its elements.
// Callers therefore fill the entry at once.
RecordedCall& RecordingGraphics::Add(GraphicsOp op) {
    calls_.emplace_back();
    calls_.back().Op = op;
    return calls_.back();
}

void RecordingGraphics::DoDrawLine(const Pen& pen, PointF p1, PointF p2) {
    auto& c = Add(GraphicsOp::DrawLine);
    c.pen = pen;
    c.Points = {p1, p2};
}

void RecordingGraphics::DoDrawCurve(const Pen& pen, std::span<const PointF> points) {
    auto& c = Add(GraphicsOp::DrawCurve);
    c.pen = pen;
    // The points are copied because a span only views the caller's storage, which may be gone when
    // the record is read.
    c.Points.assign(points.begin(), points.end());
}

void RecordingGraphics::DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) {
    auto& c = Add(GraphicsOp::DrawClosedCurve);
    c.pen = pen;
    c.Points.assign(points.begin(), points.end());
}

void RecordingGraphics::DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) {
    auto& c = Add(GraphicsOp::FillClosedCurve);
    c.brush = brush;
    c.Points.assign(points.begin(), points.end());
}

void RecordingGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) {
    auto& c = Add(GraphicsOp::DrawStringAt);
    c.Text = text;
    c.font = font;
    c.brush = brush;
    // The origin is stored as a single point, and Rect stays default.
    c.Points = {PointF{x, y}};
}

void RecordingGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush,
                                     const RectangleF& box, const StringFormat& format) {
    auto& c = Add(GraphicsOp::DrawStringInBox);
    c.Text = text;
    c.font = font;
    c.brush = brush;
    // The box goes to Rect and Points stays empty, unlike text drawn at a point.
    c.Rect = box;
    c.Format = format;
}

void RecordingGraphics::DoFillRectangle(const Brush& brush, const RectangleF& rect) {
    auto& c = Add(GraphicsOp::FillRectangle);
    c.brush = brush;
    c.Rect = rect;
}

void RecordingGraphics::DoFillEllipse(const Brush& brush, const RectangleF& rect) {
    auto& c = Add(GraphicsOp::FillEllipse);
    c.brush = brush;
    c.Rect = rect;
}

void RecordingGraphics::DoDrawEllipse(const Pen& pen, const RectangleF& rect) {
    auto& c = Add(GraphicsOp::DrawEllipse);
    c.pen = pen;
    c.Rect = rect;
}

void RecordingGraphics::DoSetClip(const Region& region) {
    auto& c = Add(GraphicsOp::SetClip);
    c.Rect = region.Rect;
}

std::int32_t RecordingGraphics::DoMeasureText(const std::string& text, const Font& font) {
    std::size_t codePoints = 0;
    // Counts UTF-8 code points by skipping continuation bytes, which have the form 10xxxxxx. An
    // "é" stored as two bytes counts once.
    for (unsigned char ch : text)
        if ((ch & 0xC0) != 0x80) ++codePoints;
    // Rounds up to whole pixels: 5 code points at 13 px with charWidth 0.5 give 32.5, so 33.
    const double width = std::ceil(static_cast<double>(codePoints) * font.SizeInPixels() * charWidth_);
    auto& c = Add(GraphicsOp::MeasureText);
    c.Text = text;
    c.font = font;
    // A font size that is not finite measures nothing; a huge one the widest a result can hold.
    c.Result = std::isnan(width) ? 0 : static_cast<std::int32_t>(std::clamp(width, -2147483648.0, 2147483647.0));
    return c.Result;
}

void RecordingGraphics::DoDrawImage(const Bitmap& image, const RectangleF& box) {
    auto& c = Add(GraphicsOp::DrawImage);
    // Only the picture's size is kept, as one point with X the width and Y the height; its pixels
    // are not recorded.
    c.Points = {PointF{static_cast<float>(image.Width()), static_cast<float>(image.Height())}};
    c.Rect = box;
}

}  // namespace korvane
