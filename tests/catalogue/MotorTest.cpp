/*
 * Checks the motor tables: motors, safe-area motors, their dimension sheets, and the drivers with
 * their options. Two speeds run through these tests: rpm is the speed class, used for filtered
 * deletes and to choose a dimension sheet, while Speed is part of the key that identifies a motor
 * row. Power is part of that key as well and is a 32-bit float, so matching it against stored
 * numbers gets its own cases. Driver options are checked as they appear in a combo box, where one
 * stored option may become two entries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/TablesFixture.hpp"
#include "korvane/Error.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/MotorDrivers.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"
#include "korvane/host/ComboBox.hpp"

namespace korvane {
namespace {

// Creates the five motor tables after the base set-up, so rows never pass from one test to the
// next. Loops inside a test have to empty the tables themselves.
class MotorTablesTest : public test::CatalogueFile {
protected:
    void SetUp() override {
        CatalogueFile::SetUp();
        Motor::CreateTable(conString);
        MotorSafeArea::CreateTable(conString);
        MotorDimensions::CreateTable(conString);
        MotorSafeAreaDimensions::CreateTable(conString);
        MotorDrivers::CreateTable(conString);
    }
};

// Takes the speed class (rpm) and the actual speed separately, as the key uses the second. The
// horsepower is only a rough fill-in: 11 kW gives about 14.67.
sMotor MakeMotor(const std::string& type, std::int32_t rpm, const std::string& frame, float kw, std::int32_t speed) {
    sMotor m;
    m.type = type;
    m.rpm = rpm;
    m.Frame = frame;
    m.KW = kw;
    m.hp = kw * 4 / 3;
    m.Speed = speed;
    return m;
}

TEST_F(MotorTablesTest, MotorKeyOfClassSpeedFrameAndPower) {
    // A frame that is not a number, and a power that has no exact 32-bit value.
    for (const float kw : {11.0f, 0.37f}) {
        SCOPED_TRACE(kw);
        Motor::DeleteAll();
        Motor::Add(MakeMotor("EExd EExde II", 2900, "D160M", kw, 2935));
        // Same motor but for its power. It must survive the update and delete below, which proves
        // that power takes part in the key.
        Motor::Add(MakeMotor("EExd EExde II", 2900, "D160M", 15, 2935));
        EXPECT_TRUE(Motor::IsAvailable("EExd EExde II", 2935, "D160M", kw));
        EXPECT_FALSE(Motor::IsAvailable("EExd EExde II", 2900, "D160M", kw));  // Speed, not the speed class
        EXPECT_FALSE(Motor::IsAvailable("EExe II", 2935, "D160M", kw));
        EXPECT_EQ(Motor::GetDetails("EExd EExde II", 2935, "D160M", kw).KW, kw);

        // The key fields stay the same and only hp and Mass change, so the row can be read back
        // under its old key. The 15 kW row must still have a Mass of 0.
        sMotor changed = MakeMotor("EExd EExde II", 2900, "D160M", kw, 2935);
        changed.hp = 99;
        changed.Mass = 120;
        Motor::Update("EExd EExde II", 2935, "D160M", kw, changed);
        const sMotor back = Motor::GetDetails("EExd EExde II", 2935, "D160M", kw);
        EXPECT_EQ(back.hp, 99.0f);
        EXPECT_EQ(back.KW, kw);
        EXPECT_EQ(back.Mass, 120.0f);
        EXPECT_EQ(Motor::GetDetails("EExd EExde II", 2935, "D160M", 15).Mass, 0.0f);

        Motor::Delete("EExd EExde II", 2935, "D160M", kw);
        EXPECT_FALSE(Motor::IsAvailable("EExd EExde II", 2935, "D160M", kw));
        EXPECT_TRUE(Motor::IsAvailable("EExd EExde II", 2935, "D160M", 15));
    }
}

TEST_F(MotorTablesTest, RowsWrittenWithMoreDigitsAreFoundByTheirPower) {
    // 0.3700000047683716 is the value of 0.37f written out as a double. A comparison with the
    // plain decimal 0.37 would miss such a row, so the lookup has to match at 32-bit precision.
    test::RawDb(path).Exec(
        "INSERT INTO Motors VALUES ('EExe II', 'M90L', 2900, 0.3700000047683716, 0.5, 2850, 0.7, 0.8, 1, 5, 9)");
    EXPECT_TRUE(Motor::IsAvailable("EExe II", 2850, "M90L", 0.37f));
    EXPECT_EQ(Motor::GetDetails("EExe II", 2850, "M90L", 0.37f).Mass, 9.0f);
}

TEST_F(MotorTablesTest, FilteredDeletesTouchOnlyTheirRows) {
    Motor::Add(MakeMotor("EExe II", 2900, "A", 1, 2850));
    Motor::Add(MakeMotor("EExe II", 1450, "B", 1, 1420));
    Motor::Add(MakeMotor("EExnA II", 2900, "C", 1, 2850));
    // Both type and speed class must match: B stays for its other speed, C for its other type.
    Motor::DeleteAll("EExe II", 2900);
    std::vector<std::string> frames;
    for (const auto& m : Motor::GetAllDetails()) frames.push_back(m.Frame);
    EXPECT_EQ(frames, (std::vector<std::string>{"B", "C"}));

    for (std::int32_t rpm : {2900, 1450, 2900}) {
        sMotorSafeArea m;
        m.rpm = rpm;
        MotorSafeArea::Add(m);
    }
    // The safe-area delete filters by speed class alone and takes both 2900 rows, leaving the 1450
    // one.
    MotorSafeArea::DeleteAll(2900);
    ASSERT_EQ(MotorSafeArea::GetAllDetails().size(), 1u);
    EXPECT_EQ(MotorSafeArea::GetAllDetails()[0].rpm, 1450);

    MotorDimensions::NewMotorDimension("EExe II");
    MotorDimensions::NewMotorDimension("EExnA II");
    MotorDimensions::DeleteAll("EExe II");
    ASSERT_EQ(MotorDimensions::GetAllDetails().size(), 1u);
    EXPECT_EQ(MotorDimensions::GetAllDetails()[0].type, "EExnA II");
}

TEST_F(MotorTablesTest, SafeAreaKeyOfFrameSpeedAndPower) {
    sMotorSafeArea m;
    m.Frame = "132S";
    m.rpm = 1450;
    m.Speed = 1460;
    m.KW = 5.5f;
    MotorSafeArea::Add(m);
    // The same record is changed and written back under its unchanged key: frame, Speed 1460 and
    // power. Asking with the class 1450 finds nothing.
    m.Ett = 0.87f;
    m.NoiseData = 68;
    MotorSafeArea::Update("132S", 1460, 5.5f, m);
    const sMotorSafeArea back = MotorSafeArea::GetDetails("132S", 1460, 5.5f);
    EXPECT_EQ(back.Ett, 0.87f);
    EXPECT_EQ(back.NoiseData, 68.0f);
    EXPECT_FALSE(MotorSafeArea::IsAvailable("132S", 1450, 5.5f));
    MotorSafeArea::Delete("132S", 1460, 5.5f);
    EXPECT_TRUE(MotorSafeArea::GetAllDetails().empty());
}

// Builds an EExe II sheet. PhiD serves as the mark that tells which row a lookup returned.
sMotorDimensions Dimensions(const std::string& frame, bool pole2, bool pole4, float phiD) {
    sMotorDimensions d;
    d.type = "EExe II";
    d.Frame = frame;
    d.Pole2 = pole2;
    d.Pole4 = pole4;
    d.PhiD = phiD;
    return d;
}

// 2900 picks the row flagged for 2 poles and 1450 the one for 4 poles, whichever was added first.
// At 3000 no flag decides and the later row wins: adding 38 then 42 gives 42, the other order
// gives 38. At 960 and 750 no row fits, so PhiD stays 0.
TEST_F(MotorTablesTest, DimensionsForASpeedClassFollowThePoleFlags) {
    struct Case {
        bool pole2First;  // order in which the two rows of frame 160M are added
        std::int32_t rpm;
        float phiD;  // PhiD of the row found; 0 for none
    };
    const Case cases[] = {
        {true, 1450, 42},  {false, 1450, 42}, {true, 2900, 38},
        {false, 2900, 38}, {true, 3000, 42},  {false, 3000, 38},  // any other speed: the last row of the frame
        {true, 960, 0},    {true, 750, 0},                        // no row for 6 or 8 poles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rpm) + (c.pole2First ? " pole2 first" : " pole4 first"));
        MotorDimensions::DeleteAll();
        MotorSafeAreaDimensions::DeleteAll();
        const sMotorDimensions two = Dimensions("160M", true, false, 38);
        const sMotorDimensions four = Dimensions("160M", false, true, 42);
        // The same sheets go into both dimension tables, so one expected value serves both
        // lookups. The safe-area rows are searched without a type.
        for (const auto& d : c.pole2First ? std::vector{two, four} : std::vector{four, two}) {
            MotorDimensions::Add(d);
            sMotorSafeAreaDimensions s;
            s.Frame = d.Frame, s.Pole2 = d.Pole2, s.Pole4 = d.Pole4, s.PhiD = d.PhiD;
            MotorSafeAreaDimensions::Add(s);
        }
        // A row of another frame with both flags set, added last. It would be returned for 3000 if
        // the lookup took the last row of the table instead of the last of the frame.
        MotorDimensions::Add(Dimensions("180M", true, true, 55));
        EXPECT_EQ(MotorDimensions::GetDetails("EExe II", "160M", c.rpm).PhiD, c.phiD);
        EXPECT_EQ(MotorSafeAreaDimensions::GetDetails("160M", c.rpm).PhiD, c.phiD);
        // The motor looks up its own sheet by type, frame and rpm. Speed is 0 here, so the result
        // cannot come from it.
        EXPECT_EQ(MakeMotor("EExe II", c.rpm, "160M", 11, 0).GetMotorDimensions().PhiD, c.phiD);
        sMotorSafeArea safe;
        safe.Frame = "160M", safe.rpm = c.rpm;
        EXPECT_EQ(safe.GetMotorDimensions().PhiD, c.phiD);
    }
    EXPECT_EQ(MotorDimensions::GetDetails("EExnA II", "160M", 1450).PhiD, 0.0f);
    // This overload takes the pole flags directly, 2-pole first and 4-pole second, so the flag at
    // the second place finds the row with 42.
    EXPECT_EQ(MotorDimensions::GetDetails("EExe II", "160M", false, true, false, false).PhiD, 42.0f);
    EXPECT_EQ(MotorSafeAreaDimensions::GetDetails("160M", true, false, false, false).PhiD, 38.0f);
}

// "Others" is left out of the list, and "EExd, EExde II T4" becomes two entries that share the
// ending "II T4". The box is enabled when it has entries, and an entry is preselected only if it
// is the single one. Repeated options are kept, so two equal entries leave nothing selected.
TEST_F(MotorTablesTest, DriverOptionsOfOneDriver) {
    struct Case {
        std::vector<std::string> options;  // options of driver "D1"
        std::vector<std::string> items;
        bool enabled;
        std::int32_t selected;
    };
    const Case cases[] = {
        {{"EExe II T3", "Others", "EExd, EExde II T4"}, {"EExe II T3", "EExd II T4", "EExde II T4"}, true, -1},
        {{"EExe II T3"}, {"EExe II T3"}, true, 0},
        {{"EExd, EExde II T4"}, {"EExd II T4", "EExde II T4"}, true, -1},
        {{"Others"}, {}, false, -1},
        {{"EExe II T3", "EExe II T3"}, {"EExe II T3", "EExe II T3"}, true, -1},
        {{}, {}, false, -1},
    };
    for (const auto& c : cases) {
        MotorDrivers::DeleteAll();
        for (const auto& option : c.options) MotorDrivers::Add({"Electric", "D1", option});
        MotorDrivers::Add({"Electric", "d1", "EExnA II T3"});  // another driver: names match exactly
        MotorDrivers::Add({"Diesel", "D1", "Safe Area"});      // another kind
        MemoryComboBox combo;
        combo.Items = {"stale"};
        // Starts with an old item and selection so that both have to be reset by the fill, even
        // for a driver without options.
        combo.SelectedIndex = 0;
        MotorDrivers::FillOptionsComboBox(combo, "Electric", "D1");
        EXPECT_EQ(combo.Items, c.items);
        EXPECT_EQ(combo.Enabled, c.enabled);
        EXPECT_EQ(combo.SelectedIndex, c.selected);
    }

    // A read that fails leaves the list as it was.
    test::RawDb(path).Exec("DROP TABLE MotorDrivers");
    MemoryComboBox combo;
    combo.Items = {"EExe II T3"};
    combo.SelectedIndex = 0;
    EXPECT_THROW(MotorDrivers::FillOptionsComboBox(combo, "Electric", "D1"), DatabaseError);
    EXPECT_EQ(combo.Items, std::vector<std::string>{"EExe II T3"});
    EXPECT_EQ(combo.SelectedIndex, 0);
}

TEST_F(MotorTablesTest, DriverRowsByKindInNameOrder) {
    MotorDrivers::Add({"Electric", "Zeta", "EExe II T3"});
    MotorDrivers::Add({"Diesel", "Alpha", "Safe Area"});
    MotorDrivers::Add({"Electric", "Alpha", "EExnA II T3"});
    MotorDrivers::NewMotorDriver("Turbine");
    // Joins the three fields into one text so that a whole row, and the order of the rows, can be
    // compared at once.
    auto names = [](const std::vector<sMotorDriver>& rows) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.type + "/" + r.Name + "/" + r.Option);
        return out;
    };
    EXPECT_EQ(names(MotorDrivers::GetDetails("Electric")),
              (std::vector<std::string>{"Electric/Alpha/EExnA II T3", "Electric/Zeta/EExe II T3"}));
    // Sorted by kind first, then by name, although Zeta was added before Alpha. NewMotorDriver
    // fills the name and option of its row with #Name and #Option.
    EXPECT_EQ(names(MotorDrivers::GetAllDetails()),
              (std::vector<std::string>{"Diesel/Alpha/Safe Area", "Electric/Alpha/EExnA II T3",
                                        "Electric/Zeta/EExe II T3", "Turbine/#Name/#Option"}));
    EXPECT_TRUE(MotorDrivers::GetDetails("Steam").empty());

    // A driver row is found by its three old values together, and the kind itself may change,
    // which moves the row from Electric to Steam.
    MotorDrivers::Update("Electric", "Zeta", "EExe II T3", {"Steam", "Zeta", "EExe II T4"});
    EXPECT_EQ(names(MotorDrivers::GetDetails("Steam")), (std::vector<std::string>{"Steam/Zeta/EExe II T4"}));
    MotorDrivers::Delete({"Electric", "Alpha", "EExnA II T3"});
    EXPECT_TRUE(MotorDrivers::GetDetails("Electric").empty());
    MotorDrivers::DeleteAll("Steam");
    // The Diesel row and the new Turbine row are what remains.
    EXPECT_EQ(MotorDrivers::GetAllDetails().size(), 2u);
}

}  // namespace
}  // namespace korvane
