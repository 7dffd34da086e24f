#include "korvane/charts/IsoEfficiency.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

namespace {

constexpr int kSamples = 240;

// One impeller curve's efficiency sampled along its flow range.
struct Sampled {
    // Head coefficients with viscosity applied, which place a crossing on the head curve; q and
    // eta run in parallel and peak indexes both.
    std::array<float, 5> coeff{};
    std::vector<float> q, eta;
    std::size_t peak = 0;
};

std::vector<Sampled> Sample(const sPump& pump, const sPumpSelector& selector) {
    std::vector<Sampled> curves;
    for (const sPumpCurve& c : pump.pumpCurves) {
        Sampled s;
        s.coeff = c.GetCoeffWithViscosityApplied(selector);
        if (Maths::IsZeroArray(s.coeff) || c.BEP <= 0) continue;
        const float q1 = c.ConvertToViscosQ(selector, 0), q2 = c.ConvertToViscosQ(selector, 4);
        // Written as a negation so that a NaN flow is skipped as well as an empty range.
        if (!(q2 > q1)) continue;
        for (int k = 0; k <= kSamples; ++k) {
            const float q = static_cast<float>(q1 + (static_cast<double>(q2) - q1) * k / kSamples);
            const float e = c.GetEfficiency(q, selector.viscosity);
            s.q.push_back(q);
            // A NaN here would upset max_element and the comparisons in Crossing.
            s.eta.push_back(std::isfinite(e) ? e : 0.0f);
        }
        s.peak = static_cast<std::size_t>(std::max_element(s.eta.begin(), s.eta.end()) - s.eta.begin());
        curves.push_back(std::move(s));
    }
    return curves;
}

// The flow where the efficiency falls to level walking from the peak by step (-1 left, +1 right).
std::optional<float> Crossing(const Sampled& s, float level, int step) {
    if (s.eta[s.peak] < level) return std::nullopt;
    // Every k visited has an efficiency of at least level, so the divisor below is never zero.
    // With level 74 between 76 at flow 100 and 73 at flow 102, t is 2/3 and the crossing lies at
    // 101.33.
    for (std::size_t k = s.peak; step < 0 ? k > 0 : k + 1 < s.q.size();) {
        const std::size_t n = step < 0 ? k - 1 : k + 1;
        if (s.eta[n] < level) {
            const double t = (level - s.eta[k]) / (static_cast<double>(s.eta[n]) - s.eta[k]);
            return static_cast<float>(s.q[k] + t * (s.q[n] - s.q[k]));
        }
        k = n;
    }
    return std::nullopt;
}

// A level's crossings on the impeller curves, from the largest impeller that reaches it down to the
// smallest, left and right of the best-efficiency flows, in panel pixels.
struct Branches {
    std::vector<PointF> left, right;
    // the crossings on the largest impeller that reaches the level lie this far apart, px (without both
    // crossings there, the level does not close on it)
    float topSpan = std::numeric_limits<float>::infinity();
};

Branches BranchesOf(const sLinearScale& scale, const std::vector<Sampled>& curves, std::int32_t Width, float level) {
    const float L = PanelLayout::Margin(Width);
    Branches b;
    bool started = false;
    for (const Sampled& s : curves) {
        const auto ql = Crossing(s, level, -1), qr = Crossing(s, level, 1);
        if (!ql && !qr) {
            // Below the level on this impeller: the line has closed on the one before.
            if (started) break;
            continue;
        }
        auto at = [&](float q) {
            return PointF{L + scale.LinearFromQToX(q), scale.LinearFromHToY(Maths::ComputeNominal(s.coeff, q))};
        };
        if (ql) b.left.push_back(at(*ql));
        if (qr) b.right.push_back(at(*qr));
        if (!started && ql && qr) b.topSpan = at(*qr).X - at(*ql).X;
        started = true;
    }
    return b;
}

// The contour of each level through the sampled curves, in panel pixels: the left branch from the largest
// impeller down, then the right one back up. It is not closed along the smallest impeller, which would hide
// that impeller's curve.
std::vector<std::vector<PointF>> ContoursOf(const sLinearScale& scale, const std::vector<Sampled>& curves,
                                            std::int32_t Width, const std::vector<float>& levels) {
    std::vector<std::vector<PointF>> contours;
    for (const float level : levels) {
        const Branches b = BranchesOf(scale, curves, Width, level);
        std::vector<PointF> line = b.left;
        line.insert(line.end(), b.right.rbegin(), b.right.rend());
        contours.push_back(std::move(line));
    }
    return contours;
}

// A branch drawn smooth and without turning back. Its crossings step down the impellers, so the head falls
// along it throughout; their flows may turn back by a pixel or two where the data scatter, and are first
// pooled into a run that only rises or only falls. A monotone cubic in head through them, sampled every
// few pixels, then keeps between its neighbours. A branch whose head does not fall throughout is left as
// its straight segments.
std::vector<PointF> Smooth(const std::vector<PointF>& pts) {
    const std::size_t n = pts.size();
    if (n < 3) return pts;
    for (std::size_t k = 1; k < n; ++k)
        if (!(pts[k].Y > pts[k - 1].Y)) return pts;
    // Pooled adjacent violators: each run of flows out of order becomes its mean.
    const double sign = pts.back().X >= pts.front().X ? 1 : -1;
    std::vector<double> x;
    std::vector<std::size_t> width;
    for (const PointF& p : pts) {
        x.push_back(sign * p.X);
        width.push_back(1);
        while (x.size() > 1 && x[x.size() - 2] > x.back()) {
            const std::size_t w = width[width.size() - 2] + width.back();
            const double mean = (x[x.size() - 2] * static_cast<double>(width[width.size() - 2]) +
                                 x.back() * static_cast<double>(width.back())) /
                                static_cast<double>(w);
            x.pop_back();
            width.pop_back();
            x.back() = mean;
            width.back() = w;
        }
    }
    std::vector<double> X, Y;
    for (std::size_t r = 0, k = 0; r < x.size(); ++r)
        for (std::size_t i = 0; i < width[r]; ++i, ++k) {
            X.push_back(sign * x[r]);
            Y.push_back(pts[k].Y);
        }
    std::vector<double> d(n - 1), m(n);
    for (std::size_t k = 0; k + 1 < n; ++k) d[k] = (X[k + 1] - X[k]) / (Y[k + 1] - Y[k]);
    m[0] = d[0];
    m[n - 1] = d[n - 2];
    for (std::size_t k = 1; k + 1 < n; ++k) m[k] = d[k - 1] * d[k] <= 0 ? 0 : (d[k - 1] + d[k]) / 2;
    // Fritsch and Carlson's limit keeps each piece between its ends.
    for (std::size_t k = 0; k + 1 < n; ++k) {
        if (d[k] == 0) {
            m[k] = m[k + 1] = 0;
            continue;
        }
        const double a = m[k] / d[k], b = m[k + 1] / d[k], r = a * a + b * b;
        if (r > 9) {
            const double t = 3 / std::sqrt(r);
            m[k] = t * a * d[k];
            m[k + 1] = t * b * d[k];
        }
    }
    std::vector<PointF> out{PointF{static_cast<float>(X[0]), static_cast<float>(Y[0])}};
    for (std::size_t k = 0; k + 1 < n; ++k) {
        const double h = Y[k + 1] - Y[k];
        const int steps = std::max(1, static_cast<int>(std::ceil(h / 3)));
        for (int i = 1; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps, t2 = t * t, t3 = t2 * t;
            const double v = (2 * t3 - 3 * t2 + 1) * X[k] + (t3 - 2 * t2 + t) * h * m[k] +
                             (-2 * t3 + 3 * t2) * X[k + 1] + (t3 - t2) * h * m[k + 1];
            out.push_back(PointF{static_cast<float>(v), static_cast<float>(Y[k] + t * h)});
        }
    }
    return out;
}

float Distance(PointF a, PointF b) {
    return static_cast<float>(std::hypot(static_cast<double>(a.X) - b.X, static_cast<double>(a.Y) - b.Y));
}

}  // namespace

std::vector<float> IsoEfficiency::Levels(float best) {
    std::vector<float> levels;
    if (!(best > 2)) return levels;
    // A best of 82.5 gives top 80, so the levels are 80, 78, 75, 70, 65 and 60. The ceil below
    // picks the multiple of 5 strictly below top - 2, which keeps a level from appearing twice.
    const float top = static_cast<float>(2 * std::floor((best - 1) / 2));
    for (float e : {top, top - 2})
        if (e > 0) levels.push_back(e);
    // At most five steps of 5 reach best - 25; the bound stops a best so large (or infinite) that
    // subtracting 5 no longer changes it.
    for (float e = 5 * std::ceil((top - 2) / 5 - 1); e >= best - 25 && e > 0 && levels.size() < 8; e -= 5)
        levels.push_back(e);
    return levels;
}

std::vector<std::vector<PointF>> IsoEfficiency::Contours(const sPump& pump, const sPumpSelector& selector,
                                                         std::int32_t Width, const std::vector<float>& levels) {
    return Contours(sChartScales::Default().linear, pump, selector, Width, levels);
}

std::vector<std::vector<PointF>> IsoEfficiency::Contours(const sLinearScale& scale, const sPump& pump,
                                                         const sPumpSelector& selector, std::int32_t Width,
                                                         const std::vector<float>& levels) {
    return ContoursOf(scale, Sample(pump, selector), Width, levels);
}

std::vector<IsoEfficiency::Label> IsoEfficiency::DrawLines(Graphics& g, const sPump& pump,
                                                           const sPumpSelector& selector, std::int32_t Width) {
    return DrawLines(g, sChartScales::Default().linear, pump, selector, Width);
}

std::vector<IsoEfficiency::Label> IsoEfficiency::DrawLines(Graphics& g, const sLinearScale& scale, const sPump& pump,
                                                           const sPumpSelector& selector, std::int32_t Width) {
    const std::vector<Sampled> curves = Sample(pump, selector);
    float best = 0;
    for (const Sampled& s : curves) best = std::max(best, s.eta[s.peak]);
    const std::vector<float> levels = Levels(best);
    const Pen pen = PanelLayout::PenOf(IsoEfficiency::LineColor(), Width, 1.2);
    const PointF duty{PanelLayout::Margin(Width) + scale.LinearFromQToX(selector.Q), scale.LinearFromHToY(selector.H)};
    const float apart = PanelLayout::X(Width, 8);
    std::vector<Label> labels;
    for (const float level : levels) {
        const Branches b = BranchesOf(scale, curves, Width, level);
        // A level that only one impeller reaches, or that the largest one reaches only about its best point,
        // would lie on that impeller's curve; one through the duty point would hide it.
        if (std::max(b.left.size(), b.right.size()) < 2 || b.topSpan < 2 * apart) continue;
        // A branch with a single crossing is a point on one curve: nothing to draw.
        const std::vector<PointF> left = b.left.size() < 2 ? std::vector<PointF>{} : Smooth(b.left);
        const std::vector<PointF> right = b.right.size() < 2 ? std::vector<PointF>{} : Smooth(b.right);
        bool nearDuty = false;
        for (const auto* branch : {&left, &right})
            for (const PointF p : *branch) nearDuty = nearDuty || Distance(p, duty) < apart;
        if (nearDuty) continue;
        ChartText::Curve(g, pen, left);
        ChartText::Curve(g, pen, right);
        // Labelled once, at the line's end on the largest impeller that reaches the level.
        labels.push_back(Label{Maths::FormatedString(level, 1) + " %", left.empty() ? right.front() : left.front()});
    }
    return labels;
}

void IsoEfficiency::DrawLabels(Graphics& g, const std::vector<Label>& labels, std::int32_t Width, std::int32_t Height) {
    const Pen pen = PanelLayout::PenOf(IsoEfficiency::LineColor(), Width, 1.2);
    const Font font = PanelLayout::Bold(Width, 10);
    for (const auto& [text, p] : labels) {
        const float w = static_cast<float>(g.MeasureText(text, font));
        const RectangleF box{p.X - w / 2, p.Y - PanelLayout::Y(Height, 21), w, PanelLayout::Y(Height, 14)};
        g.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
        g.DrawLine(pen, PointF{p.X, box.Y + box.Height}, p);
        g.DrawString(text, font, SolidBrush{IsoEfficiency::LineColor()}, box);
    }
}

void IsoEfficiency::Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, std::int32_t Width,
                         std::int32_t Height) {
    Draw(g, sChartScales::Default().linear, pump, selector, Width, Height);
}

void IsoEfficiency::Draw(Graphics& g, const sLinearScale& scale, const sPump& pump, const sPumpSelector& selector,
                         std::int32_t Width, std::int32_t Height) {
    DrawLabels(g, DrawLines(g, scale, pump, selector, Width), Width, Height);
}

}  // namespace korvane
