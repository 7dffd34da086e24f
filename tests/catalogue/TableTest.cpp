/*
 * Exercises the Table template through two small tables defined here. A description struct names
 * the record type and the columns, and optionally the key and the sort order; the static calls of
 * the derived class turn records into rows and back. Key values are passed in the order of Key,
 * here Name and then KW. The calls work on the file prepared by the base fixture, and several
 * tests write or read it through RawDb to see or set what is really stored.
 */
#include "korvane/catalogue/Table.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "support/CatalogueFixture.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// A table with one column of every kind and a float in its key.
struct sGadget {
    std::string Name;
    std::int32_t Count = 0;
    float KW = 0;
    bool bSpare = false;
    std::string Note;
};

// Each column ties a name in the file to a member of the record, and the list order is the column
// order in the file. The two names may differ: Spare is held in bSpare.
struct GadgetTable {
    using Record = sGadget;
    static constexpr std::string_view Name = "Gadgets";
    static constexpr auto Columns = std::to_array<Column<sGadget>>({
        NVarChar128("Name", &sGadget::Name),
        Int("Count", &sGadget::Count),
        Float("KW", &sGadget::KW),
        Flag("Spare", &sGadget::bSpare),
        NVarChar1024("Note", &sGadget::Note),
    });
    // The two columns together select rows, but they are not a unique constraint: equal keys can
    // be added more than once.
    static constexpr auto Key = std::to_array<std::string_view>({"Name", "KW"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"KW"});
};

// Has no members of its own and is used only through static calls; the rows live in the file.
class Gadgets : public Table<GadgetTable> {};

// Rows in the order they were added.
struct LogTable {
    using Record = sGadget;
    static constexpr std::string_view Name = "Log";
    // Only Name is mapped, so the other members of the record are not stored. With no Key or
    // OrderBy, rows come back in the order they were added.
    static constexpr auto Columns = std::to_array<Column<sGadget>>({NVarChar128("Name", &sGadget::Name)});
};
class Log : public Table<LogTable> {};

// Leaves bSpare false and Note empty, so a test sets those only where they matter.
sGadget MakeGadget(std::string name, float kw, std::int32_t count = 0) {
    sGadget g;
    g.Name = std::move(name);
    g.KW = kw;
    g.Count = count;
    return g;
}

class TableTest : public test::CatalogueFixture {
protected:
    void SetUp() override {
        // The base has to run first, because it prepares the file in which the table is created.
        CatalogueFixture::SetUp();
        Gadgets::CreateTable(ConString());
    }
};

TEST_F(TableTest, CreatesColumnsInOrderWithTheirTypes) {
    EXPECT_TRUE(test::HasColumns(
        path, "Gadgets",
        {{"Name", "nvarchar(128)"}, {"Count", "int"}, {"KW", "float"}, {"Spare", "int"}, {"Note", "nvarchar(1024)"}}));
    EXPECT_EQ(test::RowCount(path, "Gadgets"), 0);
    EXPECT_TRUE(Gadgets::GetAllDetails().empty());
}

TEST_F(TableTest, StoresFloatsAsTheirSevenDigitDecimalAndReadsThemBack) {
    sGadget g = MakeGadget("pump", 0.37f, 7);
    g.bSpare = true;
    Gadgets::Add(g);
    test::RawDb raw(path);
    // 0.37, not the double nearest to the 32-bit value (0.3700000047683716).
    EXPECT_EQ(raw.Rows("SELECT KW = 0.37, typeof(KW), Spare, Note IS NULL, typeof(Note) FROM Gadgets"),
              (std::vector<std::vector<std::string>>{{"1", "real", "1", "0", "text"}}));

    // The key is given as a float, though the column holds the double 0.37; both sides have the
    // same seven-digit form.
    sGadget back = Gadgets::GetDetails("pump", 0.37f);
    EXPECT_EQ(back.Name, "pump");
    EXPECT_EQ(back.Count, 7);
    EXPECT_EQ(back.KW, 0.37f);
    EXPECT_TRUE(back.bSpare);
    // The empty note was stored as empty text, not as NULL, which reading would refuse.
    EXPECT_EQ(back.Note, "");
}

TEST_F(TableTest, FloatKeysMatchInWrittenFormAlsoForRowsWrittenWithMoreDigits) {
    test::RawDb raw(path);
    // Written past the template, the first row holds a double that differs from 0.37, so a plain
    // comparison of doubles would miss it. In seven digits both are 0.37.
    raw.Exec("INSERT INTO Gadgets VALUES ('old', 1, 0.3700000047683716, 0, ''), ('old', 2, 7.5, 0, '')");
    EXPECT_TRUE(Gadgets::IsAvailable("old", 0.37f));
    EXPECT_EQ(Gadgets::GetDetails("old", 0.37f).Count, 1);
    sGadget moved = MakeGadget("old", 0.37f, 3);
    // The old key finds the row, and the record then replaces all its columns, including the long
    // float.
    Gadgets::Update("old", 0.37f, moved);
    EXPECT_EQ(Gadgets::GetDetails("old", 0.37f).Count, 3);
    Gadgets::Delete("old", 0.37f);
    EXPECT_FALSE(Gadgets::IsAvailable("old", 0.37f));
    // The second row has the same name but another KW, so the delete had to compare both key
    // columns.
    EXPECT_TRUE(Gadgets::IsAvailable("old", 7.5f));
}

TEST_F(TableTest, DuplicateKeysAreKeptAndHandledTogether) {
    Gadgets::Add(MakeGadget("a", 1.5f, 1));
    Gadgets::Add(MakeGadget("a", 1.5f, 2));
    Gadgets::Add(MakeGadget("b", 0.5f, 9));
    EXPECT_TRUE(Gadgets::IsAvailable("a", 1.5f));
    EXPECT_EQ(Gadgets::GetDetails("a", 1.5f).Count, 2);  // the later row wins
    auto all = Gadgets::GetAllDetails();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].Name, "b");  // ordered by KW
    EXPECT_EQ(all[1].Count, 1);   // equal keys keep the order added
    EXPECT_EQ(all[2].Count, 2);
    // One call removes both rows with this key, which takes the table from three rows to one.
    Gadgets::Delete("a", 1.5f);
    EXPECT_FALSE(Gadgets::IsAvailable("a", 1.5f));
    EXPECT_EQ(Gadgets::GetAllDetails().size(), 1u);
}

TEST_F(TableTest, MissingKeyGivesDefaultRecord) {
    Gadgets::Add(MakeGadget("a", 1.5f, 1));
    // The name exists but KW does not match, and a partial match is no match. The result is a
    // default record without an error, so IsAvailable is the way to tell a missing row from one
    // holding defaults.
    sGadget missing = Gadgets::GetDetails("a", 2.5f);
    EXPECT_EQ(missing.Name, "");
    EXPECT_EQ(missing.Count, 0);
    EXPECT_EQ(missing.KW, 0.0f);
    EXPECT_FALSE(missing.bSpare);
    EXPECT_FALSE(Gadgets::IsAvailable("A", 1.5f));  // text keys compare with case
}

TEST_F(TableTest, UpdateCanMoveAKeyAndTouchesOnlyMatchingRows) {
    Gadgets::Add(MakeGadget("a", 1.5f, 1));
    Gadgets::Add(MakeGadget("b", 1.5f, 2));
    sGadget renamed = MakeGadget("c", 3.0f, 5);
    renamed.Note = "moved";
    // The first two arguments are the key to look for; the new key comes from the record.
    Gadgets::Update("a", 1.5f, renamed);
    EXPECT_FALSE(Gadgets::IsAvailable("a", 1.5f));
    EXPECT_EQ(Gadgets::GetDetails("c", 3.0f).Note, "moved");
    // This row shares KW with the updated one but not the name, so it must be untouched.
    EXPECT_EQ(Gadgets::GetDetails("b", 1.5f).Count, 2);
    Gadgets::Update("zzz", 1.5f, renamed);  // a missing key changes nothing
    EXPECT_EQ(Gadgets::GetAllDetails().size(), 2u);
}

TEST_F(TableTest, KeysHoldingSqlTextAreStoredAndFoundVerbatim) {
    const std::vector<std::string> keys = {"x'; DROP TABLE Gadgets; --", "a\"b", "semi;colon", "it's",
                                           "\xce\xa9 \xe2\x80\x93"};
    // Taken before the keys are used, so a table dropped by one of them would show in the
    // comparison below.
    const std::vector<std::string> tables = test::TableNames(path);
    for (const auto& key : keys) Gadgets::Add(MakeGadget(key, 1.0f));
    for (const auto& key : keys) {
        EXPECT_TRUE(Gadgets::IsAvailable(key, 1.0f)) << key;
        EXPECT_EQ(Gadgets::GetDetails(key, 1.0f).Name, key);
    }
    // Uses the key with the DROP text once more, this time to select a row for deletion.
    Gadgets::Delete(keys[0], 1.0f);
    EXPECT_EQ(test::TableNames(path), tables);
    EXPECT_EQ(test::RowCount(path, "Gadgets"), static_cast<std::int64_t>(keys.size() - 1));
}

TEST_F(TableTest, PlaceholderAndFilteredOperations) {
    // The function gets a default record to fill in; what it leaves alone is stored as the
    // default, so this row has KW 0 and is found under that key below.
    Gadgets::AddPlaceholder([](sGadget& g) { g.Name = "#Name"; });
    Gadgets::Add(MakeGadget("b", 2.0f, 4));
    sGadget placeholder = Gadgets::GetDetails("#Name", 0.0f);
    EXPECT_EQ(placeholder.Name, "#Name");
    EXPECT_EQ(placeholder.Count, 0);
    // Filters are pairs of column and value, and the column need not belong to the key.
    EXPECT_EQ(Gadgets::CountWhere({{"Count", 4}}), 1);
    EXPECT_EQ(Gadgets::SelectWhere({{"KW", 2.0f}}).at(0).Name, "b");
    Gadgets::DeleteWhere({{"Name", "#Name"}});
    EXPECT_EQ(Gadgets::GetAllDetails().size(), 1u);
    Gadgets::DeleteAll();
    EXPECT_TRUE(Gadgets::GetAllDetails().empty());
    // An unknown column is an error, not a count of zero.
    EXPECT_THROW(Gadgets::CountWhere({{"Nope", 1}}), DatabaseError);
}

TEST_F(TableTest, FlagsAreTrueOnlyForOneAndNullsFailTheRead) {
    test::RawDb raw(path);
    // KW is 1 and 2, so the sort order fixes which row is all[0] and which is all[1].
    raw.Exec("INSERT INTO Gadgets VALUES ('one', 0, 1, 1, ''), ('two', 0, 2, 2, '')");
    auto all = Gadgets::GetAllDetails();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_TRUE(all[0].bSpare);
    // A stored 2 is not zero, yet it reads as false.
    EXPECT_FALSE(all[1].bSpare);
    raw.Exec("INSERT INTO Gadgets VALUES ('null', 0, 3, 0, NULL)");
    try {
        // One NULL makes the whole call throw, although the other two rows are readable; no
        // partial list is returned.
        Gadgets::GetAllDetails();
        FAIL() << "a null text was read";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.File(), path);
        EXPECT_NE(std::string(e.what()).find("Note"), std::string::npos) << e.what();
    }
}

TEST_F(TableTest, UnsortedTablesReturnRowsInTheOrderAdded) {
    Log::CreateTable(ConString());
    // The names are neither ascending nor descending, so sorting by name in either direction would
    // be noticed.
    for (const char* name : {"c", "a", "b"}) Log::Add(MakeGadget(name, 0));
    std::vector<std::string> names;
    for (const auto& row : Log::GetAllDetails()) names.push_back(row.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(TableTest, NonFiniteFloatIsRefusedInsteadOfStoredAsNull) {
    // SQLite stores a NaN as NULL, and such a row would make later reads fail, so the value has to
    // be stopped before it is written.
    EXPECT_THROW(Gadgets::Add(MakeGadget("nan", std::numeric_limits<float>::quiet_NaN())), DatabaseError);
    EXPECT_EQ(test::RowCount(path, "Gadgets"), 0);
}

}  // namespace
}  // namespace korvane
