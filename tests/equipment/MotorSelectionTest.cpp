/*
 * Checks the electrical figures of a pump and motor and the choice of motors from the sample
 * catalogue. Safe area motors and those for hazardous areas are selected through separate classes,
 * but follow the same rule: the smallest rating that covers the need. The dimension lookup then
 * works from the motor found, and the power list offers the ratings a user could choose instead.
 * That list depends on the global default units, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/equipment/sMotorSpec.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/units/DefaultUnits.hpp"
#include "support/CatalogueFixture.hpp"

namespace korvane {
namespace {

// The chain is 100 x 50 x 1000 x 9.81 / 3600 = 13625 W hydraulic, divided by 0.75 for the pump,
// 0.97 for the transmission and 0.9 for the motor, giving 20809 W input. Dividing by the square
// root of 3, 400 V and 0.85 gives 35.34 A. The casts to double compare the exact single-precision
// results.
TEST(MotorSpec, ElectricalFiguresOfAPumpAndMotor) {
    const sMotorSpec spec = Motor::GetMotorSpec(100, 50, 400, 1000, 0.75f, 0.9f, 0.85f);
    EXPECT_EQ(spec.PH, 13625.0f);
    EXPECT_EQ(static_cast<double>(spec.PBHP), 18166.666015625);
    EXPECT_EQ(static_cast<double>(spec.Pout), 18728.521484375);
    EXPECT_EQ(static_cast<double>(spec.Pin), 20809.46875);
    EXPECT_EQ(static_cast<double>(spec.AbsorbedCurrent), 35.33633041381836);
    EXPECT_EQ(static_cast<double>(spec.EffTotal), 0.6547499895095825);

    const sMotorSpec broken = Motor::GetMotorSpec(100, 50, 0, 1000, 0.75f, 0.9f, 0.85f);
    EXPECT_TRUE(std::isinf(broken.AbsorbedCurrent));  // no argument is tested
    EXPECT_TRUE(std::isinf(Motor::GetMotorSpec(100, 50, 400, 1000, 0, 0.9f, 0.85f).PBHP));
}

class MotorSelectionTest : public test::SampleCatalogueFixture {
protected:
    void SetUp() override {
        SampleCatalogueFixture::SetUp();
        DefaultUnits::Reset();
    }
    void TearDown() override {
        // DefaultUnits is shared by the whole process, and a unit left at hp would change the
        // results of later tests.
        DefaultUnits::Reset();
        SampleCatalogueFixture::TearDown();
    }
};

// The need is in W and the ratings in kW, so 15000 takes the 15 kW motor and 15001 the next one
// up. The speed must match as well: a class without a row at that speed gives no motor, however
// small the need.
TEST_F(MotorSelectionTest, SmallestRatingAtLeastTheNeed) {
    const struct {
        const char* areaClassification;
        std::int32_t speed;
        float PNmin;        // W
        const char* frame;  // empty: no motor
    } cases[] = {
        {"Safe Area", 2900, 0, "160M"},
        {"Safe Area", 2900, 15000, "160L"},  // equal rating counts
        {"Safe Area", 2900, 15001, "180M"},
        {"Safe Area", 2900, 18501, ""},
        {"Safe Area", 1450, 370, "71A"},  // 0.37 kW compared as catalogued
        {"Safe Area", 960, 1, ""},
        {"EExd II T4", 2900, 11001, "D160LX"},  // of two equal rows the one added last
        {"EExd EExde II", 2900, 12000, "D160LX"},
        {"EExe II T3", 2900, 11000, "E160M"},
        {"EExe II T3", 1450, 11000, ""},
        {"Unknown", 2900, 0, ""},
    };
    for (const auto& c : cases) {
        // Stays empty when neither selection returns a motor, which is how the table writes that
        // case.
        std::string frame;
        if (std::string(c.areaClassification) == "Safe Area") {
            if (const auto motor = MotorSafeArea::SelectMotor(c.speed, c.PNmin)) frame = motor->Frame;
        } else if (const auto motor = Motor::SelectMotor(c.areaClassification, c.speed, c.PNmin)) {
            frame = motor->Frame;
        }
        EXPECT_EQ(frame, c.frame) << c.areaClassification << " " << c.speed << " " << c.PNmin;
    }
}

// One frame has a row for each speed class, so rpm is part of the key along with the frame. A
// missing row gives zero dimensions, not an error.
TEST_F(MotorSelectionTest, DimensionRowsFollowTheSpeedClass) {
    sMotorSafeArea safe;
    safe.Frame = "160L";
    safe.rpm = 1450;
    EXPECT_EQ(safe.GetMotorDimensions().PhiD, 48);  // four-pole row
    safe.rpm = 2900;
    EXPECT_EQ(safe.GetMotorDimensions().k, 645);  // two-pole row
    safe.Frame = "160M";
    EXPECT_EQ(safe.GetMotorDimensions().PhiD, 0);  // no row

    const auto motor = Motor::SelectMotor("EExd II T4", 2900, 11001);
    ASSERT_TRUE(motor.has_value());
    EXPECT_EQ(motor->GetMotorDimensions().k, 710);
    // A copy is altered, as the selected motor is const.
    sMotor other = *motor;
    other.type = "EExe II";  // the class is part of the dimension key
    EXPECT_EQ(other.GetMotorDimensions().k, 0);
}

// Ratings below the need are left out, while order and duplicates stay as stored. One hp counts as
// 0.75 kW, so 18.5 kw is shown as 24.67 hp.
TEST_F(MotorSelectionTest, PowerOptionsListRatingsInStoredOrder) {
    const struct {
        const char* areaClassification;
        const char* unit;
        float PBHP;  // W
        std::vector<std::string> items;
    } cases[] = {
        {"Safe Area", "kw", 12000, {"18.5 kw", "15 kw"}},
        {"Safe Area", "kw", 0, {"18.5 kw", "11 kw", "15 kw"}},
        {"Safe Area", "kw", 15000, {"18.5 kw", "15 kw"}},
        {"Safe Area", "hp", 12000, {"24.67 hp", "20 hp"}},
        {"EExd II T4", "kw", 12000, {"18.5 kw", "15 kw", "15 kw"}},
        {"EExde II T4", "kw", 12000, {"18.5 kw", "15 kw", "15 kw"}},
        {"EExd, EExde II T4", "kw", 12000, {"18.5 kw", "15 kw", "15 kw"}},
        {"EExe II T3", "kw", 12000, {}},
    };
    for (const auto& c : cases) {
        DefaultUnits::Power = c.unit;
        MemoryComboBox combo;
        // An old entry with a selection shows that the list is replaced, not extended, and that no
        // selection survives.
        combo.AddItem("old");
        combo.SetSelectedIndex(0);
        Motor::SetPowerOptions(combo, c.areaClassification, 2900, c.PBHP);
        EXPECT_EQ(combo.Items, c.items) << c.areaClassification << " " << c.PBHP;
        EXPECT_EQ(combo.SelectedIndex, -1);
    }
}

}  // namespace
}  // namespace korvane
