/*
 * Shades the stretches of the rated curve around the best-efficiency flow and draws a test grade's
 * tolerance box over a head panel already on the surface. Flows and heads become pixels through
 * the panel's linear scale, so it must be the scale the panel was drawn with; the shorter Draw
 * takes it from the default chart scales. A grade looked up by name supplies the fractions for the
 * box, and without a grade the box is left out.
 */
#include "korvane/charts/OperatingRegions.hpp"

#include <algorithm>
#include <cmath>

#include "korvane/charts/PanelLayout.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"

namespace korvane {

namespace {

constexpr Color kAllowable = Color::FromArgb(90, 120, 180, 120);
constexpr Color kPreferred = Color::FromArgb(140, 40, 150, 70);
constexpr Color kGrade = Color::FromRgb(150, 60, 0);
constexpr Color kGradeFill = Color::FromArgb(45, 230, 140, 40);

// The rated curve between two flows as a band of half-width `half` px around it.
std::vector<PointF> Band(const sLinearScale& scale, const std::array<float, 5>& coeff, float L, double q1, double q2,
                         float half) {
    // The upper edge runs left to right and the lower one is appended in reverse, so the points go
    // once round the band; 41 samples give up to 82 points.
    std::vector<PointF> upper, lower;
    constexpr int kSteps = 40;
    for (int i = 0; i <= kSteps; ++i) {
        const auto q = static_cast<float>(q1 + (q2 - q1) * i / kSteps);
        const float x = L + scale.LinearFromQToX(q);
        const float y = scale.LinearFromHToY(Maths::ComputeNominal(coeff, q));
        // A dropped sample is missing from both edges, which keeps them paired.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        upper.push_back({x, y - half});
        lower.push_back({x, y + half});
    }
    std::reverse(lower.begin(), lower.end());
    upper.insert(upper.end(), lower.begin(), lower.end());
    return upper;
}

}  // namespace

std::optional<sTestGrade> OperatingRegions::Grade(const std::string& name) {
    // Flow and head tolerances of the acceptance grades; the unilateral grades allow nothing below.
    static const sTestGrade grades[] = {
        {"1B", 0.05f, 0.05f, 0.03f, 0.03f}, {"1E", 0.05f, 0.05f, 0.03f, 0.03f}, {"1U", 0.0f, 0.10f, 0.0f, 0.06f},
        {"2B", 0.08f, 0.08f, 0.05f, 0.05f}, {"2U", 0.0f, 0.16f, 0.0f, 0.10f},   {"3B", 0.09f, 0.09f, 0.07f, 0.07f},
    };
    for (const auto& g : grades)
        if (g.Name == name) return g;
    return std::nullopt;
}

Color OperatingRegions::AllowableColor() {
    return kAllowable;
}

Color OperatingRegions::PreferredColor() {
    return kPreferred;
}

std::vector<std::string> OperatingRegions::GradeNames() {
    // These names repeat the table in Grade by hand, so a new grade must go into both.
    return {"1B", "1E", "1U", "2B", "2U", "3B"};
}

void OperatingRegions::Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, std::int32_t Width,
                            std::int32_t Height, bool bRegions, const std::optional<sTestGrade>& grade) {
    Draw(g, sChartScales::Default().linear, pump, selector, Width, Height, bRegions, grade);
}

void OperatingRegions::Draw(Graphics& g, const sLinearScale& scale, const sPump& pump, const sPumpSelector& selector,
                            std::int32_t Width, std::int32_t Height, bool bRegions,
                            const std::optional<sTestGrade>& grade) {
    const sPumpSpec spec = pump.GetPumpSpec(selector);
    const float L = PanelLayout::Margin(Width);
    if (bRegions && std::isfinite(spec.QBEP) && spec.QBEP > 0 && !Maths::IsZeroArray(spec.Coeff)) {
        const double lo = spec.Qmin, hi = spec.Qmax;
        // std::clamp needs Qmin to be no greater than Qmax. With QBEP 100, Qmin 40 and Qmax 115,
        // the allowable 30 to 120 becomes 40 to 115.
        const auto clamp = [lo, hi](double q) { return std::clamp(q, lo, hi); };
        const double qb = spec.QBEP;
        const float half = PanelLayout::Y(Height, 3);
        const auto shade = [&](double from, double to, Color colour, float width) {
            const double a = clamp(from * qb), b = clamp(to * qb);
            // Also true for a NaN limit, and for a region wholly outside Qmin to Qmax, whose ends
            // clamp to the same flow.
            if (!(b > a)) return;
            const auto band = Band(scale, spec.Coeff, L, a, b, width);
            if (band.size() >= 4) g.FillClosedCurve(SolidBrush{colour}, band);
        };
        shade(0.3, 1.2, kAllowable, half);
        // Drawn second and at 60 % of the width, so the allowable shade still shows along both
        // edges.
        shade(0.7, 1.1, kPreferred, half * 0.6f);
    }
    if (!grade) return;
    // For Q 100 and H 50, grade 2B spans 92 to 108 in flow and 47.5 to 52.5 in head. The higher
    // head gives y1, the top edge, as pixel y grows downwards.
    const float x1 = L + scale.LinearFromQToX(selector.Q * (1 - grade->FlowMinus));
    const float x2 = L + scale.LinearFromQToX(selector.Q * (1 + grade->FlowPlus));
    const float y1 = scale.LinearFromHToY(selector.H * (1 + grade->HeadPlus));
    const float y2 = scale.LinearFromHToY(selector.H * (1 - grade->HeadMinus));
    const float x = L + scale.LinearFromQToX(selector.Q), y = scale.LinearFromHToY(selector.H);
    // One NaN or infinity among the four makes the sum non-finite, so a single test covers them.
    if (!std::isfinite(x1 + x2 + y1 + y2)) return;
    g.FillRectangle(SolidBrush{kGradeFill}, x1, y1, std::max(x2 - x1, 1.0f), std::max(y2 - y1, 1.0f));
    const Pen pen = PanelLayout::PenOf(kGrade, Width, 1.5);
    // The tolerance cross the test curve must meet.
    g.DrawLine(pen, PointF{x1, y}, PointF{x2, y});
    g.DrawLine(pen, PointF{x, y1}, PointF{x, y2});
    const Font font = PanelLayout::Bold(Width, 9);
    g.DrawString("grade " + grade->Name, font, SolidBrush{kGrade}, x2 + PanelLayout::X(Width, 3),
                 y1 - PanelLayout::Y(Height, 2));
}

}  // namespace korvane
