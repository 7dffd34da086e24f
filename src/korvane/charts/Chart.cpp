/*
 * Draws the coverage chart: the areas of many pumps on logarithmic flow and head axes, with a
 * grid, scales in m3/h, m, ft, USgpm and IMgpm, and the pump names. DrawOverlappingCurves runs the
 * whole chart: it sorts the pumps, fills their areas, lays the grid over them and writes the names
 * last. The grid reads the pixels already drawn to pick its colour, so the areas must come first.
 * Overloads without an sChartScales argument work on the default one, and DrawLogDiagrams stores
 * the log scale in the scales it is given.
 */
#include "korvane/charts/Chart.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "korvane/catalogue/Pumps.hpp"
#include "korvane/charts/ControlPaint.hpp"
#include "korvane/charts/detail/CoverageLayout.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

// Grid positions for both axes, also the candidates for the ft, USgpm and IMgpm ticks. They must
// ascend, as the USgpm labels are thinned from left to right, and a label value missing here is
// never drawn.
const std::array<float, 72> Chart::QLines = {
    1,     1.2f,  1.4f,  1.6f,  1.8f,  2,     2.5f,  3,     3.5f,  4,     4.5f,   5,     6,    7,    8,
    9,     10,    12,    14,    16,    18,    20,    25,    30,    35,    40,     45,    50,   60,   70,
    80,    90,    100,   120,   140,   160,   180,   200,   250,   300,   350,    400,   450,  500,  600,
    700,   800,   900,   1000,  1200,  1400,  1600,  1800,  2000,  2500,  3000,   3500,  4000, 4500, 5000,
    10000, 11000, 12000, 13000, 14000, 15000, 20000, 30000, 40000, 50000, 100000, 200000};

namespace {

constexpr std::array<float, 30> kFlowLabels = {1,     2,     3,     4,     5,     10,    20,    30,    40,    50,
                                               100,   200,   300,   400,   500,   1000,  3000,  4000,  5000,  10000,
                                               11000, 12000, 13000, 14000, 15000, 20000, 30000, 40000, 50000, 100000};
constexpr std::array<float, 20> kHeadLabels = {1,   2,   3,   4,   5,   10,   20,   30,   40,   50,
                                               100, 200, 300, 400, 500, 1000, 2000, 3000, 4000, 5000};

const Color kGridOnBackground = Color::FromRgb(164, 164, 164);
const Color kGridOnArea = Colors::White;

// Exact comparison is enough because the label lists and QLines hold the same whole numbers; a
// computed value could miss.
template <std::size_t N>
bool Contains(const std::array<float, N>& list, float v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Cuts off any fraction; the callers pass only values found in a label list, which are whole.
std::string WholeNumber(float v) {
    return std::to_string(static_cast<long long>(v));
}

}  // namespace

// Sets just the log scale of the default scales, without drawing anything.
void Chart::SetCoverageScaling(float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y, std::int32_t Width,
                               std::int32_t Height) {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { scales.log = CoverageScale(qMax, hMin, hMax, x, y, Width, Height); });
}

// sLogScale::Of takes its arguments in another order than this method, with hMin first and qMax
// after hMax. The plot's height and top come from the layout, not straight from Height and y.
sLogScale Chart::CoverageScale(float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y, std::int32_t Width,
                               std::int32_t Height) {
    const CoverageLayout l(x, y, Width, Height);
    return sLogScale::Of(hMin, Width, l.PlotHeight(), hMax, qMax, x, l.PlotTop());
}

// Thins the flow labels on wide ranges. Below a qMax of 6000 every label prints; from there on
// 5000 is dropped. With qMax between 10000 and 50000 the labels from 11000 to 20000 go too, so at
// a qMax of 40000 the labels 10000 and 30000 stay but 15000 does not print.
bool Chart::IsQPrintOk(float q, float qMax) {
    if (qMax < 6000) return true;
    if (q == 5000) return false;
    if (q > 10000 && q < 30000 && qMax > 10000 && qMax < 50000) return false;
    return true;
}

// True when b must come before a in the drawing order, where later areas cover earlier ones. It is
// no strict ordering: for two pumps of equal speed and model1 that both have suffix S, or both L,
// it holds either way round, so it must not be handed to std::sort.
bool Chart::IsSwapNeeded(const sPump& a, const sPump& b) {
    auto is = [](const sPump& p, std::int32_t m1, std::int32_t m2, const char* suffix) {
        return p.model1 == m1 && p.model2 == m2 && p.suffix == suffix;
    };
    // Areas of these sizes would hide their neighbours in the plain order.
    if (is(a, 80, 450, "XL") && is(b, 80, 400, "XL")) return true;
    // The reverse pair needs its own answer: at equal speed the last rule below would swap 400 and
    // 450 back.
    if (is(a, 80, 400, "XL") && is(b, 80, 450, "XL")) return false;
    if (is(a, 100, 450, "") && is(b, 100, 400, "")) return true;
    if (is(a, 100, 400, "") && is(b, 100, 450, "")) return false;

    // Higher speeds are drawn first, then larger model1. Within these, S goes on top and L just
    // below it, while pumps sharing another suffix go from larger to smaller model2. Other
    // suffixes that differ ask for no swap.
    if (a.speed < b.speed) return true;
    if (a.speed != b.speed) return false;
    if (a.model1 < b.model1) return true;
    if (a.model1 != b.model1) return false;
    if (a.suffix == "S") return true;
    if (a.suffix == "L" && b.suffix != "S") return true;
    return a.suffix == b.suffix && a.model2 < b.model2;
}

// Compares each pump with all later ones and exchanges at once, so the rest of the inner loop
// compares against the pump just moved to i. As IsSwapNeeded is no strict ordering, another
// algorithm could end in a different order.
void Chart::SortForCoverage(std::vector<sPump>& pumps) {
    for (std::size_t i = 0; i < pumps.size(); ++i)
        for (std::size_t j = i + 1; j < pumps.size(); ++j)
            if (IsSwapNeeded(pumps[i], pumps[j])) std::swap(pumps[i], pumps[j]);
}

// Shade k of n within the colour family of the speed: green for 1450, blue-green for 2900, blue
// otherwise. With n = 3 the level s is 64, 159 and 255. The integer product is formed before the
// division; dividing k by n - 1 first would give 0 for all but the last pump.
Color Chart::GetCoverageColor(std::int32_t speed, std::int32_t k, std::int32_t n, float brightness) {
    // A lone pump takes the middle shade of its family.
    const std::int32_t num = n > 1 ? k : 1;
    // Keeps the divisor from being 0 for one pump, whose level becomes 64 + 191 / 2 = 159.
    const std::int32_t den = n > 1 ? n - 1 : 2;
    const auto s = static_cast<std::uint8_t>(std::clamp(64 + 191 * num / den, 0, 255));
    Color colour = Color::FromRgb(0, 0, s);
    if (speed == 1450) {
        colour = Color::FromRgb(0, s, 0);
    } else if (speed == 2900) {
        colour = Color::FromRgb(0, static_cast<std::uint8_t>(std::clamp(32 + 223 * num / den, 0, 255)), s);
    }
    // A brightness of 0.5 leaves the colour as it is; 0.75 lightens by 4 * 0.25 = 1 and 0.25
    // darkens by the same amount.
    const float e = brightness - 0.5f;
    if (e > 0) return ControlPaint::Light(colour, 4 * e);
    if (e < 0) return ControlPaint::Dark(colour, -4 * e);
    return colour;
}

// Grid over bare background turns grey and over anything else white. The comparison with bk is
// exact, so bk must be the very colour the bitmap was filled with. A pixel already turned grey no
// longer equals bk and becomes white when a second line crosses it.
void Chart::SetPixel(Bitmap& bmp, std::int32_t x, std::int32_t y, Color bk) {
    if (x < 0 || y < 0 || x >= bmp.Width() || y >= bmp.Height()) return;
    bmp.SetPixel(x, y, bmp.GetPixel(x, y) == bk ? kGridOnBackground : kGridOnArea);
}

// Vertical line at column x, both ends included. The span is cut to the bitmap before the loop, so
// ends far outside cost no time.
void Chart::DrawLineX(Bitmap& bmp, std::int32_t x, std::int32_t y1, std::int32_t y2, Color bk) {
    if (x < 0 || x >= bmp.Width()) return;
    const std::int32_t last = std::min(y2, bmp.Height() - 1);
    for (std::int32_t y = std::max(y1, 0); y <= last; ++y) SetPixel(bmp, x, y, bk);
}

// Horizontal counterpart of DrawLineX, at row y.
void Chart::DrawLineY(Bitmap& bmp, std::int32_t x1, std::int32_t x2, std::int32_t y, Color bk) {
    if (y < 0 || y >= bmp.Height()) return;
    const std::int32_t last = std::min(x2, bmp.Width() - 1);
    for (std::int32_t x = std::max(x1, 0); x <= last; ++x) SetPixel(bmp, x, y, bk);
}

void Chart::DrawLogDiagrams(Graphics& g, Bitmap& bmp, float qMax, float hMin, float hMax, std::int32_t x,
                            std::int32_t y, std::int32_t Width, std::int32_t Height, Color bk) {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { DrawLogDiagrams(g, scales, bmp, qMax, hMin, hMax, x, y, Width, Height, bk); });
}

void Chart::DrawLogDiagrams(Graphics& g, sChartScales& scales, Bitmap& bmp, float qMax, float hMin, float hMax,
                            std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height, Color bk) {
    // For a column, at is an x and from and to are y values; for a row it is the other way round,
    // hence the different argument order below.
    const GridLine toggle = [&bmp, bk](bool bColumn, std::int32_t at, std::int32_t from, std::int32_t to) {
        if (bColumn) {
            DrawLineX(bmp, at, from, to, bk);
        } else {
            DrawLineY(bmp, from, to, at, bk);
        }
    };
    DrawLogDiagrams(g, scales, toggle, qMax, hMin, hMax, x, y, Width, Height);
}

void Chart::DrawLogDiagrams(Graphics& g, sChartScales& scales, const GridLine& grid, float qMax, float hMin, float hMax,
                            std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height) {
    // Must come first: the positions below read this scale through the reference, and it stays in
    // scales for the caller's later steps.
    scales.log = CoverageScale(qMax, hMin, hMax, x, y, Width, Height);
    const sLogScale& scale = scales.log;
    const CoverageLayout l(x, y, Width, Height);
    const float a = l.a;
    const float b = l.b;
    const float xr = l.RightFrame();
    const float top = l.Y(40);  // top frame
    const float bottom = l.Bottom();
    const std::int32_t gridTop = static_cast<std::int32_t>(top);
    const std::int32_t xrPixel = static_cast<std::int32_t>(xr);

    const Font title{"Microsoft Sans Serif", 8.25f * a, FontStyle::Bold, GraphicsUnit::Point};
    const Font label{"Microsoft Sans Serif", 7 * a, FontStyle::Regular, GraphicsUnit::Point};
    const SolidBrush black{Colors::Black};
    const Pen framePen{Colors::Black, 1.5f * a};
    const Pen tickPen{Colors::Black, a};

    g.DrawString("H[m]", title, black, l.X(-50), static_cast<float>(y + Height / 2) - 30 * b);
    g.DrawString("Q[m3/h]", title, black, static_cast<float>(x + Width / 2) - 20 * a, bottom + 20 * b);
    g.DrawString("ft", title, black, static_cast<float>(x + Width) - 30 * a,
                 static_cast<float>(y + Height / 2) - 30 * b);
    g.DrawString("USgpm", title, black, static_cast<float>(x + Width / 2) - 20 * a, l.Y(-7));
    g.DrawString("IMgpm", title, black, static_cast<float>(x + Width) - 55 * a, l.Y(25));

    // Columns between the left edge (less a little) and the right frame; rows between the frames.
    auto columnOf = [&](float q, std::int32_t& X) {
        X = CoverageLayout::Cut(scale.FromQToX(q));
        return !(X < x - 2 * a || X > xr);
    };
    auto rowOf = [&](float h, std::int32_t& Y) {
        Y = CoverageLayout::Cut(scale.FromHToY(h));
        return !(Y < top || Y > bottom + 2 * b);
    };
    auto centred = [&](const std::string& text, float X, float textTop) {
        g.DrawString(text, label, black, X - static_cast<float>(g.MeasureText(text, label)) / 2, textTop);
    };

    // Each flow in range gets a grid line, but only those in kFlowLabels get a tick.
    for (float q : QLines) {
        std::int32_t X = 0;
        if (!columnOf(q, X)) continue;
        grid(true, X, gridTop, y + Height);
        if (!Contains(kFlowLabels, q)) continue;
        // On a wide range some labels would crowd each other; their ticks stay.
        if (IsQPrintOk(q, qMax)) centred(WholeNumber(q), static_cast<float>(X), bottom + 6 * b);
        g.DrawLine(tickPen, {static_cast<float>(X), bottom}, {static_cast<float>(X), bottom + 3 * b});
    }
    for (float h : QLines) {
        std::int32_t Y = 0;
        if (!rowOf(h, Y)) continue;
        grid(false, Y, x, xrPixel);
        if (Contains(kHeadLabels, h)) {
            const std::string text = WholeNumber(h);
            // Starting at x less the text width makes the label end at the axis.
            g.DrawString(text, label, black, static_cast<float>(x - g.MeasureText(text, label)),
                         static_cast<float>(Y) - 6 * b);
            g.DrawLine(tickPen, {static_cast<float>(x), static_cast<float>(Y)},
                       {static_cast<float>(x) - 3 * a, static_cast<float>(Y)});
        }
    }
    // Feet are turned into metres to find the row: 100 ft lies at 100 / 3.28, about 30.5 m. This
    // scale has ticks and labels but no grid lines.
    for (float f : QLines) {
        std::int32_t Y = 0;
        if (!rowOf(static_cast<float>(static_cast<double>(f) / static_cast<double>(3.28f)), Y)) continue;
        if (Contains(kHeadLabels, f)) {
            g.DrawString(WholeNumber(f), label, black, static_cast<float>(x + Width) - 56 * a,
                         static_cast<float>(Y) - 6 * b);
            g.DrawLine(tickPen, {xr, static_cast<float>(Y)}, {xr + 3 * a, static_cast<float>(Y)});
        }
    }

    g.DrawLine(framePen, {static_cast<float>(x), l.Y(19)}, {xr, l.Y(19)});

    // Right end of the last USgpm label written; it starts far to the left so that the first label
    // fits.
    float lastUsRight = -100000;
    for (float u : QLines) {
        std::int32_t X = 0;
        // One USgpm counts as 0.227 m3/h, so the tick for 1000 lies at 227 m3/h.
        if (!columnOf(static_cast<float>(static_cast<double>(u) * static_cast<double>(0.227f)), X)) continue;
        if (!Contains(kFlowLabels, u)) continue;
        const float fx = static_cast<float>(X);
        g.DrawLine(tickPen, {fx, l.Y(15)}, {fx, l.Y(18)});
        // Crowded labels are left out; their ticks stay.
        const std::string text = WholeNumber(u);
        const float w = static_cast<float>(g.MeasureText(text, label));
        const float left = fx - w / 2;
        // The limit moves only when a label is written, so a skipped label does not push out the
        // next one.
        if (left > lastUsRight + 4 * a) {
            g.DrawString(text, label, black, left, l.Y(5));
            lastUsRight = left + w;
        }
    }
    for (float u : QLines) {
        std::int32_t X = 0;
        // One IMgpm counts as 0.272 m3/h, so the tick for 1000 lies at 272 m3/h. These labels are
        // not tested for crowding.
        if (!columnOf(static_cast<float>(static_cast<double>(u) * static_cast<double>(0.272f)), X)) continue;
        if (!Contains(kFlowLabels, u)) continue;
        const float fx = static_cast<float>(X);
        centred(WholeNumber(u), fx, l.Y(28));
        g.DrawLine(tickPen, {fx, l.Y(41)}, {fx, l.Y(38)});
    }

    // The frame comes after the grid, which would turn black frame pixels white where it ran over
    // them.
    const float left = static_cast<float>(x);
    g.DrawLine(framePen, {left - 4 * a, bottom}, {xr, bottom});
    g.DrawLine(framePen, {left - 4 * a, top}, {xr, top});
    g.DrawLine(framePen, {left, top}, {left, bottom + 4});
    g.DrawLine(framePen, {xr, top}, {xr, bottom + 4});

    // This clip is still set on g when the method returns, so the pump names are drawn after it.
    g.SetClip(Region{RectangleF{0, 0, 30000, 30000}});
}

void Chart::DrawOverlappingCurves(Graphics& g, const std::string& type, std::span<const std::int32_t> speeds,
                                  float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y,
                                  std::int32_t Width, std::int32_t Height, float viscosity, float brightness, Color bk,
                                  Bitmap& bmp) {
    std::vector<sPump> pumps =
        Pumps::GetAllDetails(std::vector<std::string>{type}, std::vector<std::int32_t>(speeds.begin(), speeds.end()));
    // The first speed picks the colour family for all areas, even when several speeds are shown;
    // with no speeds, 0 selects the blue shades.
    DrawOverlappingCurves(g, std::move(pumps), speeds.empty() ? 0 : speeds.front(), qMax, hMin, hMax, x, y, Width,
                          Height, viscosity, brightness, bk, bmp);
}

void Chart::DrawOverlappingCurves(Graphics& g, std::vector<sPump> pumps, std::int32_t familySpeed, float qMax,
                                  float hMin, float hMax, std::int32_t x, std::int32_t y, std::int32_t Width,
                                  std::int32_t Height, float viscosity, float brightness, Color bk, Bitmap& bmp) {
    sChartScales::OnDefault([&](sChartScales& scales) {
        // The pumps are moved out here, so the callback can serve for one run only.
        DrawOverlappingCurves(g, scales, std::move(pumps), familySpeed, qMax, hMin, hMax, x, y, Width, Height,
                              viscosity, brightness, bk, bmp);
    });
}

void Chart::DrawOverlappingCurves(Graphics& g, sChartScales& scales, std::vector<sPump> pumps, std::int32_t familySpeed,
                                  float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y,
                                  std::int32_t Width, std::int32_t Height, float viscosity, float brightness, Color bk,
                                  Bitmap& bmp) {
    // Sorting also settles the shades, as an area's colour depends on its position in the list.
    // The vector is this method's own, so the caller's order is not touched.
    SortForCoverage(pumps);
    DrawCoverageAreas(g, scales, pumps, familySpeed, qMax, hMin, hMax, x, y, Width, Height, viscosity, brightness, bk);
    DrawLogDiagrams(g, scales, bmp, qMax, hMin, hMax, x, y, Width, Height, bk);
    // Names go last, as the grid would recolour their pixels and the areas would cover them.
    for (const sPump& pump : pumps) pump.DrawPumpName(g, scales, qMax, hMax, hMin, Width, Height, x, y, viscosity);
}

void Chart::DrawCoverageAreas(Graphics& g, const std::vector<sPump>& pumps, std::int32_t familySpeed, float qMax,
                              float hMin, float hMax, std::int32_t x, std::int32_t y, std::int32_t Width,
                              std::int32_t Height, float viscosity, float brightness, Color bk) {
    sChartScales::OnDefault([&](sChartScales& scales) {
        DrawCoverageAreas(g, scales, pumps, familySpeed, qMax, hMin, hMax, x, y, Width, Height, viscosity, brightness,
                          bk);
    });
}

// Draws the pumps in the order given, without sorting, so a direct caller has to run
// SortForCoverage first to get the overlaps of the full chart. The first pump gets the darkest
// shade and the last the lightest.
void Chart::DrawCoverageAreas(Graphics& g, sChartScales& scales, const std::vector<sPump>& pumps,
                              std::int32_t familySpeed, float qMax, float hMin, float hMax, std::int32_t x,
                              std::int32_t y, std::int32_t Width, std::int32_t Height, float viscosity,
                              float brightness, Color bk) {
    const auto n = static_cast<std::int32_t>(pumps.size());
    // The outline is 1.5 wide at a Width of 720 and grows in proportion, to 3 at 1440.
    const Pen outline{Colors::Black, 1.5f * static_cast<float>(Width) / 720.0f};
    for (std::int32_t k = 0; k < n; ++k) {
        const SolidBrush fill{GetCoverageColor(familySpeed, k, n, brightness)};
        pumps[static_cast<std::size_t>(k)].Draw(g, scales, fill, outline, qMax, hMax, hMin, Width, Height, x, y, false,
                                                viscosity);
    }
    // Areas reaching left of the plot are cut off at the axis.
    const std::int32_t strip = 5 * Width / 720;
    // Done after all areas, so that it covers them. At a Width of 720 the strip is 5, which paints
    // 4 pixels from x - 5 and stops one short of the axis.
    g.FillRectangle(SolidBrush{bk}, static_cast<float>(x - strip), static_cast<float>(y), static_cast<float>(strip - 1),
                    static_cast<float>(Height));
}

}  // namespace korvane
