// The linear chart scale, the tick-step rules and the frame of a linear panel.

#include <cmath>
#include <string>

#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/PanelLayout.hpp"
#include "korvane/charts/ScaleWalk.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// Converts between chart values and pixels, picks round tick steps and draws the grid, labels,
// side scales and frame of a linear panel. SetScales stores a linear scale in the default chart
// scales, which the LinearFrom conversions and the shorter DrawScalators read, so it has to run
// before them. The longer DrawScalators takes its scale as an argument instead. The step rules are
// plain arithmetic: a big step, a small step dividing it, and range ends pushed outward. Drawing
// applies them to the right-hand and gallon scales, while the main grid's steps come from the
// caller.
void sPump::SetScales(float minQ_, float maxQ_, float minH_, float maxH_, std::int32_t Width_, std::int32_t Height_) {
    sChartScales::OnDefault(
        [&](sChartScales& scales) { scales.linear = sLinearScale::Of(minQ_, maxQ_, minH_, maxH_, Width_, Height_); });
}

float sPump::LinearFromQToX(float q) {
    return sChartScales::Default().linear.LinearFromQToX(q);
}

float sPump::LinearFromXToQ(std::int32_t x) {
    return sChartScales::Default().linear.LinearFromXToQ(x);
}

float sPump::LinearFromHToY(float h) {
    return sChartScales::Default().linear.LinearFromHToY(h);
}

float sPump::LinearFromYToH(std::int32_t y) {
    return sChartScales::Default().linear.LinearFromYToH(y);
}

// Tries exponents from 5 down to -5 and returns the first whose power of ten fits into n, so 35
// gives 1 and anything from 100000 up gives 5. The 0.001 allowance lets a value just short of a
// power count as that power: 99.9995 gives 2.
std::int32_t sPump::GetBaseScalatorToStart(double n) {
    for (std::int32_t i = 5; i >= -5; --i)
        if (std::pow(10.0, i) <= n + 0.001) return i;
    // The allowance keeps an n of 0 from getting here; it takes a negative n, or one that is not a
    // number.
    return -6;
}

// Returns 1, 2 or 5 times a power of ten, the largest that fits into max / divideNum. For max 70
// and divideNum 2 the target is 35 and the power 10; 50 is too big, 20 fits, so the step is 20.
double sPump::GetBigScalator(double max, double divideNum) {
    const double v = max / divideNum;
    const double p = std::pow(10.0, GetBaseScalatorToStart(v));
    if (5 * p <= v + 0.001) return 5 * p;
    if (2 * p <= v + 0.001) return 2 * p;
    return p;
}

// A step of 2 times a power of ten is cut into four and the others into five, which keeps the
// small steps round: 20 gives 5, 50 gives 10 and 10 gives 2.
double sPump::GetSmallScalator(double BigScalator) {
    const double p = std::pow(10.0, GetBaseScalatorToStart(BigScalator));
    return std::fabs(BigScalator - 2 * p) <= 0.001 ? BigScalator / 4 : BigScalator / 5;
}

// Rounds max up to a whole small step and then adds one more, so the result lies beyond max even
// when max is itself a multiple: with steps of 5, both 37 and 40 give 45.
double sPump::GetMaxScalator(double max, double /*divideNum*/, double SmallScalator) {
    return std::ceil(max / SmallScalator) * SmallScalator + SmallScalator;
}

// The mirror of GetMaxScalator, one small step below the rounded-down minimum: with steps of 5, 12
// gives 5 and 0 gives -5.
double sPump::GetMinScalator(double min, double /*divideNum*/, double SmallScalator) {
    return std::floor(min / SmallScalator) * SmallScalator - SmallScalator;
}

namespace {

const Color kMajorGrey = Color::FromRgb(96, 96, 96);
const Color kMinorGrey = Color::FromRgb(192, 192, 192);
const Color kFrameGrey = Color::FromRgb(128, 128, 128);

// Cut toward zero (never to -0); a position that is not finite is passed on as it is.
float Whole(double v) {
    // trunc turns -0.4 into -0.0, and adding 0.0 makes that a plain 0.
    return static_cast<float>(std::trunc(v) + 0.0);
}

// Text centred on x with its top at y.
void DrawCentred(Graphics& g, const std::string& text, const Font& font, const Brush& brush, float x, float y) {
    const float w = Maths::GetWidthText(g, text, font);
    g.DrawString(text, font, brush, static_cast<float>(x - w / 2.0), y);
}

// One row of flow ticks above the plot. The reference rows are negative because y = 0 is the
// plot's top edge.
struct GallonScale {
    double factor;   // m3/h per unit of the scale
    double tickTop;  // reference rows of the ticks
    double tickBottom;
    double labelTop;  // reference row of the labels
    const char* title;
};

}  // namespace

// Draws on the default linear scale, so that scale must already hold the same ranges as the
// arguments.
void sPump::DrawScalators(Graphics& g, std::int32_t W, std::int32_t H, float maxQ_, float minP, float maxP, float QS,
                          float qs, float HS, float hs, const std::string& unitLeft,
                          const std::string& unitRight) const {
    DrawScalators(g, sChartScales::Default().linear, W, H, maxQ_, minP, maxP, QS, qs, HS, hs, unitLeft, unitRight);
}

// The range and step arguments decide which values get a line, while scale alone decides where it
// lands, so the two must describe the same axes. The numbered steps run from back to front: minor
// lines first, major lines over them and the frame last.
void sPump::DrawScalators(Graphics& g, const sLinearScale& scale, std::int32_t W, std::int32_t H, float maxQ_,
                          float minP, float maxP, float QS, float qs, float HS, float hs, const std::string& unitLeft,
                          const std::string& unitRight) const {
    const float L = PanelLayout::Margin(W);
    const Pen majorPen{kMajorGrey, PanelLayout::X(W, 2)};
    const Pen minorPen{kMinorGrey, PanelLayout::X(W, 1)};
    const Pen framePen{kFrameGrey, PanelLayout::X(W, 2)};
    // Shrinks or enlarges the font with the panel's height relative to its width, but not below
    // 0.7. At 532 x 283 the factor is 1 and the font 12 px; at half that height the ratio 0.5 is
    // raised to 0.7, giving 8.4 px.
    const float f = std::max(static_cast<float>((H / 283.0) / (W / 532.0)), 0.7f);
    const Font font{"Arial", static_cast<float>(12.0 * W / 532.0 * f), FontStyle::Bold, GraphicsUnit::Pixel};
    const SolidBrush black{Colors::Black};
    const double top = maxQ_;
    const float yBelow2 = static_cast<float>(H + PanelLayout::Y(H, 2));
    const float yBelow3 = static_cast<float>(H + PanelLayout::Y(H, 3));
    const float plotRight = L + static_cast<float>(W);
    // The scale counts x from the plot's left edge, so the margin is added here; y needs no such
    // shift.
    auto xOf = [&](double q) { return L + scale.LinearFromQToX(static_cast<float>(q)); };

    // 1. Minor vertical grid.
    ScaleWalk::Walk(0, top, QS, [&](double a) {
        ScaleWalk::Walk(a + qs, top, qs, [&](double v) {
            // Returning false at the next major line ends the inner walk. With QS 20 and qs 5, the
            // walk from 20 draws 25, 30 and 35 and stops at 40.
            if (v < a + QS) g.DrawLine(minorPen, {xOf(v), 0}, {xOf(v), yBelow2});
            return v < a + QS;
        });
        return true;
    });

    // 2. Minor horizontal grid.
    ScaleWalk::Walk(minP, maxP, hs, [&](double v) {
        // Leaves out the values that step 4 draws as major or frame lines. Multiples are counted
        // from zero and not from minP, so a range starting at 5 with HS 20 has its major lines at
        // 20, 40 and so on.
        if (!ScaleWalk::Same(v, minP, hs) && !ScaleWalk::Same(v, maxP, hs) && !ScaleWalk::IsMultiple(v, HS)) {
            const float y = scale.LinearFromHToY(static_cast<float>(v));
            g.DrawLine(minorPen, {PanelLayout::X(W, 33), y}, {plotRight, y});
        }
        return true;
    });

    // 3. Major vertical lines and flow labels.
    ScaleWalk::Walk(0, top, QS, [&](double a) {
        const float x = xOf(a);
        g.DrawLine(majorPen, {x, 0}, {x, yBelow3});
        DrawCentred(g, Maths::FormatedString(static_cast<float>(a), 2), font, black, x, yBelow3);
        return true;
    });

    // 4. Major horizontal lines, left labels and the left unit. Both ends are labelled even when the walk
    // from the bottom does not land on the top.
    const double middle = (static_cast<double>(minP) + maxP) / 2;
    bool unitDrawn = false;
    bool topDrawn = false;
    // Draws one labelled line and records whether the top has been reached, which the check after
    // the walk relies on. The line at the minimum is raised by 1 px, and both ends use the frame
    // pen.
    auto major = [&](double v, bool atMin, bool atMax) {
        topDrawn = topDrawn || atMax;
        const float y = scale.LinearFromHToY(static_cast<float>(v)) - (atMin ? 1.0f : 0.0f);
        g.DrawLine(atMin || atMax ? framePen : majorPen, {PanelLayout::X(W, 32), y}, {plotRight, y});
        const RectangleF box{0, Whole(y - 8.0 * W / 532.0), Whole(30.0 * W / 532.0), Whole(16.0 * W / 532.0)};
        g.DrawString(Maths::FormatedString(static_cast<float>(v), 2), font, black, box,
                     StringFormat{StringAlignment::Far});
        // Picks the gap that contains the middle of the range and puts the unit half a major step
        // above v. From 0 to 100 with HS 20 that is v = 40, so the unit stands at 50. The flag is
        // needed because an end need not be a multiple: from 35 to 65, both 35 and 40 pass the
        // test.
        if (!unitDrawn && v < middle && v + HS >= middle) {
            unitDrawn = true;
            // An empty unitRight means a percentage axis here, and unitLeft is then not used.
            g.DrawString(unitRight.empty() ? std::string("%") : unitLeft, font, black, PanelLayout::X(W, 10),
                         scale.LinearFromHToY(static_cast<float>(v + HS / 2.0)));
        }
    };
    // Stays false when ScaleWalk refuses the range or step, so that no lone top line is drawn on
    // an axis without ticks.
    bool walked = false;
    ScaleWalk::Walk(minP, maxP, hs, [&](double v) {
        walked = true;
        const bool atMin = ScaleWalk::Same(v, minP, hs);
        const bool atMax = ScaleWalk::Same(v, maxP, hs);
        if (atMin || atMax || ScaleWalk::IsMultiple(v, HS)) major(v, atMin, atMax);
        return true;
    });
    // With a range of 0 to 47 and hs 5 the walk ends at 45, and the top line and its label at 47
    // come from here.
    if (walked && !topDrawn && maxP > minP) major(maxP, false, true);

    // 5. Right scale in feet or horsepower.
    if (!unitRight.empty()) {
        // k is the size of one right-hand unit in left-hand units, so dividing by k goes to the
        // right scale and multiplying comes back.
        const double k = unitRight == "ft" ? static_cast<double>(1.0f / 3.28f) : 0.75;
        double rTop = maxP / k;
        double rBottom = minP / k;
        const double R = GetBigScalator(rTop - rBottom, 2);
        const double r = GetSmallScalator(R);
        // The widened ends make the walk start and finish on whole small steps. For 0 to 100 m the
        // top is 328 ft, R is 100 and r is 20, so the walk runs from -20 to 360 ft.
        rTop = GetMaxScalator(rTop, 2, r);
        rBottom = GetMinScalator(rBottom, 2, r);
        const double rMiddle = (rBottom + rTop) / 2;
        bool rightUnitDrawn = false;
        // Keeps a tick that belongs exactly on a range end from being dropped by rounding in u *
        // k.
        const double slack = (static_cast<double>(maxP) - minP) * 1e-9;
        ScaleWalk::Walk(rBottom, rTop, r, [&](double u) {
            const double value = u * k;
            // Drops the ticks that the widening put outside the panel; returning true lets the
            // walk go on to those inside.
            if (value < minP - slack || value > maxP + slack) return true;
            const bool atBottom = ScaleWalk::Same(u, rBottom, r);
            const bool atTop = ScaleWalk::Same(u, rTop, r);
            const float y = scale.LinearFromHToY(static_cast<float>(value)) - (atBottom ? 1.0f : 0.0f);
            if (!ScaleWalk::IsMultiple(u, R) && !atBottom && !atTop) {
                g.DrawLine(minorPen, {plotRight, y}, {plotRight + PanelLayout::X(W, 3), y});
                return true;
            }
            g.DrawLine(majorPen, {plotRight, y}, {plotRight + PanelLayout::X(W, 4), y});
            const RectangleF box{Whole(W + 40.0 * W / 532.0), Whole(y - 8.0 * W / 532.0), Whole(30.0 * W / 532.0),
                                 Whole(16.0 * W / 532.0)};
            g.DrawString(Maths::FormatedString(static_cast<float>(u), 2), font, black, box);
            // Same rule as for the left unit: from -20 to 360 ft the middle is 170, so the unit
            // goes between 100 and 200.
            if (!rightUnitDrawn && u < rMiddle && u + R >= rMiddle) {
                rightUnitDrawn = true;
                g.DrawString(unitRight, font, black, static_cast<float>(W + 40.0 * W / 532.0),
                             scale.LinearFromHToY(static_cast<float>((u + R / 2) * k)));
            }
            return true;
        });
    }

    // 6, 7. Gallon scales above the plot.
    const GallonScale scales[] = {{static_cast<double>(0.227f), -25, -22, -40, "US.gpm"},
                                  {static_cast<double>(0.272f), -4, -1, -19, "IM.gpm"}};
    for (const auto& s : scales) {
        double uTop = top / s.factor;
        const double G = GetBigScalator(uTop, 3.5);
        const double gs = GetSmallScalator(G);
        // Overshoots the axis on purpose; the tests against top below cut the surplus. A flow axis
        // of 100 m3/h is about 440.5 US gpm, which gives G 100, gs 20 and a walk limit of 520.
        uTop = GetMaxScalator(uTop, 3.5, gs) + 2 * gs;
        const float y1 = PanelLayout::Y(H, s.tickTop);
        const float y2 = PanelLayout::Y(H, s.tickBottom);
        const float labelTop = PanelLayout::Y(H, s.labelTop);
        ScaleWalk::Walk(0, uTop, G, [&](double a) {
            ScaleWalk::Walk(a + gs, uTop, gs, [&](double v) {
                if (!(v < a + G)) return false;
                if (v * s.factor <= top) {
                    const float x = xOf(v * s.factor);
                    g.DrawLine(minorPen, {x, y1}, {x, y2});
                }
                return true;
            });
            if (a * s.factor <= top) {
                const float x = xOf(a * s.factor);
                g.DrawLine(majorPen, {x, y1}, {x, y2});
                DrawCentred(g, Maths::FormatedString(static_cast<float>(a), 2), font, black, x, labelTop);
            }
            // The title sits between the two major labels around the middle of the walk, in the
            // same row as the labels. With a limit of 520 that is between 200 and 300.
            if (a < uTop / 2 && a + G >= uTop / 2) {
                const float mid = static_cast<float>((xOf(a * s.factor) + xOf((a + G) * s.factor)) / 2.0);
                DrawCentred(g, s.title, font, black, mid, labelTop);
            }
            return true;
        });
        // The base line is drawn once, with the row whose ticks start at -25. Changing that number
        // in the table means changing it here too.
        if (s.tickTop == -25) g.DrawLine(majorPen, {L, PanelLayout::Y(H, -21)}, {plotRight, PanelLayout::Y(H, -21)});
    }

    // 8. Frame.
    g.DrawLine(framePen, {xOf(0), 0}, {xOf(0), yBelow3});
    g.DrawLine(framePen, {xOf(top), 0}, {xOf(top), yBelow3});
    const float yMin = scale.LinearFromHToY(minP);
    const float yMax = scale.LinearFromHToY(maxP);
    g.DrawLine(framePen, {PanelLayout::X(W, 32), yMin}, {plotRight, yMin});
    g.DrawLine(framePen, {PanelLayout::X(W, 32), yMax}, {plotRight, yMax});
}

// Writes below the plot, so a caller that has clipped to the plot must lift the clip first. The
// text starts at the middle of the width and is not centred on it.
void sPump::DrawFlowTitle(Graphics& g, std::int32_t W, std::int32_t H) {
    g.DrawString("m3/h", PanelLayout::Bold(W, 12), SolidBrush{Colors::Black}, static_cast<float>(W / 2),
                 static_cast<float>(H + 18.0 * H / 283.0));
}

float Maths::GetWidthText(Graphics& g, const std::string& s, const Font& font) {
    return static_cast<float>(g.MeasureText(s, font));
}

}  // namespace korvane
