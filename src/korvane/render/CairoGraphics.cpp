/*
 * Draws lines, curves, ellipses, images and text through cairo onto a borrowed bitmap, an SVG file
 * or a PDF file, with Pango shaping the text. The bitmap constructor and the two file factories
 * give an Impl its surface and then call Init, which creates the cairo and Pango contexts shared
 * by later drawing and measuring. Drawing calls check their input, set the source and path they
 * need, and do nothing once Finish has run. Finish completes a vector file and reports errors that
 * cairo has collected along the way; the destructor calls it if the caller did not.
 */
#include "korvane/render/CairoGraphics.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

#include "korvane/render/detail/FontList.hpp"
#include "korvane/render/detail/Pixels.hpp"
#include "korvane/render/detail/Usable.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Finds the installed font closest to the request. The caller owns the returned pattern and must
// destroy it; it can be null.
FcPattern* MatchFont(const Font& font) {
    FcPattern* pattern = FcPatternCreate();
    auto add = [&](const char* name) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
    };
    // Order is preference: the font's own families come first, and the generic sans-serif stands
    // behind them as the last resort.
    for (const auto& family : FontFamilies(font.Family)) add(family.c_str());
    add("sans-serif");
    FcPatternAddInteger(pattern, FC_WEIGHT, font.Style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Fontconfig expects both substitutions before a match: the first applies the configured
    // aliases, the second fills in properties left unset.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

void SetColor(cairo_t* cr, Color c) {
    cairo_set_source_rgba(cr, c.R / 255.0, c.G / 255.0, c.B / 255.0, c.A / 255.0);
}

// An 8 x 8 tile like the host toolkit's forward-diagonal hatch: one line from
// top-left to bottom-right on the back colour.
cairo_pattern_t* HatchPattern(const HatchBrush& brush) {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_t* cr = cairo_create(tile);
    // With SOURCE the line's cells replace the back colour instead of blending with it, which
    // matters for a translucent fore colour.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    SetColor(cr, brush.BackColor);
    cairo_paint(cr);
    SetColor(cr, brush.ForeColor);
    // Cells (0,0) to (7,7); the last one touches cell (0,0) of the tile diagonally below, so the
    // line runs on unbroken when the tile repeats.
    for (int i = 0; i < 8; ++i) cairo_rectangle(cr, i, i, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // The pattern keeps its own reference to the tile. The pattern itself is the caller's to
    // destroy.
    cairo_surface_destroy(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    // Nearest sampling keeps the hatch cells hard-edged instead of blurring them into each other
    // when the drawing is scaled.
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return pattern;
}

// A brush is either solid or hatched, so std::get cannot fail once the solid case is ruled out.
void SetBrush(cairo_t* cr, const Brush& brush) {
    if (const auto* solid = std::get_if<SolidBrush>(&brush)) {
        SetColor(cr, solid->color);
        return;
    }
    cairo_pattern_t* pattern = HatchPattern(std::get<HatchBrush>(brush));
    cairo_set_source(cr, pattern);
    // The context holds its own reference while the pattern is its source.
    cairo_pattern_destroy(pattern);
}

void SetPen(cairo_t* cr, const Pen& pen) {
    SetColor(cr, pen.color);
    // A width of 0, below 0, infinite or NaN becomes 1; a width of 2.5 stays 2.5.
    cairo_set_line_width(cr, std::isfinite(pen.Width) && pen.Width > 0 ? pen.Width : 1.0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

// Builds the path only; the caller strokes or fills it. The points must not be empty, because
// front() is read for the start.
void SplinePath(cairo_t* cr, std::span<const PointF> points, bool closed) {
    const auto segments = CardinalToBezier(points, closed);
    cairo_new_path(cr);
    cairo_move_to(cr, points.front().X, points.front().Y);
    // Each Bezier piece starts where the previous one ended, so only its two control points and
    // its end are passed on.
    for (const auto& s : segments) cairo_curve_to(cr, s.C1.X, s.C1.Y, s.C2.X, s.C2.Y, s.P3.X, s.P3.Y);
    if (closed) cairo_close_path(cr);
}

// Draws a unit circle under a scaled matrix: a 100 x 50 box gives radii 50 and 25. Width and
// height must be above 0, since a zero scale cannot be inverted and puts the context into an error
// state.
void EllipsePath(cairo_t* cr, const RectangleF& r) {
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, r.X + r.Width / 2.0, r.Y + r.Height / 2.0);
    cairo_scale(cr, r.Width / 2.0, r.Height / 2.0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    // Restoring the matrix keeps the path, which is not part of the saved state, and lets a later
    // stroke have the same width all round.
    cairo_restore(cr);
}

// The family list Pango tries character by character; a name with a comma would split the list.
std::string PangoFamilies(const std::string& family) {
    // The families "Arial" and "Noto Sans" give "Arial,Noto Sans,sans-serif".
    std::string list;
    for (const auto& f : FontFamilies(family)) {
        if (f.find(',') != std::string::npos) continue;
        list += f + ",";
    }
    return list + "sans-serif";
}

// Pango replaces bytes that are not UTF-8 itself but complains on stderr; a text from a file may hold them.
std::string ValidUtf8(const std::string& text) {
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    // GLib puts the replacement character U+FFFD where bytes are invalid and returns a new buffer,
    // which must go back through g_free.
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string out(valid);
    g_free(valid);
    return out;
}

}  // namespace

// The state behind one CairoGraphics. The surface has to be set before Init; the context, the
// cached faces and the Pango objects are owned here and released together.
struct CairoGraphics::Impl {
    cairo_surface_t* surface = nullptr;  // owned for vector output, borrowed from the bitmap otherwise
    bool ownsSurface = false;
    std::string path;  // vector output file
    bool pdf = false;
    cairo_t* cr = nullptr;
    // Set once by Finish and never cleared; from then on Active() is false.
    bool finished = false;
    // The requested face alone gives the vertical metrics (ascent, line height), so a line holding
    // a fallback face stands where its Latin neighbours do.
    std::map<std::pair<std::string, bool>, cairo_font_face_t*> faces;
    // Pango shapes, measures and draws every text, falling back face by face along the family list.
    PangoContext* pango = nullptr;
    // The font features that Shape puts on every layout.
    PangoAttrList* attributes = nullptr;
    // One entry for each drawn line with a character no font could show; a line drawn twice is
    // listed twice, and one only measured is not listed.
    std::vector<std::string> missingGlyphs;

    // Also runs when a factory throws before Init, hence the null checks. A borrowed surface is
    // left to its bitmap.
    ~Impl() {
        if (attributes) pango_attr_list_unref(attributes);
        if (pango) g_object_unref(pango);
        for (auto& [key, face] : faces) cairo_font_face_destroy(face);
        if (cr) cairo_destroy(cr);
        if (ownsSurface && surface) cairo_surface_destroy(surface);
    }

    void Init() {
        cr = cairo_create(surface);
        // Even-odd leaves a region empty where a path encloses it twice, so a closed curve that
        // crosses itself can show holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
        // The same metrics on every kind of surface, so a label box fits its
        // text in the PNG as in the PDF.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        cairo_set_font_options(cr, options);
        pango = pango_cairo_create_context(cr);
        pango_cairo_context_set_font_options(pango, options);
        // Glyphs at their exact advances, as the measurements assume.
        pango_context_set_round_glyph_positions(pango, FALSE);
        cairo_font_options_destroy(options);
        // Latin text keeps the spacing it was laid out with: no kerning, no optional ligatures.
        // Arabic joining and its required ligatures are not optional and stay.
        attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0"));
    }

    // The guard for drawing calls. Measuring tests only for a context, so it does not depend on
    // Finish.
    bool Active() const { return !finished && cr != nullptr; }

    void SelectFont(const Font& font) {
        // Size is not part of the key: one face serves all sizes, and the size is set anew on each
        // call.
        const auto key = std::make_pair(font.Family, font.Style == FontStyle::Bold);
        auto it = faces.find(key);
        if (it == faces.end()) {
            cairo_font_face_t* face = nullptr;
            if (FcPattern* match = MatchFont(font)) {
                face = cairo_ft_font_face_create_for_pattern(match);
                // The cairo face keeps what it needs from the pattern, so the match can go at
                // once.
                FcPatternDestroy(match);
            }
            // If there is no match or the face cannot be made, cairo's built-in font selection
            // steps in, so the cache never holds a face that failed at creation.
            if (!face || cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
                if (face) cairo_font_face_destroy(face);
                face = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                                  key.second ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
            }
            it = faces.emplace(key, face).first;
        }
        cairo_set_font_face(cr, it->second);
        cairo_set_font_size(cr, font.SizeInPixels());
    }

    // One line of text shaped in the font's family list; the caller unrefs it.
    PangoLayout* Shape(const std::string& text, const Font& font) {
        // Brings Pango in line with the context's present matrix, which Place may have changed
        // since the last text.
        pango_cairo_update_context(cr, pango);
        PangoLayout* layout = pango_layout_new(pango);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        PangoFontDescription* description = pango_font_description_new();
        pango_font_description_set_family(description, PangoFamilies(font.Family).c_str());
        pango_font_description_set_weight(description,
                                          font.Style == FontStyle::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // An absolute size is in device units and not scaled by a resolution as points would be.
        // Pango counts 1024 units to one, so 12 px is passed as 12288.
        pango_font_description_set_absolute_size(description, font.SizeInPixels() * PANGO_SCALE);
        pango_layout_set_font_description(layout, description);
        pango_font_description_free(description);
        pango_layout_set_attributes(layout, attributes);
        const std::string valid = ValidUtf8(text);
        pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
        return layout;
    }

    static double Width(PangoLayout* layout) {
        PangoRectangle logical;
        // The logical box counts advances, blanks included, where the ink box would cover only the
        // visible marks. 51200 units give 50 px.
        pango_layout_get_extents(layout, nullptr, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }

    // Width in pixels of a single line, not rounded. It shapes the text just as ShowLine does, so
    // measured and drawn widths agree.
    double Advance(const std::string& text, const Font& font) {
        if (text.empty()) return 0;
        PangoLayout* layout = Shape(text, font);
        const double w = Width(layout);
        g_object_unref(layout);
        return w;
    }

    // Text with its layout box's top-left at (x, y): the first baseline lies one ascent down.
    // Right-to-left runs come out in reading order within the line.
    void ShowLine(const std::string& text, const Font& font, double x, double y) {
        if (text.empty()) return;
        cairo_font_extents_t fe;
        // Reads the face now set on the context, so SelectFont must have run for the same font.
        cairo_font_extents(cr, &fe);
        PangoLayout* layout = Shape(text, font);
        if (pango_layout_get_unknown_glyphs_count(layout) > 0) missingGlyphs.push_back(text);
        cairo_move_to(cr, x, y + fe.ascent);
        // Pango places the baseline of the line at the current point, which is why the ascent was
        // added to y.
        pango_cairo_show_layout_line(cr, pango_layout_get_line_readonly(layout, 0));
        // Drops the current point left by the move, so it cannot become part of the next path.
        cairo_new_path(cr);
        g_object_unref(layout);
    }
};

CairoGraphics::CairoGraphics(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// ownsSurface stays false, and no background is painted, because the bitmap was filled when it was
// created.
CairoGraphics::CairoGraphics(CairoBitmap& target) : impl_(std::make_unique<Impl>()) {
    impl_->surface = target.Surface();
    impl_->Init();
}

namespace {

// Replaces what is there instead of blending; the restore brings back the normal operator for
// later drawing. Painting is limited by the clip, so a full page needs the clip reset first.
void PaintBackground(cairo_t* cr, Color background) {
    cairo_save(cr);
    SetColor(cr, background);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

CairoGraphics CairoGraphics::Svg(const std::string& path, double width, double height, Color background) {
    auto impl = std::make_unique<Impl>();
    impl->surface = cairo_svg_surface_create(path.c_str(), width, height);
    // Set before the status check, so that the throw below still releases the surface through
    // ~Impl.
    impl->ownsSurface = true;
    impl->path = path;
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS)
        throw FileError(path, cairo_status_to_string(cairo_surface_status(impl->surface)));
    // User units are pixels, so a width of 800 is written as 800 px.
    cairo_svg_surface_set_document_unit(impl->surface, CAIRO_SVG_UNIT_PX);
    impl->Init();
    PaintBackground(impl->cr, background);
    return CairoGraphics(std::move(impl));
}

CairoGraphics CairoGraphics::Pdf(const std::string& path, double width, double height, Color background) {
    auto impl = std::make_unique<Impl>();
    // PDF measures in points; a pixel at 96 per inch is 0.75 pt.
    impl->surface = cairo_pdf_surface_create(path.c_str(), width * 0.75, height * 0.75);
    impl->ownsSurface = true;
    impl->path = path;
    if (cairo_surface_status(impl->surface) != CAIRO_STATUS_SUCCESS)
        throw FileError(path, cairo_status_to_string(cairo_surface_status(impl->surface)));
    impl->pdf = true;
    impl->Init();
    // Lets callers go on drawing in pixels: an 800 x 600 page is 600 x 450 pt, and its corner
    // (800, 600) lands on (600, 450). It must follow Init, which creates the context.
    cairo_scale(impl->cr, 0.75, 0.75);
    PaintBackground(impl->cr, background);
    return CairoGraphics(std::move(impl));
}

CairoGraphics::~CairoGraphics() {
    // A moved-from object has no Impl and nothing to finish.
    if (impl_ && !impl_->finished) {
        try {
            Finish();
        } catch (const Error&) {
            // A destructor cannot report; callers who need to know call Finish.
        }
    }
}

// After a move the source holds no Impl. Finish and the destructor allow for that; the drawing and
// measuring methods do not, so they must not be called on it.
CairoGraphics::CairoGraphics(CairoGraphics&&) noexcept = default;
CairoGraphics& CairoGraphics::operator=(CairoGraphics&&) noexcept = default;

// A second call returns at once, also when the first one threw.
void CairoGraphics::Finish() {
    if (!impl_ || impl_->finished) return;
    // Set before anything can throw, so the destructor does not try again after a failure.
    impl_->finished = true;
    // A context keeps its first error and ignores later drawing, so one check here covers all the
    // calls before it.
    const cairo_status_t drawStatus = cairo_status(impl_->cr);
    cairo_surface_flush(impl_->surface);
    // Finishing writes out the rest of the file. A borrowed bitmap surface is only flushed and can
    // still be used.
    if (impl_->ownsSurface) cairo_surface_finish(impl_->surface);
    const cairo_status_t surfaceStatus = cairo_surface_status(impl_->surface);
    // A drawing error takes precedence over the state of the surface.
    const cairo_status_t status = drawStatus != CAIRO_STATUS_SUCCESS ? drawStatus : surfaceStatus;
    if (status != CAIRO_STATUS_SUCCESS)
        throw FileError(impl_->path.empty() ? std::string("image surface") : impl_->path,
                        cairo_status_to_string(status));
}

// Has an effect only on PDF output. Ends the current page and starts one of the given pixel size;
// the matrix carries over, including one set by Place.
void CairoGraphics::NewPage(double width, double height, Color background) {
    if (!impl_->Active() || !impl_->pdf) return;
    cairo_show_page(impl_->cr);
    // Cairo wants the size set after the old page is out and before anything is drawn on the new
    // one.
    cairo_pdf_surface_set_size(impl_->surface, width * 0.75, height * 0.75);
    // A clip left from the last page would keep the background from covering the whole new one.
    cairo_reset_clip(impl_->cr);
    PaintBackground(impl_->cr, background);
}

// Moves the origin to (x, y), in unscaled pixels, and scales what follows. Starting from the
// identity makes each call replace the previous placement. In a PDF, Place(100, 50, 2) takes the
// point (10, 10) to (120, 70) px, which is (90, 52.5) pt.
void CairoGraphics::Place(double x, double y, double scale) {
    if (!impl_->Active()) return;
    cairo_identity_matrix(impl_->cr);
    if (impl_->pdf) cairo_scale(impl_->cr, 0.75, 0.75);
    cairo_translate(impl_->cr, x, y);
    cairo_scale(impl_->cr, scale, scale);
}

// Path of the font file that the match used by SelectFont leads to, or an empty string if there is
// none.
std::string CairoGraphics::ResolveFontFile(const Font& font) {
    FcPattern* match = MatchFont(font);
    if (!match) return {};
    FcChar8* file = nullptr;
    std::string out;
    // The file name belongs to the match, so it is copied before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        out = reinterpret_cast<const char*>(file);
    FcPatternDestroy(match);
    return out;
}

void CairoGraphics::DoDrawLine(const Pen& pen, PointF p1, PointF p2) {
    if (!impl_->Active() || !Usable(p1) || !Usable(p2)) return;
    cairo_t* cr = impl_->cr;
    SetPen(cr, pen);
    cairo_new_path(cr);
    cairo_move_to(cr, p1.X, p1.Y);
    cairo_line_to(cr, p2.X, p2.Y);
    cairo_stroke(cr);
}

void CairoGraphics::DoDrawCurve(const Pen& pen, std::span<const PointF> points) {
    if (!impl_->Active() || !Usable(points)) return;
    SetPen(impl_->cr, pen);
    SplinePath(impl_->cr, points, false);
    cairo_stroke(impl_->cr);
}

void CairoGraphics::DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) {
    if (!impl_->Active() || !Usable(points)) return;
    SetPen(impl_->cr, pen);
    SplinePath(impl_->cr, points, true);
    cairo_stroke(impl_->cr);
}

// Filled by the even-odd rule set in Init.
void CairoGraphics::DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) {
    if (!impl_->Active() || !Usable(points)) return;
    SetBrush(impl_->cr, brush);
    SplinePath(impl_->cr, points, true);
    cairo_fill(impl_->cr);
}

// (x, y) is the top-left of the first line, not its baseline. Text that is empty, or a font or
// point that is not usable, draws nothing.
void CairoGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) {
    if (!impl_->Active() || text.empty() || !UsableFont(font) || !Usable(PointF{x, y})) return;
    impl_->SelectFont(font);
    SetBrush(impl_->cr, brush);
    std::size_t start = 0;
    cairo_font_extents_t fe;
    cairo_font_extents(impl_->cr, &fe);
    double top = y;
    // Explicit line breaks start new lines; nothing else wraps.
    while (start <= text.size()) {
        // Each pass handles one line. "a\nb" gives "a" at y and "b" one line height lower; a break
        // at the very end adds an empty line, which draws nothing.
        const std::size_t end = text.find('\n', start);
        impl_->ShowLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start), font, x, top);
        if (end == std::string::npos) break;
        start = end + 1;
        // The step comes from the requested face, so a fallback font in one line does not shift
        // the next.
        top += fe.height;
    }
}

// Draws text wrapped and clipped to a box. Lines are collected first and drawn afterwards,
// starting at the top of the box.
void CairoGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                                 const StringFormat& format) {
    if (!impl_->Active() || text.empty() || !UsableFont(font) || !Usable(box)) return;
    if (box.Width <= 0 || box.Height <= 0) return;
    cairo_t* cr = impl_->cr;
    impl_->SelectFont(font);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);

    // Greedy wrapping at blanks; a word wider than the box stays whole and is clipped.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos <= paragraph.size()) {
            std::size_t blank = paragraph.find(' ', pos);
            const std::string word =
                paragraph.substr(pos, blank == std::string::npos ? std::string::npos : blank - pos);
            const std::string candidate = line.empty() ? word : line + " " + word;
            // With a box 100 wide, words of 40 and blanks of 5, two words make 85 and fit; a third
            // makes 130, so the line is closed and the third word starts the next. The 0.01
            // absorbs rounding, so text exactly as wide as the box stays on one line.
            if (!line.empty() && impl_->Advance(candidate, font) > box.Width + 0.01) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (blank == std::string::npos) break;
            pos = blank + 1;
        }
        // Pushed even when empty, so that a blank line in the text keeps its height.
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }

    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, box.X, box.Y, box.Width, box.Height);
    // Narrows any clip already set by DoSetClip; the restore at the end brings that one back.
    cairo_clip(cr);
    SetBrush(cr, brush);
    double top = box.Y;
    for (const auto& line : lines) {
        // Stops at the first line that would start at or below the bottom edge. A line that starts
        // inside is drawn and cut off at the edge.
        if (top >= box.Y + box.Height) break;
        // Only Far aligns right: in a box at X = 10 and 100 wide, a line of 30 starts at 80. Other
        // alignments start at the left edge.
        const double x =
            format.Alignment == StringAlignment::Far ? box.X + box.Width - impl_->Advance(line, font) : box.X;
        impl_->ShowLine(line, font, x, top);
        top += fe.height;
    }
    cairo_restore(cr);
}

void CairoGraphics::DoFillRectangle(const Brush& brush, const RectangleF& rect) {
    if (!impl_->Active() || !Usable(rect) || rect.Width <= 0 || rect.Height <= 0) return;
    SetBrush(impl_->cr, brush);
    cairo_new_path(impl_->cr);
    cairo_rectangle(impl_->cr, rect.X, rect.Y, rect.Width, rect.Height);
    cairo_fill(impl_->cr);
}

void CairoGraphics::DoFillEllipse(const Brush& brush, const RectangleF& rect) {
    // An empty box has to be skipped here, because EllipsePath cannot scale by 0.
    if (!impl_->Active() || !Usable(rect) || rect.Width <= 0 || rect.Height <= 0) return;
    SetBrush(impl_->cr, brush);
    EllipsePath(impl_->cr, rect);
    cairo_fill(impl_->cr);
}

void CairoGraphics::DoDrawEllipse(const Pen& pen, const RectangleF& rect) {
    if (!impl_->Active() || !Usable(rect) || rect.Width <= 0 || rect.Height <= 0) return;
    SetPen(impl_->cr, pen);
    EllipsePath(impl_->cr, rect);
    cairo_stroke(impl_->cr);
}

void CairoGraphics::DoSetClip(const Region& region) {
    if (!impl_->Active()) return;
    const RectangleF& r = region.Rect;
    // Cairo can only narrow a clip, so the old one is removed first. A rectangle that is not
    // usable therefore leaves drawing unclipped.
    cairo_reset_clip(impl_->cr);
    if (!Usable(r)) return;
    cairo_new_path(impl_->cr);
    // Negative sizes count as 0, and an empty rectangle clips everything away.
    cairo_rectangle(impl_->cr, r.X, r.Y, std::max(r.Width, 0.0f), std::max(r.Height, 0.0f));
    cairo_clip(impl_->cr);
}

// Distance from the top of a line to its baseline, the same value ShowLine adds to y. It leaves
// the font selected on the context.
double CairoGraphics::Ascent(const Font& font) {
    if (!impl_->cr || !UsableFont(font)) return 0;
    impl_->SelectFont(font);
    cairo_font_extents_t fe;
    cairo_font_extents(impl_->cr, &fe);
    return fe.ascent;
}

// Width in whole pixels, rounded up; 0 if the text is empty or the font is not usable.
std::int32_t CairoGraphics::DoMeasureText(const std::string& text, const Font& font) {
    if (!impl_->cr || text.empty() || !UsableFont(font)) return 0;
    // Lines broken by hand are as wide as the widest of them.
    double advance = 0;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        advance = std::max(advance, impl_->Advance(line, font));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    // Pango rounds each advance to 1/1024 px: a width that is a whole number of pixels must not
    // round up to the next one for that.
    const double slack = 1e-3 + 0.5 * static_cast<double>(g_utf8_strlen(text.c_str(), -1)) / PANGO_SCALE;
    // For 10 characters the slack is 0.001 + 5 / 1024, about 0.006: an advance of 50.004 gives 50,
    // while 50.2 still gives 51.
    return static_cast<std::int32_t>(std::ceil(advance - slack));
}

// Asks Pango for the base direction it resolved for the line. The font has no say in that, so a
// default one will do; empty text counts as left-to-right.
bool CairoGraphics::IsRightToLeft(const std::string& text) {
    if (!impl_->cr || text.empty()) return false;
    PangoLayout* layout = impl_->Shape(text, Font{});
    const bool rtl = pango_layout_get_line_readonly(layout, 0)->resolved_dir == PANGO_DIRECTION_RTL;
    g_object_unref(layout);
    return rtl;
}

// The reference is valid as long as this object keeps its Impl.
const std::vector<std::string>& CairoGraphics::TextsWithMissingGlyphs() const {
    return impl_->missingGlyphs;
}

// Copies the image through GetPixel, so it works for any Bitmap and not just for cairo ones, then
// stretches it to fill the box.
void CairoGraphics::DoDrawImage(const Bitmap& image, const RectangleF& box) {
    const std::int32_t w = image.Width(), h = image.Height();
    if (!impl_->Active() || !Usable(box) || box.Width <= 0 || box.Height <= 0 || w <= 0 || h <= 0) return;
    cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // The temporary surface could not be made, for instance for lack of memory or for too large a
    // size; the image is then left out without an error.
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(pixels);
        return;
    }
    cairo_surface_flush(pixels);
    unsigned char* data = cairo_image_surface_get_data(pixels);
    const int stride = cairo_image_surface_get_stride(pixels);
    for (std::int32_t y = 0; y < h; ++y) {
        // Rows lie stride bytes apart. The offset is computed in ptrdiff_t, so a large image does
        // not overflow an int.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (std::int32_t x = 0; x < w; ++x) row[x] = PremultipliedArgb(image.GetPixel(x, y));
    }
    cairo_surface_mark_dirty(pixels);
    cairo_t* cr = impl_->cr;
    cairo_save(cr);
    cairo_translate(cr, box.X, box.Y);
    // The axes scale separately: a 200 x 100 image in a 100 x 100 box is halved in width only, so
    // proportions follow the box.
    cairo_scale(cr, box.Width / w, box.Height / h);
    cairo_set_source_surface(cr, pixels, 0, 0);
    // The filter belongs to the source pattern, so it can be set only after the surface has become
    // the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    // In image pixels, since the matrix is already scaled; it covers exactly the box.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pixels);
}

}  // namespace korvane
