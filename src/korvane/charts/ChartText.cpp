/*
 * Draws boxed labels and the duty-point mark for the chart panels and turns floats into label
 * text. Nothing is kept between calls, and the wholePixels flag decides whether positions are cut
 * to whole pixels first.
 */
#include "korvane/charts/ChartText.hpp"

#include <algorithm>
#include <charconv>
#include <locale>

namespace korvane {

void ChartText::Boxed(Graphics& g, const std::string& text, const Font& font, Color color, float left, float top,
                      float height, bool wholePixels) {
    // The measured width is never cut, so the box still holds the whole text when the other sizes
    // are.
    float w = static_cast<float>(g.MeasureText(text, font));
    if (wholePixels) {
        left = static_cast<float>(Cut(left));
        top = static_cast<float>(Cut(top));
        height = static_cast<float>(Cut(height));
    }
    g.FillRectangle(SolidBrush{Colors::White}, left, top, w, height);
    g.DrawString(text, font, SolidBrush{color}, RectangleF{left, top, w, height});
}

void ChartText::DutyMark(Graphics& g, const Pen& pen, std::int32_t Width, float X, float Y, bool wholePixels) {
    // The side is a whole number of pixels in both modes: a width of 800 gives 24.06, cut to 24.
    // The square goes down first so that the edges and the dot lie over it.
    const float s = static_cast<float>(Cut(16.0 * Width / 532.0));
    auto place = [&](double v) { return wholePixels ? static_cast<float>(Cut(v)) : static_cast<float>(v); };
    g.FillRectangle(HatchBrush{HatchStyle::ForwardDiagonal, Colors::Black, Color{0, 230, 230, 230}}, place(X - s),
                    place(Y), s, s);
    g.DrawLine(pen, PointF{X, Y}, PointF{X - s, Y});
    g.DrawLine(pen, PointF{X, Y}, PointF{X, Y + s});
    const double dot = 8.0 * Width / 532.0;
    g.FillEllipse(SolidBrush{Color::FromRgb(0, 100, 0)}, place(X - dot / 2), place(Y - dot / 2), place(dot),
                  place(dot));
}

std::string ChartText::DefaultNumber(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    std::string text(buf, res.ptr);
    // to_chars ignores the locale and writes a point, so the decimal sign of the global locale is
    // put in afterwards.
    const char dp = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    std::replace(text.begin(), text.end(), '.', dp);
    return text;
}

}  // namespace korvane
