#pragma once

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// A view of another surface with its origin moved to (dx, dy) of it, so that
// a panel that draws from (0, 0) can be placed anywhere on a page.
class KORVANE_EXPORT OffsetGraphics : public Graphics {
public:
    // draws on inner, which must outlive this view, shifted by dx, dy px
    OffsetGraphics(Graphics& inner, float dx, float dy) : inner_(inner), dx_(dx), dy_(dy) {}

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
    PointF Move(PointF p) const { return PointF{p.X + dx_, p.Y + dy_}; }
    RectangleF Move(const RectangleF& r) const { return RectangleF{r.X + dx_, r.Y + dy_, r.Width, r.Height}; }
    std::vector<PointF> Move(std::span<const PointF> points) const;

    Graphics& inner_;
    float dx_;
    float dy_;
};

}  // namespace korvane
