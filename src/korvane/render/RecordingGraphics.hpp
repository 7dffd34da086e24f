#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// The operations a surface can be asked for, as recorded.
enum class GraphicsOp : std::int32_t {
    DrawLine = 0,
    DrawCurve = 1,
    DrawClosedCurve = 2,
    FillClosedCurve = 3,
    DrawStringAt = 4,     // text at a point
    DrawStringInBox = 5,  // text in a box
    FillRectangle = 6,
    FillEllipse = 7,
    DrawEllipse = 8,
    SetClip = 9,
    MeasureText = 10,
    DrawImage = 11,  // a picture scaled into a box
};

// Name of the operation, e.g. "DrawLine".
KORVANE_EXPORT const char* ToString(GraphicsOp op);

// One call and its arguments. Fields an operation does not take stay default.
struct KORVANE_EXPORT RecordedCall {
    GraphicsOp Op = GraphicsOp::DrawLine;
    std::vector<PointF> Points;  // line ends, spline points, the text origin, or a picture's size, px
    RectangleF Rect;             // rectangle, ellipse box, text box or clip, px
    Pen pen;                     // pen of a line, spline or ellipse outline
    Brush brush;                 // brush of a fill or of text
    Font font;                   // font of text or of a measurement
    StringFormat Format;         // format of text in a box
    std::string Text;            // text drawn or measured
    std::int32_t Result = 0;     // measured width, px
};

// A surface that draws nothing and records every call with its arguments.
// Text is measured by a fixed rule, independent of installed fonts:
// ceil(code points · em size in pixels · charWidth).
class KORVANE_EXPORT RecordingGraphics : public Graphics {
public:
    // charWidth: width of one character as a fraction of the em size
    explicit RecordingGraphics(float charWidth = 0.5f) : charWidth_(charWidth) {}

    // every call so far, in order
    const std::vector<RecordedCall>& Calls() const { return calls_; }
    // the calls of one operation, in order
    std::vector<RecordedCall> CallsOf(GraphicsOp op) const;
    // forgets the calls so far
    void Clear() { calls_.clear(); }

protected:
    void DoDrawLine(const Pen& pen, PointF p1, PointF p2) override;
    void DoDrawCurve(const Pen& pen, std::span<const PointF> points) override;
    void DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) override;
    void DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) override;
    void DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) override;
    void DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                      const StringFormat& format) override;
    void DoFillRectangle(const Brush& brush, const RectangleF& rect) override;
    void DoFillEllipse(const Brush& brush, const RectangleF& rect) override;
    void DoDrawEllipse(const Pen& pen, const RectangleF& rect) override;
    void DoSetClip(const Region& region) override;
    std::int32_t DoMeasureText(const std::string& text, const Font& font) override;
    void DoDrawImage(const Bitmap& image, const RectangleF& box) override;

private:
    RecordedCall& Add(GraphicsOp op);

    float charWidth_;
    std::vector<RecordedCall> calls_;
};

}  // namespace korvane
