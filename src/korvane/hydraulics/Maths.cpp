/*
 * Fits and evaluates the polynomials behind the curves, finds cubic roots and spline tangents,
 * formats label numbers and holds the process-wide logarithmic scale. SolveEquation builds a
 * matrix of powers, has InvertMatrix reduce it and returns coefficients in the order
 * ComputeNominal reads. Intermediate results are mostly formed in double and narrowed to float
 * step by step, so regrouping an expression can change the last digits. The scale functions work
 * on a copy of the statics taken through sChartScales; these start at 0, so the scale must be set
 * before mapping.
 */
#include "korvane/hydraulics/Maths.hpp"

#include "korvane/hydraulics/ChartScales.hpp"

#include "korvane/NumberText.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <locale>
#include <numbers>
#include <utility>

namespace korvane {

std::int32_t Maths::x0 = 0;
std::int32_t Maths::y0 = 0;
float Maths::CurveH0 = 0;
float Maths::CurveTQ = 0;
float Maths::CurveTH = 0;
std::int32_t Maths::CURVE_X = 0;
std::int32_t Maths::CURVE_Y = 0;
std::int32_t Maths::CURVE_XMAX = 0;
std::int32_t Maths::CURVE_YMAX = 0;

namespace {

float F(double v) {
    return static_cast<float>(v);
}

// Element i of a coefficient array, 0 past its end, so that short arrays read as absent terms.
float At(std::span<const float> c, std::size_t i) {
    return i < c.size() ? c[i] : 0.0f;
}

// The decimal mark of the process's number format.
char DecimalPoint() {
    return std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
}

}  // namespace

std::vector<float> Maths::InvertMatrix(std::span<float> matrix, std::int32_t n) {
    if (n <= 0) return {};
    const auto N = static_cast<std::size_t>(n);
    std::vector<float> R(N * N, 0.0f);
    // R starts as the identity and receives the same row operations as the matrix, which turns it
    // into the inverse.
    for (std::size_t i = 0; i < N; ++i) R[i * N + i] = 1.0f;
    if (matrix.size() < N * N) return R;  // not a matrix of this order: nothing to invert
    auto M = [&](std::size_t i, std::size_t j) -> float& { return matrix[i * N + j]; };

    bool leadingBlockZero = true;
    for (std::size_t i = 0; i + 1 < N && leadingBlockZero; ++i)
        for (std::size_t j = 0; j + 1 < N; ++j)
            if (M(i, j) != 0.0f) {
                leadingBlockZero = false;
                break;
            }
    // With N 1 the block has no elements, so the flag stays true and the result is {1}. That fits
    // SolveEquation, whose matrix for a single point is just 1.
    if (leadingBlockZero) return R;

    // Among three or more points, a first X of 0 gives a row such as 0, 0, 1, which has no usable
    // pivot. The last row takes its place, and R is swapped alike so that it still belongs to the
    // original matrix.
    if (M(0, 0) == 0.0f)
        for (std::size_t j = 0; j < N; ++j) {
            std::swap(M(0, j), M(N - 1, j));
            std::swap(R[j], R[(N - 1) * N + j]);
        }

    for (std::size_t p = 0; p < N; ++p) {
        // Kept as a copy, since the loop sets M(p, p) to 1 and the columns after it still need the
        // old divisor.
        const float piv = M(p, p);
        if (piv == 0.0f) continue;  // column left as it is; the final scaling zeroes the row if needed
        for (std::size_t j = 0; j < N; ++j) {
            M(p, j) = F(static_cast<double>(M(p, j)) / piv);
            R[p * N + j] = F(static_cast<double>(R[p * N + j]) / piv);
        }
        for (std::size_t r = 0; r < N; ++r) {
            if (r == p) continue;
            // Taken before the row changes: column p becomes 0 partway through the loop, while
            // later columns still need the factor.
            const double g = -static_cast<double>(M(r, p));
            for (std::size_t j = 0; j < N; ++j) {
                M(r, j) = F(M(r, j) + g * M(p, j));
                R[r * N + j] = F(R[r * N + j] + g * R[p * N + j]);
            }
        }
    }

    for (std::size_t i = 0; i < N; ++i) {
        const float d = M(i, i);
        // Rows whose pivot was used have 1 on the diagonal and stay as they are. A diagonal still
        // at 0 turns its row of R into zeros instead of dividing by zero.
        const double s = d == 0.0f ? 0.0 : 1.0 / static_cast<double>(d);
        for (std::size_t j = 0; j < N; ++j) R[i * N + j] = F(R[i * N + j] * s);
    }
    return R;
}

namespace {

// x^k of a single-precision x, narrowed to single precision. Up to the fourth power the product is formed
// in double from x*x, which is exact, and rounded once, so it is the exact power rounded: the same float
// that std::pow gives (compared for every float x), at a fraction of its cost.
float PowerOf(float x, std::size_t k) {
    const double d = x;
    switch (k) {
        case 0:
            return 1.0f;
        case 1:
            return x;
        case 2:
            return F(d * d);
        case 3:
            return F(d * d * d);
        case 4:
            return F((d * d) * (d * d));
        default:
            return F(std::pow(d, static_cast<double>(k)));
    }
}

}  // namespace

std::vector<float> Maths::SolveEquation(std::span<const PointF> points) {
    const std::size_t n = points.size();
    if (n == 0) return {};
    std::vector<float> V(n * n);
    // Row i holds the powers of point i's X, highest first: X 2 among three points gives 4, 2, 1.
    // The X values must be distinct, because equal rows have no inverse.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j) V[i * n + j] = PowerOf(points[i].X, n - 1 - j);
    const std::vector<float> W = InvertMatrix(V, static_cast<std::int32_t>(n));
    std::vector<float> c(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        float sum = 0.0f;
        // The coefficients are the inverse times the column of Y values. V can't be used here any
        // more, as InvertMatrix has reduced it in place.
        for (std::size_t j = 0; j < n; ++j) sum = F(sum + static_cast<double>(W[i * n + j]) * points[j].Y);
        c[i] = sum;
    }
    return c;
}

float Maths::ComputeNominal(std::span<const float> c, float x) {
    float p = 1.0f;
    float s = 0.0f;
    // Runs from the constant term upwards with p as the current power of x. For {2, 3, 4} at x 2,
    // s goes 4, 10, 18 while p goes 1, 2, 4. Both are rounded at each step, so the last digits can
    // differ from ComputeNominal5.
    for (std::size_t i = c.size(); i-- > 0;) {
        s = F(s + static_cast<double>(p) * c[i]);
        p = F(static_cast<double>(p) * x);
    }
    return s;
}

float Maths::ComputeNominal5(float c1, float c2, float c3, float c4, float c5, float x) {
    const double X = x;
    return F(c1 * X * X * X * X + c2 * X * X * X + c3 * X * X + c4 * X + static_cast<double>(c5));
}

float Maths::GetT(float Q, float H, std::span<const float> min, std::span<const float> max) {
    const float q2 = F(static_cast<double>(Q) * Q);
    const float q3 = F(static_cast<double>(q2) * Q);
    const float q4 = F(static_cast<double>(q3) * Q);
    // Coefficients are matched from the front: a three-element array is read as the x^4, x^3 and
    // x^2 terms, not as a quadratic.
    auto head = [&](std::span<const float> c) {
        return F(static_cast<double>(At(c, 0)) * q4 + static_cast<double>(At(c, 1)) * q3 +
                 static_cast<double>(At(c, 2)) * q2 + static_cast<double>(At(c, 3)) * Q + At(c, 4));
    };
    const float hMin = head(min);
    const float hMax = head(max);
    // Heads of 20 on min and 40 on max put H 30 at 0.5 and H 50 at 1.5. Where both curves have the
    // same head the divisor is 0 and t isn't finite, which PumpModel::InBand rejects.
    return F((static_cast<double>(H) - hMin) / (static_cast<double>(hMax) - hMin));
}

float Maths::SolveEquation3(double a, double b, double c, double d) {
    // D is the negated discriminant. With three distinct real roots it is negative, and the NaN
    // from its square root carries through to the result. The coefficient a must not be 0, since
    // it divides below.
    const double D = 27 * a * a * d * d + (4 * b * b * b - 18 * a * b * c) * d + 4 * a * c * c * c - b * b * c * c;
    const double S = std::sqrt(D) / (6 * std::sqrt(3.0) * a * a);
    const double T = (27 * a * a * d - 9 * a * b * c + 2 * b * b * b) / (54 * a * a * a);
    // For x^3 - 8, D is 1728, S is 4 and T is -4, so C is the cube root of 8 and the root is 2.
    const double C = std::cbrt(S - T);
    return F(C - (3 * a * c - b * b) / (9 * a * a * C) - b / (3 * a));
}

bool Maths::IsZeroArray(std::span<const float> ar) {
    return std::all_of(ar.begin(), ar.end(), [](float v) { return v == 0.0f; });
}

void Maths::CopyArray(std::span<float> dest, std::span<const float> src) {
    // The shorter span sets the count, and elements of dest beyond it keep their values.
    const std::size_t n = std::min(dest.size(), src.size());
    std::copy_n(src.begin(), n, dest.begin());
}

std::vector<SplineCoeff> Maths::GetSplineCoeff(std::span<const PointF> ar, float c) {
    const std::size_t N = ar.size();
    std::vector<SplineCoeff> result;
    if (N < 3) return result;
    // Only Y differences enter the tangents; the spacing in X has no influence.
    auto half = [c](float a, float b) { return F(static_cast<double>(c) * (static_cast<double>(a) - b) / 2); };
    result.reserve(N - 1);
    for (std::size_t i = 0; i + 1 < N; ++i) {
        SplineCoeff s;
        // The end points have one neighbour and use the difference to it, inner points the
        // difference across both. The m1 of one segment equals the m0 of the next, so the curve
        // joins smoothly. With c 1 and Y 0, 10, 30 the pairs are 5, 15 and 15, 10.
        if (i == 0) {
            s.m0 = half(ar[1].Y, ar[0].Y);
            s.m1 = half(ar[2].Y, ar[0].Y);
        } else if (i == N - 2) {
            s.m0 = half(ar[i + 1].Y, ar[i - 1].Y);
            s.m1 = half(ar[i + 1].Y, ar[i].Y);
        } else {
            s.m0 = half(ar[i + 1].Y, ar[i - 1].Y);
            s.m1 = half(ar[i + 2].Y, ar[i].Y);
        }
        result.push_back(s);
    }
    return result;
}

void Maths::Add200Points(float H1, float Q1, float H2, float Q2, std::span<PointF> points, std::int32_t n) {
    sChartScales::Default().log.Add200Points(H1, Q1, H2, Q2, points, n);
}

bool Maths::IsInt(const std::string& s) {
    return NumberText::ReadInteger(s).has_value();
}

bool Maths::IsFloat(const std::string& s) {
    return NumberText::IsNumber(s);
}

std::string Maths::FormatedString(float r, std::int32_t n) {
    // Handled first because an infinity equals its own floor and would pass as a whole number
    // below.
    if (std::isnan(r)) return "NaN";
    if (std::isinf(r)) return r > 0 ? "Infinity" : "-Infinity";
    const char dp = DecimalPoint();
    char buf[64];
    if (std::floor(r) == r) {
        // Negative zero also compares equal to 0 and so loses its sign here.
        if (r == 0.0f) return "0";
        // Plain digits up to seven figures, as the general format of a float shows them (100000, not 1e+05).
        auto res = std::fabs(r) < 1e7f ? std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed)
                                       : std::to_chars(buf, buf + sizeof buf, r);
        std::string text(buf, res.ptr);
        std::replace(text.begin(), text.end(), '.', dp);
        return text;
    }
    // Round the shortest decimal form of the value, halves away from zero, so that a label shows what
    // the user typed: 0.25 with one decimal is 0.3 and 2.675 with two is 2.68.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed);
    std::string text(buf, res.ptr);
    const std::size_t point = text.find('.');
    std::string whole = point == std::string::npos ? text : text.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : text.substr(point + 1);
    // A negative n counts as no decimals.
    const std::size_t keep = static_cast<std::size_t>(std::max<std::int32_t>(n, 0));
    if (frac.size() > keep) {
        // The first dropped digit decides alone, as it already tells whether the rest reaches a
        // half.
        const bool up = frac[keep] >= '5';
        frac.resize(keep);
        if (up) {
            // Whole part and decimals are joined so that a carry can cross the point. 9.96 with
            // one decimal becomes 99, then 00, then 100 with the added 1, and shows as 10.
            std::string digits = whole + frac;
            std::size_t k = digits.size();
            while (k > 0) {
                --k;
                if (digits[k] == '9') {
                    digits[k] = '0';
                } else {
                    ++digits[k];
                    break;
                }
                if (k == 0) digits.insert(digits.begin(), '1');
            }
            // Split from the right, because a carry may have lengthened the whole part.
            whole = digits.substr(0, digits.size() - keep);
            frac = digits.substr(digits.size() - keep);
        }
    }
    while (!frac.empty() && frac.back() == '0') frac.pop_back();
    // A value rounded to nothing shows no minus: -0.04 with one decimal is 0.
    const bool zero = std::all_of(whole.begin(), whole.end(), [](char ch) { return ch == '0'; }) && frac.empty();
    std::string out = (r < 0 && !zero) ? "-" : "";
    out += whole;
    if (!frac.empty()) {
        out += dp;
        out += frac;
    }
    return out;
}

// The process-wide log scale is the default drawing's; drawings of their own carry an sLogScale.
void Maths::SetScaling(float minH, std::int32_t Width, std::int32_t Height, float HMax, float QMax, std::int32_t x0,
                       std::int32_t y0) {
    // Starting from the current scales lets SetDefault write the linear one back unchanged.
    sChartScales scales = sChartScales::Default();
    scales.log = sLogScale::Of(minH, Width, Height, HMax, QMax, x0, y0);
    sChartScales::SetDefault(scales);
}

float Maths::FromQToX(float Q) {
    return sChartScales::Default().log.FromQToX(Q);
}

float Maths::FromHToY(float H) {
    return sChartScales::Default().log.FromHToY(H);
}

float Maths::FromXToQ(std::int32_t X) {
    return sChartScales::Default().log.FromXToQ(X);
}

float Maths::FromYToH(std::int32_t Y) {
    return sChartScales::Default().log.FromYToH(Y);
}

}  // namespace korvane
