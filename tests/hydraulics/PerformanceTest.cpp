/*
 * Tests what a pump delivers at a duty point between its catalogue impellers. A flow and head
 * select two curves, Imin below and Imax above, and a fraction t; head, power, efficiency and NPSH
 * then follow by mixing the values of the two curves with t. Index 0 holds the largest impeller
 * and 4 the smallest, and a viscosity of 1 means water. The selectors are tested first, since
 * later tests build their expected values from them. Each test changes only its own copy of the
 * example pump.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// Computed in double and rounded once, with t = 0 giving a and t = 1 giving b. Expected values
// pass the Imin curve as a and the Imax curve as b.
float Lerp(float a, float b, float t) {
    return static_cast<float>(a * (1.0 - t) + static_cast<double>(b) * t);
}

float Mid(float a, float b) {
    return 0.5f * (a + b);
}

// The head at Q that puts the point exactly on curve `on` (t == 1 against `below`).
float HeadExactlyOn(const sPump& p, std::size_t below, std::size_t on, float Q) {
    // The curve's own head may give a t one rounding step away from 1, so h moves by single floats
    // until t is exactly 1. A higher head means a higher t, which sets the direction. If 64 steps
    // do not suffice the last h is returned, and the exact check on t in the bracket test would
    // fail.
    float h = Maths::ComputeNominal(p.pumpCurves[on].Coeff, Q);
    for (int i = 0; i < 64; ++i) {
        const float t = Maths::GetT(Q, h, p.pumpCurves[below].Coeff, p.pumpCurves[on].Coeff);
        if (t == 1.0f) break;
        h = std::nextafter(h, t < 1.0f ? FLT_MAX : -FLT_MAX);
    }
    return h;
}

float HeadAt(const sPump& p, std::size_t curve, float Q) {
    return Maths::ComputeNominal(p.pumpCurves[curve].Coeff, Q);
}

// Parent and NumCurve are read before the slot is overwritten and put back afterwards, so the
// emptied slot still belongs to its pump and keeps its number.
void Empty(sPumpCurve& c) {
    sPump* parent = c.Parent;
    const std::int32_t n = c.NumCurve;
    c = sPumpCurve{};
    c.Parent = parent;
    c.NumCurve = n;
}

// A point exactly on curve 2 belongs to the pair below it, 3 and 2 with t = 1, not to 2 and 1 with
// t = 0. Points outside the curves get the widest pair, 4 and 0, with t below 0 or above 1, so
// values taken there are extrapolated.
TEST(PerformanceTest, BracketsFromTheSmallestImpellersUpward) {
    const sPump p = test::ExamplePump();
    const float Q = 40;
    struct Case {
        const char* what;
        float H;
        std::int32_t Imin, Imax;
    };
    const Case cases[] = {
        {"between 4 and 3", Mid(HeadAt(p, 4, Q), HeadAt(p, 3, Q)), 4, 3},
        {"between 2 and 1", Mid(HeadAt(p, 2, Q), HeadAt(p, 1, Q)), 2, 1},
        {"between 1 and 0", Mid(HeadAt(p, 1, Q), HeadAt(p, 0, Q)), 1, 0},
        {"exactly on curve 2", HeadExactlyOn(p, 3, 2, Q), 3, 2},
        {"above the largest", HeadAt(p, 0, Q) + 5, 4, 0},
        {"below the smallest", HeadAt(p, 4, Q) - 5, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sIndexSelector s = p.GetIndexSelectorQH(Q, c.H, 1);
        EXPECT_EQ(s.Imin, c.Imin);
        EXPECT_EQ(s.Imax, c.Imax);
        EXPECT_EQ(s.t, Maths::GetT(Q, c.H, p.pumpCurves[static_cast<std::size_t>(c.Imin)].Coeff,
                                   p.pumpCurves[static_cast<std::size_t>(c.Imax)].Coeff));
    }
    EXPECT_EQ(p.GetIndexSelectorQH(Q, HeadExactlyOn(p, 3, 2, Q), 1).t, 1.0f);
    EXPECT_GT(p.GetIndexSelectorQH(Q, HeadAt(p, 0, Q) + 5, 1).t, 1.0f);
    EXPECT_LT(p.GetIndexSelectorQH(Q, HeadAt(p, 4, Q) - 5, 1).t, 0.0f);
}

TEST(PerformanceTest, BracketingSkipsEmptyCurveSlots) {
    sPump p = test::ExamplePump();
    Empty(p.pumpCurves[3]);
    Empty(p.pumpCurves[4]);
    const float Q = 40;
    sIndexSelector s = p.GetIndexSelectorQH(Q, Mid(HeadAt(p, 2, Q), HeadAt(p, 1, Q)), 1);
    EXPECT_EQ(s.Imin, 2);
    EXPECT_EQ(s.Imax, 1);
    s = p.GetIndexSelectorQH(Q, Mid(HeadAt(p, 1, Q), HeadAt(p, 0, Q)), 1);
    EXPECT_EQ(s.Imin, 1);
    EXPECT_EQ(s.Imax, 0);

    Empty(p.pumpCurves[1]);  // a gap: curve 2 pairs with curve 0
    // Curves 2 and 0 are the last ones left, so they must form the pair whatever the viscosity
    // does to their heads.
    s = p.GetIndexSelectorQH(Q, Mid(HeadAt(p, 2, Q), HeadAt(p, 0, Q)), 100);
    EXPECT_EQ(s.Imin, 2);
    EXPECT_EQ(s.Imax, 0);
}

// Curve 1 keeps its head data but loses its power data, so the pair widens to 2 and 0. The
// fraction still comes from the heads, now over the wider span: with evenly spaced curves, halfway
// between 2 and 1 would be t = 0.25 instead of 0.5.
TEST(PerformanceTest, PowerBracketNeedsHeadAndPowerData) {
    sPump p = test::ExamplePump();
    p.pumpCurves[1].CoeffPower.fill(0.0f);
    const float Q = 40;
    const float H = Mid(HeadAt(p, 2, Q), HeadAt(p, 1, Q));
    const sIndexSelector s = p.GetIndexSelectorPower(Q, H, 1);
    EXPECT_EQ(s.Imin, 2);
    EXPECT_EQ(s.Imax, 0);
    EXPECT_EQ(s.t, Maths::GetT(Q, H, p.pumpCurves[2].Coeff, p.pumpCurves[0].Coeff));
    const std::array<float, 5> interpolated = p.GetCoeffPower(Q, H);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(interpolated[k], Lerp(p.pumpCurves[2].CoeffPower[k], p.pumpCurves[0].CoeffPower[k], s.t));
}

// The head only serves to find the trimmed diameter; the pair is then chosen by diameter among the
// curves with NPSH data. Curves 2 and 1 measure 199 and 209, so a diameter of 204 would give t =
// 0.5.
TEST(PerformanceTest, NPSHBracketGoesByImpellerDiameter) {
    sPump p = test::ExamplePump();
    const float Q = 40;
    const float H = Mid(HeadAt(p, 2, Q), HeadAt(p, 1, Q));
    const float D = p.GetImpellerSize(Q, H, 1);
    EXPECT_GT(D, 199.0f);
    EXPECT_LT(D, 209.0f);
    sIndexSelector s = p.GetIndexSelectorNPSH(Q, H, 1);
    EXPECT_EQ(s.Imin, 2);
    EXPECT_EQ(s.Imax, 1);
    EXPECT_FLOAT_EQ(s.t, (D - 199.0f) / 10.0f);

    // Unlike the head bracket, this one does not extrapolate: equal indices and t = 0 mean that
    // one curve is used by itself.
    s = p.GetIndexSelectorNPSH(Q, HeadAt(p, 0, Q) + 5, 1);  // diameter above the largest: largest alone
    EXPECT_EQ(s.Imin, 0);
    EXPECT_EQ(s.Imax, 0);
    EXPECT_EQ(s.t, 0.0f);

    for (std::size_t i : {0u, 1u}) p.pumpCurves[i].NPSHCoeff.fill(0.0f);
    s = p.GetIndexSelectorNPSH(Q, H, 1);  // above every curve with NPSH data
    EXPECT_EQ(s.Imin, 2);
    EXPECT_EQ(s.Imax, 2);

    // Without NPSH data the pair falls back to 4 and 0, and a requirement of 0 stands for no data.
    for (auto& c : p.pumpCurves) c.NPSHCoeff.fill(0.0f);
    s = p.GetIndexSelectorNPSH(Q, H, 1);
    EXPECT_EQ(s.Imin, 4);
    EXPECT_EQ(s.Imax, 0);
    EXPECT_EQ(p.GetNPSH(Q, H, 1), 0.0f);
}

// The fraction is chosen so that the mixed curve has the head H at Q, which is why GetH2 must
// return H there. The shut-off head is the constant term, the head at zero flow, and the end of
// the curve is the fifth point. GetTY measures the same head across the full span from impeller 4
// to 0.
TEST(PerformanceTest, TrimmedImpellerPassesThroughTheDutyPoint) {
    const sPump p = test::ExamplePump();
    const float Q = 45;
    const float H = 45;
    const sIndexSelector s = p.GetIndexSelectorQH(Q, H, 1);
    const sPumpCurve& a = p.pumpCurves[static_cast<std::size_t>(s.Imin)];
    const sPumpCurve& b = p.pumpCurves[static_cast<std::size_t>(s.Imax)];
    EXPECT_NEAR(p.GetH2(Q, H, 1, Q), H, 1e-3);
    EXPECT_FLOAT_EQ(p.GetShutoffHead(Q, H, 1), Lerp(a.Coeff[4], b.Coeff[4], s.t));
    EXPECT_FLOAT_EQ(p.GetImpellerSize(Q, H, 1), Lerp(a.ImpSize, b.ImpSize, s.t));
    EXPECT_FLOAT_EQ(p.GetHeadRiseToShutOff(Q, H, 1), HeadAt(p, 0, Q));
    EXPECT_FLOAT_EQ(p.GetQEnd(Q, H, 1), Lerp(a.Q[4], b.Q[4], s.t));
    EXPECT_FLOAT_EQ(p.GetHEnd(Q, H, 1), Lerp(a.H[4], b.H[4], s.t));
    EXPECT_FLOAT_EQ(p.GetTY(Q, H, 1), Maths::GetT(Q, H, p.pumpCurves[4].Coeff, p.pumpCurves[0].Coeff));

    sPumpSelector query;
    query.Q = Q;
    EXPECT_FLOAT_EQ(p.GetTX(query, s.Imin, s.Imax, 0, 4, s.t), Q / Lerp(a.Q[4], b.Q[4], s.t));

    // For a viscous liquid the bracket moves, the returned quartic stays the water one of that bracket.
    const std::array<float, 5> viscous = p.GetCoeff(Q, H, 150);
    const sIndexSelector v = p.GetIndexSelectorQH(Q, H, 150);
    EXPECT_FLOAT_EQ(viscous[4], Lerp(p.pumpCurves[static_cast<std::size_t>(v.Imin)].Coeff[4],
                                     p.pumpCurves[static_cast<std::size_t>(v.Imax)].Coeff[4], v.t));
    // Viscosity lowers the head of the curves, so the same duty needs a larger impeller.
    EXPECT_GT(p.GetImpellerSize(Q, H, 150), p.GetImpellerSize(Q, H, 1));
}

TEST(PerformanceTest, BestEfficiencyPointIsTheInterpolatedCatalogueValue) {
    const sPump p = test::ExamplePump();
    for (float H : {36.0f, 45.0f, 52.0f}) {
        const sIndexSelector s = p.GetIndexSelectorQH(40, H, 1);
        const sPumpCurve& a = p.pumpCurves[static_cast<std::size_t>(s.Imin)];
        const sPumpCurve& b = p.pumpCurves[static_cast<std::size_t>(s.Imax)];
        EXPECT_FLOAT_EQ(p.GetQBEP(40, H, 1), Lerp(a.QBEP, b.QBEP, s.t));
        EXPECT_FLOAT_EQ(p.GetHBEP(40, H, 1), Lerp(a.HBEP, b.HBEP, s.t));
        EXPECT_FLOAT_EQ(p.GetBEP(40, H, 1), Lerp(a.BEP, b.BEP, s.t));
    }
    // A viscous liquid lowers all three.
    EXPECT_LT(p.GetQBEP(40, 45, 100), p.GetQBEP(40, 45, 1));
    EXPECT_LT(p.GetBEP(40, 45, 100), p.GetBEP(40, 45, 1));
}

TEST(PerformanceTest, EfficiencyNeverExceedsTheBestEfficiency) {
    sPump p = test::ExamplePump();
    for (auto& c : p.pumpCurves) c.BEP = 100;  // no cap: the efficiency from head and power
    const float Q = 50;
    const float H = 45;
    const float raw = p.GetEfficiency(Q, H, 1);
    // GetPower returns watts, hence the division by 1000. The liquid receives 9.81 * 50 / 3600 *
    // 45 = 6.13 kW, and the efficiency is that share of the shaft power in percent.
    EXPECT_NEAR(raw, 9.81 * Q / 3600 * H / (p.GetPower(Q, H, 1, 1000) / 1000) * 100, 1e-3);

    // With the limit at 0.9995 of the raw value, 0.999 of it already fits below and is returned.
    // At 0.9 even the reduced value is too high, so the limit itself comes back.
    for (auto& c : p.pumpCurves) c.BEP = raw * 0.9995f;  // just below: 0.999 times the raw value
    EXPECT_FLOAT_EQ(p.GetEfficiency(Q, H, 1), 0.999f * raw);
    for (auto& c : p.pumpCurves) c.BEP = raw * 0.9f;  // well below: the best efficiency itself
    EXPECT_FLOAT_EQ(p.GetEfficiency(Q, H, 1), p.GetBEP(Q, H, 1));

    for (auto& c : p.pumpCurves) c.CoeffPower.fill(0.0f);  // zero power: capped, not infinite
    EXPECT_FLOAT_EQ(p.GetEfficiency(Q, H, 1), p.GetBEP(Q, H, 1));
}

// The power polynomial times the density gives watts, so water power is proportional to density.
// Minimum power is taken at zero flow and the shut-off head, maximum power at the end of the
// trimmed curve.
TEST(PerformanceTest, ShaftPowerAtTheDutyPoint) {
    const sPump p = test::ExamplePump();
    const float Q = 45;
    const float H = 45;
    EXPECT_FLOAT_EQ(p.GetPower(Q, H, 1, 1000), 1000 * Maths::ComputeNominal(p.GetCoeffPower(Q, H), Q));
    EXPECT_NEAR(p.GetPower(Q, H, 1, 850), 0.85f * p.GetPower(Q, H, 1, 1000), 0.01);
    EXPECT_GT(p.GetPower(Q, H, 100, 1000), 1.2f * p.GetPower(Q, H, 1, 1000));  // viscous liquid takes more
    EXPECT_FLOAT_EQ(p.GetMinPower(Q, H, 1, 1000), p.GetPower(0, p.GetShutoffHead(Q, H, 1), 1, 1000));
    EXPECT_EQ(p.GetMaxPowerRated(Q, H, 100, 1000), p.GetMaxPower(Q, H, 100, 1000));
    EXPECT_EQ(p.GetMinPowerRated(Q, H, 100, 1000), p.GetMinPower(Q, H, 100, 1000));
    EXPECT_FLOAT_EQ(p.GetMaxPower(Q, H, 1, 1000), p.GetPower(p.GetQEnd(Q, H, 1), p.GetHEnd(Q, H, 1), 1, 1000));
}

TEST(PerformanceTest, PowerRangeOfThePump) {
    const sPump p = test::ExamplePump();
    // Smallest impeller with power data: the lower of its power at zero flow and at its end.
    EXPECT_FLOAT_EQ(p.GetMinPowerRated(1, 1000), 1000 * p.pumpCurves[4].CoeffPower[4]);
    const sPumpCurve& c0 = p.pumpCurves[0];
    const float x = c0.QPower[4];
    // The largest impeller is taken at its last power point. GetEfficiency gives percent while
    // GetPBHP wants a fraction, hence the division by 100.
    EXPECT_FLOAT_EQ(p.GetMaxPowerRated(1, 1000),
                    ShaftPower::GetPBHP(x, c0.GetH(x, 1), 1000, c0.GetEfficiency(x, 1) / 100));
    EXPECT_NEAR(p.GetMaxPowerRated(1, 1000), 1000 * c0.Power[4], 5);  // equals the measured end power
    EXPECT_EQ(sPump().GetMinPowerRated(1, 1000), 0.0f);
}

// 36 m3/h is 0.01 m3/s, so 1000 * 9.81 * 0.01 * 50 = 4905 W reach the liquid and 9810 W the shaft
// at 0.5. An efficiency of zero or below is replaced by 0.00001.
TEST(PerformanceTest, ShaftPowerFromAnEfficiency) {
    EXPECT_FLOAT_EQ(ShaftPower::GetPBHP(36, 50, 1000, 0.5f), 1000 * 9.81f * 36 * 50 / 3600 / 0.5f);
    EXPECT_FLOAT_EQ(ShaftPower::GetPBHP(36, 50, 1000, 0), 4905.0f / 0.00001f);  // no division by zero
    EXPECT_FLOAT_EQ(ShaftPower::GetPBHP(36, 50, 1000, -1), ShaftPower::GetPBHP(36, 50, 1000, 0));
}

TEST(PerformanceTest, NPSHRequiredBetweenImpellers) {
    const sPump p = test::ExamplePump();
    const float H = 45;
    for (float Q : {20.0f, 40.0f, 55.0f}) {  // inside the measured NPSH range: the interpolated curves
        const sIndexSelector s = p.GetIndexSelectorNPSH(Q, H, 1);
        const float a = p.pumpCurves[static_cast<std::size_t>(s.Imin)].GetNPSH(Q);
        const float b = p.pumpCurves[static_cast<std::size_t>(s.Imax)].GetNPSH(Q);
        EXPECT_FLOAT_EQ(p.GetNPSH(Q, H, 1), Lerp(a, b, s.t)) << Q;
        EXPECT_GT(p.GetNPSH(Q, H, 1), 1.0f);
    }
    EXPECT_GT(p.GetNPSH(45, H, 100), p.GetNPSH(45, H, 1));
    EXPECT_FLOAT_EQ(p.GetNPSH_BEP(45, H, 1), p.GetNPSH(p.GetQBEP(45, H, 1), p.GetHBEP(45, H, 1), 1));

    sPump sew = p;
    sew.type = "SEW";
    EXPECT_EQ(sew.GetNPSH(45, H, 100), 1.0f);
}

// Beyond the last NPSH point the polynomial is held to the line through the two curves' end points.
TEST(PerformanceTest, NPSHBeyondTheMeasuredEndFollowsTheEndLine) {
    sPump p = test::ExamplePump();
    // Raising the last point by 60 % makes the polynomial climb steeply past the data. The refit
    // is needed because GetNPSH evaluates the coefficients, which do not follow a changed point by
    // themselves.
    for (auto& c : p.pumpCurves) {  // a steep rise beyond the last point
        c.NPSH[5] *= 1.6f;
        c.ComputeCoeff();
    }
    const float Q = 85;  // beyond the curve ends, between impellers 2 and 1
    const float H = Mid(HeadAt(p, 2, Q), HeadAt(p, 1, Q));
    const sIndexSelector s = p.GetIndexSelectorNPSH(Q, H, 1);
    ASSERT_NE(s.Imin, s.Imax);
    const sPumpCurve& a = p.pumpCurves[static_cast<std::size_t>(s.Imin)];
    const sPumpCurve& b = p.pumpCurves[static_cast<std::size_t>(s.Imax)];
    const float uncapped = Lerp(a.GetNPSH(Q), b.GetNPSH(Q), s.t);
    // The line joins the last NPSH points of the two curves and is read at Q. With end points (70,
    // 5) and (80, 6), for example, it gives 5 + 1 * 15 / 10 = 6.5 at 85.
    const float line = a.NPSH[5] + (b.NPSH[5] - a.NPSH[5]) * (Q - a.QNPSH[5]) / (b.QNPSH[5] - a.QNPSH[5]);
    // These two assertions secure the premise: were Q inside the data or the polynomial below the
    // line, the cap would not act and the check after them would prove nothing.
    ASSERT_GT(Q, Lerp(a.QNPSH[5], b.QNPSH[5], s.t));
    ASSERT_GT(uncapped, line);
    EXPECT_NEAR(p.GetNPSH(Q, H, 1), line, 1e-4);

    sPump single = p;  // one NPSH curve: its own value, never capped
    for (std::size_t i = 0; i < 5; ++i)
        if (static_cast<std::int32_t>(i) != s.Imin) single.pumpCurves[i].NPSHCoeff.fill(0.0f);
    EXPECT_FLOAT_EQ(single.GetNPSH(Q, H, 1), a.GetNPSH(Q));

    sPump noEnd = p;  // the second curve's NPSH values start with zero: no end point, no cap
    noEnd.pumpCurves[static_cast<std::size_t>(s.Imax)].NPSH[0] = 0.0f;
    EXPECT_FLOAT_EQ(noEnd.GetNPSH(Q, H, 1), uncapped);
    sPump zeroStart = p;  // the first curve's NPSH values start with zero: nothing required
    zeroStart.pumpCurves[static_cast<std::size_t>(s.Imin)].NPSH[0] = 0.0f;
    EXPECT_EQ(zeroStart.GetNPSH(Q, H, 1), 0.0f);
}

}  // namespace
}  // namespace korvane
