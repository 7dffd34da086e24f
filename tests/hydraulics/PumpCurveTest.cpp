/*
 * Checks single impeller curves: the fit of measured points to polynomials, the viscosity factors,
 * and the viscous head, power and efficiency built on both. Points go into a curve slot of a pump
 * and ComputeCoeff turns them into coefficients, which evaluation then uses, so points changed
 * later need another ComputeCoeff call. The factors come from static functions that need no curve;
 * a member overload takes only viscosity and flow and leaves the rest to the curve. Expected
 * values are constants or are rebuilt inside the test, and exact comparisons mark results that
 * must not differ by even a rounding step.
 */
#include "korvane/hydraulics/sPumpCurve.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/FactorScope.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;
namespace {

TEST(PumpCurveTest, ComputeCoeffFitsHeadPowerAndTheNPSHPointsInUse) {
    sPump pump;
    sPumpCurve& c = pump.pumpCurves[0];
    // The head points are taken from a known quartic. Five points fix a quartic completely, so the
    // fit has one right answer: these same five coefficients.
    const std::array<float, 5> quartic{-1e-6f, 2e-4f, -0.01f, 0.05f, 40.0f};
    for (std::size_t i = 0; i < 5; ++i) {
        c.Q[i] = 10.0f * static_cast<float>(i + 1);
        c.H[i] = Maths::ComputeNominal(quartic, c.Q[i]);
        c.QPower[i] = c.Q[i];
        c.Power[i] = 2.0f + 0.1f * c.Q[i];
    }
    const float npsh[6] = {1.2f, 1.4f, 1.9f, 2.5f, 3.4f, 4.6f};
    for (std::size_t i = 0; i < 6; ++i) {
        // The NPSH points lie at flows of their own, 12 to 72, so a fit that used the head flows
        // by mistake would miss them.
        c.QNPSH[i] = 12.0f * static_cast<float>(i + 1);
        c.NPSH[i] = npsh[i];
    }
    c.ComputeCoeff();

    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(c.Coeff[i], quartic[i], 1e-3 * (1 + std::fabs(quartic[i])));
    EXPECT_NEAR(Maths::ComputeNominal(c.CoeffPower, 25.0f), 4.5f, 1e-4);
    EXPECT_EQ(c.GetNumNPSHPoints(), 6);
    // With six points in use these leading entries must be exactly zero. Small rounding noise
    // would slip through the tolerance of the point check that follows.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(c.NPSHCoeff[i], 0.0f);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(c.GetNPSH(c.QNPSH[i]), npsh[i], 1e-3);
    // Slot 1 was never filled; filling and fitting slot 0 must not spill over into it.
    EXPECT_EQ(pump.pumpCurves[1].GetNumNPSHPoints(), 0);

    pump.pumpCurves[1].ComputeCoeff();  // an empty slot keeps the absent-curve mark everywhere
    EXPECT_TRUE(Maths::IsZeroArray(pump.pumpCurves[1].Coeff));
    EXPECT_TRUE(Maths::IsZeroArray(pump.pumpCurves[1].CoeffPower));
    EXPECT_TRUE(Maths::IsZeroArray(pump.pumpCurves[1].NPSHCoeff));
}

TEST(PumpCurveTest, SubmersiblePumpsNeedOneMetreOfNPSHEverywhere) {
    sPump pump = test::ExamplePump();
    // The type is a field of the pump, yet the curve is what gets asked, so the curve has to
    // consult its pump for the answer.
    pump.type = "SEW";
    for (float q : {0.0f, 30.0f, 90.0f})
        for (float v : {1.0f, 100.0f}) {
            EXPECT_EQ(pump.pumpCurves[2].GetNPSH(q, v), 1.0f);
            EXPECT_EQ(pump.pumpCurves[2].GetNPSH(q), 1.0f);
        }
}

TEST(PumpCurveTest, ViscosityFactorsOfTheWorkedCases) {
    // Inputs come first, then the expected results. Beff is a fraction (0.75), not the percentage
    // that the BEP fields of curves and ratings hold.
    struct Case {
        float viscosity, QBEP, HBEP, Beff, Q, N, NPSH_BEP;
        float Ns, B, CQ, CH, Ceff, CNPSH;
        bool uncertain;
    };
    // The first two rows differ only in flow: at the best point CH equals CQ (0.9459), at half
    // that flow CH rises to 0.9678 while CQ and Ceff stay. The third has B below 1, where CQ, CH
    // and CNPSH are 1 but efficiency still drops: (1 - 0.2 x 2^0.07) / 0.8 = 0.98757. The last has
    // B at 36, still under the limit of 40, so it is not marked uncertain.
    const Case cases[] = {
        {100, 100, 50, 0.75f, 100, 2900, 3, 25.705f, 5.1059f, 0.9459f, 0.9459f, 0.7598f, 1.0054f, false},
        {100, 100, 50, 0.75f, 50, 2900, 3, 25.705f, 5.1059f, 0.9459f, 0.9678f, 0.7598f, 1.0031f, false},
        {2, 100, 50, 0.8f, 100, 2900, 3, 25.705f, 0.722f, 1, 1, 0.98757f, 1, false},
        {1000, 20, 80, 0.5f, 20, 1450, 2, 4.040f, 36.158f, 0.5132f, 0.5132f, 0.0970f, 1.4401f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viscosity);
        // Flow counts in cubic metres per second here: 2900 x sqrt(100 / 3600) / 50^0.75 = 25.705.
        // The tolerance is relative because Ns varies from 4 to 26 between the rows.
        EXPECT_NEAR(sPumpCurve::GetSpecificSpeed(c.QBEP, c.HBEP, c.N), c.Ns, 2e-3 * c.Ns);
        // B grows with the square root of the viscosity: from 100 down to 2 it falls from 5.1059
        // to 5.1059 x sqrt(0.02) = 0.722.
        EXPECT_NEAR(sPumpCurve::GetViscosityParameter(c.viscosity, c.QBEP, c.HBEP, c.N), c.B, 1e-3);
        const sViscosityFactors f =
            sPumpCurve::ComputeViscosityFactors(c.viscosity, c.QBEP, c.HBEP, c.Beff, c.Q, c.N, c.NPSH_BEP, 0.1f);
        EXPECT_NEAR(f.CQ, c.CQ, 1e-4);
        EXPECT_NEAR(f.CH, c.CH, 1e-4);
        EXPECT_NEAR(f.Ceff, c.Ceff, 1e-4);
        EXPECT_NEAR(f.CNPSH, c.CNPSH, 1e-4);
        EXPECT_EQ(f.bUncertainity, c.uncertain);
        EXPECT_TRUE(f.bNormalCondition);
    }
}

TEST(PumpCurveTest, FactorsLookedUpInAScopeAreThoseOfTheirOwnPoint) {
    // More points than the scope holds, visited twice in turns, with points that differ in one input only
    // (zero of either sign among them): every answer must be that of its own point computed afresh.
    struct Point {
        float viscosity, QBEP, HBEP, Beff, N;
    };
    std::vector<Point> points;
    for (int i = 0; i < 24; ++i) {
        const float k = static_cast<float>(i);
        // Every fourth point is water, which needs no correction, so points with and without one
        // alternate. It also keeps i = 0 from asking for a viscosity of zero.
        points.push_back({i % 4 == 0 ? 1.0f : 10.0f * k, 50 + k, 40, 0.7f, 1450});
    }
    // This point is the reference for the next four, which change speed, Beff, head and viscosity
    // in turn. A lookup that ignored one of these inputs could hand back the reference's factors.
    points.push_back({100, 50, 40, 0.7f, 1450});
    points.push_back({100, 50, 40, 0.7f, 2900});
    points.push_back({100, 50, 40, 0.71f, 1450});
    points.push_back({100, 50, 41, 0.7f, 1450});
    points.push_back({101, 50, 40, 0.7f, 1450});
    // Between B of 1 and 40 the efficiency factor does not depend on Beff, so the 0.71 variant
    // above could not expose a lookup that ignores it. This pair can: the rule gives about 0.68
    // for 0.70 and 0.69 for 0.71.
    points.push_back({3000, 5, 40, 0.7f, 1450});  // B beyond 40: the efficiency factor rests on Beff
    points.push_back({3000, 5, 40, 0.71f, 1450});
    // 0.0f and -0.0f compare equal but have different bits. Whichever way a lookup compares them,
    // the answer must match the fresh one.
    points.push_back({100, 0.0f, 40, 0.7f, 1450});
    points.push_back({100, -0.0f, 40, 0.7f, 1450});
    // Each point at two flows: the scope keeps a best point, not a flow.
    auto factors = [](const Point& p, float Q) {
        const sViscosityFactors f =
            sPumpCurve::ComputeViscosityFactors(p.viscosity, p.QBEP, p.HBEP, p.Beff, Q, p.N, 2.0f, 0.1f);
        // Comparing bits demands identical results, not close ones. It also lets a NaN match
        // itself, which a float comparison would never do.
        return std::array<std::uint32_t, 5>{std::bit_cast<std::uint32_t>(f.CQ), std::bit_cast<std::uint32_t>(f.CH),
                                            std::bit_cast<std::uint32_t>(f.Ceff), std::bit_cast<std::uint32_t>(f.CNPSH),
                                            f.bUncertainity ? 1u : 0u};
    };
    const float flows[] = {60.0f, 30.0f};
    // The reference answers are computed before the scope exists, so they cannot come from it.
    // Moving the scope above this loop would make the test compare the scope with itself.
    std::vector<std::array<std::uint32_t, 5>> afresh;
    for (const Point& p : points)
        for (float Q : flows) afresh.push_back(factors(p, Q));
    // The object needs a name: an unnamed temporary would be destroyed at the end of this
    // statement, before the first lookup.
    const FactorScope scope;
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < points.size(); ++i) {
            // The second pass runs backwards, so the points seen last return first and those seen
            // first have waited longest.
            const std::size_t k = pass == 0 ? i : points.size() - 1 - i;
            for (std::size_t q = 0; q < 2; ++q)
                ASSERT_EQ(factors(points[k], flows[q]), afresh[2 * k + q]) << "point " << k << " flow " << flows[q];
        }
}

TEST(PumpCurveTest, WaterNeedsNoCorrectionWhateverTheInputs) {
    // The best flow, best head and efficiency are all zero, so viscosity 1 has to settle the
    // answer before any of them is used as a divisor.
    const sViscosityFactors f = sPumpCurve::ComputeViscosityFactors(1.0f, 0, 0, 0, 50, 2900, 3, 0.1f);
    EXPECT_FALSE(f.bUncertainity);
    EXPECT_TRUE(f.bNormalCondition);
    EXPECT_EQ(f.CQ, 1.0f);
    EXPECT_EQ(f.CH, 1.0f);
    EXPECT_EQ(f.Ceff, 1.0f);
    EXPECT_EQ(f.CNPSH, 1.0f);
}

TEST(PumpCurveTest, RangeLimitsOfTheCorrection) {
    // The viscosity at which B reaches 40 exactly in single precision.
    float v = 40.0f / sPumpCurve::GetViscosityParameter(1, 20, 80, 1450);
    // As B grows with the square root of the viscosity, (40 / B at viscosity 1) squared lands
    // close to the wanted value, here about 1224.
    v *= v;
    for (int step = 0; step < 64 && sPumpCurve::GetViscosityParameter(v, 20, 80, 1450) != 40.0f; ++step) {
        const float b = sPumpCurve::GetViscosityParameter(v, 20, 80, 1450);
        // Moves to the neighbouring float, up while B is too small and down otherwise. FLT_MAX and
        // 0 only give the direction.
        v = std::nextafter(v, b < 40.0f ? FLT_MAX : 0.0f);
    }
    // The search may end after 64 steps without a hit, and the checks below mean nothing unless B
    // is exactly 40.
    ASSERT_EQ(sPumpCurve::GetViscosityParameter(v, 20, 80, 1450), 40.0f);
    sViscosityFactors f = sPumpCurve::ComputeViscosityFactors(v, 20, 80, 0.5f, 20, 1450, 2, 0.1f);
    // The limit itself already counts as outside, and there flow and head go uncorrected.
    EXPECT_TRUE(f.bUncertainity);
    EXPECT_EQ(f.CQ, 1.0f);
    EXPECT_EQ(f.CH, 1.0f);

    // A large pump keeps B small, so only the viscosity limit decides.
    EXPECT_TRUE(sPumpCurve::ComputeViscosityFactors(4000, 5000, 100, 0.8f, 5000, 2900, 3, 0.1f).bUncertainity);
    // 4000 is out and 3999 is in, so the viscosity limit, too, belongs to the outside.
    EXPECT_FALSE(sPumpCurve::ComputeViscosityFactors(3999, 5000, 100, 0.8f, 5000, 2900, 3, 0.1f).bUncertainity);
    EXPECT_TRUE(sPumpCurve::ComputeViscosityFactors(0.5f, 100, 50, 0.8f, 100, 2900, 3, 0.1f).bUncertainity);

    // Ns is 2900 x sqrt(500 / 3600) / 20^0.75, about 114.
    f = sPumpCurve::ComputeViscosityFactors(100, 500, 20, 0.8f, 500, 2900, 3, 0.1f);  // Ns far above 60
    EXPECT_FALSE(f.bNormalCondition);
    EXPECT_LT(f.Ceff, 1.0f);  // still computed
}

// The rough efficiency rule outside the method's range, (1 - (1 - Beff) v^0.07) / Beff, reaches zero and
// below for poor pumps in thick liquids; the factor stays positive and the record says it is uncertain.
TEST(PumpCurveTest, TheEfficiencyFactorIsNeverZeroOrNegative) {
    // The results are compared with EXPECT_EQ, so this must repeat the arithmetic exactly: float
    // constants, powers in double, one final rounding to float. Writing 0.69 for 0.69f could
    // change the last bit.
    const auto methodCurve = [](float B) {
        return static_cast<float>(std::pow(static_cast<double>(B), -0.0547f * std::pow(static_cast<double>(B), 0.69f)));
    };
    const struct {
        const char* what;
        float viscosity, QBEP, HBEP, Beff, N;
        // In the first case the rule gives (1 - 0.6 x 1.6685) / 0.4, just below zero, so the
        // method's curve takes over. In the second it gives (1 - 0.25 x 1.787) / 0.75 = 0.738,
        // which is positive and stays.
        bool carriedCurve;  // the method's curve, not the rule, gives the factor
    } cases[] = {
        {"BEP 40 % at 1500 cSt", 1500, 20, 80, 0.4f, 1450, true},
        {"BEP 75 % at 4000 cSt keeps the rule", 4000, 20, 80, 0.75f, 1450, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float B = sPumpCurve::GetViscosityParameter(c.viscosity, c.QBEP, c.HBEP, c.N);
        ASSERT_GE(B, 40.0f);
        const float rule = static_cast<float>((1.0 - (1.0 - c.Beff) * std::pow(c.viscosity / 1.0, 0.07f)) / c.Beff);
        const sViscosityFactors f =
            sPumpCurve::ComputeViscosityFactors(c.viscosity, c.QBEP, c.HBEP, c.Beff, c.QBEP, c.N, 2, 0.1f);
        EXPECT_TRUE(f.bUncertainity);
        EXPECT_GT(f.Ceff, 0.0f);
        EXPECT_EQ(f.Ceff, c.carriedCurve ? methodCurve(B) : rule);
        // Ties the flag in the table to the reason for it: the curve steps in exactly when the
        // rule is not positive.
        EXPECT_EQ(c.carriedCurve, !(rule > 0));
    }
    // Below the method's range (B at most 1) a pump of 4 % gets no correction rather than a negative one.
    const sViscosityFactors low = sPumpCurve::ComputeViscosityFactors(2, 100, 50, 0.04f, 100, 2900, 3, 0.1f);
    EXPECT_EQ(low.Ceff, 1.0f);
    EXPECT_TRUE(low.bUncertainity);
    EXPECT_NEAR(sPumpCurve::ComputeViscosityFactors(2, 100, 50, 0.8f, 100, 2900, 3, 0.1f).Ceff, 0.98757f, 1e-5);
}

TEST(PumpCurveTest, PointConversionsKeepWaterValuesWhenUncertainOrSwitchedOff) {
    const sPump pump = test::ExamplePump();
    const sPumpCurve& c = pump.pumpCurves[0];
    const PointF p{c.Q[3], c.H[3]};
    EXPECT_EQ(c.ConvertToViscos(p, 5000), p);  // beyond the method's range
    const PointF v = c.ConvertToViscos(p, 100);
    const sViscosityFactors f = c.ComputeViscosityFactors(100, p.X);
    EXPECT_FLOAT_EQ(v.X, p.X * f.CQ);
    EXPECT_FLOAT_EQ(v.Y, p.Y * f.CH);

    sPumpSelector query;
    query.viscosity = 100;
    EXPECT_EQ(c.ConvertToViscosQ(query, 3), c.Q[3]);  // bViscosity false
    EXPECT_EQ(c.ConvertToViscosH(query, 3), c.H[3]);
    // Without a point index the efficiency is the one at the best point; with an index it is the
    // one at that point's flow.
    EXPECT_EQ(c.ConvertToViscosEff(query), c.BEP);
    EXPECT_EQ(c.GetCoeffWithViscosityApplied(query), c.Coeff);
    query.bViscosity = true;
    EXPECT_FLOAT_EQ(c.ConvertToViscosQ(query, 3), v.X);
    EXPECT_FLOAT_EQ(c.ConvertToViscosH(query, 3), v.Y);
    EXPECT_FLOAT_EQ(c.ConvertToViscosEff(query), c.BEP * c.ComputeViscosityFactors(100, c.QBEP).Ceff);
    EXPECT_FLOAT_EQ(c.ConvertToViscosEff(query, 3), c.GetEfficiency(c.Q[3], 1) * f.Ceff);
    // Head and flow points run from 0 to 4; an index past them yields zero instead of a read
    // outside the array.
    EXPECT_EQ(c.ConvertToViscosQ(query, 7), 0.0f);  // no such point
}

TEST(PumpCurveTest, ViscousHeadCurveIsRefittedThroughTheConvertedPoints) {
    const sPump pump = test::ExamplePump();
    const sPumpCurve& c = pump.pumpCurves[1];
    EXPECT_EQ(c.GetCoeff(1), c.Coeff);
    const std::array<float, 5> viscous = c.GetCoeffWithViscosityApplied(200);
    for (std::size_t i = 1; i < 5; ++i) {
        const PointF p = c.ConvertToViscos({c.Q[i], c.H[i]}, 200);
        EXPECT_NEAR(Maths::ComputeNominal(viscous, p.X), p.Y, 1e-3);
        EXPECT_LT(p.Y, c.H[i]);
    }
    // GetH has to evaluate the refitted quartic, not scale the water head at the same flow,
    // because the correction moves points in flow as well as in head.
    EXPECT_FLOAT_EQ(c.GetH(30, 200), Maths::ComputeNominal(viscous, 30));
    EXPECT_TRUE(Maths::IsZeroArray(pump.pumpCurves[0].GetCoeffWithViscosityApplied(1)) == false);
    // An empty slot stays marked as absent: the refit must not make a curve out of converted
    // zeros.
    EXPECT_TRUE(Maths::IsZeroArray(sPump().pumpCurves[3].GetCoeffWithViscosityApplied(200)));
}

TEST(PumpCurveTest, WaterPowerAndEfficiencyComeFromTheHeadAndPowerQuartics) {
    const sPump pump = test::ExamplePump();
    const sPumpCurve& c = pump.pumpCurves[2];
    for (float q : {10.0f, 35.0f, 60.0f}) {
        const float p = Maths::ComputeNominal(c.CoeffPower, q);
        // The power quartic is in kW for a density of 1000, so multiplying by the density gives
        // watts: 850 x p is p kW x 0.85 x 1000.
        EXPECT_FLOAT_EQ(c.GetPower(q, 1, 1000), 1000 * p);
        EXPECT_FLOAT_EQ(c.GetPower(q, 1, 850), 850 * p);
        // Hydraulic power in kW over shaft power in kW, as a percentage. Flow is per hour, hence
        // the 3600.
        EXPECT_NEAR(c.GetEfficiency(q, 1), 9.81 * (q / 3600.0) * Maths::ComputeNominal(c.Coeff, q) / p * 100, 1e-3);
    }
    // Viscous power: water power at the water-equivalent flow, scaled by CQ*CH/Ceff.
    const sViscosityFactors f = c.ComputeViscosityFactors(100, 40);
    const float pw = Maths::ComputeNominal(c.CoeffPower, 40 / f.CQ);
    EXPECT_NEAR(c.GetPower(40, 100, 1000), pw * f.CQ * f.CH / f.Ceff * 1000, 0.5);
    EXPECT_GT(c.GetPower(40, 100, 1000), c.GetPower(40, 1, 1000));

    EXPECT_EQ(sPump().pumpCurves[0].GetEfficiency(30, 1), 0.0f);  // no power curve
    EXPECT_EQ(c.GetMaxPower(100, 1000), c.GetMaxPower(100, 700));
    EXPECT_NEAR(c.GetMaxPower(1, 1000), 1000 * c.Power[4], 0.5);
    EXPECT_NEAR(c.GetMinPower(1, 1000), 1000 * c.Power[0], 0.5);
}

TEST(PumpCurveTest, RealMaxPowerFindsAPowerPeakInsideTheCurve) {
    sPump pump = test::ExamplePump();
    sPumpCurve& c = pump.pumpCurves[0];
    EXPECT_EQ(c.GetRealMaxPower(1, 1000), c.GetMaxPower(1, 1000));  // rising power: the end is the maximum

    const float hump[5] = {4.0f, 9.0f, 11.0f, 10.0f, 8.0f};  // non-overloading curve with a peak
    for (std::size_t i = 0; i < 5; ++i) c.Power[i] = hump[i];
    // GetRealMaxPower needs the new shape in the coefficients; without this call they would still
    // describe the rising curve.
    c.ComputeCoeff();
    const float peak = c.GetRealMaxPower(1, 1000);
    // The highest entered point is 11 kW, so a result above 11000 shows that the peak was found
    // between points and not picked from them.
    EXPECT_GT(peak, 11000.0f);
    EXPECT_LT(peak, 11500.0f);
    EXPECT_GT(peak, c.GetMaxPower(1, 1000));
    EXPECT_GT(c.GetRealMaxPower(100, 1000), c.GetMaxPower(100, 1000));
}

}  // namespace
}  // namespace korvane
