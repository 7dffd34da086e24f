/*
 * Builds an SVG document in memory and writes it to disk only when finished. Drawing calls append
 * elements to a body stream, while hatch patterns and clip rectangles they refer to by id collect
 * in a separate stream that is written ahead of the body. A private one-pixel cairo surface
 * supplies text widths, baselines and reading direction, so layout follows the cairo output. Calls
 * with unusable coordinates or empty shapes are dropped, and drawing after the finish is ignored.
 * Placement on paper is kept as a view rectangle and applied at the end.
 */
#include "korvane/render/SvgGraphics.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "korvane/Error.hpp"
#include "korvane/render/Base64.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/detail/FontList.hpp"
#include "korvane/render/detail/Usable.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// A number with at most the given decimals, in the "C" form.
std::string N(double v, int decimals = 2) {
    // Rounds before formatting, and adding 0.0 turns a negative zero into plain zero: -0.001
    // becomes -0.0 and then "0", never "-0".
    const double scale = decimals == 1 ? 10 : 100;
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::round(v * scale) / scale + 0.0, std::chars_format::fixed, decimals);
    // Trailing zeros can be stripped because the text holds a decimal point, which stops the loop:
    // "100.00" becomes "100." and then "100", while "2.50" becomes "2.5".
    std::string s(buf, res.ptr);
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Path coordinates: a tenth of a pixel is finer than any stroke.
std::string P(double v) {
    return N(v, 1);
}

std::string Hex(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.R, c.G, c.B);
    return buf;
}

// Works one character at a time, so the ampersand of an entity just written is not escaped again.
// Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Family names as a browser looks them up: the faces the other surfaces draw with, in their order, with
// Arial beside its metric-compatible twin for viewers that have only the original.
std::string Families(const Font& font) {
    std::string list;
    for (const auto& family : FontFamilies(font.Family)) {
        list += "'" + Escape(family) + "', ";
        if (family == "Liberation Sans" && font.Family != "Arial") list += "Arial, ";
    }
    return list + "sans-serif";
}

}  // namespace

// State shared by the drawing calls. The body and the definitions are separate streams because a
// definition is often discovered only while a shape is being written, yet it belongs in the block
// before the body.
struct SvgGraphics::Impl {
    std::string path;
    double width, height;
    // The file's size and the part of the drawing it shows (x, y, width, height): the drawing by default.
    double fileWidth = 0, fileHeight = 0;
    double viewX = 0, viewY = 0, viewW = 0, viewH = 0;
    std::ostringstream body;
    std::ostringstream defs;
    // Fore and back colour of a hatch to the id of its pattern, so repeated hatches share one
    // definition.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> hatches;
    // One counter for both text clips ("t") and region clips ("c"); ids stay unique, though the
    // numbers of either kind may have gaps.
    int clips = 0;
    // Whether a clip group is open in the body; it must be closed before another clip starts and
    // before the file ends.
    bool inGroup = false;
    bool finished = false;
    // Text is measured by a cairo surface so that widths and baselines match the PNG.
    CairoBitmap measureBitmap{1, 1};
    // Declared after its bitmap on purpose: members are destroyed in reverse order, and the bitmap
    // must outlive the surface drawing on it.
    CairoGraphics measure{measureBitmap};

    // Packs a colour as ARGB so that it can order the map: A 255, R 1, G 2, B 3 gives 0xFF010203.
    // Alpha is included, so hatches differing only in opacity get their own patterns.
    static std::uint32_t Key(Color c) {
        return static_cast<std::uint32_t>(c.A) << 24 | static_cast<std::uint32_t>(c.R) << 16 |
               static_cast<std::uint32_t>(c.G) << 8 | c.B;
    }

    // The hex form carries no alpha, so opacity goes in its own attribute and is left out when the
    // colour is opaque. Alpha 128 gives 128 / 255, written as 0.5.
    std::string Paint(const char* attribute, Color c) {
        std::string s = std::string(" ") + attribute + "=\"" + Hex(c) + "\"";
        if (c.A != 255) s += std::string(" ") + attribute + "-opacity=\"" + N(c.A / 255.0) + "\"";
        return s;
    }

    std::string Fill(const Brush& brush) {
        if (const auto* solid = std::get_if<SolidBrush>(&brush)) return Paint("fill", solid->color);
        const auto& hatch = std::get<HatchBrush>(brush);
        const auto key = std::make_pair(Key(hatch.ForeColor), Key(hatch.BackColor));
        auto it = hatches.find(key);
        if (it == hatches.end()) {
            // The id comes from the map's size before insertion, so the first is "h1"; entries are
            // never removed, which keeps the ids unique.
            const std::string id = "h" + std::to_string(hatches.size() + 1);
            defs << "<pattern id=\"" << id << "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">";
            // A fully transparent back colour gets no rectangle, so whatever lies under the hatch
            // shows between its lines.
            if (hatch.BackColor.A != 0)
                defs << "<rect width=\"8\" height=\"8\"" << Paint("fill", hatch.BackColor) << "/>";
            // The two short strokes at the corners complete the diagonals of neighbouring tiles;
            // without them the lines would look notched where tiles meet.
            defs << "<path d=\"M0 0L8 8M-1 7L1 9M7 -1L9 1\"" << Paint("stroke", hatch.ForeColor) << "/></pattern>\n";
            it = hatches.emplace(key, id).first;
        }
        return " fill=\"url(#" + it->second + ")\"";
    }

    static std::string Stroke(const Pen& pen) {
        // A width that is zero, negative or not finite falls back to 1 px, so the outline still
        // appears.
        const double w = std::isfinite(pen.Width) && pen.Width > 0 ? pen.Width : 1.0;
        std::string s = " fill=\"none\" stroke=\"" + Hex(pen.color) + "\"";
        if (pen.color.A != 255) s += " stroke-opacity=\"" + N(pen.color.A / 255.0) + "\"";
        return s + " stroke-width=\"" + N(w) + "\" stroke-linejoin=\"round\"";
    }

    // Needs at least one point, which the callers ensure through Drawable. Each Bezier segment
    // starts where the previous one ended, so only its two control points and its end are written.
    // The closing Z makes the ends a proper join instead of two loose caps.
    static std::string Spline(std::span<const PointF> points, bool closed) {
        std::string d = "M" + P(points.front().X) + " " + P(points.front().Y);
        for (const auto& s : CardinalToBezier(points, closed))
            d += "C" + P(s.C1.X) + " " + P(s.C1.Y) + " " + P(s.C2.X) + " " + P(s.C2.Y) + " " + P(s.P3.X) + " " +
                 P(s.P3.Y);
        return closed ? d + "Z" : d;
    }

    // x is the left edge of the text, or its right edge when end is set.
    void Text(const std::string& text, const Font& font, const Brush& brush, double x, double top, bool end,
              const std::string& clip) {
        // SVG places text by its baseline, while callers give the top of the layout box.
        const double baseline = top + measure.Ascent(font);
        // A right-to-left paragraph is marked so that a viewer orders its runs as the other surfaces do;
        // its start is then its right edge.
        const bool rtl = measure.IsRightToLeft(text);
        // The anchor is relative to reading direction. Left-to-right text with x at its right edge
        // needs "end", and so does right-to-left text with x at its left edge. Right-to-left text
        // with x at its right edge needs "start"; plain left-to-right text uses the default.
        const char* anchor = end != rtl ? " text-anchor=\"end\"" : rtl ? " text-anchor=\"start\"" : "";
        body << "<text x=\"" << N(x) << "\" y=\"" << N(baseline) << "\" font-family=\"" << Families(font)
             << "\" font-size=\"" << N(font.SizeInPixels()) << "px\""
             << (font.Style == FontStyle::Bold ? " font-weight=\"bold\"" : "") << anchor
             << (rtl ? " direction=\"rtl\" unicode-bidi=\"embed\"" : "") << Fill(brush) << clip
             << " xml:space=\"preserve\">" << Escape(text) << "</text>\n";
    }
};

namespace {

// A spline needs two points to have a path.
bool Drawable(std::span<const PointF> points) {
    return points.size() >= 2 && Usable(points);
}

bool Drawable(const RectangleF& r) {
    return Usable(r) && r.Width > 0 && r.Height > 0;
}

}  // namespace

SvgGraphics::SvgGraphics(std::string path, double width, double height, Color background)
    : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->width = width;
    impl_->height = height;
    // The background is the first element of the body, so later drawing covers it. It spans the
    // drawing only, not the paper around it.
    impl_->body << "<rect width=\"" << N(width) << "\" height=\"" << N(height) << "\""
                << impl_->Paint("fill", background) << "/>\n";
}

SvgGraphics::~SvgGraphics() {
    try {
        Finish();
    } catch (const Error&) {
        // A destructor cannot report; the host calls Finish to hear of failures.
    }
}

// Only stores the view, so it may be called before or after drawing and the last call wins. The
// scale is a divisor and must not be zero. With x = 50, scale = 0.5 and paper 800 wide, the view
// starts at -100 and is 1600 wide, which puts the drawing's origin at (0 + 100) * 0.5 = 50 px.
void SvgGraphics::Place(double paperWidth, double paperHeight, double x, double y, double scale) {
    impl_->fileWidth = paperWidth;
    impl_->fileHeight = paperHeight;
    impl_->viewX = -x / scale;
    impl_->viewY = -y / scale;
    impl_->viewW = paperWidth / scale;
    impl_->viewH = paperHeight / scale;
}

void SvgGraphics::Finish() {
    if (impl_->finished) return;
    // Set before the file is opened, so after a failure the destructor does not try again.
    impl_->finished = true;
    if (impl_->inGroup) impl_->body << "</g>\n";
    std::ofstream out(impl_->path, std::ios::binary | std::ios::trunc);
    if (!out) throw FileError(impl_->path, "cannot be written");
    const bool paper = impl_->fileWidth > 0;
    const double fw = paper ? impl_->fileWidth : impl_->width, fh = paper ? impl_->fileHeight : impl_->height;
    const double vx = paper ? impl_->viewX : 0, vy = paper ? impl_->viewY : 0;
    const double vw = paper ? impl_->viewW : impl_->width, vh = paper ? impl_->viewH : impl_->height;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << N(fw) << "px\" height=\"" << N(fh)
        << "px\" viewBox=\"" << N(vx) << " " << N(vy) << " " << N(vw) << " " << N(vh) << "\">\n"
        << "<defs>\n"
        << impl_->defs.str() << "</defs>\n";
    // White paper goes under the body and fills the whole view, margins included, which the
    // drawing's own background does not reach.
    if (paper)
        out << "<rect x=\"" << N(vx) << "\" y=\"" << N(vy) << "\" width=\"" << N(vw) << "\" height=\"" << N(vh)
            << "\" fill=\"#FFFFFF\"/>\n";
    out << impl_->body.str() << "</svg>\n";
    // Closing flushes the buffered output, so the check after it also catches errors that appear
    // only then, such as a full disk.
    out.close();
    if (!out) throw FileError(impl_->path, "could not be written completely");
}

void SvgGraphics::DoDrawLine(const Pen& pen, PointF p1, PointF p2) {
    if (impl_->finished || !Usable(p1) || !Usable(p2)) return;
    impl_->body << "<path d=\"M" << N(p1.X) << " " << N(p1.Y) << "L" << N(p2.X) << " " << N(p2.Y) << "\""
                << Impl::Stroke(pen) << "/>\n";
}

void SvgGraphics::DoDrawCurve(const Pen& pen, std::span<const PointF> points) {
    if (impl_->finished || !Drawable(points)) return;
    impl_->body << "<path d=\"" << Impl::Spline(points, false) << "\"" << Impl::Stroke(pen) << "/>\n";
}

void SvgGraphics::DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) {
    if (impl_->finished || !Drawable(points)) return;
    impl_->body << "<path d=\"" << Impl::Spline(points, true) << "\"" << Impl::Stroke(pen) << "/>\n";
}

void SvgGraphics::DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) {
    if (impl_->finished || !Drawable(points)) return;
    // With the even-odd rule, a region that a self-crossing curve encloses twice stays unfilled.
    impl_->body << "<path d=\"" << Impl::Spline(points, true) << "\" fill-rule=\"evenodd\"" << impl_->Fill(brush)
                << "/>\n";
}

void SvgGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) {
    if (impl_->finished || text.empty() || !Usable(PointF{x, y}) || !UsableFont(font)) return;
    impl_->Text(text, font, brush, x, y, false, "");
}

void SvgGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                               const StringFormat& format) {
    if (impl_->finished || text.empty() || !Drawable(box) || !UsableFont(font)) return;
    // Text wider than its box is clipped to it, as on the other surfaces.
    std::string clip;
    // Half a pixel of slack keeps rounding of the measured width from causing a clip: text
    // measured at 101 px is left alone in a box of 100.6 but clipped in one of 100.4.
    if (impl_->measure.MeasureText(text, font) > box.Width + 0.5) {
        const std::string id = "t" + std::to_string(++impl_->clips);
        impl_->defs << "<clipPath id=\"" << id << "\"><rect x=\"" << N(box.X) << "\" y=\"" << N(box.Y) << "\" width=\""
                    << N(box.Width) << "\" height=\"" << N(box.Height) << "\"/></clipPath>\n";
        clip = " clip-path=\"url(#" + id + ")\"";
    }
    const bool far = format.Alignment == StringAlignment::Far;
    // Far alignment anchors the text at the box's right edge; any other alignment starts at the
    // left.
    impl_->Text(text, font, brush, far ? box.X + box.Width : box.X, box.Y, far, clip);
}

void SvgGraphics::DoFillRectangle(const Brush& brush, const RectangleF& r) {
    if (impl_->finished || !Drawable(r)) return;
    impl_->body << "<rect x=\"" << N(r.X) << "\" y=\"" << N(r.Y) << "\" width=\"" << N(r.Width) << "\" height=\""
                << N(r.Height) << "\"" << impl_->Fill(brush) << "/>\n";
}

void SvgGraphics::DoFillEllipse(const Brush& brush, const RectangleF& r) {
    if (impl_->finished || !Drawable(r)) return;
    // SVG wants a centre and radii, so a box at X = 10 with width 20 becomes cx = 20, rx = 10.
    impl_->body << "<ellipse cx=\"" << N(r.X + r.Width / 2) << "\" cy=\"" << N(r.Y + r.Height / 2) << "\" rx=\""
                << N(r.Width / 2) << "\" ry=\"" << N(r.Height / 2) << "\"" << impl_->Fill(brush) << "/>\n";
}

void SvgGraphics::DoDrawEllipse(const Pen& pen, const RectangleF& r) {
    if (impl_->finished || !Drawable(r)) return;
    impl_->body << "<ellipse cx=\"" << N(r.X + r.Width / 2) << "\" cy=\"" << N(r.Y + r.Height / 2) << "\" rx=\""
                << N(r.Width / 2) << "\" ry=\"" << N(r.Height / 2) << "\"" << Impl::Stroke(pen) << "/>\n";
}

// A new clip replaces the old one instead of narrowing it, because the open group is closed first.
// A negative width or height is written as 0, which hides what is drawn under that clip.
void SvgGraphics::DoSetClip(const Region& region) {
    if (impl_->finished) return;
    if (impl_->inGroup) impl_->body << "</g>\n";
    impl_->inGroup = false;
    const RectangleF& r = region.Rect;
    // A clip that cannot be written leaves drawing unclipped, as on the cairo surfaces.
    if (!Usable(r)) return;
    const std::string id = "c" + std::to_string(++impl_->clips);
    impl_->defs << "<clipPath id=\"" << id << "\"><rect x=\"" << N(r.X) << "\" y=\"" << N(r.Y) << "\" width=\""
                << N(std::max(r.Width, 0.0f)) << "\" height=\"" << N(std::max(r.Height, 0.0f)) << "\"/></clipPath>\n";
    impl_->body << "<g clip-path=\"url(#" << id << ")\">\n";
    impl_->inGroup = true;
}

// Does not look at the finished flag, so measuring still works after the file is written.
std::int32_t SvgGraphics::DoMeasureText(const std::string& text, const Font& font) {
    return impl_->measure.MeasureText(text, font);
}

void SvgGraphics::DoDrawImage(const Bitmap& image, const RectangleF& box) {
    const std::int32_t w = image.Width(), h = image.Height();
    if (impl_->finished || !Drawable(box) || w <= 0 || h <= 0) return;
    std::string png;
    // A cairo bitmap can encode itself; any other kind is first copied pixel by pixel into one,
    // starting from transparent. The PNG is embedded in the file as Base64, so the SVG needs no
    // picture beside it.
    if (const auto* cairo = dynamic_cast<const CairoBitmap*>(&image)) {
        png = cairo->PngBytes();
    } else {
        CairoBitmap copy(w, h, Colors::Transparent);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) copy.SetPixel(x, y, image.GetPixel(x, y));
        png = copy.PngBytes();
    }
    // Turning off aspect preservation stretches the picture to fill the box exactly; by default a
    // viewer would fit it inside and centre it.
    impl_->body << "<image x=\"" << N(box.X) << "\" y=\"" << N(box.Y) << "\" width=\"" << N(box.Width) << "\" height=\""
                << N(box.Height) << "\" preserveAspectRatio=\"none\" href=\"data:image/png;base64," << Base64(png)
                << "\"/>\n";
}

}  // namespace korvane
