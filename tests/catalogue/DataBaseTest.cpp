/*
 * Exercises creating, opening and naming catalogue files against real files in a temporary folder.
 * Message boxes are diverted into a list, so a test can read the warning a call would have shown.
 * The working file name lives in static members, SqlQuery::dataBaseName and
 * Settings::DataBaseName, which outlive a test; tests that set them clear them again at the end.
 * Table lists and row counts are read through the test support helpers and compared with one
 * expected list.
 */
#include "korvane/catalogue/DataBase.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/units/Settings.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

class DataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler writes into this fixture's own messages list, so it must be taken out before
        // the fixture is destroyed. SetHandler returns the handler it replaces, which is kept so
        // that TearDown can put it back.
        previous = MessageBox::SetHandler([this](const std::string& text, const std::optional<std::string>& caption) {
            messages.emplace_back(text, caption);
        });
    }
    void TearDown() override { MessageBox::SetHandler(previous); }

    test::TempDir dir;
    std::vector<std::pair<std::string, std::optional<std::string>>> messages;
    MessageBox::Handler previous;
};

TEST_F(DataBaseTest, NewCatalogueHoldsItsTablesInOrderAllEmpty) {
    const std::string path = dir.File("new.sdf");
    SqlQuery::dataBaseName = dir.File("working.sdf");
    DataBase::CreateNewDataBase(path);
    EXPECT_EQ(SqlQuery::dataBaseName, dir.File("working.sdf"));  // the new file is not yet the working one
    SqlQuery::dataBaseName.clear();
    std::vector<std::string> names = test::TableNames(path);
    // The 27 tables in their fixed order, then the two base plate tables, so that base plate import and
    // selection work on every new catalogue.
    EXPECT_EQ(names, test::kCatalogueTables);
    EXPECT_EQ(DataBase::TableNames(), test::kCatalogueTables);
    for (const auto& table : names) EXPECT_EQ(test::RowCount(path, table), 0) << table;
}

TEST_F(DataBaseTest, ExistingFileIsRefusedAndLeftAsItWas) {
    const std::string path = dir.File("precious.sdf");
    {
        std::ofstream out(path, std::ios::binary);
        out << "keep me";
    }
    try {
        DataBase::CreateNewDataBase(path);
        FAIL() << "an existing file was accepted";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.File(), path);
        EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep me");

    // A missing parent folder is reported as a DatabaseError too, and the file is not created.
    EXPECT_THROW(DataBase::CreateNewDataBase(dir.File("no-such-folder/new.sdf")), DatabaseError);
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder/new.sdf")));
}

TEST_F(DataBaseTest, LoadDataBaseWarnsOnceAboutAMissingFileAndRemembersItsName) {
    // The settings file is opened by the relative name setting.cfg, so the current folder is moved
    // into the temporary one first.
    test::ScopedCurrentDir cwd(dir.Path());
    const std::string path = dir.File("there.sdf");
    DataBase::CreateNewDataBase(path);
    SqlQuery::dataBaseName = "working.sdf";
    EXPECT_TRUE(DataBase::LoadDataBase(path));
    EXPECT_TRUE(messages.empty());
    // Opening a file that exists succeeds silently: no message, no settings file, and the working
    // name stays working.sdf.
    EXPECT_FALSE(std::filesystem::exists("setting.cfg"));
    EXPECT_EQ(SqlQuery::dataBaseName, "working.sdf");

    const std::string gone = dir.File("gone.sdf");
    EXPECT_FALSE(DataBase::LoadDataBase(gone));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first,
              "Warning: Database which is used properly last time was not found. Please load or create a database");
    EXPECT_FALSE(messages[0].second.has_value());
    std::ifstream settings("setting.cfg");
    std::string line;
    std::getline(settings, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // the settings file's own line end
    EXPECT_EQ(line, gone);
    EXPECT_EQ(SqlQuery::dataBaseName, gone);
    // Both names are static and would carry the missing path into later tests.
    SqlQuery::dataBaseName.clear();
    Settings::DataBaseName.clear();
}

TEST_F(DataBaseTest, ConnectionTextNamesNoFileAfterInit) {
    DataBase::Init();
    EXPECT_EQ(DataBase::GetConString(), "Data Source=''");
}

}  // namespace
}  // namespace korvane
