/*
 * Maps flows and heads to pixels and back, on a linear panel scale and on a base-2 logarithmic
 * one. Each scale is a plain value built by its Of function, and the mappings read its own fields.
 * They divide by those fields unchecked, so ranges and sizes must be set first. Default copies
 * both scales out of the statics of sPump and Maths, and SetDefault copies them back; edits to a
 * copy have no effect on the statics before that.
 */
#include "korvane/hydraulics/ChartScales.hpp"

#include <cmath>
#include <numbers>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

namespace {

float F(double v) {
    return static_cast<float>(v);
}

}  // namespace

sLinearScale sLinearScale::Of(float minQ, float maxQ, float minH, float maxH, std::int32_t Width, std::int32_t Height) {
    // Positional initialisation follows the field order, heads before flows, which differs from
    // the parameter order.
    return sLinearScale{minH, maxH, minQ, maxQ, Width, Height};
}

float sLinearScale::LinearFromQToX(float q) const {
    // minQ takes no part: with maxQ 200 and Width 400, a flow of 50 lands at 100 px.
    return static_cast<float>(static_cast<double>(q) * Width / maxQ);
}

float sLinearScale::LinearFromXToQ(std::int32_t x) const {
    return static_cast<float>(static_cast<double>(x) * maxQ / Width);
}

float sLinearScale::LinearFromHToY(float h) const {
    // Rows grow downwards, so minH maps to Height and maxH to 0. With minH 10, maxH 50 and Height
    // 200, h 20 gives row 150.
    return static_cast<float>(Height - (static_cast<double>(h) - minH) / (static_cast<double>(maxH) - minH) * Height);
}

float sLinearScale::LinearFromYToH(std::int32_t y) const {
    return static_cast<float>((1.0 - static_cast<double>(y) / Height) * (static_cast<double>(maxH) - minH) + minH);
}

sLogScale sLogScale::Of(float minH, std::int32_t Width, std::int32_t Height, float HMax, float QMax, std::int32_t x0,
                        std::int32_t y0) {
    // CURVE_X and CURVE_Y keep their initial 0.
    sLogScale s;
    s.x0 = x0;
    s.y0 = y0;
    s.CURVE_XMAX = Width;
    s.CURVE_YMAX = Height;
    s.CurveH0 = minH;
    // ln2 * Width / ln(QMax) equals Width / log2(QMax): 500 px up to 1024 m3/h gives 50 px per
    // doubling. QMax must exceed 1 and HMax must exceed a positive minH.
    s.CurveTQ = F(std::numbers::ln2 * Width / std::log(static_cast<double>(QMax)));
    s.CurveTH = F(std::numbers::ln2 * Height / std::log(static_cast<double>(HMax) / minH));
    return s;
}

float sLogScale::FromQToX(float Q) const {
    if (Q == 0.0f) return static_cast<float>(x0 + CURVE_X);
    double d = static_cast<double>(CurveTQ) * std::log2(static_cast<double>(Q));
    // Flows below 1 have a negative logarithm and are held at the left edge, so FromXToQ returns 1
    // for them.
    if (d < 0) d = 0;
    return F(d + CURVE_X + x0);
}

float sLogScale::FromHToY(float H) const {
    // Heads are not clamped. With CurveH0 2, CurveTH 100, CURVE_YMAX 300 and zero offsets, H 8 is
    // two doublings up, at row 100.
    return F(-static_cast<double>(CurveTH) * std::log2(static_cast<double>(H) / CurveH0) + CURVE_Y + CURVE_YMAX + y0);
}

float sLogScale::FromXToQ(std::int32_t X) const {
    return F(std::exp2((static_cast<double>(X) - x0 - CURVE_X) / CurveTQ));
}

float sLogScale::FromYToH(std::int32_t Y) const {
    return F(CurveH0 *
             std::exp2((static_cast<double>(CURVE_Y) - (static_cast<double>(Y) - y0) + CURVE_YMAX) / CurveTH));
}

void sLogScale::Add200Points(float H1, float Q1, float H2, float Q2, std::span<PointF> points, std::int32_t n) const {
    if (n < 0) return;
    const float dQ = F(static_cast<double>(Q1) - Q2);
    const float dH = F(static_cast<double>(H1) - H2);
    // The coordinate with the larger change drives the line, which keeps the slope within -1..1
    // and lets a vertical segment avoid dividing by a zero dQ.
    const bool alongFlow = std::fabs(dQ) >= std::fabs(dH);
    const float k = alongFlow ? F(static_cast<double>(dH) / dQ) : F(static_cast<double>(dQ) / dH);
    const float b = alongFlow ? F(H1 - static_cast<double>(k) * Q1) : F(Q1 - static_cast<double>(k) * H1);
    for (std::size_t i = 0; i < 200; ++i) {
        const std::size_t at = static_cast<std::size_t>(n) + i;
        if (at >= points.size()) return;  // the caller's array is too short: write what fits
        // Dividing by 199 puts point 0 on the first end and point 199 on the second.
        const double s = static_cast<double>(i) / 199.0;
        float Q = 0;
        float H = 0;
        if (alongFlow) {
            Q = F(Q1 * (1 - s) + Q2 * s);
            H = F(static_cast<double>(k) * Q + b);
        } else {
            H = F(H1 * (1 - s) + H2 * s);
            Q = F(static_cast<double>(k) * H + b);
        }
        // Points are mapped singly because a line straight in flow and head bends on logarithmic
        // axes.
        points[at] = PointF{FromQToX(Q), FromHToY(H)};
    }
}

sChartScales sChartScales::Default() {
    sChartScales s;
    s.linear = sLinearScale{sPump::minH, sPump::maxH, sPump::minQ, sPump::maxQ, sPump::Width, sPump::Height};
    s.log = sLogScale{Maths::x0,      Maths::y0,      Maths::CurveH0,    Maths::CurveTQ,   Maths::CurveTH,
                      Maths::CURVE_X, Maths::CURVE_Y, Maths::CURVE_XMAX, Maths::CURVE_YMAX};
    return s;
}

// Overwrites both scales, so a caller changing one starts from Default() to preserve the other.
void sChartScales::SetDefault(const sChartScales& s) {
    sPump::minH = s.linear.minH;
    sPump::maxH = s.linear.maxH;
    sPump::minQ = s.linear.minQ;
    sPump::maxQ = s.linear.maxQ;
    sPump::Width = s.linear.Width;
    sPump::Height = s.linear.Height;
    Maths::x0 = s.log.x0;
    Maths::y0 = s.log.y0;
    Maths::CurveH0 = s.log.CurveH0;
    Maths::CurveTQ = s.log.CurveTQ;
    Maths::CurveTH = s.log.CurveTH;
    Maths::CURVE_X = s.log.CURVE_X;
    Maths::CURVE_Y = s.log.CURVE_Y;
    Maths::CURVE_XMAX = s.log.CURVE_XMAX;
    Maths::CURVE_YMAX = s.log.CURVE_YMAX;
}

}  // namespace korvane
