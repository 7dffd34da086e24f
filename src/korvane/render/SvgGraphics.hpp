#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// A surface that writes an SVG file whose text stays text: each string is a
// <text> element naming the cairo surfaces' font list, so that a sheet can be
// searched and its text selected in a browser; a right-to-left paragraph is
// marked as such. Text is measured and placed with the same fonts as the cairo
// surfaces, so a page lays out as in its PNG.
class KORVANE_EXPORT SvgGraphics : public Graphics {
public:
    // an SVG file of width x height pixels, filled with background; written by Finish
    SvgGraphics(std::string path, double width, double height, Color background = Colors::White);
    ~SvgGraphics() override;
    SvgGraphics(const SvgGraphics&) = delete;
    SvgGraphics& operator=(const SvgGraphics&) = delete;

    // sets the drawing on a sheet of paper of width x height px: the file is the paper's size and the
    // drawing is shown at `scale` with its origin at (x, y) px of the paper, the paper filled white
    void Place(double paperWidth, double paperHeight, double x, double y, double scale);

    // writes the file; a failure throws FileError. Drawing after Finish is
    // ignored. The destructor finishes silently.
    void Finish();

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
    // one embedded PNG rather than a rectangle per pixel
    void DoDrawImage(const Bitmap& image, const RectangleF& box) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
