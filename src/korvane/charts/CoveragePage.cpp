#include "korvane/charts/CoveragePage.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "korvane/charts/Chart.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/detail/CoverageLayout.hpp"
#include "korvane/charts/detail/CoverageOutline.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/selection/sOverlappingMinMax.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// The speeds drawn, the family's speed first, then from the fastest down.
std::vector<std::int32_t> SpeedsOf(const std::vector<sPump>& pumps, std::int32_t familySpeed) {
    std::vector<std::int32_t> speeds;
    for (const sPump& p : pumps)
        if (std::find(speeds.begin(), speeds.end(), p.speed) == speeds.end()) speeds.push_back(p.speed);
    std::sort(speeds.begin(), speeds.end(), [familySpeed](std::int32_t a, std::int32_t b) {
        if ((a == familySpeed) != (b == familySpeed)) return a == familySpeed;
        return a > b;
    });
    return speeds;
}

std::string Title(const std::vector<sPump>& pumps, const std::vector<std::int32_t>& speeds, float viscosity) {
    std::string text = (pumps.empty() ? std::string{} : pumps.front().type) + " pumps at ";
    for (std::size_t i = 0; i < speeds.size(); ++i)
        text += (i == 0 ? "" : i + 1 == speeds.size() ? " and " : ", ") + std::to_string(speeds[i]);
    text += " rpm, ";
    if (viscosity == 1) return text + "water (1 cSt)";
    std::string v = std::to_string(viscosity);
    v.erase(v.find_last_not_of('0') + 1);
    if (!v.empty() && v.back() == '.') v.pop_back();
    return text + "liquid of " + v + " cSt";
}

// The corners of a pump's allowable range (flow m3/h, head m) for the liquid: A and B the allowable minimum
// and maximum on the largest impeller, C and D on the smallest.
struct Corners {
    PointF A, B, C, D;
};

// From 0.3 to 1.2 times the curve's best-efficiency flow, within its measured flows; the whole curve where
// the best-efficiency flow is missing or the range would be empty.
std::pair<float, float> AllowableFlows(const sPumpCurve& c) {
    const double qbep = c.QBEP;
    const float lo = std::max(static_cast<float>(static_cast<double>(0.3f) * qbep), c.Q[0]);
    const float hi = std::min(static_cast<float>(static_cast<double>(1.2f) * qbep), c.Q[4]);
    if (!(qbep > 0) || !(hi > lo)) return {c.Q[0], c.Q[4]};
    return {lo, hi};
}

Corners AllowableCorners(const sPump& pump, float viscosity) {
    const sPumpCurve& largest = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
    const sPumpCurve& smallest = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
    auto at = [viscosity](const sPumpCurve& c, float q) {
        return c.ConvertToViscos(PointF{q, Maths::ComputeNominal(c.Coeff, q)}, viscosity);
    };
    const auto [a, b] = AllowableFlows(largest);
    const auto [c, d] = AllowableFlows(smallest);
    return {at(largest, a), at(largest, b), at(smallest, c), at(smallest, d)};
}

std::int32_t ColumnOf(const sLogScale& scale, PointF p) {
    return CoverageLayout::Cut(scale.FromQToX(p.X));
}

// A pump's area as painted, with its shade.
struct Area {
    std::vector<PointF> Outline;  // px
    Color Fill;
};

// Each speed's areas in its own colour family, shaded from the smallest model up, and the strip that cuts
// them off left of the plot (with the background's colour), on the chart's scale.
std::vector<Area> DrawAreas(Graphics& g, const sLogScale& scale, const std::vector<sPump>& pumps,
                            const std::vector<std::int32_t>& speeds, const CoverageLayout& l, float viscosity,
                            float brightness, Color bk) {
    const Pen outline{Colors::Black, 1.5f * l.a};
    std::vector<Area> areas;
    for (const std::int32_t speed : speeds) {
        const auto n = static_cast<std::int32_t>(
            std::count_if(pumps.begin(), pumps.end(), [speed](const sPump& p) { return p.speed == speed; }));
        std::int32_t k = 0;
        for (const sPump& pump : pumps) {
            if (pump.speed != speed) continue;
            Area area{CoveragePage::AllowableOutline(scale, pump, viscosity),
                      Chart::GetCoverageColor(speed, k++, n, brightness)};
            g.FillClosedCurve(SolidBrush{area.Fill}, area.Outline);
            g.DrawClosedCurve(outline, area.Outline);
            areas.push_back(std::move(area));
        }
    }
    // Areas reaching left of the plot are cut off at the axis.
    const std::int32_t strip = 5 * l.Width / 720;
    const RectangleF r{static_cast<float>(l.x - strip), static_cast<float>(l.y), static_cast<float>(strip - 1),
                       static_cast<float>(l.Height)};
    g.FillRectangle(SolidBrush{bk}, r.X, r.Y, r.Width, r.Height);
    areas.push_back(
        Area{{{r.X, r.Y}, {r.X + r.Width, r.Y}, {r.X + r.Width, r.Y + r.Height}, {r.X, r.Y + r.Height}}, bk});
    return areas;
}

// Where a line across the chart at `across` crosses an outline, along the line, in order.
std::vector<float> Crossings(const std::vector<PointF>& outline, bool bColumn, float across) {
    std::vector<float> at;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const PointF p = outline[i], q = outline[j];
        const double pa = bColumn ? p.X : p.Y, qa = bColumn ? q.X : q.Y;
        if ((pa > across) == (qa > across)) continue;
        const double pb = bColumn ? p.Y : p.X, qb = bColumn ? q.Y : q.X;
        at.push_back(static_cast<float>(pb + (across - pa) * (qb - pb) / (qa - pa)));
    }
    std::sort(at.begin(), at.end());
    return at;
}

// The grid as lines in place of toggled pixels: each run of a grid line takes the colour that reads on what
// it crosses, the topmost area or the background.
Chart::GridLine VectorGrid(Graphics& g, const std::vector<Area>& areas, Color bk) {
    // Each area's extent across the chart, so that a line passes the areas it cannot meet at once.
    std::vector<RectangleF> extents;
    for (const Area& a : areas) {
        float left = a.Outline.front().X, right = left, top = a.Outline.front().Y, bottom = top;
        for (const PointF p : a.Outline) {
            left = std::min(left, p.X);
            right = std::max(right, p.X);
            top = std::min(top, p.Y);
            bottom = std::max(bottom, p.Y);
        }
        extents.push_back(RectangleF{left, top, right - left, bottom - top});
    }
    return [&g, &areas, extents, bk](bool bColumn, std::int32_t at, std::int32_t from, std::int32_t to) {
        const float across = static_cast<float>(at) + 0.5f;  // through the pixel centres the PNG sets
        const auto first = static_cast<float>(from), last = static_cast<float>(to) + 1;
        std::vector<std::vector<float>> crossings;
        std::vector<float> cuts{first, last};
        for (std::size_t k = 0; k < areas.size(); ++k) {
            const Area& a = areas[k];
            const RectangleF& e = extents[k];
            const bool meets =
                bColumn ? across >= e.X && across <= e.X + e.Width : across >= e.Y && across <= e.Y + e.Height;
            crossings.push_back(meets ? Crossings(a.Outline, bColumn, across) : std::vector<float>{});
            for (const float c : crossings.back())
                if (c > first && c < last) cuts.push_back(c);
        }
        std::sort(cuts.begin(), cuts.end());
        auto colourAt = [&](float along) {
            for (std::size_t k = areas.size(); k-- > 0;) {
                const auto& c = crossings[k];
                // Inside by the even-odd rule: an odd number of crossings before the point.
                if ((std::lower_bound(c.begin(), c.end(), along) - c.begin()) % 2 == 0) continue;
                const Color fill = areas[k].Fill;
                if (fill == bk) break;
                const Color dark = Color::FromRgb(60, 60, 60);
                return LabelGraphics::ContrastRatio(Colors::White, fill) >= LabelGraphics::ContrastRatio(dark, fill)
                           ? Colors::White
                           : dark;
            }
            return Color::FromRgb(164, 164, 164);
        };
        auto draw = [&](float a, float b, Color colour) {
            const Pen pen{colour, 1};
            if (bColumn) {
                g.DrawLine(pen, PointF{across, a}, PointF{across, b});
            } else {
                g.DrawLine(pen, PointF{a, across}, PointF{b, across});
            }
        };
        float runStart = first;
        std::optional<Color> runColour;
        for (std::size_t i = 1; i < cuts.size(); ++i) {
            if (!(cuts[i] > cuts[i - 1])) continue;
            const Color colour = colourAt((cuts[i - 1] + cuts[i]) / 2);
            if (runColour && colour != *runColour) {
                draw(runStart, cuts[i - 1], *runColour);
                runStart = cuts[i - 1];
            }
            runColour = colour;
        }
        if (runColour) draw(runStart, last, *runColour);
    };
}

// A pump's model label, with its speed on a chart of several, on a white box left of and above the top right
// corner of its area.
void DrawModelLabel(Graphics& g, const sLogScale& scale, const CoverageLayout& l, const sPump& pump, float viscosity,
                    bool bWithSpeed) {
    const PointF corner = AllowableCorners(pump, viscosity).B;
    std::string text = std::to_string(pump.model1) + "-" + std::to_string(pump.model2);
    if (!pump.suffix.empty()) text += "-" + pump.suffix;
    if (bWithSpeed) text += " " + std::to_string(pump.speed);
    const Font font{"Microsoft Sans Serif", 6.25f * l.a, FontStyle::Regular, GraphicsUnit::Point};
    const float right = static_cast<float>(ColumnOf(scale, corner)) - 5 * l.a;
    const auto width = static_cast<float>(g.MeasureText(text, font));
    const RectangleF box{right - width - 2 * l.a, scale.FromHToY(corner.Y) - 11 * l.b, width + 4 * l.a,
                         font.SizeInPixels() * 1.3f};
    g.FillRectangle(SolidBrush{Colors::White}, box.X, box.Y, box.Width, box.Height);
    g.DrawString(text, font, SolidBrush{Color::FromRgb(30, 30, 30)}, box);
}

// A swatch of each speed's middle shade with its speed, in a white box in the frame's top right corner.
void DrawLegend(Graphics& g, const CoverageLayout& l, const std::vector<std::int32_t>& speeds, float brightness) {
    const Font font{"Microsoft Sans Serif", 7 * l.a, FontStyle::Regular, GraphicsUnit::Point};
    const float row = 14 * l.b, left = l.RightFrame() - 82 * l.a, top = l.Y(44);
    g.FillRectangle(SolidBrush{Colors::White}, left - 4 * l.a, top - 3 * l.b, 80 * l.a,
                    row * static_cast<float>(speeds.size()) + 4 * l.b);
    for (std::size_t i = 0; i < speeds.size(); ++i) {
        const float y = top + row * static_cast<float>(i);
        g.FillRectangle(SolidBrush{Chart::GetCoverageColor(speeds[i], 1, 3, brightness)}, left, y + 1 * l.b, 16 * l.a,
                        9 * l.b);
        g.DrawString(std::to_string(speeds[i]) + " rpm", font, SolidBrush{Colors::Black}, left + 20 * l.a, y);
    }
}

}  // namespace

sCoverageRanges CoveragePage::Ranges(const sOverlappingMinMax& extremes) {
    sCoverageRanges r;
    r.hMin = static_cast<float>(std::max(extremes.hMin * 0.8, 0.5));
    // The power leaves 15 % of the logarithmic span free: 100 m3/h gives 100^(1/0.85), about 225,
    // and log 100 is 0.85 of log 225. The floor of 2 keeps that logarithm positive.
    r.qMax = static_cast<float>(std::pow(std::max(extremes.qMax, 2.0f), 1 / 0.85));
    r.hMax = static_cast<float>(r.hMin * std::pow(std::max(extremes.hMax / r.hMin, 1.5f), 1 / 0.85));
    return r;
}

std::vector<PointF> CoveragePage::AllowableOutline(const sLogScale& scale, const sPump& pump, float viscosity) {
    const sPumpCurve& largest = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
    const sPumpCurve& smallest = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
    const Corners k = AllowableCorners(pump, viscosity);
    std::vector<PointF> outline;
    CoverageOutline::AddCurveColumns(scale, outline, largest.GetCoeffWithViscosityApplied(viscosity),
                                     ColumnOf(scale, k.A), ColumnOf(scale, k.B));
    CoverageOutline::AddSegment(scale, outline, k.B, k.D);
    CoverageOutline::AddCurveColumns(scale, outline, smallest.GetCoeffWithViscosityApplied(viscosity),
                                     ColumnOf(scale, k.D), ColumnOf(scale, k.C));
    CoverageOutline::AddSegment(scale, outline, k.C, k.A);
    return outline;
}

namespace {

// The published chart on the page's scales; with a bitmap its grid is toggled there, without one it is drawn as
// lines.
void DrawPublished(Graphics& g, sChartScales& scales, Bitmap* bmp, std::vector<sPump> pumps, std::int32_t familySpeed,
                   const sCoverageRanges& r, std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height,
                   float viscosity, float brightness, Color bk) {
    const CoverageLayout l(x, y, Width, Height);
    LabelGraphics layer(g);
    // The areas overlap everywhere: their outlines cannot be kept clear, the other labels can.
    layer.SetAvoidCurves(false);
    layer.AddPlotArea(
        RectangleF{static_cast<float>(x), l.Y(40), l.RightFrame() - static_cast<float>(x), l.Bottom() - l.Y(40)});
    Chart::SortForCoverage(pumps);
    const std::vector<std::int32_t> speeds = SpeedsOf(pumps, familySpeed);
    scales.log = Chart::CoverageScale(r.qMax, r.hMin, r.hMax, x, y, Width, Height);
    const std::vector<Area> areas = DrawAreas(layer, scales.log, pumps, speeds, l, viscosity, brightness, bk);
    if (bmp != nullptr) {
        Chart::DrawLogDiagrams(layer, scales, *bmp, r.qMax, r.hMin, r.hMax, x, y, Width, Height, bk);
    } else {
        Chart::DrawLogDiagrams(layer, scales, VectorGrid(layer, areas, bk), r.qMax, r.hMin, r.hMax, x, y, Width,
                               Height);
    }
    layer.SetTextRole(LabelGraphics::TextRole::Fixed);
    const Font title{"Microsoft Sans Serif", 10 * l.a, FontStyle::Bold, GraphicsUnit::Point};
    const std::string heading = Title(pumps, speeds, viscosity);
    layer.DrawString(
        heading, title, SolidBrush{Colors::Black},
        static_cast<float>(x) +
            (l.RightFrame() - static_cast<float>(x) - static_cast<float>(layer.MeasureText(heading, title))) / 2,
        l.Y(-28));
    DrawLegend(layer, l, speeds, brightness);
    // On white boxes the labels read wherever they settle, whatever shades meet under them.
    layer.SetTextRole(LabelGraphics::TextRole::Movable);
    for (const sPump& pump : pumps) DrawModelLabel(layer, scales.log, l, pump, viscosity, speeds.size() > 1);
    layer.Flush();
}

}  // namespace

void CoveragePage::Draw(Graphics& g, Bitmap& bmp, std::vector<sPump> pumps, std::int32_t familySpeed,
                        const sCoverageRanges& r, std::int32_t x, std::int32_t y, std::int32_t Width,
                        std::int32_t Height, float viscosity, float brightness, Color bk, bool bLiteral) {
    // The page's own scales: pages drawn at once on other threads keep theirs.
    sChartScales scales;
    if (bLiteral) {
        Chart::DrawOverlappingCurves(g, scales, std::move(pumps), familySpeed, r.qMax, r.hMin, r.hMax, x, y, Width,
                                     Height, viscosity, brightness, bk, bmp);
        return;
    }
    DrawPublished(g, scales, &bmp, std::move(pumps), familySpeed, r, x, y, Width, Height, viscosity, brightness, bk);
}

void CoveragePage::Draw(Graphics& g, std::vector<sPump> pumps, std::int32_t familySpeed, const sCoverageRanges& r,
                        std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height, float viscosity,
                        float brightness, Color bk) {
    sChartScales scales;
    DrawPublished(g, scales, nullptr, std::move(pumps), familySpeed, r, x, y, Width, Height, viscosity, brightness, bk);
}

}  // namespace korvane
