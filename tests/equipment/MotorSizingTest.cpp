/*
 * Checks how a pump's shaft power becomes a motor: the power is raised for transmission losses,
 * margin, temperature and altitude, and the result is matched against the sample catalogue. The
 * tests build on one request and one pump, so each expected need can be followed from 10 or 14 kW.
 * Requests that cannot be sized and needs no motor covers end in different errors, and the tests
 * keep the two apart. The last test takes a rating from the user directly, without the pump's
 * power.
 */
#include <gtest/gtest.h>

#include <string>

#include "korvane/Error.hpp"
#include "korvane/equipment/sMotorSelected.hpp"
#include "korvane/equipment/sMotorSelector.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "support/CatalogueFixture.hpp"

namespace korvane {
namespace {

// Sizing of a pump that takes 10 kW at 50 m3/h and 14 kW at the end of its curve, against the fixture's motors of
// 11, 15 and 18.5 kW at 2900 rpm.
class MotorSizingTest : public test::SampleCatalogueFixture {
protected:
    // A valid request for the 10 kW point. Density, temperature and altitude are chosen so that no
    // derating applies until a test sets one.
    static sMotorSelector Request() {
        sMotorSelector request;
        request.AreaClassification = "Safe Area";
        request.Speed = 1450;  // not the pump's speed: sizing must use the pump's own
        request.Q = 50;
        request.H = 47;
        request.viscosity = 1;
        request.Density = 1000;
        request.Temperature = 20;
        return request;
    }

    sPump pump = test::MakeMotorTestPump();
};

TEST_F(MotorSizingTest, TenKilowattsNeedTheFifteenKilowattMotor) {
    const float power = pump.GetPower(50, 47, 1, 1000);
    // An assertion that ends the test, as the figures below mean nothing if the pump does not take
    // 10 kW.
    ASSERT_NEAR(power, 10000, 0.5);
    const sMotorSelected selected = pump.SelectMotor(Request());
    // 10000 / 0.97 x 1.25 = 12886.6 W, with 1.25 being the margin below 22 kW. The calculation
    // runs in double and is rounded to float once; float steps in between could miss the exact
    // comparison.
    EXPECT_EQ(selected.PNmin, static_cast<float>(static_cast<double>(power) / 0.97f * 1.25f));
    EXPECT_NEAR(selected.PNmin, 12886.6, 0.6);
    EXPECT_EQ(selected.KW, 15);
    // rpm is the speed class used for the search, Speed the motor's own speed under load. Both
    // belong to the 2900 rpm pump, although the request says 1450.
    EXPECT_EQ(selected.rpm, 2900);
    EXPECT_EQ(selected.Speed, 2935);
    EXPECT_EQ(selected.Frame, "160L");
    EXPECT_EQ(selected.IN, 27);
    EXPECT_EQ(selected.IS_IN, 7.2f);
    EXPECT_EQ(selected.Weight, 125);
    EXPECT_EQ(selected.PhiD, 42);  // the two-pole dimension row of the frame
    EXPECT_EQ(selected.k, 645);
}

TEST_F(MotorSizingTest, MarginDeratingsAndOverrides) {
    const struct {
        const char* what;
        // Margin as typed. It replaces the 1.25 only if the whole text reads as a number above
        // zero, tested in single precision: 1e-320 is above zero as a double but becomes 0 as a
        // float.
        const char* deratingFactor;
        // A rating with its unit is taken as the need itself, without margin or losses: 10 hp x
        // 750 = 7500 W, which finds the 11 kW motor. It is rounded to two decimals first, so
        // 12.345 kw becomes 12350 W. Text that cannot be used is ignored and normal sizing goes
        // on.
        const char* recommendedPower;
        // Sizes for the 14 kW at the end of the curve: 14000 / 0.97 x 1.25 = 18041.2 W. A margin
        // given by the user still applies, so 1.1 gives 15876.3 W.
        bool openValved;
        // Uses the same 14 kW, but always with the margin of the power band: neither the user's
        // margin nor the chosen rating has a say.
        bool endCurve;
        float temperature;
        float altitude;
        // The deratings divide the need. In the hot and high case 12886.6 / 0.85 / 0.9233 =
        // 16419.5 W, which passes over the 15 kW motor.
        double PNmin;  // W
        float KW;
    } cases[] = {
        {"margin replaced", "1.1", "", false, false, 20, 0, 11340.2, 15},
        {"unreadable margin ignored", "1,1x", "", false, false, 20, 0, 12886.6, 15},
        {"open valve", "", "", true, false, 20, 0, 18041.2, 18.5f},
        {"open valve keeps the margin given", "1.1", "", true, false, 20, 0, 15876.3, 18.5f},
        {"end of curve ignores the margin", "1.1", "", false, true, 20, 0, 18041.2, 18.5f},
        {"chosen rating in kW", "", "15 kw", false, false, 20, 0, 15000, 15},
        {"chosen rating in hp", "", "10 hp", false, false, 20, 0, 7500, 11},
        {"chosen rating as shown, two decimals", "", "12.345 kw", false, false, 20, 0, 12350, 15},
        {"chosen rating beats the margin", "1.5", "11 kw", false, false, 20, 0, 11000, 11},
        {"end of curve ignores the rating", "", "11 kw", false, true, 20, 0, 18041.2, 18.5f},
        {"rating without unit ignored", "", "15", false, false, 20, 0, 12886.6, 15},
        {"rating not a number ignored", "", "fifteen kw", false, false, 20, 0, 12886.6, 15},
        {"negative rating ignored", "", "-5 kw", false, false, 20, 0, 12886.6, 15},
        {"zero rating ignored", "", "0 kw", false, false, 20, 0, 12886.6, 15},
        {"zero margin ignored", "0", "", false, false, 20, 0, 12886.6, 15},
        {"margin that is 0 in single precision ignored", "1e-320", "", false, false, 20, 0, 12886.6, 15},
        {"hot and high", "", "", false, false, 60, 2000, 16419.5, 18.5f},
    };
    for (const auto& c : cases) {
        sMotorSelector request = Request();
        request.DeratingFactor = c.deratingFactor;
        request.RecommendedPower = c.recommendedPower;
        request.bOpenValved = c.openValved;
        request.bMotorSizingBasedOnEndCurve = c.endCurve;
        request.Temperature = c.temperature;
        request.Altitude = c.altitude;
        const sMotorSelected selected = pump.SelectMotor(request);
        EXPECT_NEAR(selected.PNmin, c.PNmin, 0.6) << c.what;
        EXPECT_EQ(selected.KW, c.KW) << c.what;
    }
}

// Outside the curves, or where the power is not a power, nothing is sized: an error, never the smallest
// motor of the list for a negative need or an enormous one for an extrapolated power.
TEST_F(MotorSizingTest, SizingRefusesWhatNoMotorCanDrive) {
    const float endFlow = pump.pumpCurves[0].Q[4];
    // The copy differs in its power curve alone. Its head curve still covers the duty point, so
    // the request gets past the check of the curves and fails on the negative power.
    sPump backwards = pump;
    for (sPumpCurve& c : backwards.pumpCurves)
        for (float& k : c.CoeffPower) k = -k;
    const struct {
        const char* what;
        // A reference, so pump and backwards have to outlive the table.
        const sPump& pump;
        float Q, H, temperature;
        const char* message;
    } cases[] = {
        {"above the largest impeller", pump, 50, 200, 20, "lies outside the curves of"},
        {"beyond the end of the curves", pump, endFlow * 3, 10, 20, "lies outside the curves of"},
        {"negative shaft power", backwards, 50, 47, 20, "kW: no motor is sized"},
        {"deratings leave no power", pump, 50, 47, 200, "the deratings leave no motor power"},
    };
    // At 200 degrees the temperature factor is -0.2. Dividing by it would give a negative need,
    // which the smallest motor in the list would satisfy.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sMotorSelector request = Request();
        request.Q = c.Q;
        request.H = c.H;
        request.Temperature = c.temperature;
        try {
            c.pump.SelectMotor(request);
            ADD_FAILURE() << "a motor was chosen";
        } catch (const NotFoundError& e) {
            // NotFoundError is an Error too and has to be caught first. Here it means failure,
            // since it would show that the catalogue was searched for a motor.
            ADD_FAILURE() << e.what();
        } catch (const Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// The three names lead to one motor class and so must give the same motor, down to its dimensions.
TEST_F(MotorSizingTest, HazardousAreaNamesShareTheirMotorClass) {
    for (const char* name : {"EExd II T4", "EExde II T4", "EExd, EExde II T4"}) {
        sMotorSelector request = Request();
        request.AreaClassification = name;
        const sMotorSelected selected = pump.SelectMotor(request);
        EXPECT_EQ(selected.KW, 15) << name;
        EXPECT_EQ(selected.Frame, "D160LX") << name;  // of two 15 kW rows the one added last
        EXPECT_EQ(selected.Speed, 2932) << name;
        EXPECT_EQ(selected.PhiD, 42) << name;
        EXPECT_EQ(selected.k, 710) << name;
    }
}

// The first need is 12886.6 / 0.85 / 0.77 = 19689 W, above the largest motor of 18.5 kW. A class
// whose motors are too small, an unknown class and an empty one all give the same message, with
// the pump's speed and the need in kW to two decimals.
TEST_F(MotorSizingTest, NoMotorLargeEnoughIsAnErrorNamingClassSpeedAndPower) {
    const struct {
        const char* areaClassification;
        float temperature;
        float altitude;
        const char* message;
    } cases[] = {
        {"Safe Area", 60, 4000, "No motor of area class 'Safe Area' for 2900 rpm is rated at 19.69 kW or more."},
        {"EExe II T3", 20, 0, "No motor of area class 'EExe II T3' for 2900 rpm is rated at 12.89 kW or more."},
        {"EExia IIC T6", 20, 0, "No motor of area class 'EExia IIC T6' for 2900 rpm is rated at 12.89 kW or more."},
        {"", 20, 0, "No motor of area class '' for 2900 rpm is rated at 12.89 kW or more."},
    };
    for (const auto& c : cases) {
        sMotorSelector request = Request();
        request.AreaClassification = c.areaClassification;
        request.Temperature = c.temperature;
        request.Altitude = c.altitude;
        try {
            pump.SelectMotor(request);
            ADD_FAILURE() << c.areaClassification << ": a motor was returned";
        } catch (const NotFoundError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The speed comes from the argument here, not from the pump, and PNmin stays 0 because no need is
// calculated. 20 hp is read as 15 kW and so finds the flameproof 15 kW motor.
TEST_F(MotorSizingTest, RecommendedMotorUsesTheGivenSpeedAndRating) {
    const sMotorSelected small = pump.SelectRecommendedMotor("Safe Area", "0.37 kw", 1450);
    EXPECT_EQ(small.Frame, "71A");  // a rating equal to the need is taken
    EXPECT_EQ(small.KW, 0.37f);
    EXPECT_EQ(small.PNmin, 0);
    EXPECT_EQ(pump.SelectRecommendedMotor("Safe Area", "0.5 kw", 1450).Frame, "71B");
    const sMotorSelected flameproof = pump.SelectRecommendedMotor("EExd, EExde II T4", "20 hp", 2900);
    EXPECT_EQ(flameproof.Frame, "D160LX");
    EXPECT_EQ(flameproof.PhiD, 42);

    // 10 hp is 7.5 kW, more than the catalogue offers at 1450 rpm.
    EXPECT_THROW(pump.SelectRecommendedMotor("Safe Area", "10 hp", 1450), NotFoundError);
    // Taken as typed, not rounded to 0.55 kW.
    EXPECT_THROW(pump.SelectRecommendedMotor("Safe Area", "0.551 kw", 1450), NotFoundError);
    // SelectMotor ignores such texts, but here the rating is the whole request, so it must be
    // refused. Even a leading blank makes it unreadable.
    for (const char* text : {"15", "fifteen kw", "", " 15 kw", "-5 kw", "0 kw"}) {
        try {
            pump.SelectRecommendedMotor("Safe Area", text, 2900);
            ADD_FAILURE() << "'" << text << "' was read";
        } catch (const NotFoundError&) {
            ADD_FAILURE() << "'" << text << "' is an unreadable rating, not a missing motor";
        } catch (const Error& e) {
            // Position 0 means that the message begins with the quoted text, so the user sees
            // first what could not be read.
            EXPECT_EQ(std::string(e.what()).find("'" + std::string(text) + "'"), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace korvane
