/*
 * Checks the pump table of the catalogue: its columns, storing, changing and deleting pumps,
 * lookups by key and by name, sorted lists, passes over rows, and the key index. Most tests build
 * pumps with MakePump, write them through Pumps, read them back and compare against Stored values,
 * because a float loses digits on its way through the file. The tests share process-wide state
 * such as SqlQuery::dataBaseName, SqlQuery::bReadOnly and the document handler, so a test that
 * changes the read-only flag or the handler puts it back before it goes on or ends.
 */
#include "korvane/catalogue/Pumps.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/PumpTypes.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TranslatePumpName.hpp"
#include "korvane/host/ComboBox.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "support/CatalogueFixture.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"
#include "units/FileBytes.hpp"

namespace korvane {
namespace {

// A pump whose every stored curve value is distinct, so a column mix-up shows.
sPump MakePump(std::string type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
               std::string suffix = "") {
    // Speed comes before the two model numbers here, while a pump name has it last:
    // MakePump("OH2", 2900, 50, 200, "A") is OH2-50-200-A-2900. All three are plain integers, so
    // the compiler does not notice a swap.
    sPump pump;
    pump.type = std::move(type);
    pump.speed = speed;
    pump.model1 = model1;
    pump.model2 = model2;
    pump.suffix = std::move(suffix);
    // The sizes differ from the model numbers and from each other's offset, so models 50 and 200
    // give sizes 51 and 202 and a size read from a model column shows.
    pump.size1 = model1 + 1;
    pump.size2 = model2 + 2;
    for (std::size_t i = 0; i < 5; ++i) {
        sPumpCurve& c = pump.pumpCurves[i];
        // Each curve gets a thousand of its own, 1000 for curve 0 up to 5000 for curve 4, so a
        // value read from another curve's column is off by at least a thousand.
        float base = 1000.0f * static_cast<float>(i + 1);
        c.ImpSize = base + 0.37f;
        c.ImpSizeNPSH = base + 0.5f;
        c.QBEP = base + 1.1f;
        c.HBEP = base + 1.2f;
        c.BEP = base + 1.3f;
        for (std::size_t k = 0; k < 5; ++k) {
            float f = static_cast<float>(k);
            // The flows of curve 0 run 1000, 1020, 1040, 1060, 1080. The test of passes by end
            // flow relies on that last value, so changing the step or the base changes its cases.
            c.Q[k] = 20.0f * f + base;
            c.H[k] = 50.0f - f * f + base;
            c.Coeff[k] = 0.25f * f + 3.0f;
            c.QPower[k] = 21.0f * f + base;
            c.Power[k] = 5.5f + f + base;
            c.CoeffPower[k] = 0.125f * f - 7.0f;
        }
        // The NPSH tables have ten points, not five, and leave out the base: their values tell the
        // points of a curve apart, from 0.1 to 90.1 for the flow, but are the same in all five
        // curves.
        for (std::size_t k = 0; k < 10; ++k) {
            float f = static_cast<float>(k);
            c.QNPSH[k] = 10.0f * f + 0.1f;
            c.NPSH[k] = 2.0f + 0.3f * f;
            c.NPSHCoeff[k] = -0.01f * f;
        }
    }
    return pump;
}

// The value a float has after it was written (7 significant digits) and read back.
float Stored(float value) {
    // FloatStored gives the stored decimal as a double, and narrowing it yields the float a reader
    // gets. Seven digits do not always bring back the same float, so comparing with the unrounded
    // value could fail in the last bit.
    return static_cast<float>(FloatStored(value));
}

// Rounds point by point and keeps the length, so that tables of five and of ten points can each be
// compared whole with one EXPECT_EQ.
template <std::size_t N>
std::array<float, N> Stored(const std::array<float, N>& values) {
    std::array<float, N> out{};
    for (std::size_t k = 0; k < N; ++k) out[k] = Stored(values[k]);
    return out;
}

// `read` holds the values of `written` as stored.
void ExpectStoredCurves(const sPump& read, const sPump& written) {
    // Only `written` is rounded; `read` must equal it exactly, with no tolerance. Sizes, Parent,
    // NumCurve and the identity are not compared here, so tests that care about them check them
    // separately. The streamed index tells which curve differs.
    for (std::size_t i = 0; i < 5; ++i) {
        const sPumpCurve& x = read.pumpCurves[i];
        const sPumpCurve& y = written.pumpCurves[i];
        EXPECT_EQ(x.ImpSize, Stored(y.ImpSize)) << i;
        EXPECT_EQ(x.ImpSizeNPSH, Stored(y.ImpSizeNPSH)) << i;
        EXPECT_EQ(x.QBEP, Stored(y.QBEP)) << i;
        EXPECT_EQ(x.HBEP, Stored(y.HBEP)) << i;
        EXPECT_EQ(x.BEP, Stored(y.BEP)) << i;
        EXPECT_EQ(x.Q, Stored(y.Q)) << i;
        EXPECT_EQ(x.H, Stored(y.H)) << i;
        EXPECT_EQ(x.Coeff, Stored(y.Coeff)) << i;
        EXPECT_EQ(x.QPower, Stored(y.QPower)) << i;
        EXPECT_EQ(x.Power, Stored(y.Power)) << i;
        EXPECT_EQ(x.CoeffPower, Stored(y.CoeffPower)) << i;
        EXPECT_EQ(x.QNPSH, Stored(y.QNPSH)) << i;
        EXPECT_EQ(x.NPSH, Stored(y.NPSH)) << i;
        EXPECT_EQ(x.NPSHCoeff, Stored(y.NPSHCoeff)) << i;
    }
}

// Keeps the order of the pumps, so comparing the result with a list checks both which pumps came
// back and in what order.
std::vector<std::string> Names(const std::vector<sPump>& pumps) {
    std::vector<std::string> names;
    for (const sPump& p : pumps) names.push_back(p.GetPumpName());
    return names;
}

using PumpsTest = test::CatalogueFixture;

// Builds the full expected column list from a pattern instead of writing it out: 6 identity
// columns, 5 curves of 70 columns each and the suffix make 357.
TEST_F(PumpsTest, TableHasTheIdentityTheFiveCurvesAndTheSuffix) {
    std::vector<std::pair<std::string, std::string>> expected = {{"Type", "nvarchar(128)"}, {"Model1", "int"},
                                                                 {"Model2", "int"},         {"Size1", "int"},
                                                                 {"Size2", "int"},          {"Speed", "int"}};
    // The order of this list is the order of the columns in the table. A count of 0 stands for a
    // single column without a number, such as Curve0_ImpSize; a count of 5 gives H0 to H4. The
    // counts add up to 5 single columns, 7 tables of five and 3 of ten, hence 70.
    const std::vector<std::pair<std::string, int>> curve = {
        {"ImpSize", 0},     {"H", 5},          {"Q", 5},          {"QNPSH", 10}, {"NPSH", 10},
        {"ImpSizeNPSH", 0}, {"NPSHCoeff", 10}, {"Efficiency", 5}, {"Coeff", 5},  {"QBEP", 0},
        {"HBEP", 0},        {"BEP", 0},        {"QPower", 5},     {"Power", 5},  {"CoeffPower", 5}};
    for (int i = 0; i < 5; ++i)
        for (const auto& [name, count] : curve) {
            std::string column = "Curve" + std::to_string(i) + "_" + name;
            if (count == 0) expected.emplace_back(column, "float");
            for (int k = 0; k < count; ++k) expected.emplace_back(column + std::to_string(k), "float");
        }
    expected.emplace_back("sufix", "nvarchar(128)");
    EXPECT_TRUE(test::HasColumns(path, "Pumps", expected));

    auto columns = test::TableColumns(path, "Pumps");
    // An ASSERT, because the fixed positions below would index past the end of a shorter list.
    ASSERT_EQ(columns.size(), 357u);
    // Positions are counted from 1, hence the "- 1". Curve 0 starts at 7, after the six identity
    // columns; its Efficiency0 is 42 columns further on, at 49; curve 1 starts at 7 + 70 = 77.
    EXPECT_EQ(columns[7 - 1].first, "Curve0_ImpSize");
    EXPECT_EQ(columns[49 - 1].first, "Curve0_Efficiency0");
    EXPECT_EQ(columns[77 - 1].first, "Curve1_ImpSize");
    EXPECT_EQ(columns[357 - 1].first, "sufix");
    EXPECT_EQ(Pumps::ColumnNames().size(), 357u);
}

// Stores one pump and looks at it twice: through Pumps, as a caller sees it, and through a raw
// connection, as the file holds it.
TEST_F(PumpsTest, AddedPumpReadsBackWithItsCurvesAndZeroEfficiencyColumns) {
    const sPump pump = MakePump("OH2", 2900, 50, 200, "A");
    Pumps::Add(pump);
    std::optional<sPump> back = Pumps::GetDetails("OH2", 2900, 50, 200, "A");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->GetPumpName(), "OH2-50-200-A-2900");
    EXPECT_EQ(back->size1, 51);
    EXPECT_EQ(back->size2, 202);
    ExpectStoredCurves(*back, pump);  // Add stores the coefficients as given
    for (std::size_t i = 0; i < 5; ++i) {
        // Parent is a pointer back to the owning pump, and the pump was returned by value inside
        // an optional. It has to point at this very copy, not at the object the reader filled.
        EXPECT_EQ(back->pumpCurves[i].Parent, &*back);
        EXPECT_EQ(back->pumpCurves[i].NumCurve, static_cast<std::int32_t>(i));
    }
    test::RawDb raw(path);
    // Adds up all 25 efficiency columns in one query; the closing "0" completes the last " + ". A
    // NULL in one of them would make the whole sum NULL, so "0.0" also shows that each was
    // written.
    std::string sum = "SELECT ";
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 5; ++k) sum += "Curve" + std::to_string(i) + "_Efficiency" + std::to_string(k) + " + ";
    EXPECT_EQ(raw.Rows(sum + "0 FROM Pumps")[0][0], "0.0");
    // The raw text shows the rounding to seven digits: 1000.37 and 5001.1, without the tail of
    // digits the floats have in binary.
    EXPECT_EQ(raw.Rows("SELECT Curve0_ImpSize, Curve4_QBEP FROM Pumps")[0],
              (std::vector<std::string>{"1000.37", "5001.1"}));
    // The suffix is part of the key: asking with an empty one does not find the pump stored with
    // "A".
    EXPECT_FALSE(Pumps::GetDetails("OH2", 2900, 50, 200, "").has_value());
}

TEST_F(PumpsTest, UpdateRefitsTheCoefficientsAndCanMoveThePump) {
    Pumps::Add(MakePump("OH2", 2900, 50, 200));
    sPump changed = MakePump("OH2", 1450, 65, 250, "B");
    // New heads for curve 2 no longer match the made-up coefficients 3, 3.25, 3.5 and so on, so a
    // refit has to change them.
    changed.pumpCurves[2].H = {60, 58, 55, 50, 42};
    sPump refitted = changed;
    refitted.ComputeCoeff();
    // Guards the test itself: if the fit gave the old coefficients again, the checks below would
    // pass without any refit.
    ASSERT_NE(refitted.pumpCurves[2].Coeff, changed.pumpCurves[2].Coeff);

    // The first five arguments are the old key, which finds the row; the new key comes from
    // `changed`. Both differ here in speed, models and suffix, so the row moves from
    // OH2-50-200-2900 to OH2-65-250-B-1450.
    Pumps::Update("OH2", 2900, 50, 200, "", changed);
    EXPECT_EQ(changed.pumpCurves[2].Coeff, refitted.pumpCurves[2].Coeff);  // the caller's record too
    EXPECT_FALSE(Pumps::IsAvailable("OH2", 2900, 50, 200, ""));
    std::optional<sPump> moved = Pumps::GetDetails("OH2-65-250-B-1450");
    ASSERT_TRUE(moved.has_value());
    ExpectStoredCurves(*moved, refitted);
    EXPECT_EQ(moved->size1, 66);
}

TEST_F(PumpsTest, DuplicatesDeleteAndKeysHoldingSqlText) {
    sPump first = MakePump("OH1", 2900, 32, 160);
    sPump second = first;
    // Size is not part of the key, so both rows have the same key and the size tells which of them
    // a lookup returned.
    second.size1 = 77;
    Pumps::Add(first);
    Pumps::Add(second);
    EXPECT_EQ(Pumps::GetDetails("OH1", 2900, 32, 160, "")->size1, 77);  // the later row wins
    EXPECT_EQ(Pumps::GetAllDetails().size(), 2u);
    // One Delete removes both rows of the key; if a row were left, IsAvailable would still find
    // it.
    Pumps::Delete("OH1", 2900, 32, 160, "");
    EXPECT_FALSE(Pumps::IsAvailable("OH1", 2900, 32, 160, ""));

    // Quotes, semicolons and comment marks in a type or suffix must be stored and compared as
    // plain text. The row count of 1 at the end shows that the table is still there and holds just
    // this pump.
    const std::string evil = "x'; DROP TABLE Pumps; --";
    Pumps::Add(MakePump(evil, 2900, 1, 2, "\"; DELETE FROM Pumps"));
    EXPECT_TRUE(Pumps::IsAvailable(evil, 2900, 1, 2, "\"; DELETE FROM Pumps"));
    EXPECT_EQ(Pumps::GetDetails(evil, 2900, 1, 2, "\"; DELETE FROM Pumps")->type, evil);
    EXPECT_EQ(test::RowCount(path, "Pumps"), 1);
}

TEST_F(PumpsTest, GetDetailsByName) {
    Pumps::Add(MakePump("OH2", 2900, 50, 200));
    Pumps::Add(MakePump("OH2", 2900, 50, 200, "A"));
    // Pairs of a name asked for and the name found, empty when there is no such pump. A name must
    // match in full: too few parts, a model that is no number, characters after the speed, an
    // unknown suffix and another letter case all find nothing.
    const std::vector<std::pair<std::string, std::string>> cases = {{"OH2-50-200-2900", "OH2-50-200-2900"},
                                                                    {"OH2-50-200-A-2900", "OH2-50-200-A-2900"},
                                                                    {"OH2-50", ""},
                                                                    {"OH2-X-200-2900", ""},
                                                                    {"OH2-50-200-2900x", ""},
                                                                    {"", ""},
                                                                    {"OH2-50-200-B-2900", ""},
                                                                    {"oh2-50-200-2900", ""}};
    for (const auto& [name, found] : cases) {
        std::optional<sPump> pump = Pumps::GetDetails(name);
        EXPECT_EQ(pump ? pump->GetPumpName() : "", found) << name;
    }
    auto byKey = Pumps::GetDetails("OH2", 2900, 50, 200, "");
    auto byName = Pumps::GetDetails("OH2-50-200-2900");
    ASSERT_TRUE(byKey && byName);
    // Both records were read from the catalogue, so this also expects that rounding a value
    // already read back leaves it as it is.
    ExpectStoredCurves(*byName, *byKey);

    SqlQuery::dataBaseName = dir.File("missing.sdf");  // a failing query is no pump either
    EXPECT_FALSE(Pumps::GetDetails("OH2-50-200-2900").has_value());
}

TEST_F(PumpsTest, AllDetailsAreOrderedAndFilteredByExactTypeAndSpeed) {
    // Added out of order on purpose, so that the sorted lists below cannot come out right merely
    // by following the order of adding.
    for (auto [type, speed, m1, m2] : std::vector<std::tuple<const char*, int, int, int>>{{"OH2", 2900, 80, 315},
                                                                                          {"OH1", 1450, 32, 160},
                                                                                          {"OH2", 2900, 50, 250},
                                                                                          {"OH1", 2900, 40, 160},
                                                                                          {"VS4", 2900, 10, 10},
                                                                                          {"OH1", 2900, 32, 200},
                                                                                          {"OH2", 2900, 50, 200},
                                                                                          {"OH2", 1450, 50, 200}})
        Pumps::Add(MakePump(type, speed, m1, m2));
    // Both filters apply together: VS4 drops out by type and the two 1450 pumps by speed. The rest
    // is sorted by type, then by model numbers as numbers.
    EXPECT_EQ(Names(Pumps::GetAllDetails({"OH1", "OH2"}, {2900})),
              (std::vector<std::string>{"OH1-32-200-2900", "OH1-40-160-2900", "OH2-50-200-2900", "OH2-50-250-2900",
                                        "OH2-80-315-2900"}));
    EXPECT_EQ(Names(Pumps::GetAllDetails("OH1", 1450)), std::vector<std::string>{"OH1-32-160-1450"});
    EXPECT_TRUE(Pumps::GetAllDetails("oh2", 2900).empty());
    // Speed sorts before the models, so the 1450 pump comes ahead of the OH1 pumps at 2900.
    EXPECT_EQ(Pumps::GetAllDetails().front().GetPumpName(), "OH1-32-160-1450");
    EXPECT_EQ(Pumps::GetAllDetails().size(), 8u);
}

// The order of every pump is the catalogue's own ORDER BY over bytes and numbers, ties in the order added.
TEST_F(PumpsTest, AllDetailsFollowTheCatalogueOrderOfBytesNumbersAndAdding) {
    // Rows picked to trip a wrong comparison: types that are prefixes of one another (OH, OH1,
    // OH10), an empty type, lower case, a negative model, and a type starting with byte 0xC3,
    // which sorts after ASCII only when bytes are compared as unsigned. The key OH1/2900/32/160
    // occurs three times, with suffixes B, A, B.
    for (auto [type, speed, m1, m2, suffix] :
         std::vector<std::tuple<const char*, int, int, int, const char*>>{{"OH1", 2900, 32, 160, "B"},
                                                                          {"oh1", 2900, 32, 160, ""},
                                                                          {"OH10", 960, 1, 1, ""},
                                                                          {"\xc3\x96H1", 2900, 32, 160, ""},
                                                                          {"OH1", 2900, 32, 160, "A"},
                                                                          {"OH1", 2900, -5, 160, ""},
                                                                          {"OH1", 1450, 100, 20, ""},
                                                                          {"", 2900, 1, 1, ""},
                                                                          {"OH", 2900, 1, 1, ""},
                                                                          {"OH1", 2900, 32, 160, "B"}})
        Pumps::Add(MakePump(type, speed, m1, m2, suffix));
    // Equal keys differ in their suffixes, so the order added shows too.
    const auto key = [](const std::string& type, int speed, int m1, int m2, const std::string& suffix) {
        return type + "/" + std::to_string(speed) + "/" + std::to_string(m1) + "/" + std::to_string(m2) + "/" + suffix;
    };
    // The expected order comes from the database itself, with rowid settling ties in the order of
    // adding. The suffix is read but not sorted by, so B, A, B must stay as they are.
    std::vector<std::string> expected;
    SqlReader reader = SqlQuery::ExecuteReader(
        "SELECT Type, Speed, Model1, Model2, sufix FROM Pumps ORDER BY Type, Speed, Model1, Model2, rowid");
    while (reader.Read())
        expected.push_back(
            key(reader.GetText(0), reader.GetInt32(1), reader.GetInt32(2), reader.GetInt32(3), reader.GetText(4)));
    reader.Close();
    std::vector<std::string> actual;
    for (const sPump& p : Pumps::GetAllDetails()) actual.push_back(key(p.type, p.speed, p.model1, p.model2, p.suffix));
    EXPECT_EQ(actual, expected);
    // A fixed value beside the comparison with the query: the empty type sorts before all others.
    EXPECT_EQ(actual.front(), "/2900/1/1/");
}

TEST_F(PumpsTest, ModelListsHoldDistinctNumbersAndKeepTheChosenOne) {
    for (auto [m1, m2] : std::vector<std::pair<int, int>>{{32, 125}, {32, 160}, {40, 160}, {50, 200}})
        Pumps::Add(MakePump("OH1", 2900, m1, m2));
    // A pump at another speed; its 65 and 315 must not show up in the lists for 2900.
    Pumps::Add(MakePump("OH1", 1450, 65, 315));

    // `before` is the text in the box when it is filled, `selected` the index chosen and `after`
    // the text then shown.
    struct Case {
        std::string before;
        std::int32_t selected;
        std::string after;
    };
    // With the items 32, 40, 50, the text "50" is kept as index 2, an empty text takes the first
    // item, and "99", which is not in the list, leaves nothing selected and clears the text.
    const std::vector<Case> cases = {{"50", 2, "50"}, {"", 0, "32"}, {"99", -1, ""}};
    for (const auto& c : cases) {
        MemoryComboBox combo;
        combo.SetText(c.before);
        Pumps::FillComboBoxModel1(combo, "OH1", 2900);
        EXPECT_EQ(combo.Items, (std::vector<std::string>{"32", "40", "50"}));
        EXPECT_EQ(combo.SelectedIndex, c.selected) << c.before;
        EXPECT_EQ(combo.Text(), c.after) << c.before;
    }
    // Model2 160 belongs to two of the pumps but is listed once, so the kept text has index 1.
    MemoryComboBox combo2;
    combo2.SetText("160");
    Pumps::FillComboBoxModel2(combo2, "OH1", 2900);
    EXPECT_EQ(combo2.Items, (std::vector<std::string>{"125", "160", "200"}));
    EXPECT_EQ(combo2.SelectedIndex, 1);

    // The box still holds three items from the call before, so this shows that an empty type
    // empties the list and does not just add nothing.
    Pumps::FillComboBoxModel2(combo2, "", 2900);
    EXPECT_TRUE(combo2.Items.empty());
}

TEST_F(PumpsTest, OldNameAndDocumentsOfAPump) {
    // Document paths are built on the current directory, so the test moves into its own folder
    // while it runs.
    test::ScopedCurrentDir cwd(dir.Path());
    std::vector<std::string> opened;
    // The handler records the paths instead of opening them.
    auto previous = DocumentOpener::SetHandler([&](const std::string& p) { opened.push_back(p); });

    // The row maps old models 50 and 200 to new models 65 and 250 with suffix A. The unnamed
    // stream is destroyed at the end of the statement, which writes out and closes the file before
    // LoadValues reads it.
    std::ofstream(dir.File("rows.txt")) << "50\t200\t65\t250\tA\n";
    ReadDataBaseFromExcell::ImportFilePath = dir.File("rows.txt");
    TranslatePumpName::LoadValues("OH2");
    EXPECT_EQ(MakePump("OH2", 2900, 65, 250, "A").GetOldName(), "OH2-50-200-2900");
    // A pump without a translation keeps its present name as its old one.
    EXPECT_EQ(MakePump("OH1", 2900, 32, 160).GetOldName(), "OH1-32-160-2900");

    sPumpType type;
    type.Name = "OH2";
    type.Catalogue = "oh2.pdf";
    type.Brochure = "oh2 brochure.pdf";
    PumpTypes::Add(type);
    sPump pump = MakePump("OH2", 2900, 65, 250);
    pump.ExecuteCatalogue();
    pump.ExecuteBrochure();
    MakePump("", 2900, 65, 250).ExecuteCatalogue();  // no type: nothing is opened
    const auto here = std::filesystem::current_path();
    EXPECT_EQ(opened, (std::vector<std::string>{(here / "Catalogues" / "oh2.pdf").string(),
                                                (here / "Brochures" / "oh2 brochure.pdf").string()}));
    // The handler refers to the local `opened`, so it must be replaced before the test ends; the
    // import path is process-wide as well and is cleared for the same reason of not reaching later
    // tests.
    DocumentOpener::SetHandler(previous);
    ReadDataBaseFromExcell::ImportFilePath.clear();
}

// The pumps a pass visits, read in full.
std::vector<sPump> Visited(const std::vector<std::string>& types, const std::vector<std::int32_t>& speeds,
                           PumpFields fields, float endFlow = -INFINITY) {
    // Calls ReadAll on each row visited, so the records are complete whichever fields the pass
    // reads first. With the default end flow of minus infinity no pump is skipped for its flow.
    std::vector<sPump> pumps;
    PumpRows::ForEach(types, speeds, fields, endFlow, [&pumps](PumpRow& row) { pumps.push_back(row.ReadAll()); });
    return pumps;
}

TEST_F(PumpsTest, PassesOverRowsReadEveryFieldOfTheWantedPumps) {
    // The wanted types are passed as OH2, OH1, and the fourth pump differs from a wanted one by
    // letter case only, so matching has to be exact.
    const std::vector<sPump> added = {MakePump("OH2", 2900, 50, 200), MakePump("OH1", 2900, 32, 160, "A"),
                                      MakePump("OH2", 1450, 50, 200), MakePump("oh2", 2900, 65, 250)};
    for (const sPump& p : added) Pumps::Add(p);
    for (PumpFields fields : {PumpFields::Envelope, PumpFields::All}) {
        const auto pumps = Visited({"OH2", "OH1"}, {2900}, fields);
        // In the order added, each with every stored value in its own field.
        ASSERT_EQ(Names(pumps), (std::vector<std::string>{"OH2-50-200-2900", "OH1-32-160-A-2900"}));
        EXPECT_EQ(pumps[1].size1, 33);
        EXPECT_EQ(pumps[1].size2, 162);
        for (std::size_t n = 0; n < 2; ++n) {
            ExpectStoredCurves(pumps[n], added[n]);
            // Records are moved as the vector grows, so Parent has to follow each pump to its
            // final place.
            EXPECT_EQ(pumps[n].pumpCurves[3].Parent, &pumps[n]);
        }
    }
    // The envelope pass has the envelope of curves 0 and 4 before anything else is read.
    PumpRows::ForEach({"OH1"}, {2900}, PumpFields::Envelope, [&](PumpRow& row) {
        // These checks must come before ReadAll: until then model1 is still 0, which shows that
        // the pass has not read the rest of the row. ReadAll then fills in 32.
        EXPECT_EQ(row.Pump().type, "OH1");
        EXPECT_EQ(row.Pump().pumpCurves[4].Q, Stored(added[1].pumpCurves[4].Q));
        EXPECT_EQ(row.Pump().pumpCurves[0].BEP, Stored(added[1].pumpCurves[0].BEP));
        EXPECT_EQ(row.Pump().model1, 0);
        EXPECT_EQ(row.ReadAll().model1, 32);
    });
}

TEST_F(PumpsTest, PassesSkipPumpsEndingBeforeTheFlowButNoneThatReachIt) {
    // An end flow whose stored decimal lies below the float itself: the engine compares the decimal, and the
    // pump must still be visited at exactly its end flow.
    float end = 0;
    // Tries 1080.01, 1080.02 and so on until a float is found whose seven-digit decimal is smaller
    // than the float itself. It stays 0 if there is none, and the ASSERT then stops the test
    // instead of letting it pass without its special case.
    for (int k = 1; k < 100 && end == 0; ++k) {
        const float v = 1080.0f + 0.01f * static_cast<float>(k);
        if (FloatStored(v) < static_cast<double>(v)) end = v;
    }
    ASSERT_NE(end, 0.0f);
    sPump reaching = MakePump("OH1", 2900, 40, 250);
    // The last flow of curve 0 is the end flow a pass compares with.
    reaching.pumpCurves[0].Q[4] = end;
    sPump noCurve0 = MakePump("OH1", 2900, 50, 250);
    // With all coefficients of curve 0 at zero, its end flow does not count: the pump is visited
    // in every case below, although the flow stored for it is only 1.
    noCurve0.pumpCurves[0].Coeff.fill(0.0f);
    noCurve0.pumpCurves[0].Q[4] = 1.0f;
    Pumps::Add(MakePump("OH1", 2900, 32, 160));  // ends at 1080
    Pumps::Add(reaching);
    Pumps::Add(noCurve0);
    // The limit itself still counts as reached: 1080 visits the pump ending at 1080, and `end`
    // visits the one ending there though its stored decimal is smaller. One float step above `end`
    // skips that pump too.
    const struct {
        float endFlow;
        std::vector<std::string> visited;
    } cases[] = {
        {1080.0f, {"OH1-32-160-2900", "OH1-40-250-2900", "OH1-50-250-2900"}},
        {end, {"OH1-40-250-2900", "OH1-50-250-2900"}},
        {std::nextafter(end, INFINITY), {"OH1-50-250-2900"}},
        {-INFINITY, {"OH1-32-160-2900", "OH1-40-250-2900", "OH1-50-250-2900"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Names(Visited({"OH1"}, {2900}, PumpFields::Envelope, c.endFlow)), c.visited) << c.endFlow;

    // A value that is no number is read, and so reported, whatever the flow.
    SqlQuery::ExecuteNonQuery("UPDATE Pumps SET Curve0_Q4 = 'many' WHERE Model1 = 32");
    // At a flow of 5000 a pump ending at 1080 would be skipped, yet the text in its end flow must
    // still raise the error.
    EXPECT_THROW(Visited({"OH1"}, {2900}, PumpFields::Envelope, 5000.0f), DatabaseError);
}

TEST_F(PumpsTest, PassesReportTheFirstColumnWithoutANumberOnlyForAWantedPump) {
    Pumps::Add(MakePump("OH1", 2900, 32, 160));
    Pumps::Add(MakePump("OH2", 2900, 50, 200));
    // Beyond the first hundred columns of the row, and one before it, so the first of the two is named.
    SqlQuery::ExecuteNonQuery("UPDATE Pumps SET Curve4_HBEP = NULL, Curve4_Q0 = 'x' WHERE Model1 = 50");
    for (PumpFields fields : {PumpFields::Envelope, PumpFields::All}) {
        // The damaged row belongs to OH2, so a pass over OH1 alone must not stumble on it.
        EXPECT_EQ(Names(Visited({"OH1"}, {2900}, fields)), (std::vector<std::string>{"OH1-32-160-2900"}));
        // A try block rather than EXPECT_THROW, because the message is checked too. Curve4_Q0
        // stands before Curve4_HBEP in the table, so it is the one named, although the UPDATE sets
        // HBEP first.
        try {
            Visited({"OH2"}, {2900}, fields);
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("Curve4_Q0"), std::string::npos) << e.what();
        }
    }
}

TEST_F(PumpsTest, KeyLookupsUseAnIndexThatTheFirstWriteAddsToAnOlderFile) {
    // Asks the engine how it would run a lookup by the full key. Column 3 of the plan is its
    // description, which names the index when one is used.
    const auto plan = [] {
        std::string text;
        SqlReader reader = SqlQuery::ExecuteReader(
            "EXPLAIN QUERY PLAN SELECT * FROM Pumps WHERE Type = ? AND Speed = ? AND Model1 = ? AND Model2 = ? "
            "AND sufix = ?",
            {"OH1", 2900, 32, 160, ""});
        while (reader.Read()) text += reader.GetText(3) + "\n";
        return text;
    };
    const auto indexed = [] {
        return SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = 'PumpsKey'") >
               0;
    };
    EXPECT_TRUE(indexed());
    EXPECT_NE(plan().find("PumpsKey"), std::string::npos) << plan();

    // A file without it, as another tool may write one, is read all the same.
    Pumps::Add(MakePump("OH1", 2900, 32, 160));
    // Dropping the index turns the file into one written without it.
    SqlQuery::ExecuteNonQuery("DROP INDEX PumpsKey");
    EXPECT_TRUE(Pumps::GetDetails("OH1-32-160-2900").has_value());
    // The lookup above worked by itself and, being a read, did not create the index.
    EXPECT_FALSE(indexed());
    // It constrains nothing: the same key twice is stored, and the write brings the index back.
    Pumps::Add(MakePump("OH1", 2900, 32, 160));
    EXPECT_TRUE(indexed());
    EXPECT_EQ(Pumps::GetAllDetails().size(), 2u);
}

TEST_F(PumpsTest, AnOlderFileWithoutTheKeyIndexChangesOnlyWithAWriteThatChangesItsPumps) {
    Pumps::Add(MakePump("OH1", 2900, 32, 160));
    SqlQuery::ExecuteNonQuery("DROP INDEX PumpsKey");
    // Looks through a raw connection of its own rather than SqlQuery, so the check does not depend
    // on the code under test.
    const auto indexed = [&] {
        return test::RawDb(path).Rows("SELECT name FROM sqlite_master WHERE name = 'PumpsKey'").size() == 1;
    };
    // Taken after the index is dropped. Comparing the whole file byte by byte catches a change of
    // any kind, not only a new index.
    const std::string before = test::ReadBytes(path);
    // Reads, also in a read scope and with the catalogue opened read-only, and writes that find no pump.
    {
        SqlReadScope scope;
        EXPECT_EQ(Pumps::GetAllDetails().size(), 1u);
        EXPECT_TRUE(Pumps::GetDetails("OH1-32-160-2900").has_value());
    }
    SqlQuery::bReadOnly = true;
    EXPECT_EQ(Pumps::GetAllDetails().size(), 1u);
    // The flag is process-wide and must be off again before the writes below, which would
    // otherwise be refused instead of finding no pump.
    SqlQuery::bReadOnly = false;
    // No pump has models 99 and 99, so neither this Delete nor the Update changes a row, and
    // neither may add the index.
    Pumps::Delete("OH1", 2900, 99, 99, "");
    sPump absent = MakePump("OH1", 2900, 99, 99);
    Pumps::Update("OH1", 2900, 99, 99, "", absent);
    EXPECT_EQ(test::ReadBytes(path), before);
    EXPECT_FALSE(indexed());

    // The first write that changes pumps adds it, with its rows: a failing transaction leaves neither.
    try {
        SqlTransaction transaction;
        Pumps::Add(MakePump("OH1", 2900, 40, 200));
        // Leaves the scope before Commit, so the destructor of the transaction takes back the
        // added pump together with the index.
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(test::ReadBytes(path), before);
    {
        // Two adds in one transaction: the first brings the index back, the second finds it there.
        // With the pump from the start that makes three.
        SqlTransaction transaction;
        Pumps::Add(MakePump("OH1", 2900, 40, 200));
        Pumps::Add(MakePump("OH1", 2900, 50, 250));
        transaction.Commit();
    }
    EXPECT_TRUE(indexed());
    EXPECT_EQ(Pumps::GetAllDetails().size(), 3u);
}

// Needs no catalogue, so it is a plain TEST without the fixture.
TEST(PumpsPower, ShaftPowerFromEfficiency) {
    // 1000 kg/m3 * 9.81 * 100 m3/h * 50 m / 3600 = 13625 W hydraulic, over 0.75.
    EXPECT_FLOAT_EQ(Pumps::GetPBHP(100, 50, 1000, 0.75f), 18166.666f);
    // An efficiency of zero counts as 0.00001, so the result is a very large but finite 1.3625e9 W
    // instead of a division by zero.
    EXPECT_FLOAT_EQ(Pumps::GetPBHP(100, 50, 1000, 0), 13625.0f / 0.00001f);
}

}  // namespace
}  // namespace korvane
