#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/render/CairoBitmap.hpp"

namespace korvane {

// The drawing surface over cairo: an image surface (a CairoBitmap, for PNG
// and pixel access) or an SVG or PDF file for vector output. Text in any
// script is shaped and laid out by Pango over a family list: the requested
// family or its metric-compatible substitute first ("Arial" is drawn as
// Liberation Sans), then faces holding the Arabic script and most others,
// each character taken from the first face that has it. Right-to-left runs
// read in order; text is anti-aliased and measured by the fonts that draw it.
class KORVANE_EXPORT CairoGraphics : public Graphics {
public:
    // draws on the bitmap, which must outlive the surface
    explicit CairoGraphics(CairoBitmap& target);
    // an SVG file of width x height pixels, filled with background; written by Finish
    static CairoGraphics Svg(const std::string& path, double width, double height, Color background = Colors::White);
    // a one-page PDF of width x height pixels at 96 per inch, filled with background; written by Finish
    static CairoGraphics Pdf(const std::string& path, double width, double height, Color background = Colors::White);

    ~CairoGraphics() override;
    CairoGraphics(CairoGraphics&&) noexcept;
    CairoGraphics& operator=(CairoGraphics&&) noexcept;

    // ends the page of a PDF and starts another of width x height px, filled with background;
    // on other surfaces it does nothing
    void NewPage(double width, double height, Color background = Colors::White);
    // draws from now on with (0, 0) at (x, y) px of the page and every length times scale, so that a
    // drawing of its own size can be set on a sheet of paper; the page's fill and clip are left as they are
    void Place(double x, double y, double scale);

    // completes the output (flushes the bitmap, closes a vector file); a failure throws FileError.
    // Drawing after Finish is ignored. The destructor finishes silently.
    void Finish();

    // distance from the top of a text's layout box down to its first baseline, px
    double Ascent(const Font& font);
    // the installed font file a request resolves to, e.g. ".../LiberationSans-Bold.ttf"
    static std::string ResolveFontFile(const Font& font);
    // whether the text is a right-to-left paragraph, by its first strongly directed character
    bool IsRightToLeft(const std::string& text);
    // every line drawn so far that holds a character no installed face could draw, in drawing order
    const std::vector<std::string>& TextsWithMissingGlyphs() const;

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
    struct Impl;
    explicit CairoGraphics(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
