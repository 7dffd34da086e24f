#include "korvane/charts/CoveragePage.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "korvane/charts/Chart.hpp"
#include "korvane/charts/LabelGraphics.hpp"
#include "korvane/charts/detail/CoverageLayout.hpp"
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

// Each speed's areas in its own colour family, shaded from the smallest model up.
void DrawAreas(Graphics& g, sChartScales& scales, const std::vector<sPump>& pumps,
               const std::vector<std::int32_t>& speeds, float qMax, float hMin, float hMax, std::int32_t x,
               std::int32_t y, std::int32_t Width, std::int32_t Height, float viscosity, float brightness, Color bk) {
    const Pen outline{Colors::Black, 1.5f * static_cast<float>(Width) / 720.0f};
    for (const std::int32_t speed : speeds) {
        const auto n = static_cast<std::int32_t>(
            std::count_if(pumps.begin(), pumps.end(), [speed](const sPump& p) { return p.speed == speed; }));
        std::int32_t k = 0;
        for (const sPump& pump : pumps) {
            if (pump.speed != speed) continue;
            const SolidBrush fill{Chart::GetCoverageColor(speed, k++, n, brightness)};
            pump.Draw(g, scales, fill, outline, qMax, hMax, hMin, Width, Height, x, y, false, viscosity);
        }
    }
    // Areas reaching left of the plot are cut off at the axis.
    const std::int32_t strip = 5 * Width / 720;
    g.FillRectangle(SolidBrush{bk}, static_cast<float>(x - strip), static_cast<float>(y), static_cast<float>(strip - 1),
                    static_cast<float>(Height));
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
    r.qMax = static_cast<float>(std::pow(std::max(extremes.qMax, 2.0f), 1 / 0.85));
    r.hMax = static_cast<float>(r.hMin * std::pow(std::max(extremes.hMax / r.hMin, 1.5f), 1 / 0.85));
    return r;
}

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
    const CoverageLayout l(x, y, Width, Height);
    LabelGraphics layer(g);
    // The areas overlap everywhere: their outlines cannot be kept clear, the other labels can.
    layer.SetAvoidCurves(false);
    layer.AddPlotArea(
        RectangleF{static_cast<float>(x), l.Y(40), l.RightFrame() - static_cast<float>(x), l.Bottom() - l.Y(40)});
    Chart::SortForCoverage(pumps);
    const std::vector<std::int32_t> speeds = SpeedsOf(pumps, familySpeed);
    DrawAreas(layer, scales, pumps, speeds, r.qMax, r.hMin, r.hMax, x, y, Width, Height, viscosity, brightness, bk);
    Chart::DrawLogDiagrams(layer, scales, bmp, r.qMax, r.hMin, r.hMax, x, y, Width, Height, bk);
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
    const bool bWithSpeed = speeds.size() > 1;
    for (const sPump& pump : pumps)
        pump.DrawPumpName(layer, scales, r.qMax, r.hMax, r.hMin, Width, Height, x, y, viscosity, bWithSpeed, true);
    layer.Flush();
}

}  // namespace korvane
