/*
 * Checks the motor efficiency figures first, then the energy comparison built on them. Duty and
 * Query make the inputs, and Energy::Compare returns one entry per control method, read here by
 * position: 0 is the throttle valve, 1 the trimmed impeller, 2 the variable-speed drive. Within a
 * method, the points follow the steps of the load profile. Expected values are mostly worked out
 * again from other fields of the same result, so a test follows the chain from shaft power through
 * motor and drive to energy and cost. No state is shared between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/equipment/Energy.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

TEST(MotorEfficiencyTest, ClassFiguresAndTheirRange) {
    const struct {
        MotorClass cls;
        std::int32_t poles;
        float kw, percent;
    } cases[] = {{MotorClass::IE3, 2, 15, 91.9f},
                 {MotorClass::IE3, 4, 55, 94.6f},
                 {MotorClass::IE3, 2, 0.75f, 80.7f},
                 {MotorClass::IE3, 4, 110, 95.4f},
                 {MotorClass::IE2, 4, 15, 90.6f},
                 {MotorClass::IE4, 4, 15, 93.9f},
                 // Small motors and 8 poles have fits of their own.
                 {MotorClass::IE3, 4, 0.37f, 77.3f},
                 {MotorClass::IE3, 4, 0.55f, 80.8f},
                 {MotorClass::IE3, 8, 0.75f, 75.0f},
                 {MotorClass::IE3, 8, 15, 89.6f},
                 {MotorClass::IE3, 6, 15, 91.2f},
                 {MotorClass::IE3, 8, 0.37f, 69.3f}};
    // The expected percentages carry one decimal, so half a unit of that decimal is the tolerance.
    for (const auto& c : cases)
        EXPECT_NEAR(MotorEfficiency::GetNominal(c.cls, c.poles, c.kw), c.percent, 0.05)
            << static_cast<int>(c.cls) << " " << c.poles << " poles " << c.kw << " kW";
    // Outside 0.12 to 200 kW the end figures hold; between the two fits the figure rises steadily.
    EXPECT_EQ(MotorEfficiency::GetNominal(MotorClass::IE3, 2, 0.09f),
              MotorEfficiency::GetNominal(MotorClass::IE3, 2, 0.12f));
    EXPECT_EQ(MotorEfficiency::GetNominal(MotorClass::IE3, 4, 315),
              MotorEfficiency::GetNominal(MotorClass::IE3, 4, 200));
    for (const auto cls : {MotorClass::IE2, MotorClass::IE3, MotorClass::IE4})
        for (const std::int32_t poles : {2, 4, 6, 8}) {
            // Starts again for each class and pole count. Zero lies below any efficiency here, so
            // the first rating passes, and equal neighbours are allowed; only a drop between two
            // ratings fails.
            float last = 0;
            for (const float kw : {0.55f, 0.6f, 0.65f, 0.7f, 0.75f}) {
                const float eta = MotorEfficiency::GetNominal(cls, poles, kw);
                EXPECT_GE(eta, last) << static_cast<int>(cls) << " " << poles << " poles " << kw << " kW";
                last = eta;
            }
        }
    // At 50 Hz the synchronous speeds for 2, 4, 6 and 8 poles are 3000, 1500, 1000 and 750 rpm. A
    // loaded induction motor runs a little below its own, so 2900 belongs to 2 poles and 725 to 8.
    EXPECT_EQ(MotorEfficiency::GetPoles(2900), 2);
    EXPECT_EQ(MotorEfficiency::GetPoles(1450), 4);
    EXPECT_EQ(MotorEfficiency::GetPoles(960), 6);
    EXPECT_EQ(MotorEfficiency::GetPoles(725), 8);
}

TEST(MotorEfficiencyTest, SixtyHertzClassFigures) {
    // The published 60 Hz minimums (enclosed motors), rows by rated power; a rating between two rows takes
    // the higher from their midpoint up.
    const struct {
        MotorClass cls;
        std::int32_t poles;
        float kw, percent;
    } cases[] = {{MotorClass::IE3, 2, 0.75f, 77.0f},
                 {MotorClass::IE3, 4, 0.75f, 85.5f},
                 {MotorClass::IE3, 6, 0.75f, 82.5f},
                 {MotorClass::IE3, 2, 3.7f, 88.5f},
                 {MotorClass::IE3, 4, 18.5f, 93.6f},
                 {MotorClass::IE3, 6, 37, 94.1f},
                 {MotorClass::IE3, 2, 55, 93.6f},
                 {MotorClass::IE3, 4, 110, 95.8f},
                 {MotorClass::IE3, 4, 150, 96.2f},
                 {MotorClass::IE3, 2, 90, 95.0f},
                 {MotorClass::IE2, 2, 0.75f, 75.5f},
                 {MotorClass::IE2, 4, 15, 91.0f},
                 {MotorClass::IE2, 6, 30, 93.0f},
                 {MotorClass::IE2, 2, 150, 95.0f},
                 {MotorClass::IE2, 4, 75, 94.5f},
                 // 3 kW lies above the midpoint of 2.2 and 3.7 kW, 4 kW below that of 3.7 and 5.5 kW.
                 {MotorClass::IE3, 4, 3, 89.5f},
                 {MotorClass::IE3, 2, 3, 88.5f},
                 {MotorClass::IE3, 2, 4, 88.5f},
                 {MotorClass::IE3, 2, 2.9f, 86.5f},
                 // Above the table the 150 kW figure holds.
                 {MotorClass::IE3, 4, 200, 96.2f}};
    // These are table figures, not a fit, so they must agree to within float rounding.
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(MotorEfficiency::GetNominal(c.cls, c.poles, c.kw, 60), c.percent)
            << static_cast<int>(c.cls) << " " << c.poles << " poles " << c.kw << " kW";
    // Where no 60 Hz figure is published (IE4, 8 poles, small motors) and at 50 Hz, the 50 Hz figures hold.
    for (const auto& [cls, poles, kw] : {std::tuple{MotorClass::IE4, 4, 15.0f}, std::tuple{MotorClass::IE3, 8, 15.0f},
                                         std::tuple{MotorClass::IE3, 4, 0.37f}})
        EXPECT_EQ(MotorEfficiency::GetNominal(cls, poles, kw, 60), MotorEfficiency::GetNominal(cls, poles, kw));
    EXPECT_EQ(MotorEfficiency::GetNominal(MotorClass::IE3, 4, 15, 50),
              MotorEfficiency::GetNominal(MotorClass::IE3, 4, 15));
    // The 60 Hz rated speeds tell their poles.
    for (const auto& [speed, poles] : {std::pair{3500, 2}, std::pair{1750, 4}, std::pair{1160, 6}, std::pair{870, 8}})
        EXPECT_EQ(MotorEfficiency::GetPoles(speed, 60), poles) << speed;
    // The same speed gives another pole count at another frequency: 870 rpm is just under the 900
    // rpm of 8 poles at 60 Hz, but above the 750 rpm of 8 poles at 50 Hz, which leaves 6 poles.
    EXPECT_EQ(MotorEfficiency::GetPoles(870, 50), 6);
}

// If a share f of the rated losses is constant and the rest grows with the square of the load x,
// the loss per unit of output goes as f/x + (1 - f)x. That is least at x = sqrt(f / (1 - f)), the
// load computed below; a share of 0.36, for instance, would put it at 0.75. Taking f from the
// class keeps the test valid when the constant changes.
TEST(MotorEfficiencyTest, PartLoad) {
    EXPECT_NEAR(MotorEfficiency::GetAtLoad(92, 1), 92, 1e-4);
    // Best near three quarters of the rated load, poorer at light load.
    const double best = std::sqrt(MotorEfficiency::FixedLossShare / (1 - MotorEfficiency::FixedLossShare));
    const float peak = MotorEfficiency::GetAtLoad(92, static_cast<float>(best));
    EXPECT_GT(peak, 92);
    // A step of 0.05 to either side must be strictly worse, which shows a true maximum and not a
    // plateau.
    EXPECT_GT(peak, MotorEfficiency::GetAtLoad(92, static_cast<float>(best) + 0.05f));
    EXPECT_GT(peak, MotorEfficiency::GetAtLoad(92, static_cast<float>(best) - 0.05f));
    EXPECT_LT(MotorEfficiency::GetAtLoad(92, 0.25f), 89);
    // An idle motor delivers nothing, so the result is exactly zero and a caller must not divide
    // by it.
    EXPECT_EQ(MotorEfficiency::GetAtLoad(92, 0), 0);
}

// Sets flow in m3/h and head in m only. The other selector fields keep their defaults, so a test
// that needs viscosity sets it on the result.
sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

// Each profile entry is a fraction of the duty flow and the hours run at it: {0.75f, 3000} is
// three quarters of the flow for 3000 hours. Motor class, impeller and drive efficiency stay at
// their defaults, and the tests below count on these being IE3, the largest impeller and 0.97.
sEnergyQuery Query(float staticHead, std::vector<sLoadPoint> profile) {
    sEnergyQuery q;
    q.StaticHead = staticHead;
    q.Profile = std::move(profile);
    q.Tariff = 0.2f;
    return q;
}

TEST(EnergyTest, OneLoadStepFromShaftToMeter) {
    const sPump pump = test::ExamplePump(2900);
    const sPumpSelector duty = Duty(50, 45);
    const sEnergyComparison e = Energy::Compare(pump, duty, 1000, Query(20, {{1, 4000}}));
    // The motor is sized for the largest shaft power: the untrimmed impeller against the valve.
    const sLoadResult& throttled = e.Methods[0].Points[0];
    // The full impeller gives more than the 45 m asked for at 50 m3/h; the valve has to take up
    // the difference.
    EXPECT_GT(throttled.H, 45);
    EXPECT_EQ(e.MotorRating, Energy::GetMotorRating(throttled.ShaftPower));
    EXPECT_FLOAT_EQ(e.MotorEfficiency, MotorEfficiency::GetNominal(MotorClass::IE3, 2, e.MotorRating));

    const sLoadResult& trimmed = e.Methods[1].Points[0];
    EXPECT_FLOAT_EQ(trimmed.H, 45);
    EXPECT_FLOAT_EQ(trimmed.ShaftPower, pump.GetPower(50, 45, 1, 1000));
    EXPECT_EQ(trimmed.Speed, 2900);
    // The motor has to deliver more than the shaft takes up, by the factor 1/0.97. Shaft power is
    // in W and the motor rating in kW, hence the 1000 in the load below.
    const double motorOut = trimmed.ShaftPower / 0.97;
    EXPECT_FLOAT_EQ(trimmed.MotorLoad, static_cast<float>(motorOut / (e.MotorRating * 1000)));
    EXPECT_FLOAT_EQ(trimmed.MotorEfficiency, MotorEfficiency::GetAtLoad(e.MotorEfficiency, trimmed.MotorLoad));
    // Efficiency is a percentage, so it is divided by 100. Dividing by 1000 turns W into kW, and
    // the 4000 hours of the single load step give kWh.
    EXPECT_NEAR(trimmed.Energy, motorOut / (trimmed.MotorEfficiency / 100) / 1000 * 4000, 0.01);
    EXPECT_FLOAT_EQ(e.Methods[1].Cost, e.Methods[1].Energy * 0.2f);

    // The drive slows the largest impeller to the duty point and costs its own losses.
    const sLoadResult& driven = e.Methods[2].Points[0];
    EXPECT_LT(driven.Speed, 2900);
    EXPECT_FLOAT_EQ(driven.H, 45);
    // The two factors of 0.97 differ in meaning: the first is the one between shaft and motor used
    // above, the second is the drive's default efficiency.
    EXPECT_NEAR(driven.InputPower, driven.ShaftPower / 0.97 / (driven.MotorEfficiency / 100) / 0.97, 0.5);
    for (const auto& m : e.Methods) EXPECT_TRUE(m.bReached);
}

// Without static head the whole 45 m is friction, which falls with the square of the flow: about
// 25.3 m at three quarters and 11.25 m at half flow. A slowed pump follows that fall, while a
// valve has to burn the surplus head, so the energies must rank drive, trim, throttle.
TEST(EnergyTest, PartLoadsFavourTheDriveOnAFrictionSystem) {
    const sPump pump = test::ExamplePump(2900);
    const sEnergyComparison e =
        Energy::Compare(pump, Duty(50, 45), 1000, Query(0, {{1, 2000}, {0.75f, 3000}, {0.5f, 3000}}));
    EXPECT_LT(e.Methods[2].Energy, e.Methods[1].Energy);
    EXPECT_LT(e.Methods[1].Energy, e.Methods[0].Energy);
    double sum = 0;
    for (const auto& p : e.Methods[2].Points) sum += p.Energy;
    EXPECT_NEAR(e.Methods[2].Energy, sum, 0.01);
    // At half flow on a friction system the speed falls by about half.
    EXPECT_NEAR(e.Methods[2].Points[2].Speed, 0.5 * e.Methods[2].Points[0].Speed, 40);
}

// At 0.3 of the flow a pure friction system needs about 0.3 of the full-flow speed, which is below
// 870 rpm. The limit of 2000 rpm therefore decides the speed, and the step still counts as reached
// because the surplus head can be throttled away.
TEST(EnergyTest, TheDriveHoldsItsMinimumSpeedAndThrottles) {
    const sPump pump = test::ExamplePump(2900);
    sEnergyQuery q = Query(0, {{1, 1000}, {0.3f, 1000}});
    q.MinSpeed = 2000;
    const sEnergyComparison e = Energy::Compare(pump, Duty(50, 45), 1000, q);
    const sLoadResult& low = e.Methods[2].Points[1];
    EXPECT_TRUE(low.bReached);
    EXPECT_EQ(low.Speed, 2000);
    EXPECT_GT(low.H, low.SystemHead);
}

TEST(EnergyTest, RefusesWhatItCannotRate) {
    const sPump pump = test::ExamplePump(2900);
    // Applies one change to a query that is otherwise acceptable, so a refusal can only come from
    // that change.
    const auto with = [](auto change) {
        sEnergyQuery q = Query(20, {{1, 1000}});
        change(q);
        return q;
    };
    // Several entries sit exactly on a limit that is itself refused: a flow fraction of 0, a drive
    // efficiency of 0, a motor efficiency of 100 percent, and a static head equal to the 45 m of
    // the duty point, which leaves no head for friction.
    const sEnergyQuery bad[] = {
        with([](sEnergyQuery& q) { q.Profile.clear(); }),
        with([](sEnergyQuery& q) { q.Profile[0].FlowFraction = 1.2f; }),
        with([](sEnergyQuery& q) { q.Profile[0].FlowFraction = 0; }),
        with([](sEnergyQuery& q) { q.Profile[0].Hours = -1; }),
        with([](sEnergyQuery& q) {
            // Each step alone is shorter than the 8760 hours of a year, but together they make
            // 10000.
            q.Profile = {{1, 5000}, {0.5f, 5000}};
        }),
        with([](sEnergyQuery& q) { q.DriveEfficiency = 0; }),
        with([](sEnergyQuery& q) { q.MotorEfficiency = 100; }),
        with([](sEnergyQuery& q) { q.StaticHead = 45; }),
        with([](sEnergyQuery& q) { q.Tariff = NAN; }),
    };
    for (const auto& q : bad) EXPECT_THROW(Energy::Compare(pump, Duty(50, 45), 1000, q), Error);
    // Here the query is acceptable and the duty point is not: 80 m at 50 m3/h is beyond the pump.
    EXPECT_THROW(Energy::Compare(pump, Duty(50, 80), 1000, Query(20, {{1, 1000}})), Error);
}

TEST(EnergyTest, DriveEfficiencyFollowsThePartLoadTable) {
    // The table's rows are in horsepower while the function takes kW, so the cases convert with
    // this factor.
    const double hp = 0.74569987;  // kW
    const struct {
        float kw, load;
        double expected;
    } cases[] = {
        {static_cast<float>(10 * hp), 1.0f, 0.96},     // a row and a column of the table
        {static_cast<float>(10 * hp), 0.25f, 0.90},    //
        {static_cast<float>(3 * hp), 0.016f, 0.31},    // its corners
        {static_cast<float>(400 * hp), 1.0f, 0.97},    //
        {static_cast<float>(15 * hp), 0.5f, 0.945},    // halfway between the 10 and 20 hp rows
        {static_cast<float>(10 * hp), 0.875f, 0.955},  // halfway between the 0.75 and 1 columns
        {0.75f, 0.5f, 0.91},                           // below 3 hp: the 3 hp row
        {1000, 0.5f, 0.96},                            // above 400 hp: the 400 hp row
        {static_cast<float>(10 * hp), 0.0f, 0.41},     // loads held to the table
        {static_cast<float>(10 * hp), 1.3f, 0.96},     //
    };
    // Converted to float, a rating can land a hair beside its row; the tolerance absorbs that.
    // Between rows and columns the figure is linear: at 10 hp the columns 0.75 and 1 hold 0.95 and
    // 0.96, so a load of 0.875 gives 0.955.
    for (const auto& c : cases)
        EXPECT_NEAR(Energy::GetDriveEfficiency(c.kw, c.load), c.expected, 1e-6) << c.kw << " kW at " << c.load;
}

// The same query is rated with the constant drive efficiency and with the table, so differences
// come from the drive alone.
TEST(EnergyTest, TheDriveLosesMoreAtPartLoadFromTheTable) {
    const sPump pump = test::ExamplePump(2900);
    sEnergyQuery q = Query(0, {{1, 2000}, {0.5f, 2000}});
    const sEnergyComparison constant = Energy::Compare(pump, Duty(50, 45), 1000, q);
    q.bDriveTable = true;
    const sEnergyComparison table = Energy::Compare(pump, Duty(50, 45), 1000, q);
    for (std::size_t i = 0; i < 2; ++i) {
        const sLoadResult& p = table.Methods[2].Points[i];
        EXPECT_FLOAT_EQ(p.DriveEfficiency, Energy::GetDriveEfficiency(table.MotorRating, p.MotorLoad));
        EXPECT_NEAR(p.InputPower, p.ShaftPower / 0.97 / (p.MotorEfficiency / 100) / p.DriveEfficiency, 0.5);
        // A method without a drive reports 1, so the factor can be applied to it without changing
        // anything.
        EXPECT_EQ(table.Methods[0].Points[i].DriveEfficiency, 1);
        // The table's drive is poorer than the planning figure at these light loads.
        EXPECT_GT(p.InputPower, constant.Methods[2].Points[i].InputPower);
    }
    EXPECT_LT(table.Methods[2].Points[1].DriveEfficiency, table.Methods[2].Points[0].DriveEfficiency);
    // Throttle and trim have no drive.
    EXPECT_EQ(table.Methods[1].Energy, constant.Methods[1].Energy);
}

// The profile may leave out full flow, yet the motor must still manage the duty point. Both
// queries therefore give the same peak power and rating, and in the second that peak is above the
// shaft power of its only step.
TEST(EnergyTest, TheMotorIsSizedForTheDutyPointWithoutAFullFlowStep) {
    const sPump pump = test::ExamplePump(2900);
    const sEnergyComparison full = Energy::Compare(pump, Duty(50, 45), 1000, Query(20, {{1, 1000}, {0.5f, 1000}}));
    const sEnergyComparison part = Energy::Compare(pump, Duty(50, 45), 1000, Query(20, {{0.5f, 1000}}));
    EXPECT_EQ(part.PeakShaftPower, full.Methods[0].Points[0].ShaftPower);
    EXPECT_EQ(part.MotorRating, full.MotorRating);
    EXPECT_GT(part.PeakShaftPower, part.Methods[0].Points[0].ShaftPower);
}

// The steps of 0.2 and 0.1 are 10 and 5 m3/h, both under the 16.7 m3/h limit at 2900 rpm. The
// slowed pump's limit has dropped far enough to admit 10 but not 5. A flagged step is still rated
// and keeps its energy.
TEST(EnergyTest, StepsAreFlaggedOrRefusedByName) {
    const sPump pump = test::ExamplePump(2900);
    // The allowable region starts at 0.3 of the best-efficiency flow, 16.7 m3/h on the largest impeller at
    // 2900 rpm; slowed down, the pump's region moves down with its speed.
    const sEnergyComparison e =
        Energy::Compare(pump, Duty(50, 45), 1000, Query(10, {{1, 1000}, {0.2f, 1000}, {0.1f, 1000}}));
    for (const auto& m : e.Methods) {
        SCOPED_TRACE(static_cast<int>(m.Method));
        EXPECT_FALSE(m.Points[0].bBelowMinFlow);
        EXPECT_EQ(m.Points[1].bBelowMinFlow, m.Method != ControlMethod::VariableSpeed);
        EXPECT_TRUE(m.Points[2].bBelowMinFlow);
        EXPECT_GT(m.Points[2].Energy, 0);
    }
    EXPECT_FALSE(e.bViscosityRange);
    // A plain throw check would not see the message. The step is named counting from 1, so the
    // entry at index 1, only 0.25 m3/h, must appear as step 2.
    try {
        Energy::Compare(pump, Duty(50, 45), 1000, Query(10, {{1, 1000}, {0.005f, 1000}}));
        ADD_FAILURE() << "a step at shut-off was taken";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("load step 2"), std::string::npos) << error.what();
    }
    // Beyond the viscosity correction's range the comparison says so, as a rating does.
    sPumpSelector viscousDuty = Duty(40, 45);
    viscousDuty.bViscosity = true;
    viscousDuty.viscosity = 4500;
    // The flag has to show both on the single step and on the comparison as a whole.
    const sEnergyComparison viscous = Energy::Compare(pump, viscousDuty, 1000, Query(0, {{1, 1000}}));
    EXPECT_TRUE(viscous.bViscosityRange);
    EXPECT_TRUE(viscous.Methods[2].Points[0].bViscosityRange);
}

// A trim lies between two impeller curves, so with one curve that method does not apply and its
// list of points is empty. Code that reads the points must look at bApplies first.
TEST(EnergyTest, APumpWithOneCurveIsThrottledOrDrivenButNotTrimmed) {
    const sPump pump = test::OneCurvePump();
    ASSERT_TRUE(Energy::HoldsDuty(pump, Duty(40, 45)));
    EXPECT_FALSE(Energy::HoldsDuty(pump, Duty(40, 60)));
    sEnergyQuery q = Query(10, {{1, 1000}, {0.6f, 1000}});
    const sEnergyComparison e = Energy::Compare(pump, Duty(40, 45), 1000, q);
    EXPECT_FALSE(e.Methods[1].bApplies);
    EXPECT_TRUE(e.Methods[1].Points.empty());
    for (const std::size_t m : {0u, 2u}) {
        EXPECT_TRUE(e.Methods[m].bReached);
        EXPECT_GT(e.Methods[m].Energy, 0);
    }
    // It throttles and drives as the five-curve pump's largest impeller does.
    const sEnergyComparison five = Energy::Compare(test::ExamplePump(), Duty(40, 45), 1000, q);
    // Exact equality is meant: for throttling and driving, the smaller impellers must not enter
    // the calculation.
    EXPECT_EQ(e.Methods[0].Points[1].ShaftPower, five.Methods[0].Points[1].ShaftPower);
    EXPECT_EQ(e.Methods[2].Points[1].Speed, five.Methods[2].Points[1].Speed);
    // This setting chooses the impeller the drive turns. Asking for a trimmed one here is an error
    // for the whole comparison, unlike the trim method, which is merely marked as not applying.
    q.Impeller = SpeedImpeller::Trimmed;
    EXPECT_THROW(Energy::Compare(pump, Duty(40, 45), 1000, q), Error);
}

}  // namespace
}  // namespace korvane
