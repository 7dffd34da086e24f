#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/PointF.hpp"

namespace korvane {

// Tangents of one cubic Hermite segment.
struct KORVANE_EXPORT SplineCoeff {
    float m0 = 0;  // tangent at the segment's start point
    float m1 = 0;  // tangent at the segment's end point
};

// Numeric toolkit of the curve models and the logarithmic coverage-chart scale.
// Coefficient arrays are highest power first; an all-zero array marks an absent curve.
class KORVANE_EXPORT Maths {
public:
    // Gauss-Jordan inverse of an n*n row-major matrix, without pivot search; `matrix` is reduced in place.
    static std::vector<float> InvertMatrix(std::span<float> matrix, std::int32_t n);
    // Coefficients of the polynomial through all points (degree = count - 1), highest power first.
    static std::vector<float> SolveEquation(std::span<const PointF> points);
    // Value of the polynomial c at x, single-precision Horner steps; 0 for an empty array.
    static float ComputeNominal(std::span<const float> c, float x);
    // c1*x^4 + c2*x^3 + c3*x^2 + c4*x + c5 in double precision, rounded once.
    static float ComputeNominal5(float c1, float c2, float c3, float c4, float c5, float x);
    // Position of (Q m3/h, H m) between the quartics min (t = 0) and max (t = 1); unclamped.
    static float GetT(float Q, float H, std::span<const float> min, std::span<const float> max);
    // Real root of a*x^3 + b*x^2 + c*x + d = 0 (Cardano); not finite outside the single-real-root case.
    static float SolveEquation3(double a, double b, double c, double d);
    // True when every element is exactly 0 (an empty array counts as zero).
    static bool IsZeroArray(std::span<const float> ar);
    // dest[i] = src[i] for every index of src; dest must be at least as long.
    static void CopyArray(std::span<float> dest, std::span<const float> src);
    // Cardinal-spline tangents scaled by c, one record per segment; needs at least three points.
    static std::vector<SplineCoeff> GetSplineCoeff(std::span<const PointF> ar, float c);
    // Writes points n..n+199 along the straight segment (Q1 m3/h, H1 m) to (Q2, H2), mapped to the log chart.
    static void Add200Points(float H1, float Q1, float H2, float Q2, std::span<PointF> points, std::int32_t n);
    // True when the whole text is a signed 32-bit decimal integer (blanks around allowed).
    static bool IsInt(const std::string& s);
    // True when the whole text is a number in the process's number format within the float range.
    static bool IsFloat(const std::string& s);
    // Label text: whole numbers without separator, others with at most n decimals, trailing zeros dropped.
    static std::string FormatedString(float r, std::int32_t n);

    // Stores the logarithmic chart scale: heads minH..HMax m over Height px, flows 1..QMax m3/h over Width px.
    static void SetScaling(float minH, std::int32_t Width, std::int32_t Height, float HMax, float QMax, std::int32_t x0,
                           std::int32_t y0);
    // Pixel column of flow Q (m3/h) on the log chart; flows up to 1 m3/h lie on the left edge.
    static float FromQToX(float Q);
    // Pixel row of head H (m) on the log chart.
    static float FromHToY(float H);
    // Flow (m3/h) at pixel column X of the log chart.
    static float FromXToQ(std::int32_t X);
    // Head (m) at pixel row Y of the log chart.
    static float FromYToH(std::int32_t Y);

    // chart text (charts/)
    // Width of s in font as the surface g measures it, px.
    static float GetWidthText(class Graphics& g, const std::string& s, const struct Font& font);

    // Logarithmic chart scale, written together by SetScaling.
    static std::int32_t x0;          // pixel column of the plot's left edge
    static std::int32_t y0;          // pixel row of the plot's top edge
    static float CurveH0;            // head at the bottom edge, m
    static float CurveTQ;            // pixels per doubling of flow
    static float CurveTH;            // pixels per doubling of head
    static std::int32_t CURVE_X;     // horizontal offset, px (always 0)
    static std::int32_t CURVE_Y;     // vertical offset, px (always 0)
    static std::int32_t CURVE_XMAX;  // plot width, px
    static std::int32_t CURVE_YMAX;  // plot height, px
};

}  // namespace korvane
