#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/Export.hpp"
#include "korvane/PointF.hpp"
#include "korvane/charts/Bitmap.hpp"
#include "korvane/host/Color.hpp"

namespace korvane {

// A rectangle in surface pixels: left, top, width, height.
struct KORVANE_EXPORT RectangleF {
    float X = 0;       // left, px
    float Y = 0;       // top, px
    float Width = 0;   // px
    float Height = 0;  // px

    friend constexpr bool operator==(const RectangleF&, const RectangleF&) = default;
};

// A solid line of a colour and width.
struct KORVANE_EXPORT Pen {
    Color color;      // line colour
    float Width = 1;  // line width, px

    friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

// Fills with one colour.
struct KORVANE_EXPORT SolidBrush {
    Color color;  // fill colour

    friend constexpr bool operator==(const SolidBrush&, const SolidBrush&) = default;
};

enum class HatchStyle : std::int32_t {
    ForwardDiagonal = 0,  // lines from top-left to bottom-right
};

// Fills with hatch lines of ForeColor on a ground of BackColor; a ground of
// alpha 0 leaves what is underneath visible between the lines.
struct KORVANE_EXPORT HatchBrush {
    HatchStyle Style = HatchStyle::ForwardDiagonal;  // pattern
    Color ForeColor;                                 // colour of the lines
    Color BackColor;                                 // colour between the lines

    friend constexpr bool operator==(const HatchBrush&, const HatchBrush&) = default;
};

// Either kind of brush.
using Brush = std::variant<SolidBrush, HatchBrush>;

enum class FontStyle : std::int32_t {
    Regular = 0,
    Bold = 1,
};

enum class GraphicsUnit : std::int32_t {
    Pixel = 0,  // size is the em height in pixels
    Point = 1,  // size in points of 1/72 inch, taken at 96 pixels per inch
};

// A font request; the surface resolves the family to an installed face.
struct KORVANE_EXPORT Font {
    std::string Family = "Arial";             // family name, e.g. "Arial"
    float Size = 12;                          // em size in Unit
    FontStyle Style = FontStyle::Regular;     // regular or bold
    GraphicsUnit Unit = GraphicsUnit::Point;  // unit of Size

    // em height in pixels
    float SizeInPixels() const { return Unit == GraphicsUnit::Pixel ? Size : Size * 96.0f / 72.0f; }

    friend bool operator==(const Font&, const Font&) = default;
};

enum class StringAlignment : std::int32_t {
    Near = 0,  // lines start at the left edge of the box
    Far = 1,   // lines end at the right edge of the box
};

// How text is placed in its box.
struct KORVANE_EXPORT StringFormat {
    StringAlignment Alignment = StringAlignment::Near;  // horizontal alignment

    friend constexpr bool operator==(const StringFormat&, const StringFormat&) = default;
};

// A clip region of one rectangle.
struct KORVANE_EXPORT Region {
    RectangleF Rect;  // the area drawing is limited to, px

    friend constexpr bool operator==(const Region&, const Region&) = default;
};

// A spline or outline was given fewer points than it needs.
class KORVANE_EXPORT GraphicsError : public Error {
public:
    using Error::Error;
};

// The 2D surface every chart draws on. Coordinates are floating-point pixels,
// x to the right and y downward. Splines are cardinal splines of tension 0.5;
// closed shapes fill by the even-odd rule.
class KORVANE_EXPORT Graphics {
public:
    virtual ~Graphics() = default;

    // a straight line from p1 to p2
    void DrawLine(const Pen& pen, PointF p1, PointF p2) { DoDrawLine(pen, p1, p2); }
    // an open spline through all points in order; fewer than two points throw GraphicsError
    void DrawCurve(const Pen& pen, std::span<const PointF> points);
    void DrawCurve(const Pen& pen, std::initializer_list<PointF> points) {
        DrawCurve(pen, std::span<const PointF>(points.begin(), points.size()));
    }
    // the spline closed back to its first point; fewer than two points throw GraphicsError
    void DrawClosedCurve(const Pen& pen, std::span<const PointF> points);
    // fills the closed spline, even-odd; fewer than two points throw GraphicsError
    void FillClosedCurve(const Brush& brush, std::span<const PointF> points);
    // text whose layout box has its top-left corner at (x, y), px
    void DrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) {
        DoDrawString(text, font, brush, x, y);
    }
    // text top-aligned in the box, wrapped at blanks and clipped to the box
    void DrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                    const StringFormat& format = {}) {
        DoDrawString(text, font, brush, box, format);
    }
    // fills the rectangle x, y, width, height, px
    void FillRectangle(const Brush& brush, float x, float y, float width, float height) {
        DoFillRectangle(brush, RectangleF{x, y, width, height});
    }
    // fills the ellipse inscribed in the rectangle, px
    void FillEllipse(const Brush& brush, float x, float y, float width, float height) {
        DoFillEllipse(brush, RectangleF{x, y, width, height});
    }
    // outlines the ellipse inscribed in the rectangle, px
    void DrawEllipse(const Pen& pen, float x, float y, float width, float height) {
        DoDrawEllipse(pen, RectangleF{x, y, width, height});
    }
    // limits later drawing to the region, replacing the previous clip
    void SetClip(const Region& region) { DoSetClip(region); }
    // width of the text in whole pixels as this surface renders it
    std::int32_t MeasureText(const std::string& text, const Font& font) { return DoMeasureText(text, font); }
    // the picture scaled to fill the box, px
    void DrawImage(const Bitmap& image, const RectangleF& box) { DoDrawImage(image, box); }

protected:
    Graphics() = default;
    Graphics(const Graphics&) = default;
    Graphics& operator=(const Graphics&) = default;

    virtual void DoDrawLine(const Pen& pen, PointF p1, PointF p2) = 0;
    virtual void DoDrawCurve(const Pen& pen, std::span<const PointF> points) = 0;
    virtual void DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) = 0;
    virtual void DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) = 0;
    virtual void DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) = 0;
    virtual void DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                              const StringFormat& format) = 0;
    virtual void DoFillRectangle(const Brush& brush, const RectangleF& rect) = 0;
    virtual void DoFillEllipse(const Brush& brush, const RectangleF& rect) = 0;
    virtual void DoDrawEllipse(const Pen& pen, const RectangleF& rect) = 0;
    virtual void DoSetClip(const Region& region) = 0;
    virtual std::int32_t DoMeasureText(const std::string& text, const Font& font) = 0;
    // A surface without pictures of its own gets one filled rectangle per source pixel.
    virtual void DoDrawImage(const Bitmap& image, const RectangleF& box);
};

// One cubic Bézier segment: start, two control points, end.
struct KORVANE_EXPORT BezierSegment {
    PointF P0;  // start, px
    PointF C1;  // control point leaving the start, px
    PointF C2;  // control point reaching the end, px
    PointF P3;  // end, px
};

// The Bézier segments of a cardinal spline of the given tension through the
// points (the same tangents at every point); closed adds the segment back to
// the first point. Needs at least two points.
KORVANE_EXPORT std::vector<BezierSegment> CardinalToBezier(std::span<const PointF> points, bool closed,
                                                           float tension = 0.5f);

}  // namespace korvane
