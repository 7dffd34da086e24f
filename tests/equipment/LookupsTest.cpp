/*
 * Checks the lookups that fit equipment to a pump: couplings and base plates by least slack,
 * dimensions and bearings of overhung pumps by type and model, and the weight of vertical pumps
 * along their length. The expected results depend on the rows and the stored order of the sample
 * catalogue, which the fixture sets up for each test. Message boxes are caught in a list, so a
 * test can tell a quiet miss from a reported internal error.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/equipment/sPumpDimensionOH.hpp"
#include "korvane/equipment/sTechnicalOH.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "support/CatalogueFixture.hpp"

namespace korvane {
namespace {

// Fills only what the lookups use as a key, plus a speed. Such a pump has no curves of its own to
// calculate with.
sPump Pump(const std::string& type, std::int32_t model1, std::int32_t model2) {
    sPump pump;
    pump.type = type;
    pump.model1 = model1;
    pump.model2 = model2;
    pump.speed = 2900;
    return pump;
}

class LookupsTest : public test::SampleCatalogueFixture {
protected:
    // The replaced handler is kept, as it has to be put back. A message without a caption is
    // recorded as "(none)", which keeps it apart from an empty caption.
    void SetUp() override {
        SampleCatalogueFixture::SetUp();
        previous = MessageBox::SetHandler([this](const std::string& text, const std::optional<std::string>& caption) {
            messages.emplace_back(text, caption.value_or("(none)"));
        });
    }
    void TearDown() override {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed; a
        // later message would otherwise reach a dead object.
        MessageBox::SetHandler(previous);
        SampleCatalogueFixture::TearDown();
    }

    MessageBox::Handler previous;
    std::vector<std::pair<std::string, std::string>> messages;
};

// Slack is the sum of both sides, and a coupling counts only if both bores are large enough. For
// (25, 24) size 2 leaves 3 + 4 = 7; sizes 4 and 5 leave 7 as well, and the smallest size is taken.
TEST_F(LookupsTest, CouplingWithTheLeastSlack) {
    // Bores (motor, pump) by size: 1 (24, 24), 2 (28, 28), 3 (38, 38), 4 (30, 26), 5 (26, 30).
    const struct {
        std::int32_t motorSide;
        std::int32_t pumpSide;
        std::int32_t size;
    } cases[] = {
        {25, 24, 2},               // slack 7; size 1 is too small on the motor side
        {24, 24, 1},               // exact fit
        {25, 25, 2},               // sizes 2, 4 and 5 all leave 6: the smallest size wins
        {29, 20, 4}, {40, 20, 1},  // nothing fits: the smallest size
        {30, 38, 3},
    };
    for (const auto& c : cases) {
        const auto coupling = Couplings::SelectCoupling(c.motorSide, c.pumpSide);
        ASSERT_TRUE(coupling.has_value());
        EXPECT_EQ(coupling->size, c.size) << c.motorSide << ", " << c.pumpSide;
        // The sample rows hold ten times the size as TkN, which shows that the whole row was read.
        EXPECT_EQ(coupling->TkN, 10 * c.size);
    }
    Couplings::DeleteAll();
    // Only an empty table gives no value; a request too large for each row still gets size 1.
    EXPECT_FALSE(Couplings::SelectCoupling(24, 24).has_value());
}

// Slack is cut to whole numbers, not rounded: 0.8 rounded would be 1 and plate 1.2 would win the
// first case. In the second case 1.2 is too short for 1000.5, so 1.1 is the only close fit.
TEST_F(LookupsTest, BasePlateWithTheLeastWholeSlack) {
    // OH1 plates in stored order: 1.1 (1000.8, 500), 1.2 (1000.3, 500), 2.1 (2000, 900).
    const struct {
        float L1;
        float L2;
        float number;
    } cases[] = {
        {1000, 500, 1.1f},  // slacks 0.8 and 0.3 both count as 0: the first stored wins
        {1000.5f, 500, 1.1f},
        {1500, 600, 2.1f},
        {3000, 100, 1.1f},  // nothing fits: the first stored
    };
    for (const auto& c : cases) {
        const auto plate = BasePlateOH1::SelectBasePlate(c.L1, c.L2);
        ASSERT_TRUE(plate.has_value());
        EXPECT_EQ(plate->BasePlateNumber, c.number) << c.L1 << ", " << c.L2;
    }
    // OH2 plates: 3.1 (100, 100) and 3.2, whose slack is beyond counting; the tables are separate.
    EXPECT_EQ(BasePlateOH2::SelectBasePlate(50, 50)->BasePlateNumber, 3.1f);
    // Plate 3.1 is too small for 200 by 200 and comes back all the same, as the first stored. A
    // returned plate is therefore no proof that it fits.
    EXPECT_EQ(BasePlateOH2::SelectBasePlate(200, 200)->BasePlateNumber, 3.1f);
    BasePlateOH2::DeleteAll();
    EXPECT_FALSE(BasePlateOH2::SelectBasePlate(50, 50).has_value());
    EXPECT_TRUE(BasePlateOH1::SelectBasePlate(50, 50).has_value());
}

TEST_F(LookupsTest, OverhungDimensionsAndBearings) {
    const sPumpDimensionOH oh1 = Pump("OH1", 32, 160).GetPumpDimensionOH();
    EXPECT_EQ(oh1.PhiInlet, 50);
    EXPECT_EQ(oh1.PhiOutlet, 32);
    EXPECT_EQ(oh1.Weight, 72.5f);
    EXPECT_EQ(oh1.d, 24);
    EXPECT_EQ(oh1.f, 385);
    EXPECT_EQ(oh1.a, 80);
    EXPECT_EQ(oh1.L5, 50);  // n1
    EXPECT_EQ(oh1.h1, 132);
    EXPECT_EQ(oh1.h2, 160);

    const sPumpDimensionOH oh2 = Pump("OH2", 40, 250).GetPumpDimensionOH();
    EXPECT_EQ(oh2.PhiInlet, 65);
    EXPECT_EQ(oh2.PhiOutlet, 40);
    EXPECT_EQ(oh2.Weight, 310);
    EXPECT_EQ(oh2.d, 42);    // d1
    EXPECT_EQ(oh2.L5, 110);  // c
    EXPECT_EQ(oh2.a, 100);
    EXPECT_EQ(oh2.f, 470);
    EXPECT_EQ(oh2.h1, 250);
    EXPECT_EQ(oh2.h2, 280);

    // A known type with another model, and known models under another type, must both miss: type
    // and model numbers together form the key. A miss gives zeros and empty texts, with no
    // exception.
    for (const sPump& other : {Pump("OH1", 40, 200), Pump("VS4", 32, 160), Pump("OH3", 40, 250)}) {
        const sPumpDimensionOH none = other.GetPumpDimensionOH();
        EXPECT_EQ(none.PhiInlet, 0) << other.GetPumpName();
        EXPECT_EQ(none.Weight, 0) << other.GetPumpName();
        EXPECT_EQ(other.GetTechnicalOH().BearingSizeMotorSide, "") << other.GetPumpName();
    }

    const sTechnicalOH bearings1 = Pump("OH1", 32, 160).GetTechnicalOH();
    EXPECT_EQ(bearings1.BearingSizeMotorSide, "6307");
    EXPECT_EQ(bearings1.BearingSizePumpSide, "6306");
    const sTechnicalOH bearings2 = Pump("OH2", 40, 250).GetTechnicalOH();
    EXPECT_EQ(bearings2.BearingSizeMotorSide, "7310 BEP");
    EXPECT_EQ(bearings2.BearingSizePumpSide, "NU 310");
}

// Between two tabulated lengths the weight is interpolated: 3.5 m lies halfway between 190 and
// 240, giving 215. Above 6 m the last step continues, 330 + 50 = 380 at 7 m, and below 1 m the
// line starts at zero. With a single entry the weight is proportional to length, so 7 m gives 330
// x 7 / 6 = 385.
TEST_F(LookupsTest, VerticalPumpWeightAlongItsLength) {
    const struct {
        std::int32_t model1;
        float Hm;  // m
        float weight;
    } cases[] = {
        // weights 100, 150, 190, 240, 280, 330 at 1000 to 6000 mm
        {50, 3.5f, 215},
        {50, 3, 190},
        {50, 6, 330},
        {50, 7, 380},
        {50, 0.5f, 50},
        {50, 0, 0},
        // only 330 at 6000 mm (the other texts are empty or not numbers)
        {65, 3, 165},
        {65, 7, 385},
        // nothing tabulated, and a model without a row
        {80, 3, 0},
        {100, 3, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pump("VS4", c.model1, 315).GetWeightVS4(c.Hm), c.weight) << c.model1 << " at " << c.Hm;
    }
    // A model with no figures or no row gives 0 without telling the user.
    EXPECT_TRUE(messages.empty());
}

TEST_F(LookupsTest, WeightOfAnotherFamilyIsAnInternalError) {
    EXPECT_EQ(Pump("OH1", 32, 160).GetWeightVS4(3), 0);
    // Stops the test when the count is wrong, since the next lines read messages[0].
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Internal Error: Expected VS4 pump form GetWeightVS4 pump");
    EXPECT_EQ(messages[0].second, "Velmor 2");
}

}  // namespace
}  // namespace korvane
