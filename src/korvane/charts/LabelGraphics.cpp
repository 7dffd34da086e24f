#include "korvane/charts/LabelGraphics.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

namespace korvane {

namespace {

constexpr float kGap = 1;  // px kept free around a label

// A negative d shrinks the rectangle, which IsFree uses to keep labels off a frame's edge.
RectangleF Grow(const RectangleF& r, float d) {
    return RectangleF{r.X - d, r.Y - d, r.Width + 2 * d, r.Height + 2 * d};
}

RectangleF Moved(const RectangleF& r, float dx, float dy) {
    return RectangleF{r.X + dx, r.Y + dy, r.Width, r.Height};
}

// Rectangles that only share an edge do not overlap.
bool Overlap(const RectangleF& a, const RectangleF& b) {
    return a.X < b.X + b.Width && b.X < a.X + a.Width && a.Y < b.Y + b.Height && b.Y < a.Y + a.Height;
}

bool Inside(const RectangleF& inner, const RectangleF& outer) {
    return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

bool Contains(const RectangleF& r, PointF p) {
    return p.X >= r.X && p.X <= r.X + r.Width && p.Y >= r.Y && p.Y <= r.Y + r.Height;
}

// Whether the segment from a to b meets the rectangle (Liang-Barsky).
bool SegmentMeets(PointF a, PointF b, const RectangleF& r) {
    // t0 to t1 is the part of the segment still inside the sides tested so far. For (0, 5) to (10,
    // 5) and a rectangle with x from 2 to 6 and y from 0 to 10, it narrows to 0.2 to 0.6, so they
    // meet.
    double t0 = 0, t1 = 1;
    const double dx = b.X - a.X, dy = b.Y - a.Y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.X - r.X, r.X + r.Width - a.X, a.Y - r.Y, r.Y + r.Height - a.Y};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this side, so only its position counts. A segment of no
        // length takes this branch four times and is tested as a point.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    return true;
}

// How far p lies outside r along each axis.
std::pair<double, double> Outside(const RectangleF& r, PointF p) {
    return {std::max({static_cast<double>(r.X) - p.X, 0.0, static_cast<double>(p.X) - (r.X + r.Width)}),
            std::max({static_cast<double>(r.Y) - p.Y, 0.0, static_cast<double>(p.Y) - (r.Y + r.Height)})};
}

double DistanceSquared(const RectangleF& r, PointF p) {
    const auto [dx, dy] = Outside(r, p);
    return dx * dx + dy * dy;
}

double Distance(const RectangleF& r, PointF p) {
    const auto [dx, dy] = Outside(r, p);
    return std::hypot(dx, dy);
}

PointF Nearest(const RectangleF& r, PointF p) {
    return PointF{std::clamp(p.X, r.X, r.X + r.Width), std::clamp(p.Y, r.Y, r.Y + r.Height)};
}

bool InPolygon(const std::vector<PointF>& poly, PointF p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const PointF a = poly[i], b = poly[j];
        // Counts the edges crossed by a ray to the right; an odd number means inside. The first
        // test passes only when a.Y and b.Y differ, so the division below it has no zero divisor.
        if ((a.Y > p.Y) != (b.Y > p.Y) &&
            p.X < (static_cast<double>(b.X) - a.X) * (p.Y - a.Y) / (static_cast<double>(b.Y) - a.Y) + a.X)
            in = !in;
    }
    return in;
}

// Blends by the alpha of the upper colour and returns an opaque one: black with alpha 51 over
// white gives 204 in each channel.
Color Over(Color top, Color under) {
    const double a = top.A / 255.0;
    auto mix = [a](std::uint8_t t, std::uint8_t u) {
        return static_cast<std::uint8_t>(std::lround(t * a + u * (1 - a)));
    };
    return Color::FromRgb(mix(top.R, under.R), mix(top.G, under.G), mix(top.B, under.B));
}

Color ColorOf(const Brush& brush) {
    if (const auto* s = std::get_if<SolidBrush>(&brush)) return s->color;
    return std::get<HatchBrush>(brush).ForeColor;
}

// Tells the values of an axis from words and titles; a text with a unit or a space in it is not a
// number here.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789.,-") == std::string::npos;
}

bool IsOpaqueWhite(const Brush& brush) {
    const auto* s = std::get_if<SolidBrush>(&brush);
    return s != nullptr && s->color == Colors::White;
}

// Candidate moves of a label, nearest first: positions along its curve that
// keep its side of the anchor, then rings of spots around its place on that side.
struct Candidate {
    double cost;
    float dx, dy;
    bool bKeepSide;  // a spot off the curve, taken only on the label's side
};

// Which side of a curve p lies on (+1 or -1), by the segment nearest to it;
// beyond the curve's ends its end segments run on as straight lines.
int SideOf(const std::vector<PointF>& curve, PointF p) {
    double best = std::numeric_limits<double>::infinity(), cross = 0;
    double bound = best;  // a square of distance past which no segment can be nearer
    for (std::size_t k = 1; k < curve.size(); ++k) {
        const PointF a = curve[k - 1], b = curve[k];
        const double dx = b.X - a.X, dy = b.Y - a.Y, len2 = dx * dx + dy * dy;
        if (len2 == 0) continue;
        const double t = std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / len2, 0.0, 1.0);
        const double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
        if (ex * ex + ey * ey > bound) continue;
        const double d = std::hypot(ex, ey);
        if (d < best) {
            bound = d * d * (1 + 1e-9);
            best = d;
            cross = dx * (p.Y - a.Y) - dy * (p.X - a.X);
        }
    }
    return cross < 0 ? -1 : 1;
}

// Which side of a point a box lies on along one axis: -1 wholly before it, +1 wholly after it, 0 across it.
int SideOf(float from, float to, float at) {
    // Touching counts as clear: a box from 10 to 20 is before 20, but across 15.
    return to <= at ? -1 : (from >= at ? 1 : 0);
}

// Tests the straight pieces between the recorded points, so sparse points make it coarser.
bool CurveMeets(const std::vector<PointF>& curve, const RectangleF& r) {
    for (std::size_t k = 1; k < curve.size(); ++k)
        if (SegmentMeets(curve[k - 1], curve[k], r)) return true;
    return false;
}

bool Finite(const RectangleF& r) {
    return std::isfinite(r.X) && std::isfinite(r.Y) && std::isfinite(r.X + r.Width) && std::isfinite(r.Y + r.Height);
}

// Things by the cells of a square grid over the part of the page one flush asks about, so that a question
// about a spot visits only what lies near it. The cells at the window's edges also hold what lies beyond
// it, and a thing whose box is not finite is met by every question.
template <class T>
class CellGrid {
public:
    void Reset(const RectangleF& window, double cell) {
        cell_ = cell;
        // A label far off the page widens the cells rather than the memory.
        while (window.Width / cell_ > 512 || window.Height / cell_ > 512) cell_ *= 2;
        x0_ = std::floor(window.X / cell_) * cell_;
        y0_ = std::floor(window.Y / cell_) * cell_;
        columns_ = static_cast<long>(Column(window.X + window.Width)) + 1;
        rows_ = static_cast<long>(Row(window.Y + window.Height)) + 1;
        cells_.assign(static_cast<std::size_t>(columns_ * rows_), {});
        always_.clear();
        window_ = window;
    }

    // box is closed: a thing that touches the box's edge is in the cell beyond it too
    void Add(const RectangleF& box, const T& item) {
        if (!Finite(box)) {
            always_.push_back(item);
            return;
        }
        long c0, c1, r0, r1;
        Span(box, c0, c1, r0, r1);
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c) cells_[static_cast<std::size_t>(r * columns_ + c)].push_back(item);
    }

    // Calls f with what lies in the cells the box touches (a thing in several of them more than once) until
    // f returns true, and says whether it did.
    template <class F>
    bool Any(const RectangleF& box, F&& f) const {
        for (const T& item : always_)
            if (f(item)) return true;
        long c0, c1, r0, r1;
        if (!Finite(box)) return false;
        Span(box, c0, c1, r0, r1);
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c)
                for (const T& item : cells_[static_cast<std::size_t>(r * columns_ + c)])
                    if (f(item)) return true;
        return false;
    }

    // Unclamped cell coordinates; a cell holds [x0 + c * cell, x0 + (c + 1) * cell).
    double Column(double x) const { return std::floor((x - x0_) / cell_); }
    double Row(double y) const { return std::floor((y - y0_) / cell_); }
    long Columns() const { return columns_; }
    long Rows() const { return rows_; }
    double CellSize() const { return cell_; }
    const std::vector<T>& At(long c, long r) const { return cells_[static_cast<std::size_t>(r * columns_ + c)]; }
    const std::vector<T>& Always() const { return always_; }
    const RectangleF& Window() const { return window_; }

private:
    // The cells a box touches, those beyond the window taken as its edge cells.
    void Span(const RectangleF& box, long& c0, long& c1, long& r0, long& r1) const {
        const double columns = static_cast<double>(columns_ - 1), rows = static_cast<double>(rows_ - 1);
        c0 = static_cast<long>(std::clamp(Column(box.X), 0.0, columns));
        r0 = static_cast<long>(std::clamp(Row(box.Y), 0.0, rows));
        c1 = static_cast<long>(std::clamp(Column(box.X + box.Width), 0.0, columns));
        r1 = static_cast<long>(std::clamp(Row(box.Y + box.Height), 0.0, rows));
    }

    RectangleF window_;

    double cell_ = 16, x0_ = 0, y0_ = 0;
    long columns_ = 0, rows_ = 0;
    std::vector<std::vector<T>> cells_;
    std::vector<T> always_;
};

struct CurvePoint {
    std::uint32_t curve, k;  // point k of curve, or for a segment the one from point k - 1 to point k
};

// A curve point held with its place, so that a search reads one run of memory.
struct HeldPoint {
    PointF at;
    CurvePoint n;
};

// Slack on the boxes of things tested exactly afterwards, so that rounding in a test never finds what the
// grid left out.
constexpr float kSlack = 0.01f;

RectangleF BoxOf(PointF a, PointF b) {
    if (!std::isfinite(a.X) || !std::isfinite(a.Y) || !std::isfinite(b.X) || !std::isfinite(b.Y))
        return RectangleF{std::numeric_limits<float>::quiet_NaN(), 0, 0, 0};
    const float left = std::min(a.X, b.X), top = std::min(a.Y, b.Y);
    return Grow(RectangleF{left, top, std::max(a.X, b.X) - left, std::max(a.Y, b.Y) - top}, kSlack);
}

}  // namespace

struct LabelGraphics::Index {
    CellGrid<std::uint32_t> obstacles;  // kept labels and marks, by their number in boxes
    std::vector<RectangleF> boxes;
    CellGrid<HeldPoint> points;     // every curve point
    CellGrid<CurvePoint> segments;  // every curve segment, when labels keep clear of curves
    CellGrid<std::uint32_t> fills;  // fills by their number, in drawing order within a cell
    std::vector<RectangleF> fillBoxes;
    bool bFillsInGrid = true;  // false when a fill is not finite: its background is then found the long way

    void AddObstacle(const RectangleF& box) {
        obstacles.Add(Grow(box, kSlack), static_cast<std::uint32_t>(boxes.size()));
        boxes.push_back(box);
    }
};

LabelGraphics::~LabelGraphics() {
    try {
        Flush();
    } catch (const std::exception&) {
        // A destructor cannot report; the host calls Flush to hear of failures.
    }
}

RectangleF LabelGraphics::InkBox(const Font& font, float left, float top, float measured) {
    // From the top of capitals to the bottom of descenders, by the proportions of the sans faces the charts use.
    const float em = font.SizeInPixels();
    // With an em of 20 px and a top of 100, the ink runs from 103 to 122.
    return RectangleF{left, top + 0.15f * em, measured, 0.95f * em};
}

// Contrast of two colours as in the WCAG rules, in either order: 1 for equal colours, 21 for black
// on white.
double LabelGraphics::ContrastRatio(Color a, Color b) {
    auto luminance = [](Color c) {
        auto channel = [](std::uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.R) + 0.7152 * channel(c.G) + 0.0722 * channel(c.B);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Draws what was held, box before line as they came in. The drawing methods call this before their
// own output, so that a held box cannot end up on top of a later shape.
void LabelGraphics::ReleasePending() {
    if (pendingBox_) {
        const RectangleF r = *pendingBox_;
        // Copied and cleared before drawing, so that a draw that throws is not repeated by the
        // next release.
        pendingBox_.reset();
        fills_.push_back(Fill{
            {{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}}, Colors::White});
        inner_.FillRectangle(SolidBrush{Colors::White}, r.X, r.Y, r.Width, r.Height);
    }
    if (pendingLine_) {
        const auto [pen, ends] = *pendingLine_;
        pendingLine_.reset();
        inner_.DrawLine(pen, ends.first, ends.second);
    }
}

void LabelGraphics::DoDrawLine(const Pen& pen, PointF p1, PointF p2) {
    // The first line after a held white box may be the leader of the label to come. A second line
    // shows that it was not, and releases both.
    if (pendingBox_ && !pendingLine_) {
        pendingLine_ = {pen, {p1, p2}};
        return;
    }
    ReleasePending();
    inner_.DrawLine(pen, p1, p2);
}

void LabelGraphics::DoDrawCurve(const Pen& pen, std::span<const PointF> points) {
    ReleasePending();
    // A curve that leaves the plot frame it starts in (an extrapolation far beyond the pump's range) is cut
    // at the frame, with room for its stroke, instead of running over the axes and their numbers.
    const RectangleF* frame = nullptr;
    if (!points.empty())
        for (const RectangleF& area : areas_)
            if (Contains(area, points.front())) {
                frame = &area;
                break;
            }
    const RectangleF room = frame != nullptr ? Grow(*frame, pen.Width) : RectangleF{};
    const bool leaves =
        frame != nullptr && std::any_of(points.begin(), points.end(), [&room](PointF p) { return !Contains(room, p); });
    if (leaves) {
        RectangleF cut = room;
        if (clip_) {
            const RectangleF& c = clip_->Rect;
            const float left = std::max(cut.X, c.X), top = std::max(cut.Y, c.Y);
            const float right = std::min(cut.X + cut.Width, c.X + c.Width);
            const float bottom = std::min(cut.Y + cut.Height, c.Y + c.Height);
            cut = RectangleF{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
        }
        inner_.SetClip(Region{cut});
    }
    inner_.DrawCurve(pen, points);
    if (leaves) inner_.SetClip(clip_.value_or(Region{RectangleF{-30000, -30000, 60000, 60000}}));
    curves_.emplace_back(points.begin(), points.end());
    lastOpenCurve_ = curves_.size() - 1;
}

void LabelGraphics::DoDrawClosedCurve(const Pen& pen, std::span<const PointF> points) {
    ReleasePending();
    inner_.DrawClosedCurve(pen, points);
    curves_.emplace_back(points.begin(), points.end());
    curves_.back().push_back(points.front());
    // An outline names no label drawn after it.
    lastOpenCurve_.reset();
}

void LabelGraphics::DoFillClosedCurve(const Brush& brush, std::span<const PointF> points) {
    ReleasePending();
    inner_.FillClosedCurve(brush, points);
    // Only a solid fill counts as ground for the text colour; a hatched shape is not recorded
    // here.
    if (std::holds_alternative<SolidBrush>(brush))
        fills_.push_back(Fill{{points.begin(), points.end()}, ColorOf(brush)});
}

void LabelGraphics::DoFillRectangle(const Brush& brush, const RectangleF& r) {
    ReleasePending();
    // The release above has already let go of an earlier white box, so at most one is held.
    if (IsOpaqueWhite(brush)) {
        // Held: a white box followed by text in it is that text's label box.
        pendingBox_ = r;
        return;
    }
    inner_.FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
    if (std::holds_alternative<SolidBrush>(brush)) {
        fills_.push_back(
            Fill{{{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}},
                 ColorOf(brush)});
    } else {
        // A hatched rectangle becomes an obstacle for movable labels instead of a ground colour.
        marks_.push_back(r);
    }
}

void LabelGraphics::DoFillEllipse(const Brush& brush, const RectangleF& r) {
    ReleasePending();
    inner_.FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
    // The mark is the whole bounding rectangle, so labels stay out of its corners as well.
    marks_.push_back(r);
}

void LabelGraphics::DoDrawEllipse(const Pen& pen, const RectangleF& r) {
    ReleasePending();
    inner_.DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
    marks_.push_back(r);
}

void LabelGraphics::DoSetClip(const Region& region) {
    // A held box must be drawn under the clip it was given, so it goes out before the clip
    // changes.
    ReleasePending();
    clip_ = region;
    inner_.SetClip(region);
}

// A picture goes through whole, and labels keep off it like off a mark.
void LabelGraphics::DoDrawImage(const Bitmap& image, const RectangleF& box) {
    ReleasePending();
    inner_.DrawImage(image, box);
    marks_.push_back(box);
}

std::int32_t LabelGraphics::DoMeasureText(const std::string& text, const Font& font) {
    // Measuring does not release a held box, so a caller may measure between drawing the box and
    // its text.
    return inner_.MeasureText(text, font);
}

void LabelGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, float x, float y) {
    // Text at a point has no rectangle to match against a held box, so the box is drawn as an
    // ordinary shape.
    ReleasePending();
    Label label;
    label.Text = text;
    label.font = font;
    label.color = ColorOf(brush);
    label.Box = RectangleF{x, y, 0, 0};
    // With the Auto role, text at a point stays fixed; only the Movable role lets it move.
    label.bMovable = role_ == TextRole::Movable;
    Hold(std::move(label));
}

void LabelGraphics::DoDrawString(const std::string& text, const Font& font, const Brush& brush, const RectangleF& box,
                                 const StringFormat& format) {
    Label label;
    label.Text = text;
    label.font = font;
    label.color = ColorOf(brush);
    label.Box = box;
    label.bInBox = true;
    label.Format = format;
    if (pendingBox_ && *pendingBox_ == box) {
        label.bWhiteBox = true;
        pendingBox_.reset();
        if (pendingLine_) {
            label.LeaderPen = pendingLine_->first;
            label.Leader = pendingLine_->second.first;
            label.Anchor = pendingLine_->second.second;
            pendingLine_.reset();
        }
    }
    ReleasePending();
    label.bMovable = role_ == TextRole::Movable || (role_ == TextRole::Auto && label.bWhiteBox);
    if (label.bWhiteBox && !label.Anchor) label.OwnCurve = lastOpenCurve_;
    Hold(std::move(label));
}

void LabelGraphics::Hold(Label label) {
    if (const auto it = textMap_.find(label.Text); it != textMap_.end()) label.Text = it->second;
    label.Clip = clip_;
    const float measured = static_cast<float>(inner_.MeasureText(label.Text, label.font));
    if (label.bWhiteBox) label.Box.Width = measured;
    const bool far = label.bInBox && label.Format.Alignment == StringAlignment::Far;
    const float left = far ? label.Box.X + label.Box.Width - measured : label.Box.X;
    label.Ink = InkBox(label.font, left, label.Box.Y, measured);
    // The white box blanks what it covers, so it is what must stay clear.
    if (label.bWhiteBox) label.Ink = label.Box;
    // Two curves that coincide (a rated impeller of a catalogue diameter) would name themselves twice in one
    // place: the first name stands for both.
    if (label.bMovable)
        for (const Label& held : labels_)
            if (held.bMovable && held.Text == label.Text && held.Clip == label.Clip &&
                std::fabs(held.Ink.X - label.Ink.X) < label.Ink.Height &&
                std::fabs(held.Ink.Y - label.Ink.Y) < label.Ink.Height)
                return;
    labels_.push_back(std::move(label));
}

void LabelGraphics::PlaceFixed() {
    // A scale's labels share a row (same top) or a column (same left or right edge) in one font, in one panel.
    auto sameRow = [](const Label& a, const Label& b) {
        return a.font == b.font && a.Clip == b.Clip && std::fabs(a.Ink.Y - b.Ink.Y) < 0.5f;
    };
    auto sameColumn = [](const Label& a, const Label& b) {
        return a.font == b.font && a.Clip == b.Clip &&
               (std::fabs(a.Ink.X - b.Ink.X) < 0.5f || std::fabs(a.Ink.X + a.Ink.Width - b.Ink.X - b.Ink.Width) < 0.5f);
    };
    auto isEnd = [&](const Label& l, bool row) {
        bool lowest = true, highest = true;
        for (const Label& o : labels_) {
            if (&o == &l || o.bMovable || !(row ? sameRow(l, o) : sameColumn(l, o))) continue;
            const float mine = row ? l.Ink.X : l.Ink.Y;
            const float theirs = row ? o.Ink.X : o.Ink.Y;
            lowest = lowest && mine <= theirs;
            highest = highest && mine >= theirs;
        }
        return lowest || highest;
    };
    // A scale that puts two values on one spot has clamped them to its edge: none of them marks its value.
    std::vector<bool> clamped(labels_.size(), false);
    std::vector<std::size_t> numbers;  // fixed labels that are numbers, in drawing order
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (!labels_[i].bMovable && IsNumber(labels_[i].Text)) numbers.push_back(i);
    for (std::size_t n = 0; n < numbers.size(); ++n)
        for (std::size_t m = 0; m < n; ++m) {
            const std::size_t i = numbers[n], j = numbers[m];
            const Label &a = labels_[i], &b = labels_[j];
            if (a.Text == b.Text) continue;
            if (std::fabs(a.Ink.X + a.Ink.Width / 2 - b.Ink.X - b.Ink.Width / 2) < 0.5f &&
                std::fabs(a.Ink.Y - b.Ink.Y) < 0.5f && a.font == b.font)
                clamped[i] = clamped[j] = true;
        }
    for (std::size_t i = 0; i < labels_.size(); ++i)
        if (clamped[i]) labels_[i].bKept = false;
    // An end label closer to its neighbour than about a third of the scale's spacing crowds it and goes.
    for (const bool row : {true, false}) {
        std::vector<bool> seen(labels_.size(), false);
        for (std::size_t i = 0; i < labels_.size(); ++i) {
            if (seen[i] || labels_[i].bMovable || !labels_[i].bKept || !IsNumber(labels_[i].Text)) continue;
            std::vector<Label*> scale;
            for (std::size_t j = i; j < labels_.size(); ++j) {
                Label& o = labels_[j];
                if (seen[j] || o.bMovable || !o.bKept || !IsNumber(o.Text) ||
                    !(row ? sameRow(labels_[i], o) : sameColumn(labels_[i], o)))
                    continue;
                seen[j] = true;
                scale.push_back(&o);
            }
            if (scale.size() < 4) continue;
            auto centre = [row](const Label* l) {
                return row ? l->Ink.X + l->Ink.Width / 2 : l->Ink.Y + l->Ink.Height / 2;
            };
            std::sort(scale.begin(), scale.end(),
                      [&](const Label* a, const Label* b) { return centre(a) < centre(b); });
            std::vector<float> steps;
            for (std::size_t k = 1; k < scale.size(); ++k) steps.push_back(centre(scale[k]) - centre(scale[k - 1]));
            std::vector<float> sorted = steps;
            std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() / 2),
                             sorted.end());
            const float spacing = sorted[sorted.size() / 2];
            // Close in pixels (less than a line between them) or close against the scale's step.
            auto crowds = [&](const Label* end, const Label* next, float step) {
                const RectangleF &a = end->Ink, &b = next->Ink;
                const float gap = row ? std::max(a.X - b.X - b.Width, b.X - a.X - a.Width)
                                      : std::max(a.Y - b.Y - b.Height, b.Y - a.Y - a.Height);
                return gap < 2 * a.Height || step < 0.35f * spacing;
            };
            if (crowds(scale.front(), scale[1], steps.front())) scale.front()->bKept = false;
            if (crowds(scale.back(), scale[scale.size() - 2], steps.back())) scale.back()->bKept = false;
        }
    }
    // A scale's title set between two of its numbers that crowd it (wide numbers on a narrow step) moves
    // along the row to the nearest gap between numbers that holds it with room on both sides.
    for (Label& t : labels_) {
        if (t.bMovable || !t.bKept || IsNumber(t.Text)) continue;
        const float room = 0.3f * t.font.SizeInPixels();
        std::vector<const Label*> row;
        bool crowded = false;
        for (const Label& o : labels_) {
            if (&o == &t || o.bMovable || !o.bKept || !IsNumber(o.Text) || !sameRow(t, o)) continue;
            row.push_back(&o);
            crowded = crowded || Overlap(Grow(t.Ink, room), o.Ink);
        }
        if (!crowded || row.size() < 3) continue;
        std::sort(row.begin(), row.end(), [](const Label* a, const Label* b) { return a->Ink.X < b->Ink.X; });
        const float centre = t.Ink.X + t.Ink.Width / 2;
        // The nearest gap with room; failing one, the widest that still keeps it apart from both numbers.
        std::optional<float> best, widest;
        float widestGap = t.Ink.Width + 2 * (2.0f / 3.0f) * room;
        for (std::size_t k = 1; k < row.size(); ++k) {
            const float from = row[k - 1]->Ink.X + row[k - 1]->Ink.Width, to = row[k]->Ink.X;
            const float dx = (from + to) / 2 - centre;
            if (to - from >= widestGap) {
                widestGap = to - from;
                widest = dx;
            }
            if (to - from < t.Ink.Width + 2 * room) continue;
            if (!best || std::fabs(dx) < std::fabs(*best)) best = dx;
        }
        if (!best) best = widest;
        if (!best) continue;
        t.Box.X += *best;
        t.Ink.X += *best;
    }
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        Label& b = labels_[i];
        if (b.bMovable || !b.bKept) continue;
        for (std::size_t j = 0; j < i && b.bKept; ++j) {
            Label& a = labels_[j];
            if (a.bMovable || !a.bKept || !Overlap(Grow(a.Ink, kGap), b.Ink)) continue;
            bool aLoses = false;
            if (IsNumber(a.Text) != IsNumber(b.Text)) {
                aLoses = IsNumber(a.Text);
            } else if (sameRow(a, b) || sameColumn(a, b)) {
                const bool row = sameRow(a, b);
                aLoses = isEnd(a, row) && !isEnd(b, row);
            }
            (aLoses ? a : b).bKept = false;
        }
    }
}

bool LabelGraphics::IsFree(const Index& index, const Label& label, const RectangleF& ink) const {
    if (label.Clip && !Inside(ink, label.Clip->Rect)) return false;
    const PointF home =
        label.Anchor.value_or(PointF{label.Ink.X + label.Ink.Width / 2, label.Ink.Y + label.Ink.Height / 2});
    bool placedInArea = false;
    for (const RectangleF& area : areas_) {
        if (!placedInArea && Contains(area, home)) {
            placedInArea = true;
            if (!Inside(ink, Grow(area, -kGap))) return false;
        } else if (Overlap(ink, area) && !Inside(ink, area)) {
            return false;
        }
    }
    // The kept fixed labels, the movable ones placed so far and the marks.
    const RectangleF padded = Grow(ink, kGap);
    if (index.obstacles.Any(padded, [&](std::uint32_t j) { return Overlap(padded, index.boxes[j]); })) return false;
    if (avoidCurves_ && index.segments.Any(padded, [&](CurvePoint s) {
            const auto& curve = curves_[s.curve];
            return SegmentMeets(curve[s.k - 1], curve[s.k], padded);
        }))
        return false;
    return true;
}

namespace {

// The curve point nearest by distance(point), strictly nearer than reach, the first in drawing order of those
// as near: the cells are searched ring by ring outward from those of box (what the distance is measured
// from) until the ring's cells lie farther than the nearest point found.
// square(point) is the distance squared, a cheap first test; distance may round it differently by a hair.
template <class S, class D>
std::optional<CurvePoint> NearestPoint(const CellGrid<HeldPoint>& grid, const std::vector<std::vector<PointF>>& curves,
                                       const RectangleF& box, double reach, S square, D distance) {
    std::optional<CurvePoint> found;
    double best = reach, bound = reach * reach * (1 + 1e-6);
    auto consider = [&](PointF at, CurvePoint p) {
        const double squared = square(at);
        if (squared > bound) return;
        const double d = squared == 0 ? 0.0 : distance(at);
        if (d < best || (found && d == best && std::tie(p.curve, p.k) < std::tie(found->curve, found->k))) {
            best = d;
            bound = d * d * (1 + 1e-6);
            found = p;
        }
    };
    for (const HeldPoint& p : grid.Always()) consider(p.at, p.n);
    if (!Finite(box)) return found;
    if (!Inside(Grow(box, static_cast<float>(reach) + 1), grid.Window())) {
        // Off the window the edge cells hold more than their rings: the long way.
        for (std::size_t c = 0; c < curves.size(); ++c)
            for (std::size_t k = 0; k < curves[c].size(); ++k)
                consider(curves[c][k], CurvePoint{static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(k)});
        return found;
    }
    const double c0 = grid.Column(box.X), c1 = grid.Column(box.X + box.Width);
    const double r0 = grid.Row(box.Y), r1 = grid.Row(box.Y + box.Height);
    const double columns = static_cast<double>(grid.Columns()), rows = static_cast<double>(grid.Rows());
    for (double k = 0;; ++k) {
        // Whatever lies in ring k is more than k - 1 cells from the box.
        if (k == 1 && !(best > 0)) break;
        if (k > 1 && (k - 1) * grid.CellSize() > best * (1 + 1e-6) + 1e-6) break;
        const double top = r0 - k, bottom = r1 + k, left = c0 - k, right = c1 + k;
        // The ring before held the whole grid.
        if (k > 0 && top + 1 <= 0 && left + 1 <= 0 && bottom - 1 >= rows - 1 && right - 1 >= columns - 1) break;
        for (double r = std::max(top, 0.0); r <= std::min(bottom, rows - 1); ++r) {
            const bool edge = k == 0 || r == top || r == bottom;
            auto visit = [&](double c) {
                if (c < 0 || c >= columns) return;
                // A cell holds its points in drawing order: with one on the box found, only one drawn before
                // it can still take its place.
                for (const HeldPoint& p : grid.At(static_cast<long>(c), static_cast<long>(r))) {
                    if (found && best == 0 && std::tie(found->curve, found->k) < std::tie(p.n.curve, p.n.k)) break;
                    consider(p.at, p.n);
                }
            };
            if (edge) {
                for (double c = std::max(left, 0.0); c <= std::min(right, columns - 1); ++c) visit(c);
            } else {
                visit(left);
                visit(right);
            }
        }
    }
    return found;
}

}  // namespace

void LabelGraphics::PlaceMovable(Index& index) {
    std::vector<std::size_t> order;
    for (const bool first : {true, false})
        for (std::size_t i = 0; i < labels_.size(); ++i)
            if (firstTexts_.contains(labels_[i].Text) == first) order.push_back(i);
    std::vector<std::pair<PointF, double>> claimed;  // the anchors of first labels, with their labels' distance
    for (const std::size_t i : order) {
        Label& label = labels_[i];
        if (!label.bMovable || !label.bKept) continue;
        const RectangleF& ink = label.Ink;
        const float size = std::max(ink.Height, 8.0f);
        const double reach = 3.0 * size + 16;

        // The curve the label belongs to: through its anchor, the curve drawn just before it when it names
        // that curve's end, or the nearest one within reach.
        const std::vector<PointF>* curve = nullptr;
        std::size_t at = 0;
        if (!label.Anchor && label.OwnCurve) {
            const auto& own = curves_[*label.OwnCurve];
            if (!own.empty() && Distance(ink, own.back()) < reach) {
                double best = std::numeric_limits<double>::infinity();
                for (std::size_t k = 0; k < own.size(); ++k)
                    if (const double d = DistanceSquared(ink, own[k]); d < best) {
                        best = d;
                        at = k;
                    }
                curve = &own;
                label.Anchor = own[at];
            }
        }
        const std::optional<CurvePoint> nearest =
            curve != nullptr ? std::nullopt
            : label.Anchor
                ? NearestPoint(
                      index.points, curves_, RectangleF{label.Anchor->X, label.Anchor->Y, 0, 0}, size,
                      [&label](PointF p) {
                          const double dx = p.X - label.Anchor->X, dy = p.Y - label.Anchor->Y;
                          return dx * dx + dy * dy;
                      },
                      [&label](PointF p) -> double { return std::hypot(p.X - label.Anchor->X, p.Y - label.Anchor->Y); })
                : NearestPoint(
                      index.points, curves_, ink, reach, [&ink](PointF p) { return DistanceSquared(ink, p); },
                      [&ink](PointF p) { return Distance(ink, p); });
        if (nearest) {
            curve = &curves_[nearest->curve];
            at = nearest->k;
        }
        if (curve != nullptr && !label.Anchor) label.Anchor = (*curve)[at];

        std::vector<Candidate> candidates{{0, 0, 0, false}};
        if (curve != nullptr) {
            const PointF a = (*curve)[at];
            const double reach = 14.0 * size;
            double s = 0;
            for (std::size_t k = at + 1; k < curve->size() && s < reach; ++k) {
                s += std::hypot((*curve)[k].X - (*curve)[k - 1].X, (*curve)[k].Y - (*curve)[k - 1].Y);
                candidates.push_back({s * 0.9, (*curve)[k].X - a.X, (*curve)[k].Y - a.Y, false});
            }
            s = 0;
            for (std::size_t k = at; k > 0 && s < reach; --k) {
                s += std::hypot((*curve)[k].X - (*curve)[k - 1].X, (*curve)[k].Y - (*curve)[k - 1].Y);
                candidates.push_back({s * 0.9, (*curve)[k - 1].X - a.X, (*curve)[k - 1].Y - a.Y, false});
            }
        }
        // A spot off the curve keeps the label on the side it was drawn on: of its curve, or without one, of
        // its anchor. A label drawn across its curve has no side to keep.
        const PointF centre{ink.X + ink.Width / 2, ink.Y + ink.Height / 2};
        const bool curveSide = curve != nullptr && !CurveMeets(*curve, ink);
        const int side = curveSide ? SideOf(*curve, centre) : 0;
        const int sideX = label.Anchor ? SideOf(ink.X, ink.X + ink.Width, label.Anchor->X) : 0;
        const int sideY = label.Anchor ? SideOf(ink.Y, ink.Y + ink.Height, label.Anchor->Y) : 0;
        auto keepsSide = [&](float dx, float dy) {
            if (curve != nullptr) return !curveSide || SideOf(*curve, PointF{centre.X + dx, centre.Y + dy}) == side;
            if (!label.Anchor) return true;
            return (sideX == 0 || SideOf(ink.X + dx, ink.X + dx + ink.Width, label.Anchor->X) == sideX) &&
                   (sideY == 0 || SideOf(ink.Y + dy, ink.Y + dy + ink.Height, label.Anchor->Y) == sideY);
        };
        const double pi = std::acos(-1.0);
        for (double r = 2; r <= 8.0 * size; r += 2)
            for (int k = 0; k < 24; ++k) {
                const double angle = 2 * pi * k / 24;
                const auto dx = static_cast<float>(r * std::cos(angle)), dy = static_cast<float>(r * std::sin(angle));
                candidates.push_back({r, dx, dy, true});
            }
        std::stable_sort(candidates.begin(), candidates.end(),
                         [](const Candidate& x, const Candidate& y) { return x.cost < y.cost; });

        // The side is asked only of a free spot: it costs a pass over the curve.
        label.bKept = false;
        // No later label comes nearer the end a first label names than that label itself.
        auto clearOfFirst = [&](const RectangleF& box) {
            return std::none_of(claimed.begin(), claimed.end(),
                                [&box](const auto& c) { return Distance(box, c.first) < c.second; });
        };
        for (const Candidate& c : candidates) {
            const RectangleF box = Moved(ink, c.dx, c.dy);
            if (IsFree(index, label, box) && (!c.bKeepSide || keepsSide(c.dx, c.dy)) && clearOfFirst(box)) {
                label.bKept = true;
                label.Dx = c.dx;
                label.Dy = c.dy;
                index.AddObstacle(box);
                if (firstTexts_.contains(label.Text) && label.Anchor)
                    claimed.emplace_back(*label.Anchor, Distance(box, *label.Anchor));
                break;
            }
        }
    }
}

void LabelGraphics::BuildIndex(Index& index) const {
    // What this flush asks about lies within reach of its labels: the spots tried, the curves near them and
    // the ground under them.
    float left = std::numeric_limits<float>::infinity(), top = left, right = -left, bottom = -left;
    auto cover = [&](const RectangleF& r) {
        if (!Finite(r)) return;
        left = std::min(left, r.X);
        top = std::min(top, r.Y);
        right = std::max(right, r.X + r.Width);
        bottom = std::max(bottom, r.Y + r.Height);
    };
    for (const Label& label : labels_) {
        const float size = std::max(label.Ink.Height, 8.0f);
        cover(Grow(label.Ink, label.bMovable ? 14 * size + 8 : 8));
        if (label.Anchor) cover(Grow(RectangleF{label.Anchor->X, label.Anchor->Y, 0, 0}, size + 8));
    }
    const RectangleF window =
        left <= right && top <= bottom ? RectangleF{left, top, right - left, bottom - top} : RectangleF{0, 0, 1, 1};
    index.obstacles.Reset(window, 16);
    index.points.Reset(window, 8);
    index.segments.Reset(window, 16);
    index.fills.Reset(window, 32);
    for (const Label& label : labels_)
        if (!label.bMovable && label.bKept) index.AddObstacle(label.Ink);
    for (const RectangleF& m : marks_) index.AddObstacle(m);
    for (std::size_t c = 0; c < curves_.size(); ++c) {
        const auto& curve = curves_[c];
        for (std::size_t k = 0; k < curve.size(); ++k) {
            const auto n = CurvePoint{static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(k)};
            if (std::isfinite(curve[k].X) && std::isfinite(curve[k].Y))
                index.points.Add(RectangleF{curve[k].X, curve[k].Y, 0, 0}, HeldPoint{curve[k], n});
            if (avoidCurves_ && k > 0) index.segments.Add(BoxOf(curve[k - 1], curve[k]), n);
        }
    }
    for (std::size_t f = 0; f < fills_.size(); ++f) {
        const auto& polygon = fills_[f].Polygon;
        if (polygon.size() < 3) continue;
        float x0 = polygon.front().X, y0 = polygon.front().Y, x1 = x0, y1 = y0;
        for (const PointF p : polygon) {
            x0 = std::min(x0, p.X);
            y0 = std::min(y0, p.Y);
            x1 = std::max(x1, p.X);
            y1 = std::max(y1, p.Y);
        }
        const RectangleF box = Grow(RectangleF{x0, y0, x1 - x0, y1 - y0}, kSlack);
        if (!std::all_of(polygon.begin(), polygon.end(),
                         [](PointF p) { return std::isfinite(p.X) && std::isfinite(p.Y); }))
            index.bFillsInGrid = false;
        index.fills.Add(box, static_cast<std::uint32_t>(f));
        index.fillBoxes.resize(f + 1);
        index.fillBoxes[f] = box;
    }
}

Color LabelGraphics::Background(const Index& index, PointF p) const {
    const double column = index.fills.Column(p.X), row = index.fills.Row(p.Y);
    if (!index.bFillsInGrid || !std::isfinite(column) || !std::isfinite(row) || column < 0 || row < 0 ||
        column >= static_cast<double>(index.fills.Columns()) || row >= static_cast<double>(index.fills.Rows())) {
        Color c = Colors::White;
        for (const Fill& f : fills_)
            if (f.Polygon.size() >= 3 && InPolygon(f.Polygon, p)) c = Over(f.color, c);
        return c;
    }
    // From the top down: an opaque fill hides all under it.
    const auto& here = index.fills.At(static_cast<long>(column), static_cast<long>(row));
    std::vector<std::uint32_t> over;
    Color c = Colors::White;
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        const Fill& f = fills_[*it];
        if (!Contains(index.fillBoxes[*it], p) || !InPolygon(f.Polygon, p)) continue;
        if (f.color.A == 255) {
            c = Over(f.color, c);
            break;
        }
        over.push_back(*it);
    }
    for (auto it = over.rbegin(); it != over.rend(); ++it) c = Over(fills_[*it].color, c);
    return c;
}

Color LabelGraphics::ReadableColor(const Index& index, const Label& label) const {
    if (label.bWhiteBox) return label.color;
    const RectangleF ink = Moved(label.Ink, label.Dx, label.Dy);
    std::vector<Color> grounds;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            grounds.push_back(Background(index, PointF{ink.X + ink.Width * (0.1f + 0.4f * static_cast<float>(i)),
                                                       ink.Y + ink.Height * (0.1f + 0.4f * static_cast<float>(j))}));
    auto worst = [&](Color text) {
        double w = 21;
        for (const Color g : grounds) w = std::min(w, ContrastRatio(text, g));
        return w;
    };
    if (worst(label.color) >= 4.5) return label.color;
    return worst(Colors::Black) >= worst(Colors::White) ? Colors::Black : Colors::White;
}

void LabelGraphics::DrawLabel(const Index& index, const Label& label) {
    const Color color = ReadableColor(index, label);
    const bool moved = label.Dx != 0 || label.Dy != 0;
    const RectangleF box = Moved(label.Box, label.Dx, label.Dy);
    const RectangleF ink = Moved(label.Ink, label.Dx, label.Dy);
    if (label.LeaderPen && !moved) inner_.DrawLine(*label.LeaderPen, *label.Leader, *label.Anchor);
    // A label moved from its anchor points back at it.
    if (label.Anchor && moved && (std::hypot(label.Dx, label.Dy) > 1.5 * ink.Height || label.LeaderPen)) {
        const float w = std::max(1.0f, label.font.SizeInPixels() / 14);
        inner_.DrawLine(Pen{Color::FromRgb(110, 110, 110), w}, *label.Anchor, Nearest(Grow(ink, 1), *label.Anchor));
    }
    if (label.bWhiteBox) inner_.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
    if (label.bInBox) {
        inner_.DrawString(label.Text, label.font, SolidBrush{color}, box, label.Format);
    } else {
        inner_.DrawString(label.Text, label.font, SolidBrush{color}, box.X, box.Y);
    }
}

void LabelGraphics::Flush() {
    ReleasePending();
    if (labels_.empty()) return;
    PlaceFixed();
    Index index;
    BuildIndex(index);
    PlaceMovable(index);
    // Text is drawn last, each under the clip it was drawn with.
    const Region open{RectangleF{-30000, -30000, 60000, 60000}};
    std::optional<Region> current = clip_;
    for (const Label& label : labels_) {
        if (!label.bKept) continue;
        const Region want = label.Clip.value_or(open);
        if (!current || !(*current == want)) {
            inner_.SetClip(want);
            current = want;
        }
        DrawLabel(index, label);
        marks_.push_back(Moved(label.Ink, label.Dx, label.Dy));
    }
    if (current != clip_) inner_.SetClip(clip_.value_or(open));
    labels_.clear();
}

}  // namespace korvane
