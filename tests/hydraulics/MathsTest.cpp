/*
 * Checks the numeric helpers under the pump curves and charts: fitting and evaluating polynomials,
 * inverting matrices, placing a point between curves, cubic roots, spline tangents, logarithmic
 * axes and number texts. Coefficients run from the highest power to the constant throughout, and
 * SolveEquation is tested as a matrix of powers inverted by InvertMatrix and applied to the Y
 * values. Two kinds of state outlive a call: the chart scaling held in Maths, which LogScaleTest
 * sets before each of its tests, and the process-wide locale, which ScopedGlobalLocale puts back.
 */
#include "korvane/hydraulics/Maths.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <locale>
#include <random>
#include <vector>

namespace korvane {
namespace {

// A plain reference for the functions under test, with the highest power first as they expect.
float Quartic(const std::array<float, 5>& c, float x) {
    return c[0] * x * x * x * x + c[1] * x * x * x + c[2] * x * x + c[3] * x + c[4];
}

// Five points fix the five coefficients of a quartic, so the fit must return the ones that made
// the points. The tolerance is nearly absolute for small terms and relative for large ones: about
// 0.002 for -0.0045 but 0.13 for 64.
TEST(MathsTest, SolveEquationRecoversAQuarticFromFivePoints) {
    const std::vector<std::array<float, 5>> quartics{
        {0.5f, -2.0f, 1.0f, 3.0f, 7.0f}, {0.0f, 0.0f, -0.0045f, 0.02f, 64.0f}, {-1.0f, 4.0f, 0.0f, -6.0f, 2.5f}};
    for (const auto& c : quartics) {
        std::vector<PointF> points;
        for (float x = 1; x <= 5; ++x) points.push_back({x, Quartic(c, x)});
        const std::vector<float> fit = Maths::SolveEquation(points);
        ASSERT_EQ(fit.size(), 5u);
        for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(fit[i], c[i], 2e-3 * (1 + std::fabs(c[i]))) << "term " << i;
        for (const PointF& p : points) EXPECT_NEAR(Maths::ComputeNominal(fit, p.X), p.Y, 1e-3 * (1 + std::fabs(p.Y)));
    }
}

// Five points at the origin have equal flows and no unique curve, yet the result must be all
// zeros, since that is how an absent curve is recognised. A single point gives a constant, and no
// points give no coefficients.
TEST(MathsTest, SolveEquationKeepsTheAbsentCurveMarkAndFitsOnePoint) {
    const std::vector<PointF> zeros(5, PointF{0, 0});
    EXPECT_TRUE(Maths::IsZeroArray(Maths::SolveEquation(zeros)));
    EXPECT_EQ(Maths::SolveEquation(std::vector<PointF>{{3.0f, 7.5f}}), std::vector<float>{7.5f});
    EXPECT_TRUE(Maths::SolveEquation(std::vector<PointF>{}).empty());
}

TEST(MathsTest, SolveEquationBuildsItsSystemWithThePowersOfStdPow) {
    // The fit forms its low powers by multiplication; the coefficients must be those of the system built
    // with std::pow, to the bit, for flows of every magnitude, signs, zeros and ten-point NPSH fits.
    std::mt19937 random(7);
    // The seed is fixed, so a failing round comes back under the same number when run again with
    // the same standard library.
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int round = 0; round < 4000; ++round) {
        // Every third round uses the ten-point size, whose powers go up to the ninth.
        const std::size_t n = round % 3 == 0 ? 10 : 5;
        std::vector<PointF> points(n);
        for (PointF& p : points) {
            // Any finite float, or a flow of a catalogue's size (1 to 8192) with all 24 bits in use.
            float x = std::bit_cast<float>(bits(random) % 0x7f800000u);
            // Taking out the number's own exponent leaves a value from 1 to below 2, and round %
            // 13 then adds 0 to 12 doublings. In round 3, x = 3 * 2^20 has exponent 21, becomes
            // 1.5 and ends as 12. The mantissa is untouched; zero is left out because it has no
            // exponent.
            if (round % 2 == 1 && x != 0.0f) x = std::ldexp(x, -std::ilogb(x) + round % 13);
            p = {round % 5 == 0 ? -x : x, 1.0f + static_cast<float>(round % 50)};
        }
        // A zero flow makes all powers vanish except the zeroth, which is 1.
        if (round % 7 == 0) points[0].X = 0.0f;
        // Row i holds the powers of flow i, from n - 1 down to 0, each computed in double and
        // rounded to float once.
        std::vector<float> V(n * n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                V[i * n + j] =
                    static_cast<float>(std::pow(static_cast<double>(points[i].X), static_cast<double>(n - 1 - j)));
        const std::vector<float> W = Maths::InvertMatrix(V, static_cast<std::int32_t>(n));
        std::vector<float> expected(n, 0.0f);
        // Each partial sum is formed in double and rounded back to float before the next term.
        // Another order or a sum kept in double could change the last bits and fail the comparison
        // below.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j)
                expected[i] = static_cast<float>(expected[i] + static_cast<double>(W[i * n + j]) * points[j].Y);
        const std::vector<float> fit = Maths::SolveEquation(points);
        for (std::size_t i = 0; i < n; ++i) {
            // Powers that overflow leave no number to compare, only a NaN whose sign the arithmetic chooses.
            if (std::isnan(expected[i])) {
                ASSERT_TRUE(std::isnan(fit[i])) << round << " " << i;
                continue;
            }
            // Comparing the bits also tells 0 from -0, which == would treat as equal.
            ASSERT_EQ(std::bit_cast<std::uint32_t>(fit[i]), std::bit_cast<std::uint32_t>(expected[i]))
                << round << " " << i;
        }
    }
}

// Only the last row and column are filled, so the matrix has rank 2 and no inverse. The identity
// is an agreed answer for this case, and callers cannot take it as an inverse.
TEST(MathsTest, InvertMatrixReturnsTheIdentityWhenTheLeadingBlockIsZero) {
    std::vector<float> m(25, 0.0f);
    for (int i = 0; i < 5; ++i) {
        m[static_cast<std::size_t>(i * 5 + 4)] = 3.0f + i;  // last column
        m[static_cast<std::size_t>(20 + i)] = 1.0f + i;     // last row
    }
    const std::vector<float> r = Maths::InvertMatrix(m, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_EQ(r[static_cast<std::size_t>(i * 5 + j)], i == j ? 1.0f : 0.0f);
}

// The first element is zero, so elimination cannot start without a row exchange, although the
// determinant is -7 and an inverse exists. Multiplying the original by the result must give the
// identity, which also shows that the exchange was carried into the result.
TEST(MathsTest, InvertMatrixExchangesRowsForALeadingZeroPivot) {
    const std::vector<float> original{0, 2, 1, 1, 1, 0, 3, 0, 2};
    std::vector<float> m = original;
    const std::vector<float> r = Maths::InvertMatrix(m, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double sum = 0;
            for (int k = 0; k < 3; ++k)
                sum += original[static_cast<std::size_t>(i * 3 + k)] * r[static_cast<std::size_t>(k * 3 + j)];
            EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-6) << i << "," << j;
        }
}

// The second row is twice the first, so elimination leaves nothing of it. Only that row of the
// result is checked.
TEST(MathsTest, InvertMatrixGivesZeroRowsForASingularMatrix) {
    std::vector<float> m{1, 2, 2, 4};
    const std::vector<float> r = Maths::InvertMatrix(m, 2);
    EXPECT_EQ(r[2], 0.0f);
    EXPECT_EQ(r[3], 0.0f);
}

TEST(MathsTest, EvaluatesPolynomials) {
    EXPECT_EQ(Maths::ComputeNominal(std::vector<float>{}, 3.0f), 0.0f);
    // 2 * 9 + 0 * 3 + 1 = 19, and below 16 + 16 + 12 + 8 + 5 = 57.
    EXPECT_EQ(Maths::ComputeNominal(std::vector<float>{2, 0, 1}, 3.0f), 19.0f);
    EXPECT_EQ(Maths::ComputeNominal5(1, 2, 3, 4, 5, 2.0f), 57.0f);
    EXPECT_FLOAT_EQ(Maths::ComputeNominal5(0.5f, -2, 1, 3, 7, 1.5f), Quartic({0.5f, -2, 1, 3, 7}, 1.5f));
}

// The curves give 36.4 and 56.4 m at this flow, so 46.4 m lies at 0.5. The result is not held to
// 0..1: its sign or excess tells on which side a point lies outside. Two equal curves leave no
// span to divide by, so callers must expect a value that is not finite.
TEST(MathsTest, GetTPlacesAPointBetweenTwoQuartics) {
    const std::array<float, 5> lo{0, 0, -0.004f, 0, 40};
    const std::array<float, 5> hi{0, 0, -0.004f, 0, 60};
    const float q = 30;
    const float hLo = 40 - 0.004f * 900;
    const float hHi = 60 - 0.004f * 900;
    EXPECT_EQ(Maths::GetT(q, hLo, lo, hi), 0.0f);
    EXPECT_EQ(Maths::GetT(q, hHi, lo, hi), 1.0f);
    EXPECT_FLOAT_EQ(Maths::GetT(q, (hLo + hHi) / 2, lo, hi), 0.5f);
    EXPECT_LT(Maths::GetT(q, hLo - 1, lo, hi), 0.0f);
    EXPECT_GT(Maths::GetT(q, hHi + 1, lo, hi), 1.0f);
    EXPECT_FALSE(std::isfinite(Maths::GetT(q, 50, lo, lo)));
}

// A cubic with three real roots, here 1, 2 and 3, gives no finite result, so the caller has to
// test for that.
TEST(MathsTest, SolveEquation3FindsTheSingleRealRootOnly) {
    EXPECT_FLOAT_EQ(Maths::SolveEquation3(1, 0, 0, -8), 2.0f);
    const double x = Maths::SolveEquation3(2, -3, 4, -5);
    EXPECT_NEAR(2 * x * x * x - 3 * x * x + 4 * x - 5, 0.0, 1e-4);
    EXPECT_FALSE(std::isfinite(Maths::SolveEquation3(1, -6, 11, -6)));  // three real roots
}

// Inner tangents are half the difference of the two neighbours, times the factor passed in: (4 -
// 0) / 2 = 2. At the ends the one-sided difference is halved as well, giving 0.5 and 1.5. Fewer
// than three points give no segments.
TEST(MathsTest, SplineTangentsUseHalvedDifferences) {
    const std::vector<PointF> three{{0, 0}, {1, 1}, {2, 4}};
    const std::vector<SplineCoeff> s = Maths::GetSplineCoeff(three, 1.0f);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_FLOAT_EQ(s[0].m0, 0.5f);
    EXPECT_FLOAT_EQ(s[0].m1, 2.0f);
    EXPECT_FLOAT_EQ(s[1].m0, 2.0f);
    EXPECT_FLOAT_EQ(s[1].m1, 1.5f);

    const std::vector<PointF> four{{0, 0}, {1, 1}, {2, 4}, {3, 9}};
    const std::vector<SplineCoeff> t = Maths::GetSplineCoeff(four, 0.5f);
    ASSERT_EQ(t.size(), 3u);
    EXPECT_FLOAT_EQ(t[1].m0, 0.5f * (4 - 0) / 2);  // inner segment: centred differences
    EXPECT_FLOAT_EQ(t[1].m1, 0.5f * (9 - 1) / 2);
    EXPECT_TRUE(Maths::GetSplineCoeff(std::vector<PointF>{{0, 0}, {1, 1}}, 1.0f).empty());
}

// An empty array counts as zero, and so does -0, but there is no tolerance: 1e-30 is enough to
// make it non-zero. CopyArray leaves elements beyond the source's length as they were.
TEST(MathsTest, ArrayHelpers) {
    EXPECT_TRUE(Maths::IsZeroArray(std::vector<float>{}));
    EXPECT_TRUE(Maths::IsZeroArray(std::vector<float>{0, -0.0f, 0}));
    EXPECT_FALSE(Maths::IsZeroArray(std::vector<float>{0, 1e-30f}));
    std::array<float, 4> dest{9, 9, 9, 9};
    Maths::CopyArray(dest, std::vector<float>{1, 2, 3});
    EXPECT_EQ(dest, (std::array<float, 4>{1, 2, 3, 9}));
}

class LogScaleTest : public ::testing::Test {
protected:
    // Heads from 5 to 160 m over 400 px and flows up to 1024 over 600 px, with the plot's corner
    // at 40, 20. Both ratios are powers of two, which keeps the expected pixels whole.
    void SetUp() override { Maths::SetScaling(5.0f, 600, 400, 160.0f, 1024.0f, 40, 20); }
};

TEST_F(LogScaleTest, MapsFlowAndHeadOnLogarithmicAxes) {
    EXPECT_FLOAT_EQ(Maths::CurveTQ, 60.0f);  // 10 doublings of flow over 600 px
    EXPECT_FLOAT_EQ(Maths::CurveTH, 80.0f);  // 5 doublings of head over 400 px
    // Flows below 1 would have a negative logarithm and are held at the left edge. To the right,
    // 1024 gives 40 + 10 * 60 = 640.
    for (float q : {0.0f, 0.5f, 1.0f}) EXPECT_FLOAT_EQ(Maths::FromQToX(q), 40.0f) << q;
    EXPECT_FLOAT_EQ(Maths::FromQToX(1024.0f), 640.0f);
    EXPECT_FLOAT_EQ(Maths::FromQToX(2048.0f), 700.0f);  // no clamp on the right
    // Pixels count downwards, so the lowest head is at the bottom, 20 + 400. Going back, y = 340
    // is 80 px above it, one doubling, hence 10 m.
    EXPECT_FLOAT_EQ(Maths::FromHToY(5.0f), 420.0f);
    EXPECT_FLOAT_EQ(Maths::FromHToY(160.0f), 20.0f);
    EXPECT_FLOAT_EQ(Maths::FromXToQ(340), 32.0f);
    EXPECT_FLOAT_EQ(Maths::FromYToH(340), 10.0f);
}

// The arguments are head then flow of the start, head then flow of the end, then the first index
// to write. Both ends are included, so 200 points make 199 steps.
TEST_F(LogScaleTest, Add200PointsStepsAlongTheLargerDifference) {
    std::vector<PointF> points(210);
    Maths::Add200Points(20.0f, 10.0f, 30.0f, 20.0f, points, 5);  // |dQ| = |dH|: steps in flow
    EXPECT_EQ(points[5], (PointF{Maths::FromQToX(10), Maths::FromHToY(20)}));
    EXPECT_EQ(points[204], (PointF{Maths::FromQToX(20), Maths::FromHToY(30)}));
    EXPECT_FLOAT_EQ(points[6].X, Maths::FromQToX(10 + 10.0f / 199));
    EXPECT_EQ(points[205], PointF{});  // nothing written past the 200 points

    Maths::Add200Points(20.0f, 10.0f, 120.0f, 20.0f, points, 0);  // head span larger: steps in head
    EXPECT_FLOAT_EQ(points[1].Y, Maths::FromHToY(20 + 100.0f / 199));
    EXPECT_FLOAT_EQ(points[199].X, Maths::FromQToX(20));

    std::vector<PointF> tooShort(50);
    // From index 10 only 40 of the 200 points fit into the 50 elements.
    Maths::Add200Points(20.0f, 10.0f, 30.0f, 20.0f, tooShort, 10);  // writes what fits, no overrun
    EXPECT_EQ(tooShort[10], (PointF{Maths::FromQToX(10), Maths::FromHToY(20)}));
}

// Ties go away from zero, trailing zeros are dropped, a result of zero loses its minus sign and
// large numbers get no exponent. 2.675f is stored slightly below 2.675 and must still give 2.68,
// so rounding the exact binary value would fail here.
TEST(MathsTest, FormatedStringRoundsToAtMostNDecimals) {
    struct Case {
        float r;
        int n;
        const char* text;
    };
    const Case cases[] = {
        {2, 2, "2"},       {2.5f, 2, "2.5"},    {1.26f, 1, "1.3"},       {0.5f, 1, "0.5"},      {1450, 2, "1450"},
        {0.25f, 1, "0.3"}, {2.675f, 2, "2.68"}, {9.96f, 1, "10"},        {-0.004f, 2, "0"},     {-1.25f, 1, "-1.3"},
        {0.1f, 2, "0.1"},  {-3, 2, "-3"},       {123.456f, 2, "123.46"}, {100000, 2, "100000"}, {-2e6f, 1, "-2000000"}};
    for (const Case& c : cases) EXPECT_EQ(Maths::FormatedString(c.r, c.n), c.text) << c.r << " with " << c.n;
}

struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The character with value 3 means groups of three digits.
    std::string do_grouping() const override { return "\3"; }
};

// Switches the process's number format for one test.
class ScopedGlobalLocale {
public:
    // Setting the global locale returns the one it replaces, which the destructor restores even
    // when an assertion leaves the test early.
    explicit ScopedGlobalLocale(const std::locale& l) : previous_(std::locale::global(l)) {}
    ~ScopedGlobalLocale() { std::locale::global(previous_); }

private:
    std::locale previous_;
};

TEST(MathsTest, NumberTextsFollowTheProcessNumberFormat) {
    // The locale takes over the facet and deletes it, so the new needs no matching delete.
    ScopedGlobalLocale comma(std::locale(std::locale::classic(), new CommaDecimal));
    EXPECT_EQ(Maths::FormatedString(2.5f, 2), "2,5");
    // Grouping is accepted when reading, as in 1.234,5, but not written.
    EXPECT_EQ(Maths::FormatedString(1450, 2), "1450");
    EXPECT_TRUE(Maths::IsFloat("1.234,5"));
    EXPECT_FALSE(Maths::IsFloat("1,2,3"));
}

TEST(MathsTest, ParseTests) {
    struct Case {
        const char* text;
        bool isInt;
        bool isFloat;
    };
    // The integer limits are those of 32 bits: 2147483648 is one too many, yet still a float.
    // Surrounding blanks are allowed, while an exponent without digits or a lone sign is no
    // number. The case 1,000.25 relies on the default number format being in force.
    const Case cases[] = {{"42", true, true},          {" 42 ", true, true},   {"-2147483648", true, true},
                          {"2147483648", false, true}, {"+7", true, true},     {"1.5", false, true},
                          {"-1.5e3", false, true},     {"1e39", false, false}, {"abc", false, false},
                          {"", false, false},          {"12a", false, false},  {"1,000.25", false, true},
                          {".5", false, true},         {"1e", false, false},   {"-", false, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Maths::IsInt(c.text), c.isInt) << '"' << c.text << '"';
        EXPECT_EQ(Maths::IsFloat(c.text), c.isFloat) << '"' << c.text << '"';
    }
}

}  // namespace
}  // namespace korvane
