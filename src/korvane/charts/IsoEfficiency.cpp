/*
 * Draws lines of equal efficiency across a pump's head curves. Sample tabulates the efficiency of
 * each usable impeller curve, Levels picks percentages below the best value, and ContoursOf joins
 * the flows where each level is crossed into one line per level. Draw samples once and takes both
 * the best value and the lines from that table. The tracing takes pump.pumpCurves in stored order
 * and expects the largest impeller first.
 */
#include "korvane/charts/IsoEfficiency.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "korvane/charts/ChartText.hpp"
#include "korvane/charts/PanelLayout.hpp"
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

// The contour of each level through the sampled curves, in panel pixels.
std::vector<std::vector<PointF>> ContoursOf(const std::vector<Sampled>& curves, std::int32_t Width,
                                            const std::vector<float>& levels) {
    const float L = PanelLayout::Margin(Width);
    std::vector<std::vector<PointF>> contours;
    for (const float level : levels) {
        std::vector<PointF> left, right, closing;
        bool started = false;
        for (const Sampled& s : curves) {
            const auto ql = Crossing(s, level, -1), qr = Crossing(s, level, 1);
            if (!ql && !qr) {
                // Below the level on this impeller: the line has closed on the one before.
                if (started) break;
                continue;
            }
            started = true;
            auto at = [&](float q) {
                return PointF{L + sPump::LinearFromQToX(q), sPump::LinearFromHToY(Maths::ComputeNominal(s.coeff, q))};
            };
            if (ql) left.push_back(at(*ql));
            if (qr) right.push_back(at(*qr));
            // The smallest impeller that reaches the level closes the line along itself.
            closing.clear();
            // Seven inner points at eighths of the span: from 40 to 80 they are 45, 50 and so on
            // to 75. Each further impeller replaces them, so only the last one's remain.
            if (ql && qr)
                for (int k = 1; k < 8; ++k) closing.push_back(at(static_cast<float>(*ql + (*qr - *ql) * k / 8.0)));
        }
        // Down the left crossings, along the last impeller and back up the right ones, so the
        // points follow the line without jumping.
        std::vector<PointF> line = left;
        line.insert(line.end(), closing.begin(), closing.end());
        line.insert(line.end(), right.rbegin(), right.rend());
        // Kept even when empty, because Draw pairs contours[i] with levels[i].
        contours.push_back(std::move(line));
    }
    return contours;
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
    return ContoursOf(Sample(pump, selector), Width, levels);
}

void IsoEfficiency::Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, std::int32_t Width,
                         std::int32_t Height) {
    const std::vector<Sampled> curves = Sample(pump, selector);
    float best = 0;
    for (const Sampled& s : curves) best = std::max(best, s.eta[s.peak]);
    const std::vector<float> levels = Levels(best);
    const auto contours = ContoursOf(curves, Width, levels);
    const Pen pen = PanelLayout::PenOf(IsoEfficiency::LineColor(), Width, 1.2);
    const Font font = PanelLayout::Bold(Width, 10);
    for (std::size_t i = 0; i < contours.size(); ++i) {
        const auto& line = contours[i];
        if (line.size() < 2) continue;
        ChartText::Curve(g, pen, line);
        // Labelled once, above the line's end on the largest impeller that reaches the level.
        const std::string text = Maths::FormatedString(levels[i], 1) + " %";
        const float w = static_cast<float>(g.MeasureText(text, font));
        const PointF p = line.front();
        const RectangleF box{p.X - w / 2, p.Y - PanelLayout::Y(Height, 21), w, PanelLayout::Y(Height, 14)};
        // The white ground hides the curves behind the label, so it goes before the short
        // connecting line and the text.
        g.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
        g.DrawLine(pen, PointF{p.X, box.Y + box.Height}, p);
        g.DrawString(text, font, SolidBrush{IsoEfficiency::LineColor()}, box);
    }
}

}  // namespace korvane
