/*
 * Checks how a whole pump is rated at a duty point: which impeller curves bracket it, whether it
 * lies inside the envelope, and the figures, defects and ranking value that follow. A query of
 * flow and head, with optional viscosity and available NPSH, goes to GetPumpSpec for the full
 * record; GetPumpValue takes the same inputs as plain numbers and must reach the same verdict.
 * Curves are indexed from the largest impeller at 0 to smaller ones, and empty slots must never
 * take part. Many expected values are rebuilt from the curve coefficients, so they follow the
 * example pump's data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// The viscosity and NPSH switches keep their defaults, which makes this a plain water query with
// no NPSH check.
sPumpSelector Query(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

// Evaluates the water coefficients directly, so expected heads do not depend on the rating code
// under test.
float HeadAt(const sPump& p, std::size_t curve, float Q) {
    return Maths::ComputeNominal(p.pumpCurves[curve].Coeff, Q);
}

// The water duty point with ty = 0.5 (midway between the smallest and largest impeller) and a flow of
// `ratio` times the best-efficiency flow of the impeller trimmed for it.
sPumpSelector MidRangePoint(const sPump& p, float ratio) {
    // Head and flow depend on each other: the mid-range head follows from the flow, and the best
    // flow from the impeller trimmed for that head. The loop repeats both from a rough start until
    // they settle. It has no convergence check; the first test confirms the result through ty and
    // QBEP.
    sPumpSelector s = Query(45, 45);
    for (int i = 0; i < 50; ++i) {
        s.H = 0.5f * (HeadAt(p, 4, s.Q) + HeadAt(p, 0, s.Q));
        s.Q = ratio * p.GetQBEP(s.Q, s.H, 1);
    }
    // The loop ends by changing the flow, so the head is taken once more; otherwise it would
    // belong to the previous flow.
    s.H = 0.5f * (HeadAt(p, 4, s.Q) + HeadAt(p, 0, s.Q));
    return s;
}

TEST(RatingTest, RankingValueOfAWellPlacedDutyPoint) {
    const sPump fast = test::ExamplePump(2900);
    sPumpSelector s = MidRangePoint(fast, 1.0f);
    sPumpSpec spec = fast.GetPumpSpec(s);
    EXPECT_NEAR(spec.ty, 0.5f, 1e-4);
    EXPECT_NEAR(s.Q, spec.QBEP, 1e-3);
    EXPECT_FALSE(spec.bRed);
    // At ty 0.5 and the best flow both distance terms vanish, leaving only the bonus of 50 for
    // 2900 rpm.
    EXPECT_NEAR(spec.value, 50.0f, 0.01);

    const sPump slow = test::ExamplePump(1450);
    s = MidRangePoint(slow, 0.8f);
    spec = slow.GetPumpSpec(s);
    EXPECT_FALSE(spec.bRed);
    // At 0.8 of the best flow the distance term is -500 x 0.2^2 = -20. The speed of 1450 adds 40,
    // and a flow below the best one adds 30.
    EXPECT_NEAR(spec.value, -20 + 40 + 30, 0.01);
    // The lighter call must rank alike, or a list sorted by it would disagree with the full
    // rating. The -1 stands for no available NPSH given, which turns that check off.
    const sPumpValue light = slow.GetPumpValue(s.Q, s.H, 1, -1);
    EXPECT_FALSE(light.bRed);
    EXPECT_NEAR(light.value, 50.0f, 0.01);
}

TEST(RatingTest, SpeedBonus) {
    sPump p = test::ExamplePump();
    const sPumpSelector s = MidRangePoint(p, 1.0f);
    // Speed 0 earns no bonus, so the difference from this base is the bonus alone. The duty point
    // was found earlier and stays the same for every speed.
    p.speed = 0;
    const float base = p.GetPumpSpec(s).value;
    // The bonus does not simply grow with speed: 3000 earns nothing again.
    const std::pair<int, float> bonus[] = {{480, 0},   {580, 10},  {725, 20}, {960, 30},
                                           {1450, 40}, {2900, 50}, {3000, 0}};
    for (auto [speed, extra] : bonus) {
        p.speed = speed;
        EXPECT_FLOAT_EQ(p.GetPumpSpec(s).value, base + extra) << speed;
    }
}

TEST(RatingTest, OperatingRegionDefects) {
    const sPump p = test::ExamplePump();
    struct Case {
        float ratio;
        bool prefered, allowable;
        float penalty;
    };
    // Leaving the preferred region costs 200, and leaving the allowable one costs 1000 more. Both
    // far cases lie beyond the allowable limits of 0.3 and 1.2 times the best flow.
    const Case cases[] = {
        {0.65f, true, false, 200}, {1.25f, true, true, 1200}, {0.25f, true, true, 1200}, {1.05f, false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ratio);
        const sPumpSelector s = MidRangePoint(p, c.ratio);
        const sPumpSpec spec = p.GetPumpSpec(s);
        EXPECT_EQ(spec.DefectPreferedRegion, c.prefered);
        EXPECT_EQ(spec.DefectAllowableRegion, c.allowable);
        // Any other defect would bring its own penalty and spoil the sum checked below.
        EXPECT_FALSE(spec.DefectNPSH || spec.DefectFreelanceQH || spec.DefectNotHExcessive5);
        EXPECT_EQ(spec.bRed, c.prefered || c.allowable);
        // The distance is measured from the record's own QBEP and not from the nominal ratio, so
        // what remains of the iteration error does not count.
        const double dq = s.Q / spec.QBEP - 1;
        const double base = -1000.0 * (spec.ty - 0.5) * (spec.ty - 0.5) - 500 * dq * dq;
        // For a ratio of 0.65 this comes to -500 x 0.35^2 + 50 + 30 - 200 = -181.25; for 1.25 it
        // is -31.25 + 50 - 1200 = -1181.25.
        EXPECT_NEAR(spec.value, base + 50 + (s.Q < spec.QBEP ? 30 : 0) - c.penalty, 1e-3);

        const sPumpValue v = p.GetPumpValue(s.Q, s.H, 1, -1);
        EXPECT_EQ(v.DefectPreferedRegion, c.prefered);
        EXPECT_EQ(v.DefectAllowableRegion, c.allowable);
        EXPECT_NEAR(v.value, spec.value, 1e-3);
    }
}

TEST(RatingTest, NPSHMarginDefect) {
    sPump p = test::ExamplePump();
    struct Case {
        float required, available;
        bool defect;
    };
    // The margin needed is not one fixed number of metres: 0.2 to spare is enough at 0.8
    // available, while 0.5 is too little at 3.0.
    const Case cases[] = {{0.7f, 0.8f, true}, {0.6f, 0.8f, false}, {2.3f, 3.0f, false}, {2.5f, 3.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.required << " against " << c.available);
        for (auto& curve : p.pumpCurves) {  // a flat NPSH curve of the required value
            for (std::size_t i = 0; i < 6; ++i) curve.NPSH[i] = c.required;
            // Refits the changed points. Without it the NPSH coefficients would still give the old
            // requirement.
            curve.ComputeCoeff();
        }
        sPumpSelector s = MidRangePoint(p, 1.0f);
        s.npsh = c.available;
        // Taken with the available NPSH already set but the switch still off, so the switch is the
        // only difference between the two values.
        const float clean = p.GetPumpSpec(s).value;
        s.bNPSH = true;
        const sPumpSpec spec = p.GetPumpSpec(s);
        EXPECT_NEAR(spec.NPSH, c.required, 1e-3);
        EXPECT_EQ(spec.DefectNPSH, c.defect);
        EXPECT_EQ(spec.bRed, c.defect);
        EXPECT_FLOAT_EQ(spec.value, clean - (c.defect ? 1100.0f : 0.0f));
        EXPECT_EQ(p.GetPumpValue(s.Q, s.H, 1, c.available).DefectNPSH, c.defect);
        EXPECT_FALSE(p.GetPumpValue(s.Q, s.H, 1, -1).DefectNPSH);

        sPump sew = p;
        sew.type = "SEW";
        // Such a pump reports a need of 1 metre, yet even 0.8 available raises no defect, because
        // the check does not apply to this type.
        EXPECT_FALSE(sew.GetPumpSpec(s).DefectNPSH);
        EXPECT_FALSE(sew.GetPumpValue(s.Q, s.H, 1, c.available).DefectNPSH);
    }
}

TEST(RatingTest, HeadReserveAndFlatCurveDefects) {
    const sPump p = test::ExamplePump();
    // Close under the largest impeller: less than 10 % head reserve.
    sPumpSelector s = Query(50, HeadAt(p, 0, 50) - 1.0f);
    sPumpSpec spec = p.GetPumpSpec(s);
    EXPECT_FLOAT_EQ(spec.HMax, HeadAt(p, 0, 50));
    EXPECT_TRUE(spec.DefectNotHExcessive5);
    EXPECT_TRUE(spec.bRed);
    sPumpValue v = p.GetPumpValue(s.Q, s.H, 1, -1);
    EXPECT_TRUE(v.DefectNotHExcessive5);
    EXPECT_TRUE(v.bRed);
    const double dy = spec.ty - 0.5;
    const double dq = s.Q / spec.QBEP - 1;
    // Near the largest impeller ty approaches 1, where its term alone would cost 1000 x 0.5^2 =
    // 250. The last 100 is the penalty for the missing reserve.
    EXPECT_NEAR(spec.value, -1000 * dy * dy - 500 * dq * dq + 50 + 30 - 100, 1e-3);

    s = Query(2, 50);  // near shut-off the head curve is flat
    spec = p.GetPumpSpec(s);
    EXPECT_TRUE(spec.DefectFreelanceQH);
    EXPECT_TRUE(p.GetPumpValue(s.Q, s.H, 1, -1).DefectFreelanceQH);
}

TEST(RatingTest, RatingRecordOfAWaterDutyPoint) {
    const sPump p = test::ExamplePump();
    const sPumpSelector s = Query(45, 45);
    const sPumpSpec spec = p.GetPumpSpec(s);
    EXPECT_EQ(spec.Coeff, p.GetCoeff(45, 45, 1));
    // The interpolated head quartic must pass through the duty point itself: at flow 45 it returns
    // the head of 45.
    EXPECT_NEAR(Maths::ComputeNominal(spec.Coeff, 45), 45, 1e-3);
    EXPECT_FLOAT_EQ(spec.ImpSize, p.GetImpellerSize(45, 45, 1));
    EXPECT_FLOAT_EQ(spec.Qmax, p.GetQEnd(45, 45, 1));
    EXPECT_FLOAT_EQ(spec.HEnd, p.GetHEnd(45, 45, 1));
    EXPECT_EQ(spec.Qmin, 0.0f);
    EXPECT_FLOAT_EQ(spec.ShutOffHead, p.GetShutoffHead(45, 45, 1));
    EXPECT_FLOAT_EQ(spec.tx, 45 / spec.Qmax);
    EXPECT_FLOAT_EQ(spec.QBEP, p.GetQBEP(45, 45, 1));
    EXPECT_FLOAT_EQ(spec.HBEP, Maths::ComputeNominal(spec.Coeff, spec.QBEP));
    EXPECT_FLOAT_EQ(spec.Power, p.GetPower(45, 45, 1, 1000));
    EXPECT_FLOAT_EQ(spec.Efficiency, p.GetEfficiency(45, 45, 1));
    EXPECT_FLOAT_EQ(spec.NPSH, p.GetNPSH(45, 45, 1));
    // The power quartic pairs the largest impeller with the first smaller one at or below the duty head.
    ASSERT_LT(HeadAt(p, 2, 45), 45.0f);
    // Together the two assertions establish that curve 2 is the first one below the duty. If the
    // example pump's data changed, they would fail before the wrong pair is used below.
    ASSERT_GT(HeadAt(p, 1, 45), 45.0f);
    // The partner is curve 0 although curve 1 also lies above the duty. t is 0 on curve 2 and 1 on
    // curve 0, and the coefficients are mixed by the same t.
    const float t = Maths::GetT(45, 45, p.pumpCurves[2].Coeff, p.pumpCurves[0].Coeff);
    for (std::size_t k = 0; k < 5; ++k)
        EXPECT_FLOAT_EQ(spec.Pcoeff[k], p.pumpCurves[2].CoeffPower[k] +
                                            (p.pumpCurves[0].CoeffPower[k] - p.pumpCurves[2].CoeffPower[k]) * t);
    EXPECT_NEAR(spec.Efficiency, 69.87, 0.05);
    // Agrees with the efficiency: 9.81 x 45 / 3600 x 45 = 5.518 kW of hydraulic power, and 5.518 /
    // 0.6987 = 7.898 kW.
    EXPECT_NEAR(spec.Power, 7898, 5);
    // Efficiency is held as a percentage, but GetPBHP takes a fraction.
    EXPECT_FLOAT_EQ(p.GetPowerRated(s, 1000), ShaftPower::GetPBHP(45, 45, 1000, spec.Efficiency / 100));
}

TEST(RatingTest, ViscousRatingFollowsTheLiquidCurves) {
    const sPump p = test::ExamplePump();
    sPumpSelector s = Query(45, 45);
    s.bViscosity = true;
    s.viscosity = 100;
    const sPumpSpec viscous = p.GetPumpSpec(s);
    const sPumpSpec water = p.GetPumpSpec(Query(45, 45));
    // The trim is made on the viscous curves, so the pump still delivers the asked head at the
    // asked flow. The price is a larger impeller and more power.
    EXPECT_NEAR(Maths::ComputeNominal(viscous.Coeff, 45), 45, 1e-3);
    EXPECT_GT(viscous.ImpSize, water.ImpSize);
    EXPECT_GT(viscous.Power, water.Power);
    EXPECT_LT(viscous.Efficiency, water.Efficiency);
    EXPECT_LT(viscous.Qmax, water.Qmax);
    // The head limit must come from the viscous curve as well; the water curve would promise more
    // head than the pump can give.
    EXPECT_FLOAT_EQ(viscous.HMax, p.pumpCurves[0].GetH(45, 100));

    // Without the viscosity flag the query is a water query, whatever its viscosity field holds.
    s.bViscosity = false;
    const sPumpSpec off = p.GetPumpSpec(s);
    // Compared exactly: a switched-off viscosity must take the same path as water, not a
    // correction that happens to be close to 1.
    EXPECT_EQ(off.Power, water.Power);
    EXPECT_EQ(off.QBEP, water.QBEP);
    EXPECT_EQ(off.value, water.value);
}

TEST(RatingTest, PumpViscosityFactorsAtADutyPoint) {
    const sPump p = test::ExamplePump();
    const sViscosityFactors off = p.GetViscosityFactors(45, 45, false, 300);
    EXPECT_FALSE(off.bUncertainity);
    // Switched off, the record also leaves bNormalCondition false, unlike the factors computed for
    // water, where it is true. Only the factors themselves agree.
    EXPECT_FALSE(off.bNormalCondition);
    EXPECT_EQ(off.CQ, 1.0f);
    EXPECT_EQ(off.CH, 1.0f);
    EXPECT_EQ(off.Ceff, 1.0f);
    EXPECT_EQ(off.CNPSH, 1.0f);

    const sPumpSpec water = p.GetPumpSpec(Query(45, 45));
    const sViscosityFactors on = p.GetViscosityFactors(45, 45, true, 300);
    // The factors rest on the best point of the water rating, not the viscous one. BEP is divided
    // by 100 because the static function takes a fraction.
    const sViscosityFactors expected = sPumpCurve::ComputeViscosityFactors(300, water.QBEP, water.HBEP, water.BEP / 100,
                                                                           45, 2900, water.NPSH_BEP, 0.1f);
    EXPECT_EQ(on.CQ, expected.CQ);
    EXPECT_EQ(on.CH, expected.CH);
    EXPECT_EQ(on.Ceff, expected.Ceff);
    EXPECT_EQ(on.CNPSH, expected.CNPSH);
    EXPECT_LT(on.CQ, 1.0f);
    EXPECT_GT(on.CNPSH, 1.0f);
}

TEST(RatingTest, EnvelopeTest) {
    const sPump p = test::ExamplePump();
    const sPumpCurve& c0 = p.pumpCurves[0];
    const sPumpCurve& c4 = p.pumpCurves[4];
    // The line joining the two curve ends, slightly above and below it at a flow where t is in [0, 1].
    const float q = 68;
    // Slope of the line between the last points of the largest and the smallest curve; the next
    // statement follows it from the largest end to flow q.
    const float k = (c0.H[4] - c4.H[4]) / (c0.Q[4] - c4.Q[4]);
    const float onLine = c0.H[4] + k * (q - c0.Q[4]);
    // Half a metre under the line the point must still lie above the smallest curve. Otherwise
    // that curve would reject it, and the case would say nothing about the end line.
    ASSERT_GT(Maths::GetT(q, onLine - 0.5f, c4.Coeff, c0.Coeff), 0.0f);
    struct Case {
        const char* what;
        float Q, H;
        bool inside;
    };
    const Case cases[] = {
        {"middle of the range", 45, 45, true},
        {"on the smallest curve", 40, HeadAt(p, 4, 40) + 0.001f, true},
        {"above the largest", 40, HeadAt(p, 0, 40) + 1, false},
        {"below the smallest", 40, HeadAt(p, 4, 40) - 1, false},
        {"just above the end line", q, onLine + 0.5f, true},
        {"beyond the end line", q, onLine - 0.5f, false},
        {"beyond the end of the largest curve", c0.Q[4] + 1, 30, false},
        {"negative flow", -1, 60, false},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 45, false},
    };
    // The NaN case matters because every ordered comparison with NaN is false: a test written as
    // "reject if outside" would let it through.
    for (const Case& c : cases) EXPECT_EQ(p.IsInside(Query(c.Q, c.H)), c.inside) << c.what;
    EXPECT_FALSE(sPump().IsInside(Query(45, 45)));
}

// A pump measured with three impellers (slots 3 and 4 empty): the envelope, every bracket and the rating
// stop at its smallest measured curve, 199 mm.
TEST(RatingTest, APumpWithEmptySlotsEndsAtItsSmallestCurve) {
    const sPump p = test::ThreeCurvePump();
    const float Q = 40;
    struct Case {
        const char* what;
        float H;
        bool inside;
        std::int32_t Imin, Imax;
    };
    // A smaller impeller has the higher index, so Imin is greater than Imax. Outside the envelope
    // the bracket falls back to the widest measured pair, 2 and 0, and never reaches the empty
    // slots.
    const Case cases[] = {
        {"between 2 and 1", 0.5f * (HeadAt(p, 2, Q) + HeadAt(p, 1, Q)), true, 2, 1},
        {"between 1 and 0", 0.5f * (HeadAt(p, 1, Q) + HeadAt(p, 0, Q)), true, 1, 0},
        {"on the 189 mm curve of the full pump", HeadAt(test::ExamplePump(), 3, Q), false, 2, 0},
        {"near zero head", 1, false, 2, 0},
        {"above the largest", HeadAt(p, 0, Q) + 5, false, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const sPumpSelector s = Query(Q, c.H);
        EXPECT_EQ(p.IsInside(s), c.inside);
        // Both questions must get the same answer: a trimmed impeller exists exactly where the
        // point is inside.
        EXPECT_EQ(p.HasTrimmedImpeller(s), c.inside);
        for (const sIndexSelector b : {p.GetIndexSelectorQH(Q, c.H, 1), p.GetIndexSelectorPower(Q, c.H, 1)}) {
            EXPECT_EQ(b.Imin, c.Imin);
            EXPECT_EQ(b.Imax, c.Imax);
        }
        // The NPSH bracket need not equal the head bracket, so the test only requires that it
        // stays off slots 3 and 4.
        const sIndexSelector npsh = p.GetIndexSelectorNPSH(Q, c.H, 1);
        EXPECT_LE(npsh.Imin, 2);
        EXPECT_LE(npsh.Imax, 2);
        const sPumpSpec spec = p.GetPumpSpec(s);
        // ty spans the largest to the smallest measured curve, also for points outside; pairing
        // with slot 4 would interpolate towards an all-zero curve.
        EXPECT_EQ(spec.ty, Maths::GetT(Q, c.H, p.pumpCurves[2].Coeff, p.pumpCurves[0].Coeff));
        // Only inside the envelope is the size an interpolation between measured impellers, so
        // only there do the bounds 199 and 219 hold.
        if (c.inside) {
            EXPECT_GE(spec.ImpSize, 199.0f);
            EXPECT_LE(spec.ImpSize, 219.0f);
            EXPECT_GE(spec.tx, 0.0f);
            EXPECT_LE(spec.tx, 1.0f);
            EXPECT_GT(spec.NPSH, 0.0f);
        }
    }
    // The end line runs from the largest to the smallest measured curve's end.
    const sPumpCurve& c0 = p.pumpCurves[0];
    const sPumpCurve& c2 = p.pumpCurves[2];
    // Halfway between the two curve ends, where the end line and not a curve sets the limit.
    const float q = 0.5f * (c0.Q[4] + c2.Q[4]);
    const float onLine = c0.H[4] + (c2.H[4] - c0.H[4]) / (c2.Q[4] - c0.Q[4]) * (q - c0.Q[4]);
    ASSERT_GT(Maths::GetT(q, onLine - 0.5f, c2.Coeff, c0.Coeff), 0.0f);
    EXPECT_TRUE(p.IsInside(Query(q, onLine + 0.5f)));
    EXPECT_FALSE(p.IsInside(Query(q, onLine - 0.5f)));
}

// Outside the correction's range the rating says so: red and a defect of its own; the power and
// efficiency stay positive even where the rough efficiency rule would turn them negative.
TEST(RatingTest, ARatingOutsideTheViscosityRangeIsRedAndKeepsAPositivePower) {
    sPump poor = test::ExamplePump();
    // Only the best efficiency is lowered; head and power curves stay. At 3950 cSt the rough rule
    // would give (1 - 0.6 x 1.786) / 0.4, about -0.18, and so a negative power. As 3950 is under
    // the viscosity limit of 4000, that limit is not what puts this case outside.
    for (sPumpCurve& c : poor.pumpCurves) c.BEP = 40;
    const struct {
        const char* what;
        const sPump pump;
        float viscosity;
        bool outside;
    } cases[] = {
        {"water", test::ExamplePump(), 1, false},       {"100 cSt", test::ExamplePump(), 100, false},
        {"2000 cSt", test::ExamplePump(), 2000, false}, {"4000 cSt", test::ExamplePump(), 4000, true},
        {"BEP 40 % at 3950 cSt", poor, 3950, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sPumpSelector s = Query(45, 45);
        s.bViscosity = c.viscosity != 1;
        s.viscosity = c.viscosity;
        const sPumpSpec spec = c.pump.GetPumpSpec(s);
        EXPECT_EQ(spec.DefectViscosityRange, c.outside);
        // Reads as "outside implies red". The converse is not asked, since another defect may also
        // turn a rating red.
        EXPECT_TRUE(spec.bRed || !c.outside);
        EXPECT_GT(spec.Power, 0.0f);
        // Infinity would pass the check above, so finiteness is tested separately.
        EXPECT_TRUE(std::isfinite(spec.Power));
        EXPECT_GT(spec.Efficiency, 0.0f);
        const sPumpValue v = c.pump.GetPumpValue(45, 45, c.viscosity, -1);
        EXPECT_EQ(v.DefectViscosityRange, c.outside);
        EXPECT_EQ(v.bRed, spec.bRed);
    }
}

// The power quartic of a rating is the one its shaft power comes from, inside the curves and outside
// them; above the largest impeller the rating is red for an impeller the pump cannot take.
TEST(RatingTest, PowerQuarticAndImpellerLimitOutsideTheCurves) {
    const sPump p = test::ExamplePump();
    const sPump three = test::ThreeCurvePump();
    const float Q = 40;
    const struct {
        const char* what;
        // A reference, so the pumps must outlive the table; a temporary pump must not be put here.
        const sPump& pump;
        float H;
        bool overLargest;
        float tolerance;  // inside, the quartic pairs the largest impeller with the one below the point
    } cases[] = {
        {"between the curves", p, 0.5f * (HeadAt(p, 4, Q) + HeadAt(p, 0, Q)), false, 1e-3f},
        {"on the largest", p, HeadAt(p, 0, Q), false, 1e-6f},
        {"above the largest", p, HeadAt(p, 0, Q) + 6, true, 1e-6f},
        {"below the smallest", p, HeadAt(p, 4, Q) - 6, false, 1e-6f},
        {"above the largest of three", three, HeadAt(three, 0, Q) + 6, true, 1e-6f},
        {"below the smallest of three", three, HeadAt(three, 2, Q) - 6, false, 1e-6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const sPumpSpec spec = c.pump.GetPumpSpec(Query(Q, c.H));
        // The quartic gives kW and the record watts for a density of 1000, hence the factor.
        EXPECT_NEAR(Maths::ComputeNominal(spec.Pcoeff, Q) * 1000.0f, spec.Power, c.tolerance * spec.Power);
        EXPECT_EQ(spec.DefectOverLargest, c.overLargest);
        // Strictly greater: a duty exactly on the largest curve gives its own size and no defect,
        // while 6 metres above it the size is extrapolated past what fits.
        EXPECT_EQ(spec.ImpSize > c.pump.GetLargestImpSize(), c.overLargest);
        EXPECT_TRUE(spec.bRed || !c.overLargest);
        const sPumpValue v = c.pump.GetPumpValue(Q, c.H, 1, -1);
        EXPECT_EQ(v.DefectOverLargest, c.overLargest);
        EXPECT_EQ(v.bRed, spec.bRed);
    }
    EXPECT_EQ(p.GetLargestImpSize(), 219.0f);
    // The largest size is that of the largest impeller present, not whatever slot 0 holds; with no
    // impeller at all it is 0.
    EXPECT_EQ(test::WithoutLargestImpellerPump().GetLargestImpSize(), 209.0f);
    EXPECT_EQ(sPump{}.GetLargestImpSize(), 0.0f);
}

TEST(RatingTest, EmptyPumpsAndNonFiniteInputsNeverThrow) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    sPump partly = test::ExamplePump();
    partly.pumpCurves[0] = sPumpCurve{};
    // The replaced slot is given its pump again, so calls that need the pump, such as the NPSH
    // rule by type, can reach it through the curve.
    partly.pumpCurves[0].Parent = &partly;
    const std::vector<sPump> pumps{sPump(), test::ExamplePump(), partly};
    const std::vector<std::pair<float, float>> points{{45, 45}, {nan, 45}, {45, nan}, {inf, 45}, {-inf, -inf}, {0, 0}};
    for (const sPump& p : pumps)
        for (auto [Q, H] : points)
            for (float v : {1.0f, 100.0f, nan}) {
                sPumpSelector s = Query(Q, H);
                // NaN differs from 1, so the viscosity switch is on for it and the NaN really
                // reaches the correction.
                s.bViscosity = v != 1.0f;
                s.viscosity = v;
                s.bNPSH = true;
                s.npsh = 3;
                // Results are discarded, as only the absence of an exception counts here. The
                // explicit curve indices include 7 and -1, which no slot has.
                EXPECT_NO_THROW({
                    (void)p.IsInside(s);
                    (void)p.GetPumpSpec(s);
                    (void)p.GetPumpSpec(s, 4, 0);
                    (void)p.GetPumpSpec(s, 7, -1);
                    (void)p.GetPumpValue(Q, H, v, 3);
                    (void)p.GetViscosityFactors(Q, H, true, v);
                    (void)p.GetPowerRated(s, 1000);
                    (void)p.GetMinPowerRated(v, 1000);
                    (void)p.GetMaxPowerRated(v, 1000);
                    (void)p.GetMaxPower(Q, H, v, 1000);
                    (void)p.GetNPSH_BEP(Q, H, v);
                    (void)p.GetTX(s, 4, 0, 0, 4, 0.5f);
                    (void)p.pumpCurves[0].GetRealMaxPower(v, 1000);
                    (void)p.GetEfficiency(Q, H, v);
                    (void)p.GetPower(Q, H, v, 1000);
                    (void)p.GetIndexSelectorNPSH(Q, H, v);
                    (void)p.GetIndexSelectorPower(Q, H, v);
                    (void)p.GetImpellerSize(Q, H, v);
                    (void)p.GetMinPower(Q, H, v, 1000);
                    (void)p.GetH2(Q, H, v, 10);
                    (void)p.pumpCurves[0].GetNPSH(Q, s);
                    (void)p.pumpCurves[0].GetEfficiency(Q, v);
                    (void)p.pumpCurves[0].ConvertToViscos({Q, H}, v);
                    (void)p.pumpCurves[0].ConvertToViscosEff(s, 4);
                });
            }
    // An empty pump has no ranking value at all and answers NaN, not a number that might rank
    // well. NaN has no order, so code that sorts by value has to set such pumps aside first.
    EXPECT_TRUE(std::isnan(sPump().GetPumpSpec(Query(45, 45)).value));
    EXPECT_TRUE(std::isnan(test::ExamplePump().GetPumpSpec(Query(nan, 45)).Power));
}

}  // namespace
}  // namespace korvane
