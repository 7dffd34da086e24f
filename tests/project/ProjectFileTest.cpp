/*
 * Pins down how a project is written to JSON, read back, edited by field path and refused when
 * wrong. One project filled with distinct texts goes through the file and must come back equal,
 * and small JSON texts check defaults and error messages. A second group covers the format
 * version, which follows from the contents: fields of version 2 raise the number, and a project
 * without them stays at 1. Default units and the clock are process-wide, so the fixtures reset the
 * units, and the first one also fixes the clock, before a test makes its records.
 */
#include "korvane/project/ProjectFile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "korvane/Error.hpp"
#include "korvane/project/FarsiDate.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/units/DefaultUnits.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

using namespace std::chrono;

// Gives every test its own folder, default units and a fixed clock. googletest builds a new object
// for each test, so dir and the counter n start afresh.
class ProjectFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Number of the last text T() made; the first is 1, which the round-trip test looks for in the
    // file.
    int n = 0;

    void SetUp() override {
        DefaultUnits::Reset();
        // 20 March 2024 is 1403/01/01, the order date a record gets when the file leaves it out;
        // FieldsLeftOutKeepTheDefaultsOfANewRecord expects that text.
        FarsiDate::SetClock([] { return local_days{2024y / March / 20} + hours{9}; });
    }
    void TearDown() override { FarsiDate::SetClock({}); }

    // A distinct non-ASCII text for every field, so a field written or read into the wrong place shows.
    std::string T() { return "متن " + std::to_string(++n) + " – Ø"; }

    // Every field of every record set away from its default.
    sProject Full() {
        // Built field by field, so a field added to a record has to be added here as well, or the
        // round trip tests it only at its default.
        sProject p;
        auto& pi = p.ProjectInformation;
        for (auto* s : {&pi.ProjectNo, &pi.ProjectName, &pi.Client, &pi.OrderNo, &pi.ItemNo, &pi.RevNo}) *s = T();
        // Both dates are Persian, one with a four-digit and one with a two-digit year; the file
        // has to keep them as typed.
        pi.OrderDate = "1402/11/03";
        pi.ArrangementTime = "89/05/10";
        auto& c = p.CustomerInformation;
        for (auto* s : {&c.Name, &c.Address, &c.Tel, &c.Fax, &c.ContactPerson, &c.LogoFileName}) *s = T();
        // The first item keeps the default lists of seal materials and spare parts, the second
        // swaps them, so lists of different lengths and part names go through the same file.
        for (int i = 0; i < 2; ++i) {
            sProjectItem item;
            auto& t = item.PumpType;
            for (auto* s : {&t.PumpSubject, &t.PumpType, &t.QTY, &t.OutputFileName, &t.Installation,
                            &t.MonitoringSystem, &t.ImpellerType})
                *s = T();
            auto& d = item.ProcessData;
            for (auto* s : {&d.RatedFlow,
                            &d.UnitRatedFlow,
                            &d.DiffHead,
                            &d.UnitDiffHead,
                            &d.Speed,
                            &d.Density,
                            &d.UnitDensity,
                            &d.Viscosity,
                            &d.UnitViscosity,
                            &d.NPSHa,
                            &d.UnitNPSHa,
                            &d.FluidName,
                            &d.FluidTemp,
                            &d.UnitFluidTemp,
                            &d.PumpLength,
                            &d.UnitPumpLength,
                            &d.Continuity,
                            &d.SuctionPressureMax,
                            &d.UnitSuctionPressureMax,
                            &d.DischargePressure,
                            &d.UnitDischargePressure})
                *s = T();
            // Mixed values show a flag that is stored at the wrong index, which five equal ones
            // would hide.
            d.Options = {true, false, true, true, false};
            auto& sc = item.SiteConditions;
            for (auto* s : {&sc.AmbTemperature, &sc.UnitAmbTemperature, &sc.Altitude, &sc.UnitAltitude, &sc.Humidity})
                *s = T();
            auto& m = item.MotorData;
            for (auto* s : {&m.DriverType, &m.Speed, &m.AreaClassification, &m.IngressProtection, &m.InsulationClass,
                            &m.VoltageOption, &m.Connection, &m.Manufacturer, &m.MotorProtection, &m.Mounting,
                            &m.DriverSuppliedBy, &m.DeratingFactor, &m.RecommendedPower})
                *s = T();
            for (auto* b :
                 {&m.AntiCondensateHeater, &m.PTC3, &m.bCheckValve, &m.bSensors, &m.bTemperatureWinding, &m.bHumidity,
                  &m.bWater, &m.bUpperBearingTemp, &m.bLowerBearingTemp, &m.bMotorSizingBasedOnEndCurve})
                *b = true;
            auto& sel = item.Selector;
            for (auto* s : {&sel.SelectedPumpName, &sel.BalancingGrade, &sel.FB, &sel.SelectedCouplingSize}) *s = T();
            sel.bShowQmin = sel.bShowQmax = sel.bShowWaterNPSH = true;
            auto& seal = item.ShaftSealingSystem;
            for (auto* s : {&seal.type, &seal.APIPlan, &seal.DesignationCode, &seal.SealManufacturer}) *s = T();
            auto& mat = item.Materials;
            for (auto* s :
                 {&mat.PumpMaterial, &mat.CouplingManufacturer, &mat.BaseplateMaterial, &mat.BearingLubrication})
                *s = T();
            // Swap the lines before the loop below writes into them; done afterwards, the swap
            // could replace the texts just set.
            if (i == 1) mat.SetSealMaterialSEW();
            for (auto* list : {&mat.SealMaterial, &mat.CouplingMaterial, &mat.MotorMaterial})
                for (auto& line : *list) line.Material = T();
            // Same order as for the seal lines. This set has nine parts where a new item has
            // eight, which the round-trip test counts.
            if (i == 1) item.SpareParts.SetVS4();
            for (auto& part : item.SpareParts.SparePart)
                for (auto* s : {&part.StartUp, &part.FiveYears, &part.Price}) *s = T();
            item.SpareParts.bSelectRecommended = true;
            item.ScopeOfSupply.SelectAll = true;
            item.ScopeOfSupply.items[0] = item.ScopeOfSupply.items[19] = true;
            item.bCanExport = true;
            p.ProjectItems.push_back(item);
        }
        return p;
    }

    // Parses text and returns the error message, or the word accepted when nothing was thrown. An
    // exception that is not a FileError passes through and fails the test.
    std::string Message(const std::string& text) {
        try {
            ProjectFile::Parse(text, "p.json");
        } catch (const FileError& e) {
            return e.what();
        }
        return "accepted";
    }
};

TEST_F(ProjectFileTest, EveryFieldRoundTripsThroughTheFile) {
    const sProject full = Full();
    const std::string path = dir.File("offer.kvp");
    ProjectFile::Write(path, full);
    const sProject back = ProjectFile::Read(path);
    EXPECT_TRUE(back == full);
    EXPECT_EQ(back.ProjectItems[1].SpareParts.SparePart.size(), 9u);
    EXPECT_EQ(back.ProjectItems[1].Materials.SealMaterial[0].Part, "Seal face (stationary)");
    EXPECT_EQ(back.ProjectInformation.OrderDate, "1402/11/03");
    // Formatting both compares what the file would hold, which also shows a written field that
    // operator== passes over.
    EXPECT_EQ(ProjectFile::Format(back), ProjectFile::Format(full));
    // The file is UTF-8 JSON with the version first, and no temporary file stays behind.
    const std::string text = ProjectFile::Format(full);
    EXPECT_EQ(text.rfind("{\n  \"version\": 1,", 0), 0u);
    EXPECT_NE(text.find("متن 1 – Ø"), std::string::npos);
    // The folder was empty before Write, so a single entry means that offer.kvp is there alone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST_F(ProjectFileTest, FieldsLeftOutKeepTheDefaultsOfANewRecord) {
    // Only three fields are given. ProjectItems holds one object, so the records missing from it,
    // such as Materials, must still come filled with their lines.
    const sProject p = ProjectFile::Parse(
        R"({"version": 1, "ProjectInformation": {"ProjectNo": "P-7"},
            "ProjectItems": [{"ProcessData": {"RatedFlow": "440", "UnitRatedFlow": "USgpm"}}]})",
        "p.json");
    EXPECT_EQ(p.ProjectInformation.ProjectNo, "P-7");
    EXPECT_EQ(p.ProjectInformation.RevNo, "A0");
    EXPECT_EQ(p.ProjectInformation.OrderDate, "1403/01/01");
    ASSERT_EQ(p.ProjectItems.size(), 1u);
    const sProjectItem& item = p.ProjectItems[0];
    EXPECT_EQ(item.ProcessData.RatedFlow, "440");
    EXPECT_EQ(item.ProcessData.UnitRatedFlow, "USgpm");
    EXPECT_EQ(item.ProcessData.UnitDiffHead, "m");
    EXPECT_EQ(item.PumpType.PumpType, "OH1");
    EXPECT_EQ(item.Materials.SealMaterial.size(), 8u);
    EXPECT_EQ(item.SpareParts.SparePart.size(), 8u);
}

TEST_F(ProjectFileTest, ABadFileIsRefusedWithThePathOfTheValue) {
    // The paths use indexes from 0: the item with the wrong Options is the second, so its message
    // says ProjectItems[1]. The name of an unknown field stands after the path of the record that
    // holds it.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"{\"version\": 1,", "'p.json': not valid JSON"},
        {"[1]", "'p.json': expected a JSON object"},
        {"{}", "'p.json': missing \"version\""},
        {R"({"version": 3})", "'p.json': version: the file is of version 3; this program reads up to version 2"},
        {R"({"version": "1"})", "'p.json': version: expected a whole number from 1"},
        {R"({"version": 1, "Client": "x"})", "'p.json': unknown field \"Client\""},
        {R"({"version": 1, "ProjectInformation": {"RevNo": 3}})",
         "'p.json': ProjectInformation.RevNo: expected a text"},
        {R"({"version": 1, "ProjectItems": [{}, {"ProcessData": {"Options": [true, false]}}]})",
         "'p.json': ProjectItems[1].ProcessData.Options: expected an array of 5 flags"},
        {R"({"version": 1, "ProjectItems": [{"ScopeOfSupply": {"SelectAll": "yes"}}]})",
         "'p.json': ProjectItems[0].ScopeOfSupply.SelectAll: expected true or false"},
        {R"({"version": 1, "ProjectItems": [{"Materials": {"SealMaterial": [{"Part": "x", "Colour": "red"}]}}]})",
         "'p.json': ProjectItems[0].Materials.SealMaterial[0]: unknown field \"Colour\""},
        {R"({"version": 1, "ProjectItems": {}})", "'p.json': ProjectItems: expected an array"},
    };
    // Compares only as many characters as the expected message has, so a longer text, such as
    // details of a syntax error, may follow.
    for (const auto& c : cases)
        EXPECT_EQ(Message(c.text).substr(0, std::string(c.message).size()), c.message) << c.text;
    EXPECT_THROW(ProjectFile::Read(dir.File("missing.kvp")), FileError);
}

TEST_F(ProjectFileTest, SetFieldEditsOneFieldByItsRecordPath) {
    const sProjectItem item;
    // SetField returns an edited copy and leaves its argument alone, so the same const item serves
    // all the cases.
    EXPECT_EQ(ProjectFile::SetField(item, "ProcessData.RatedFlow", "440").ProcessData.RatedFlow, "440");
    EXPECT_EQ(
        ProjectFile::SetField(item, "Materials.SealMaterial[2].Material", "FKM").Materials.SealMaterial[2].Material,
        "FKM");
    EXPECT_TRUE(ProjectFile::SetField(item, "ScopeOfSupply.items[19]", "true").ScopeOfSupply.items[19]);
    EXPECT_TRUE(ProjectFile::SetField(item, "ProcessData.Options[0]", "true").ProcessData.Options[0]);
    const sProjectItem edited = ProjectFile::SetField(item, "MotorData.bSensors", "true");
    EXPECT_TRUE(edited.MotorData.bSensors);
    // Setting the flag back gives a record equal to the start, which shows that the first edit
    // touched nothing else.
    EXPECT_TRUE(ProjectFile::SetField(edited, "MotorData.bSensors", "false") == item);

    const struct {
        const char* path;
        const char* value;
        const char* message;
    } bad[] = {
        {"ProcessData.Flow", "1", "'ProcessData.Flow': no such field of a project item"},
        {"ProcessData", "1", "'ProcessData': a group of fields, not one field"},
        {"Materials.SealMaterial[8].Material", "x", "'Materials.SealMaterial[8].Material': line 8 does not exist"},
        {"Materials.SealMaterial[x].Material", "x", "expected a line number in [ ]"},
        {"MotorData.bSensors", "yes", "'MotorData.bSensors': expected true or false, not 'yes'"},
        {"", "x", "no field named"},
        // Latin-1 text, a cut sequence, an overlong form and an encoded surrogate are no UTF-8.
        {"ProcessData.FluidName", "\xe9t\xe9", "'ProcessData.FluidName': the text is not UTF-8"},
        {"Materials.SealMaterial[2].Material", "FK\xc3", "'Materials.SealMaterial[2].Material': the text is not UTF-8"},
        {"ProcessData.FluidName", "\xc0\xafx", "'ProcessData.FluidName': the text is not UTF-8"},
        {"ProcessData.FluidName", "\xed\xa0\x80", "'ProcessData.FluidName': the text is not UTF-8"},
    };
    for (const auto& b : bad) {
        try {
            ProjectFile::SetField(item, b.path, b.value);
            ADD_FAILURE() << b.path << " was accepted";
        } catch (const Error& e) {
            // Searches anywhere in the message, unlike the prefix checks elsewhere, since some of
            // the expected texts do not begin with the path.
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(ProjectFile::SetField(item, "ProcessData.FluidName", "\xc3\xa9t\xc3\xa9").ProcessData.FluidName,
              "\xc3\xa9t\xc3\xa9");
}

TEST_F(ProjectFileTest, TextThatIsNotUtf8IsRefusedWithItsPathAndNothingIsWritten) {
    const std::string path = dir.File("offer.kvp");
    sProject project;
    // Two items with the bad text in the second show that the path carries the index of the item.
    project.ProjectItems.resize(2);
    ProjectFile::Write(path, project);
    // Taken while the project is still valid, since it stands for what the first Write put on
    // disk.
    const std::string before = ProjectFile::Format(project);
    project.ProjectItems[1].ProcessData.FluidName = "\xe9t\xe9";
    try {
        ProjectFile::Write(path, project);
        ADD_FAILURE() << "the project was written";
    } catch (const Error& e) {
        EXPECT_STREQ(
            e.what(),
            "'ProjectItems[1].ProcessData.FluidName': the text is not UTF-8, so the project cannot be written");
    }
    // Opened in binary mode so that line breaks arrive as stored. A refused Write must leave the
    // earlier file in place, byte for byte.
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

}  // namespace
}  // namespace korvane

namespace korvane {
namespace {

// Sets only the units; the clock stays as it is, so tests here must not expect a particular order
// date.
class ProjectFileVersionTest : public ::testing::Test {
protected:
    void SetUp() override { DefaultUnits::Reset(); }
};

// The fields of version 2 round-trip; a project that uses none of them stays version 1 and names none.
TEST_F(ProjectFileVersionTest, TheVersionSaysWhatTheFileHolds) {
    sProject plain;
    plain.ProjectItems.emplace_back();
    const std::string v1 = ProjectFile::Format(plain);
    EXPECT_EQ(v1.rfind("{\n  \"version\": 1,", 0), 0u);
    for (const char* key : {"\"Basis\"", "\"DutyPoints\"", "\"Arrangement\"", "\"Suction\"", "\"NPSHRatio\""})
        EXPECT_EQ(v1.find(key), std::string::npos) << key;

    sProject full = plain;
    sProjectItem& item = full.ProjectItems[0];
    // The brace lists fill fields in the order they are declared; a field inserted in the middle
    // of a record shifts the values after it.
    item.DutyPoints = {{"Normal", "90", "48"}, {"Minimum", "40", "55"}};
    item.Arrangement = {"2", "1", "series", true, "1200", "3000", "trimmed", "20", "ft", "1:2000;0.5:3000", "0.15"};
    item.Liquid = {true, "0.1", "bara"};
    item.Suction = {"1.5", "bara", "-2", "m", "0.4", "m"};
    item.Frequency = "60";
    item.NPSHRatio = "1.3";
    full.Basis = {"60", "US", true, "1.5"};
    const std::string v2 = ProjectFile::Format(full);
    EXPECT_EQ(v2.rfind("{\n  \"version\": 2,", 0), 0u);
    EXPECT_TRUE(ProjectFile::Parse(v2, "p.kvp") == full);
    // Any one of them alone makes the file version 2.
    sProject one = plain;
    // A single flag is enough: Format looks at the contents, not at a stored version number.
    one.ProjectItems[0].Liquid.bWater = true;
    EXPECT_EQ(ProjectFile::Format(one).rfind("{\n  \"version\": 2,", 0), 0u);
}

// The example of docs/formats.md, "Project file", reads as it says.
TEST_F(ProjectFileVersionTest, TheDocumentedExampleReads) {
    std::ifstream in(std::string(KORVANE_DOCS_DIR) + "/formats.md");
    const std::string md((std::istreambuf_iterator<char>(in)), {});
    const auto open = md.find("```json\n{\n  \"version\": 2,");
    ASSERT_NE(open, std::string::npos);
    // Step over the opening fence and its language word, 3 + 4 + 1 = 8 characters, to land on the
    // brace.
    const auto body = open + 8;
    const sProject p = ProjectFile::Parse(md.substr(body, md.find("```", body) - body), "formats.md");
    ASSERT_EQ(p.ProjectItems.size(), 1u);
    const sProjectItem& item = p.ProjectItems[0];
    EXPECT_EQ(item.Arrangement.Running, "2");
    EXPECT_EQ(item.Arrangement.Standby, "1");
    EXPECT_EQ(item.DutyPoints.at(0).Name, "Minimum");
    EXPECT_TRUE(item.Liquid.bWater);
    EXPECT_EQ(item.Suction.Level, "2");
    EXPECT_EQ(p.Basis.Units, "US");
    EXPECT_NO_THROW(ItemRating::CheckArrangement(item, p.Basis));
}

TEST_F(ProjectFileVersionTest, DutyPointsAreAddedAndRemovedByTheirLine) {
    sProjectItem item;
    // An index equal to the number of lines adds one: [0] on the empty list, then [1] when there
    // is one line.
    item = ProjectFile::SetField(item, "DutyPoints[0].Name", "Normal");
    item = ProjectFile::SetField(item, "DutyPoints[0].Flow", "90");
    item = ProjectFile::SetField(item, "DutyPoints[1].Name", "Minimum");
    ASSERT_EQ(item.DutyPoints.size(), 2u);
    EXPECT_EQ(item.DutyPoints[0].Flow, "90");
    // With two lines the next index is 2, so 3 would leave a gap and is refused.
    EXPECT_THROW(ProjectFile::SetField(item, "DutyPoints[3].Name", "x"), Error);  // only the next line
    // Emptying the only text of the last line removes it, so the list goes from two lines to one.
    item = ProjectFile::SetField(item, "DutyPoints[1].Name", "");
    EXPECT_EQ(item.DutyPoints.size(), 1u);
}

// Values a rating could not read are refused as they are set, naming the field.
TEST_F(ProjectFileVersionTest, ArrangementValuesAreCheckedAsTheyAreSet) {
    const struct {
        const char* path;
        const char* value;
        const char* message;
    } bad[] = {
        {"Arrangement.Running", "0", "Arrangement.Running: '0' is not a count from 1 to 20"},
        {"Arrangement.Connection", "both", "Arrangement.Connection: 'both' is not parallel or series"},
        {"Arrangement.Impeller", "small", "Arrangement.Impeller: 'small' is not largest or trimmed"},
        {"Arrangement.MaxSpeed", "fast", "Arrangement.MaxSpeed: 'fast' is not a speed in rpm"},
        {"Arrangement.Profile", "1-2000", "Arrangement.Profile: '1-2000' is not a flow fraction and hours"},
        {"Arrangement.Profile", "2:2000", "Arrangement.Profile: a step takes a flow fraction from 0.01 to 1"},
        {"Frequency", "55", "Frequency: '55' is not 50 or 60 (Hz)"},
        {"NPSHRatio", "0.8", "NPSHRatio: expected a ratio NPSHa / NPSHr from 1 to 10"},
        {"Suction.UnitPressure", "bar", "Suction.UnitPressure: unknown unit"},
        {"DutyPoints[0].Flow", "-5", "DutyPoints[0].Flow: the value must be above 0"},
    };
    for (const auto& c : bad) {
        // Stays at this word if nothing is thrown, so an accepted value fails the comparison below
        // and shows up as such.
        std::string message = "accepted";
        try {
            // A new item each time keeps the cases apart. It has no duty points, so DutyPoints[0]
            // is the next line and the refusal concerns the value, not the index.
            ProjectFile::SetField(sProjectItem(), c.path, c.value);
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message) << c.path;
    }
    EXPECT_THROW(ProjectFile::SetBasisField(sProjectBasis(), "Units", "imperial"), Error);
    EXPECT_EQ(ProjectFile::SetBasisField(sProjectBasis(), "Frequency", "60").Frequency, "60");
}

// Scaling by 60/50 alone would turn 2900 into 3480 and 1450 into 1740, but the expected speeds are
// 3500 and 1750; 1200 does follow the plain ratio to 1440. At 50 Hz the speed comes back
// unchanged.
TEST(ItemRatingTest, CatalogueSpeedsMapToSixtyHertzByTheirPoles) {
    const struct {
        std::int32_t at50, at60;
    } cases[] = {{2900, 3500}, {1450, 1750}, {960, 1160}, {720, 870}, {2950, 3560}, {1200, 1440}};
    for (const auto& c : cases) EXPECT_EQ(ItemRating::SpeedAt(c.at50, 60), c.at60) << c.at50;
    EXPECT_EQ(ItemRating::SpeedAt(2900, 50), 2900);
}

}  // namespace
}  // namespace korvane
