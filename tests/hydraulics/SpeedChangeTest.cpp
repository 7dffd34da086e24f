#include <gtest/gtest.h>

#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

sPumpSelector Duty(float Q, float H, float viscosity = 1) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    s.viscosity = viscosity;
    s.bViscosity = viscosity != 1;
    return s;
}

// The pump as a catalogue would store it at another speed: every point multiplied out by the affinity
// laws and the polynomials fitted afresh through them.
sPump StoredAtSpeed(const sPump& pump, std::int32_t speed) {
    const double r = static_cast<double>(speed) / pump.speed;
    sPump p = pump;
    p.speed = speed;
    for (auto& c : p.pumpCurves) {
        for (std::size_t i = 0; i < 5; ++i) {
            c.Q[i] = static_cast<float>(c.Q[i] * r);
            c.H[i] = static_cast<float>(c.H[i] * r * r);
            c.QPower[i] = static_cast<float>(c.QPower[i] * r);
            c.Power[i] = static_cast<float>(c.Power[i] * r * r * r);
        }
        for (std::size_t i = 0; i < 10; ++i) {
            c.QNPSH[i] = static_cast<float>(c.QNPSH[i] * r);
            c.NPSH[i] = static_cast<float>(c.NPSH[i] * r * r);
        }
        c.QBEP = static_cast<float>(c.QBEP * r);
        c.HBEP = static_cast<float>(c.HBEP * r * r);
    }
    p.ComputeCoeff();
    return p;
}

void ExpectClose(float expected, float actual, double relative, const char* what) {
    EXPECT_NEAR(actual, expected, relative * std::max(1.0, std::fabs(static_cast<double>(expected)))) << what;
}

// The NPSH polynomial of six points is refitted in single precision from flows up to 80 m3/h, which costs
// it more digits than the quartics lose.
void ExpectSameRating(const sPumpSpec& a, const sPumpSpec& b, double relative) {
    ExpectClose(a.Efficiency, b.Efficiency, relative, "Efficiency");
    ExpectClose(a.Power, b.Power, relative, "Power");
    ExpectClose(a.NPSH, b.NPSH, 5 * relative, "NPSH");
    ExpectClose(a.NPSH_BEP, b.NPSH_BEP, 5 * relative, "NPSH_BEP");
    ExpectClose(a.QBEP, b.QBEP, relative, "QBEP");
    ExpectClose(a.BEP, b.BEP, relative, "BEP");
    ExpectClose(a.HBEP, b.HBEP, relative, "HBEP");
    ExpectClose(a.ImpSize, b.ImpSize, relative, "ImpSize");
    ExpectClose(a.Qmin, b.Qmin, relative, "Qmin");
    ExpectClose(a.Qmax, b.Qmax, relative, "Qmax");
    ExpectClose(a.ty, b.ty, relative, "ty");
    ExpectClose(a.tx, b.tx, relative, "tx");
    EXPECT_EQ(a.bRed, b.bRed);
    EXPECT_EQ(a.DefectPreferedRegion, b.DefectPreferedRegion);
    EXPECT_EQ(a.DefectAllowableRegion, b.DefectAllowableRegion);
}

TEST(SpeedChangeTest, ScaledPumpRatesLikeThePumpStoredAtThatSpeed) {
    const sPump pump = test::ExamplePump(2900);
    const struct {
        std::int32_t speed;
        float flowShare, viscosity;  // duty flow as a share of the scaled largest impeller's end
    } cases[] = {{2610, 0.6f, 1}, {2200, 0.4f, 1}, {1450, 0.75f, 1}, {3300, 0.5f, 1}, {2400, 0.6f, 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " rpm, " << c.viscosity << " cSt");
        const sPump scaled = SpeedChange::ScalePump(pump, c.speed);
        const sPump stored = StoredAtSpeed(pump, c.speed);
        EXPECT_EQ(scaled.speed, c.speed);
        // A point midway between the smallest and largest impellers at the new speed.
        const float q = c.flowShare * stored.pumpCurves[4].Q[4];
        const float h = 0.5f * (Maths::ComputeNominal(stored.pumpCurves[0].Coeff, q) +
                                Maths::ComputeNominal(stored.pumpCurves[4].Coeff, q));
        const sPumpSelector duty = Duty(q, h, c.viscosity);
        ASSERT_TRUE(stored.IsInside(duty));
        EXPECT_TRUE(scaled.IsInside(duty));
        ExpectSameRating(stored.GetPumpSpec(duty), scaled.GetPumpSpec(duty), 2e-4);
    }
}

TEST(SpeedChangeTest, AtItsOwnSpeedThePumpIsUnchangedBitForBit) {
    const sPump pump = test::ExamplePump(2900);
    const sPump same = SpeedChange::ScalePump(pump, 2900);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(same.pumpCurves[i].Coeff, pump.pumpCurves[i].Coeff);
        EXPECT_EQ(same.pumpCurves[i].CoeffPower, pump.pumpCurves[i].CoeffPower);
        EXPECT_EQ(same.pumpCurves[i].NPSHCoeff, pump.pumpCurves[i].NPSHCoeff);
        EXPECT_EQ(same.pumpCurves[i].Q, pump.pumpCurves[i].Q);
        EXPECT_EQ(same.pumpCurves[i].Parent, &same);
    }
    // The trimmed impeller meets its own duty point at the catalogue speed: the fixed-speed rating.
    const sPumpSelector duty = Duty(50, 45);
    const sSpeedRating r = SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Trimmed, 0, 3500);
    ASSERT_EQ(r.Status, SpeedStatus::Found);
    EXPECT_EQ(r.Speed, 2900);
    EXPECT_EQ(r.spec.Efficiency, pump.GetPumpSpec(duty).Efficiency);
    EXPECT_EQ(r.spec.Power, pump.GetPumpSpec(duty).Power);
}

TEST(SpeedChangeTest, AffinityLawsAtCorrespondingPoints) {
    const sPump pump = test::ExamplePump(2900);
    const sPumpSelector duty = Duty(50, 45);
    const sPumpSpec at2900 = pump.GetPumpSpec(duty);
    for (const std::int32_t speed : {1450, 2000, 3100}) {
        SCOPED_TRACE(speed);
        const double r = speed / 2900.0;
        const sPumpSelector moved = Duty(static_cast<float>(50 * r), static_cast<float>(45 * r * r));
        const sPumpSpec s = SpeedChange::ScalePump(pump, speed).GetPumpSpec(moved);
        ExpectClose(at2900.Efficiency, s.Efficiency, 1e-5, "efficiency unchanged");
        ExpectClose(static_cast<float>(at2900.Power * r * r * r), s.Power, 1e-5, "power with r^3");
        ExpectClose(static_cast<float>(at2900.NPSH * r * r), s.NPSH, 1e-5, "NPSH with r^2");
        ExpectClose(static_cast<float>(at2900.QBEP * r), s.QBEP, 1e-5, "best-efficiency flow with r");
        ExpectClose(static_cast<float>(at2900.Qmax * r), s.Qmax, 1e-5, "end of curve with r");
        ExpectClose(at2900.ImpSize, s.ImpSize, 1e-5, "same trim");
    }
}

TEST(SpeedChangeTest, LargestImpellerMeetsTheDutyAtTheLowestWholeSpeed) {
    const sPump pump = test::ExamplePump(2900);
    for (const float viscosity : {1.0f, 120.0f}) {
        SCOPED_TRACE(viscosity);
        // A point on the largest impeller at 2500.4 rpm needs 2501 rpm.
        sPumpSelector duty = Duty(45, 0, viscosity);
        duty.H = SpeedChange::GetImpellerHead(SpeedChange::ScalePump(pump, 2500), duty, {0, 0, 1}) * 1.0003f;
        const sSpeedRating r = SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Largest, 0, 2900);
        ASSERT_EQ(r.Status, SpeedStatus::Found);
        const auto headAt = [&](std::int32_t n) {
            return SpeedChange::GetImpellerHead(SpeedChange::ScalePump(pump, n), duty, {0, 0, 1});
        };
        EXPECT_GE(headAt(r.Speed), duty.H);
        EXPECT_LT(headAt(r.Speed - 1), duty.H);
        EXPECT_GT(r.Speed, 2500);
        EXPECT_LT(r.Speed, 2503);
        EXPECT_FLOAT_EQ(r.SpeedRatio, r.Speed / 2900.0f);
        EXPECT_EQ(r.pump.speed, r.Speed);
        EXPECT_NEAR(r.spec.ImpSize, 219, 0.1);
        EXPECT_NEAR(r.spec.ty, 1, 5e-3);
    }
}

TEST(SpeedChangeTest, TheRatingsOtherDefectsStayRed) {
    // Beyond the viscosity correction's range the fixed-speed rating is red; the driven one too.
    const sSpeedRating r =
        SpeedChange::RateAtSpeed(test::ExamplePump(2900), Duty(40, 45, 4500), SpeedImpeller::Largest, 0, 2900);
    ASSERT_EQ(r.Status, SpeedStatus::Found);
    EXPECT_TRUE(r.spec.DefectViscosityRange);
    EXPECT_FALSE(r.spec.DefectNotHExcessive5);
    EXPECT_TRUE(r.spec.bRed);
}

TEST(SpeedChangeTest, APumpWithoutItsFirstCurveIsWeighedAgainstItsLargestImpeller) {
    const sPump pump = test::WithoutLargestImpellerPump();
    // At its catalogue speed the head reserve is the fixed-speed rating's: one duty with it, one without.
    for (const sPumpSelector& duty : {Duty(40, 45), Duty(40, 50)}) {
        SCOPED_TRACE(duty.H);
        ASSERT_TRUE(pump.IsInside(duty));
        const sPumpSpec fixed = pump.GetPumpSpec(duty);
        const sSpeedRating r = SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Trimmed, 0, pump.speed);
        ASSERT_EQ(r.Status, SpeedStatus::Found);
        EXPECT_EQ(r.spec.HMax, fixed.HMax);
        EXPECT_EQ(r.spec.DefectNotHExcessive5, fixed.DefectNotHExcessive5);
        EXPECT_EQ(r.spec.bRed, fixed.bRed);
        EXPECT_EQ(r.spec.value, fixed.value);
    }
    // The untrimmed impeller is the 209 mm one in slot 1.
    const sSpeedRating largest = SpeedChange::RateAtSpeed(pump, Duty(40, 45), SpeedImpeller::Largest, 0, 2900);
    ASSERT_EQ(largest.Status, SpeedStatus::Found);
    EXPECT_LT(largest.Speed, 2900);
    EXPECT_NEAR(largest.spec.ImpSize, 209, 0.1);
    EXPECT_NEAR(largest.spec.ty, 1, 5e-3);
}

TEST(SpeedChangeTest, SpeedRangeLimits) {
    const sPump pump = test::ExamplePump(2900);
    const sPumpSelector high = Duty(40, 70);  // above the largest impeller at 2900 rpm
    EXPECT_EQ(SpeedChange::RateAtSpeed(pump, high, SpeedImpeller::Largest, 0, 2900).Status, SpeedStatus::AboveMaxSpeed);
    const sSpeedRating fast = SpeedChange::RateAtSpeed(pump, high, SpeedImpeller::Largest, 0, 3300);
    ASSERT_EQ(fast.Status, SpeedStatus::Found);
    EXPECT_GT(fast.Speed, 2900);

    const sPumpSelector low = Duty(20, 10);  // far below the smallest impeller
    EXPECT_FALSE(pump.IsInside(low));
    const sSpeedRating slow = SpeedChange::RateAtSpeed(pump, low, SpeedImpeller::Largest, 0, 2900);
    ASSERT_EQ(slow.Status, SpeedStatus::Found);
    EXPECT_LT(slow.Speed, 1400);
    EXPECT_EQ(SpeedChange::RateAtSpeed(pump, low, SpeedImpeller::Largest, 1500, 2900).Status,
              SpeedStatus::BelowMinSpeed);
    // The trimmed impeller exists only for a point inside the catalogue curves.
    EXPECT_EQ(SpeedChange::RateAtSpeed(pump, low, SpeedImpeller::Trimmed, 0, 2900).Status, SpeedStatus::OutsideCurves);
    // A flow beyond the end of the largest curve at full speed.
    EXPECT_EQ(SpeedChange::RateAtSpeed(pump, Duty(90, 20), SpeedImpeller::Largest, 0, 2900).Status,
              SpeedStatus::AboveMaxSpeed);
}

TEST(SpeedChangeTest, APumpAboveItsCatalogueSpeedIsOverspeedAndATrimMeetsItsPointAtThatSpeed) {
    const sPump pump = test::ExamplePump(2900);
    const sSpeedRating fast = SpeedChange::RateAtSpeed(pump, Duty(40, 70), SpeedImpeller::Largest, 0, 3300);
    ASSERT_EQ(fast.Status, SpeedStatus::Found);
    EXPECT_TRUE(fast.bOverspeed);
    const sSpeedRating slow = SpeedChange::RateAtSpeed(pump, Duty(40, 45), SpeedImpeller::Largest, 0, 3300);
    ASSERT_EQ(slow.Status, SpeedStatus::Found);
    EXPECT_FALSE(slow.bOverspeed);
    // The trimmed impeller passes through its own duty point at the catalogue speed, whatever the rounding
    // and whatever the drive's highest speed.
    for (const sPumpSelector& duty : {Duty(40, 50), Duty(55.5f, 41.3f), Duty(30, 55.17f)}) {
        SCOPED_TRACE(duty.H);
        ASSERT_TRUE(pump.IsInside(duty));
        for (const std::int32_t max : {2900, 3300}) {
            const sSpeedRating r = SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Trimmed, 0, max);
            ASSERT_EQ(r.Status, SpeedStatus::Found);
            EXPECT_EQ(r.Speed, 2900);
            EXPECT_FALSE(r.bOverspeed);
        }
    }
    // The tolerance is that of single precision: a millimetre short of 50 m misses.
    EXPECT_TRUE(SpeedChange::MeetsHead(std::nextafter(50.0f, 0.0f), 50));
    EXPECT_FALSE(SpeedChange::MeetsHead(49.999f, 50));
}

TEST(SpeedChangeTest, APumpWithOneCurveIsDrivenAndRatedOnThatCurve) {
    const sPump pump = test::OneCurvePump();
    const sPumpSelector duty = Duty(40, 45);
    EXPECT_FALSE(pump.IsInside(duty));
    // Its fixed-speed rating has nothing to place the point between, and says so in finite figures.
    const sPumpSpec fixed = pump.GetPumpSpec(duty);
    EXPECT_TRUE(std::isfinite(fixed.value));
    EXPECT_TRUE(std::isfinite(fixed.ty));
    EXPECT_TRUE(std::isfinite(pump.GetPumpValue(40, 45, 1, -1).value));

    const sSpeedRating r = SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Largest, 0, 2900);
    ASSERT_EQ(r.Status, SpeedStatus::Found);
    EXPECT_LT(r.Speed, 2900);
    EXPECT_NEAR(r.spec.ImpSize, 219, 1e-3);
    EXPECT_TRUE(std::isfinite(r.spec.value));
    // It meets the point as the five-curve pump's largest impeller does.
    EXPECT_EQ(r.Speed, SpeedChange::RateAtSpeed(test::ExamplePump(), duty, SpeedImpeller::Largest, 0, 2900).Speed);
    // There is no trim to drive.
    EXPECT_EQ(SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Trimmed, 0, 2900).Status, SpeedStatus::OutsideCurves);
}

}  // namespace
}  // namespace korvane
