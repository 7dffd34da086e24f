#include <gtest/gtest.h>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/PumpSet.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

float HeadOf(const std::array<float, 5>& c, float Q) {
    return Maths::ComputeNominal(c, Q);
}

TEST(SystemCurveTest, CurveThroughTheDutyPoint) {
    const sSystemCurve s = SystemCurve::FromDutyPoint(20, 80, 50);
    EXPECT_FLOAT_EQ(SystemCurve::GetHead(s, 0), 20);
    EXPECT_FLOAT_EQ(SystemCurve::GetHead(s, 80), 50);
    EXPECT_FLOAT_EQ(SystemCurve::GetHead(s, 40), 27.5f);
}

TEST(SystemCurveTest, OperatingPointLiesOnBothCurves) {
    const sPump pump = test::ExamplePump(2900);
    const sSystemCurve system{20, 0.004f};
    for (std::int32_t impeller : {0, 2, 4}) {
        SCOPED_TRACE(impeller);
        const sOperatingPoint op = SystemCurve::GetOperatingPoint(pump, Duty(50, 45), system, impeller);
        ASSERT_EQ(op.Status, OperatingPointStatus::Found);
        EXPECT_NEAR(HeadOf(pump.pumpCurves[static_cast<std::size_t>(impeller)].Coeff, op.Q), op.H, 1e-4);
        EXPECT_FLOAT_EQ(SystemCurve::GetHead(system, op.Q), op.H);
    }
    // The rated impeller on the system through its own duty point runs at the duty point.
    const sOperatingPoint rated = SystemCurve::GetOperatingPoint(
        pump, Duty(50, 45), SystemCurve::FromDutyPoint(20, 50, 45), SystemCurve::RatedImpeller);
    ASSERT_EQ(rated.Status, OperatingPointStatus::Found);
    EXPECT_NEAR(rated.Q, 50, 1e-3);
    EXPECT_NEAR(rated.H, 45, 1e-3);
}

TEST(SystemCurveTest, NoOperatingPoint) {
    const sPump pump = test::ExamplePump(2900);
    // Static head above the shut-off head of the largest impeller (64 m): no flow.
    EXPECT_EQ(SystemCurve::GetOperatingPoint(pump, Duty(50, 45), {70, 0.001f}, 0).Status,
              OperatingPointStatus::BelowSystem);
    // A system asking less than the smallest impeller gives at its last point (about 24 m at 65 m3/h).
    EXPECT_EQ(SystemCurve::GetOperatingPoint(pump, Duty(50, 45), {5, 0.001f}, 4).Status,
              OperatingPointStatus::BeyondCurveEnd);
    EXPECT_EQ(SystemCurve::GetOperatingPoint(sPump{}, Duty(50, 45), {5, 0.001f}, 0).Status,
              OperatingPointStatus::NoCurve);
    EXPECT_EQ(SystemCurve::GetOperatingPoint(pump, Duty(50, 45), {5, 0.001f}, 7).Status, OperatingPointStatus::NoCurve);
}

TEST(SystemCurveTest, CrossingsOfADroopingCurveAndNoneBeyondItsEnd) {
    // Rising to 46.25 m at 25 m3/h, then falling; a flat system at 42 m crosses it at 4.38 and 45.62 m3/h.
    const std::array<float, 5> drooping{0, 0, -0.01f, 0.5f, 40};
    const sOperatingPoint op = SystemCurve::GetOperatingPoint(drooping, 0, 60, {42, 0});
    ASSERT_EQ(op.Status, OperatingPointStatus::Found);
    EXPECT_NEAR(op.Q, 45.616, 1e-3);
    // Ending at 40 m3/h (44 m), the curve never meets the system within its range, whatever its polynomial
    // does beyond.
    EXPECT_EQ(SystemCurve::GetOperatingPoint(drooping, 0, 40, {42, 0}).Status, OperatingPointStatus::BeyondCurveEnd);
    // A system above the whole curve but for its peak region still finds the stable crossing.
    EXPECT_NEAR(SystemCurve::GetOperatingPoint(drooping, 0, 60, {46, 0}).Q, 30, 1e-3);
}

TEST(SystemCurveTest, PumpsInParallelAndInSeries) {
    const sPump pump = test::ExamplePump(2900);
    const auto& c0 = pump.pumpCurves[0].Coeff;
    const sSystemCurve system{15, 0.004f};
    const sOperatingPoint one = SystemCurve::GetOperatingPoint(pump, Duty(50, 45), system, 0, 1);
    ASSERT_EQ(one.Status, OperatingPointStatus::Found);
    const sOperatingPoint three = SystemCurve::GetOperatingPoint(pump, Duty(50, 45), system, 0, 3);
    ASSERT_EQ(three.Status, OperatingPointStatus::Found);
    // Each of three pumps runs at a third of the flow on its own curve.
    EXPECT_NEAR(HeadOf(c0, three.Q / 3), three.H, 1e-4);
    // More pumps give more flow, but each less than one pump alone.
    EXPECT_GT(three.Q, one.Q);
    EXPECT_LT(three.Q / 3, one.Q);

    // Two in series lift what one cannot: 66 m static head against a shut-off head of 64 m.
    const sOperatingPoint two = SystemCurve::GetOperatingPoint(pump, Duty(50, 45), {66, 0.004f}, 0, 1, 2);
    ASSERT_EQ(two.Status, OperatingPointStatus::Found);
    EXPECT_NEAR(2 * HeadOf(c0, two.Q), two.H, 1e-3);
    EXPECT_EQ(SystemCurve::GetOperatingPoint(pump, Duty(50, 45), {66, 0.004f}, 0, 1, 1).Status,
              OperatingPointStatus::BelowSystem);
}

// A set is red when fewer of its pumps run out beyond their curves or when a pump cannot lift the static
// head at shut-off; a run-out is checked for the motor and the NPSH at the end of the curve.
TEST(SystemCurveTest, SetsThatRunOutOrCannotOpenTheirCheckValves) {
    const sPump pump = test::ExamplePump(2900);
    const float shutOff = pump.GetPumpSpec(Duty(40, 50)).ShutOffHead;
    const struct {
        const char* what;
        sPumpSelector share;
        sSystemCurve system;
        std::int32_t parallel, series;
        bool runOut, shutOff;
        std::int32_t running;  // fewest pumps at work that run out
    } cases[] = {
        {"3 in parallel, low static head: one alone runs out", Duty(40, 50), SystemCurve::FromDutyPoint(20, 120, 50), 3,
         1, true, false, 1},
        {"2 in parallel, steep system", Duty(40, 50), SystemCurve::FromDutyPoint(45, 80, 50), 2, 1, false, false, 0},
        {"2 in parallel, static head at shut-off", Duty(40, 50), sSystemCurve{shutOff, 0.001f}, 2, 1, false, true, 0},
        {"2 in parallel, static head just below shut-off", Duty(40, 50), sSystemCurve{shutOff - 0.5f, 0.001f}, 2, 1,
         false, false, 0},
        {"2 in series, each lifts half the static head", Duty(40, 50), sSystemCurve{2 * shutOff, 0.001f}, 1, 2, false,
         true, 0},
        {"2 in series through the duty point", Duty(40, 50), SystemCurve::FromDutyPoint(30, 40, 100), 1, 2, false,
         false, 0},
        {"one pump is no set", Duty(40, 50), SystemCurve::FromDutyPoint(0, 40, 50), 1, 1, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const sPumpSetCheck r = PumpSet::Check(pump, c.share, c.system, c.parallel, c.series, 1000);
        EXPECT_EQ(r.DefectRunOut, c.runOut);
        EXPECT_EQ(r.DefectShutOff, c.shutOff);
        EXPECT_EQ(r.bRed, c.runOut || c.shutOff);
        EXPECT_EQ(r.RunOutRunning, c.running);
        if (!c.runOut) {
            EXPECT_FALSE(r.DefectRunOutNPSH || r.DefectRunOutMotor);
            continue;
        }
        // The run-out point is the end of the rated curve, rated there as the pump runs.
        const sPumpSpec spec = pump.GetPumpSpec(c.share);
        EXPECT_EQ(r.RunOutQ, spec.Qmax);
        EXPECT_FLOAT_EQ(r.RunOutH, HeadOf(spec.Coeff, spec.Qmax));
        EXPECT_EQ(r.RunOutPower, pump.GetPower(r.RunOutQ, r.RunOutH, 1, 1000));
        EXPECT_EQ(r.RunOutNPSH, pump.GetNPSH(r.RunOutQ, r.RunOutH, 1));
        EXPECT_GT(r.RunOutPower, pump.GetPower(c.share.Q, c.share.H, 1, 1000));
        // The motor is sized as the motor sizing sizes it, with its margin.
        const float duty = pump.GetPower(c.share.Q, c.share.H, 1, 1000);
        EXPECT_FLOAT_EQ(r.DutyMotorPower, duty / 0.97f * sPump::GetFS(duty));
        EXPECT_FLOAT_EQ(r.RunOutMotorPower, r.RunOutPower / 0.97f * sPump::GetFS(r.RunOutPower));
        EXPECT_EQ(r.DefectRunOutMotor, r.RunOutPower / 0.97f > r.DutyMotorPower);
        // The NPSH available that covers the duty point with the margin but not the run-out.
        sPumpSelector tight = c.share;
        tight.bNPSH = true;
        tight.npsh = 0.5f * (pump.GetNPSH(c.share.Q, c.share.H, 1) + r.RunOutNPSH) + 0.6f;
        ASSERT_FALSE(pump.GetPumpSpec(tight).DefectNPSH);
        EXPECT_TRUE(PumpSet::Check(pump, tight, c.system, c.parallel, c.series, 1000).DefectRunOutNPSH);
        EXPECT_FALSE(r.DefectRunOutNPSH);
    }
}

}  // namespace
}  // namespace korvane
