/*
 * Samples each pump's rated curves, then paints them into four stacked panels that share one flow
 * axis. Draw first turns every pump into a Curves record, because the flow axis needs the largest
 * sampled flow before a panel can be laid out. For each panel ValueAxis then fits the value axis
 * to that panel's series, DrawFrame paints grid and labels, and Trace and Dot go through
 * Panel::Map to turn values into pixels. The panel index ties a panel to its series and to the
 * matching entry of Curves::duty, so those orders must stay the same.
 */
#include "korvane/charts/CompareChart.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "korvane/charts/AxisRules.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

constexpr float kTitle = 56;         // px above the first panel
constexpr float kPanel = 210;        // plot height of a panel, px
constexpr float kGap = 46;           // px between panels, for the flow labels and the next title
constexpr float kLeft = 70;          // px left of the plots, for the value labels
constexpr float kRight = 24;         // px right of the plots
constexpr std::int32_t kSteps = 60;  // samples along a rated curve

// Pump i takes colour i modulo 6, in the key and in the panels alike, so a seventh pump is drawn
// in the first colour again.
constexpr std::array<Color, 6> kColours = {Color::FromRgb(0, 84, 166),  Color::FromRgb(200, 60, 20),
                                           Color::FromRgb(0, 130, 60),  Color::FromRgb(130, 50, 160),
                                           Color::FromRgb(180, 130, 0), Color::FromRgb(0, 140, 150)};
constexpr Color kInk = Color::FromRgb(0, 0, 0);
constexpr Color kGrid = Color::FromRgb(215, 215, 215);
constexpr Color kSystem = Color::FromRgb(90, 90, 90);

// One pump's rated curves, sampled.
struct Curves {
    std::vector<PointF> head, efficiency, power, npsh;  // m, %, kW, m over m3/h
    // Stored in panel order: head, efficiency, power, NPSH. Filled only when the pump has a usable
    // flow range, so Draw checks that the series is not empty before it reads an entry.
    PointF duty[4];                                     // the pump's figures at the duty flow
};

Curves Sample(const sPump& pump, const sPumpSelector& selector, float Density) {
    Curves c;
    const sPumpSpec spec = pump.GetPumpSpec(selector);
    const float viscosity = PumpModel::LiquidViscosity(selector);
    // Type "SEW" gets NaN for NPSH, which keeps its series empty: the NPSH panel then shows
    // neither a curve nor a dot for that pump.
    const bool npsh = pump.type != "SEW";
    // The head is always taken from the rated curve at q, and the other three figures are computed
    // for that head. At the duty flow they therefore describe where the pump really runs, not the
    // head the selector asks for.
    const auto at = [&](float q, PointF* out) {
        const float h = Maths::ComputeNominal(spec.Coeff, q);
        out[0] = {q, h};
        out[1] = {q, pump.GetEfficiency(q, h, viscosity)};
        out[2] = {q, pump.GetPower(q, h, viscosity, Density) / 1000.0f};
        out[3] = {q, npsh ? pump.GetNPSH(q, h, viscosity) : NAN};
    };
    // Written as a negation so that a NaN limit also ends here. The pump then keeps its entry in
    // the colour key but has no curves and does not widen the flow axis.
    if (!(spec.Qmax > spec.Qmin)) return c;
    for (std::int32_t i = 0; i <= kSteps; ++i) {
        // Both ends are included, giving 61 samples in ascending flow: with Qmin 10 and Qmax 70
        // they lie 1 m3/h apart, from 10 to 70.
        const float q = spec.Qmin + (spec.Qmax - spec.Qmin) * static_cast<float>(i) / kSteps;
        PointF p[4];
        at(q, p);
        c.head.push_back(p[0]);
        c.efficiency.push_back(p[1]);
        c.power.push_back(p[2]);
        if (std::isfinite(p[3].Y) && p[3].Y > 0) c.npsh.push_back(p[3]);
    }
    // The duty flow is evaluated even outside Qmin..Qmax, so a dot can lie beyond the end of its
    // curve.
    at(selector.Q, c.duty);
    return c;
}

// Decimals follow the size of the number: 25 gives "25", 2.5 gives "2.5", 0.25 gives "0.25", and
// zero is a plain "0".
std::string Label(double v) {
    const double a = std::fabs(v);
    const int decimals = a == 0 || a >= 10 ? 0 : a >= 1 ? 1 : 2;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// A panel: frame, grid and labels of both axes, and a mapping from values to pixels.
struct Panel {
    float x0, y0, w, h;
    sAxis flow, value;
    // Pixel rows grow downward, so values are measured up from the bottom edge. With a value axis
    // of 0 to 40, y0 = 76 and h = 210, the value 10 lands at 76 + 210 - 52.5 = 233.5. Both axes
    // need Max above Min, since their spans are divisors.
    PointF Map(PointF p) const {
        return {x0 + static_cast<float>((p.X - flow.Min) / (flow.Max - flow.Min)) * w,
                y0 + h - static_cast<float>((p.Y - value.Min) / (value.Max - value.Min)) * h};
    }
    bool Shows(PointF p) const {
        return std::isfinite(p.X) && std::isfinite(p.Y) && p.Y >= value.Min && p.Y <= value.Max && p.X >= flow.Min &&
               p.X <= flow.Max;
    }
};

void DrawFrame(Graphics& g, const Panel& p, const std::string& title) {
    const Font font{"Arial", 8};
    const Font bold{"Arial", 9, FontStyle::Bold};
    const Pen grid{kGrid, 1};
    const SolidBrush ink{kInk};
    // Repeated addition can overshoot slightly (0.1 added three times exceeds 0.3), and the 1e-9
    // keeps the line at Max from being lost to that. Major must be above 0 or the loop would not
    // end.
    for (double q = p.flow.Min; q <= p.flow.Max + 1e-9; q += p.flow.Major) {
        const PointF a = p.Map({static_cast<float>(q), static_cast<float>(p.value.Min)});
        g.DrawLine(grid, {a.X, p.y0}, {a.X, p.y0 + p.h});
        const std::string t = Label(q);
        g.DrawString(t, font, ink, a.X - static_cast<float>(g.MeasureText(t, font)) / 2, p.y0 + p.h + 4);
    }
    for (double v = p.value.Min; v <= p.value.Max + 1e-9; v += p.value.Major) {
        const PointF a = p.Map({static_cast<float>(p.flow.Min), static_cast<float>(v)});
        g.DrawLine(grid, {p.x0, a.Y}, {p.x0 + p.w, a.Y});
        const std::string t = Label(v);
        g.DrawString(t, font, ink, p.x0 - 6 - static_cast<float>(g.MeasureText(t, font)), a.Y - 7);
    }
    // Drawn after the grid so that the black edges cover the grey lines lying on them.
    const Pen frame{kInk, 1};
    g.DrawLine(frame, {p.x0, p.y0}, {p.x0 + p.w, p.y0});
    g.DrawLine(frame, {p.x0, p.y0 + p.h}, {p.x0 + p.w, p.y0 + p.h});
    g.DrawLine(frame, {p.x0, p.y0}, {p.x0, p.y0 + p.h});
    g.DrawLine(frame, {p.x0 + p.w, p.y0}, {p.x0 + p.w, p.y0 + p.h});
    g.DrawString(title, bold, ink, p.x0, p.y0 - 18);
    const std::string unit = "Q [m3/h]";
    g.DrawString(unit, font, ink, p.x0 + p.w - static_cast<float>(g.MeasureText(unit, font)), p.y0 + p.h + 18);
}

// A curve as line segments, broken where it leaves the panel.
void Trace(Graphics& g, const Panel& p, const Pen& pen, const std::vector<PointF>& points) {
    // A segment is drawn whole or not at all: if either end is outside, it is dropped rather than
    // clipped at the edge. Starting at 1 also makes empty and single-point series draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (p.Shows(points[i - 1]) && p.Shows(points[i])) g.DrawLine(pen, p.Map(points[i - 1]), p.Map(points[i]));
}

void Dot(Graphics& g, const Panel& p, PointF at, Color colour) {
    if (!p.Shows(at)) return;
    const PointF c = p.Map(at);
    g.FillEllipse(SolidBrush{colour}, c.X - 4, c.Y - 4, 8, 8);
}

sAxis ValueAxis(const std::vector<const std::vector<PointF>*>& series, double floor) {
    // Starting values beyond real figures; an empty series leaves them untouched, fails the test
    // below and yields the flat axis for 0.
    double top = -1e30, bottom = 1e30;
    for (const auto* s : series)
        for (const PointF& p : *s)
            if (std::isfinite(p.Y)) top = std::max<double>(top, p.Y), bottom = std::min<double>(bottom, p.Y);
    // Equal extremes would give an axis of no height, and Map would divide by zero, so a single
    // value gets a flat axis around itself.
    if (!(top > bottom)) return AxisRules::Flat(std::isfinite(top) && top > -1e30 ? top : 0);
    if (top - bottom < AxisRules::FlatSpan) return AxisRules::Flat(top);
    sAxis axis = AxisRules::Value(top, std::min(bottom, floor), 2);
    // Figures that cannot be negative start at 0, not a step below it.
    if (bottom >= 0 && axis.Min < 0) axis.Min = 0;
    return axis;
}

}  // namespace

// The width has no influence: 56 + 4 * (210 + 46) + 10 = 1090 px for any page.
std::int32_t CompareChart::PageHeight(std::int32_t) {
    return static_cast<std::int32_t>(kTitle + 4 * (kPanel + kGap) + 10);
}

void CompareChart::Draw(Graphics& g, const std::vector<sPump>& pumps, const sPumpSelector& selector, float Density,
                        std::int32_t Width, const std::optional<sSystemCurve>& system) {
    const auto W = static_cast<float>(Width);
    g.FillRectangle(SolidBrush{Color::FromRgb(255, 255, 255)}, 0, 0, W, static_cast<float>(PageHeight(Width)));
    std::vector<Curves> curves;
    // Starting from the duty flow makes the axis account for it even when all pumps end at smaller
    // flows.
    double qTop = selector.Q;
    for (const sPump& pump : pumps) {
        curves.push_back(Sample(pump, selector, Density));
        // Samples ascend in flow, so the last one is the pump's largest. The check is needed
        // because back() on an empty vector is undefined.
        if (!curves.back().head.empty()) qTop = std::max<double>(qTop, curves.back().head.back().X);
    }
    const sAxis flow = AxisRules::Flow(qTop);

    // Title and the key of the pumps' colours.
    const Font key{"Arial", 9, FontStyle::Bold};
    char duty[96];
    std::snprintf(duty, sizeof duty, "Duty point %.1f m3/h at %.1f m", static_cast<double>(selector.Q),
                  static_cast<double>(selector.H));
    g.DrawString(duty, Font{"Arial", 11, FontStyle::Bold}, SolidBrush{kInk}, kLeft, 8);
    float x = kLeft;
    for (std::size_t i = 0; i < pumps.size(); ++i) {
        const Color colour = kColours[i % kColours.size()];
        const std::string name = pumps[i].GetPumpName();
        g.FillRectangle(SolidBrush{colour}, x, 34, 14, 4);
        g.DrawString(name, key, SolidBrush{colour}, x + 18, 28);
        // The name starts 18 px after its swatch and is followed by an 18 px gap: a name 60 px
        // wide moves the next entry by 96 px.
        x += 18 + static_cast<float>(g.MeasureText(name, key)) + 18;
    }
    if (system) {
        g.FillRectangle(SolidBrush{kSystem}, x, 34, 14, 2);
        g.DrawString("system", key, SolidBrush{kSystem}, x + 18, 28);
    }

    using Series = std::vector<PointF> Curves::*;
    const struct {
        const char* title;
        Series series;
        double floor;
    } panels[] = {{"Head H [m]", &Curves::head, 0},
                  {"Efficiency [%]", &Curves::efficiency, 0},
                  {"Shaft power P [kW]", &Curves::power, 0},
                  {"NPSH required [m]", &Curves::npsh, 0}};
    std::vector<PointF> systemPoints;
    if (system)
        for (std::int32_t i = 0; i <= kSteps; ++i) {
            const float q = static_cast<float>(flow.Max * i / kSteps);
            systemPoints.push_back({q, SystemCurve::GetHead(*system, q)});
        }
    for (std::size_t k = 0; k < 4; ++k) {
        std::vector<const std::vector<PointF>*> data;
        // These are pointers into curves, which must not grow or be moved while data is in use.
        for (const Curves& c : curves) data.push_back(&(c.*(panels[k].series)));
        std::vector<PointF> dutyOnly{{selector.Q, selector.H}};
        // The duty head takes part in scaling the head axis, so the cross has a place even if no
        // pump comes near it. The system curve does not take part: a steep one leaves the panel
        // instead of flattening the pump curves.
        if (k == 0) data.push_back(&dutyOnly);
        const Panel p{kLeft,
                      kTitle + 20 + static_cast<float>(k) * (kPanel + kGap),
                      W - kLeft - kRight,
                      kPanel,
                      flow,
                      ValueAxis(data, panels[k].floor)};
        DrawFrame(g, p, panels[k].title);
        if (k == 0 && system) Trace(g, p, Pen{kSystem, 1.5f}, systemPoints);
        // The duty flow through every panel.
        const PointF top = p.Map({selector.Q, static_cast<float>(p.value.Max)});
        // The axis minimum always counts as shown, so this tests only whether the duty flow lies
        // on the flow axis.
        if (p.Shows({selector.Q, static_cast<float>(p.value.Min)}))
            g.DrawLine(Pen{Color::FromRgb(160, 160, 160), 1}, top, {top.X, p.y0 + p.h});
        // Pumps come after the grid, the system curve and the duty line, and so lie on top of
        // them; where curves cross, the later pump covers the earlier one.
        for (std::size_t i = 0; i < curves.size(); ++i) {
            const Color colour = kColours[i % kColours.size()];
            Trace(g, p, Pen{colour, 2}, curves[i].*(panels[k].series));
            if (!(curves[i].*(panels[k].series)).empty()) Dot(g, p, curves[i].duty[k], colour);
        }
        if (k == 0 && p.Shows({selector.Q, selector.H})) {
            const PointF d = p.Map({selector.Q, selector.H});
            const Pen pen{kInk, 2};
            g.DrawLine(pen, {d.X - 7, d.Y - 7}, {d.X + 7, d.Y + 7});
            g.DrawLine(pen, {d.X - 7, d.Y + 7}, {d.X + 7, d.Y - 7});
            g.DrawString("duty", key, SolidBrush{kInk}, d.X + 9, d.Y - 18);
        }
    }
}

}  // namespace korvane
