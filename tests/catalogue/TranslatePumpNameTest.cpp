/*
 * Tests the translation between old and new model numbers, from the tab-separated import text to
 * the finished name. LoadValues reads the file named by the static ImportFilePath and replaces the
 * rows of one type; GetNewName and GetOldName then search those rows and join the result with
 * hyphens. A test therefore calls WriteImport first, then LoadValues, and only then asks for
 * names.
 */
#include "korvane/catalogue/TranslatePumpName.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "support/CatalogueFixture.hpp"
#include "support/SchemaCheck.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

class TranslatePumpNameTest : public test::CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Only the path is set here. The file does not exist until a test calls WriteImport.
        ReadDataBaseFromExcell::ImportFilePath = importFile;
    }
    void TearDown() override {
        ReadDataBaseFromExcell::ImportFilePath.clear();
        CatalogueFixture::TearDown();
    }
    // Replaces any earlier content. Binary mode keeps \n and \r\n as the test wrote them, and the
    // stream closes on return, so LoadValues sees the complete text.
    void WriteImport(const std::string& text) {
        std::ofstream out(importFile, std::ios::binary);
        out << text;
    }
    // Ordering by rowid returns the rows in the order they were inserted.
    std::vector<std::vector<std::string>> Rows() {
        test::RawDb raw(path);
        return raw.Rows("SELECT * FROM TranslatePumpName ORDER BY rowid");
    }

    std::string importFile = dir.File("translate.txt");
};

TEST_F(TranslatePumpNameTest, Schema) {
    EXPECT_TRUE(test::HasColumns(path, "TranslatePumpName",
                                 {{"type", "nvarchar(128)"},
                                  {"OldModel1", "int"},
                                  {"OldModel2", "int"},
                                  {"NewModel1", "int"},
                                  {"NewModel2", "int"},
                                  {"Prefix", "nvarchar(128)"}}));
}

TEST_F(TranslatePumpNameTest, NamesBetweenOldAndNewNumbers) {
    // The fields are the two old numbers, the two new numbers and the prefix. Blanks around a
    // number are accepted, and an empty prefix still needs the tab before it.
    WriteImport("50\t200\t65\t250\tA\n 40 \t160\t50\t160\t\n");
    TranslatePumpName::LoadValues("OH2");
    EXPECT_EQ(TranslatePumpName::GetNewName("OH2", 50, 200, 2900), "OH2-65-250-A-2900");
    // Without a speed the prefix follows the number directly, 250A; with a speed it is a part of
    // its own, 250-A-2900.
    EXPECT_EQ(TranslatePumpName::GetNewName("OH2", 50, 200), "OH2-65-250A");
    // In this direction the prefix belongs to the search: A finds the row, while B below does not.
    EXPECT_EQ(TranslatePumpName::GetOldName("OH2", 65, 250, "A", 2900), "OH2-50-200-2900");
    EXPECT_EQ(TranslatePumpName::GetOldName("OH2", 65, 250, "A"), "OH2-50-200");
    // Empty prefix: no doubled hyphen.
    EXPECT_EQ(TranslatePumpName::GetNewName("OH2", 40, 160, 1450), "OH2-50-160-1450");
    EXPECT_EQ(TranslatePumpName::GetNewName("OH2", 40, 160), "OH2-50-160");
    // No matching row: the name is built from the numbers given.
    EXPECT_EQ(TranslatePumpName::GetOldName("OH2", 65, 250, "B", 2900), "OH2-65-250-2900");
    EXPECT_EQ(TranslatePumpName::GetOldName("OH2", 65, 250, "B"), "OH2-65-250");
    EXPECT_EQ(TranslatePumpName::GetNewName("VS4", 50, 200, 2900), "VS4-50-200-2900");
}

TEST_F(TranslatePumpNameTest, Oh1IsTranslatedOnlyInTheFormsWithSpeed) {
    WriteImport("32\t160\t40\t200\tB\n");
    TranslatePumpName::LoadValues("OH1");
    // A matching row is loaded, but the forms without speed ignore it and return the numbers
    // given; the old name also drops the prefix.
    EXPECT_EQ(TranslatePumpName::GetNewName("OH1", 32, 160), "OH1-32-160");
    EXPECT_EQ(TranslatePumpName::GetOldName("OH1", 40, 200, "B"), "OH1-40-200");
    EXPECT_EQ(TranslatePumpName::GetNewName("OH1", 32, 160, 2900), "OH1-40-200-B-2900");
    EXPECT_EQ(TranslatePumpName::GetOldName("OH1", 40, 200, "B", 2900), "OH1-32-160-2900");
}

TEST_F(TranslatePumpNameTest, LoadingReplacesOnlyTheRowsOfItsType) {
    // The lines end in \r\n here, and the stored prefix must be X without the carriage return.
    WriteImport("1\t2\t3\t4\tX\r\n");
    TranslatePumpName::LoadValues("VS4");
    WriteImport("50\t200\t65\t250\tA\r\n40\t160\t50\t160\t\r\n");
    TranslatePumpName::LoadValues("OH2");
    // The same file is loaded twice, and the rows of this type must be replaced, not doubled.
    TranslatePumpName::LoadValues("OH2");
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"VS4", "1", "2", "3", "4", "X"},
                                                             {"OH2", "50", "200", "65", "250", "A"},
                                                             {"OH2", "40", "160", "50", "160", ""}}));
}

TEST_F(TranslatePumpNameTest, BadFileLeavesTheTableAsItWas) {
    WriteImport("50\t200\t65\t250\tA\n");
    TranslatePumpName::LoadValues("OH2");
    // Every failed load below must leave exactly these rows, so the old ones may not be lost when
    // a new file turns out to be bad.
    const auto before = Rows();
    struct Case {
        std::string text;
        std::int32_t line;
        std::int32_t field;
        std::string column;
    };
    const std::vector<Case> cases = {{"1\t2\t3\t4\tA\n1\t2x\t3\t4\tA\n", 2, 2, "OldModel2"},
                                     {"1\t2\t3\t4.0\tA\n", 1, 4, "NewModel2"},
                                     {"1\t2\t3\t4\n", 1, 5, "Prefix"},
                                     {"1\t2\t3\t4\tA\n\n", 2, 2, "OldModel2"},
                                     {"99999999999\t2\t3\t4\tA\n", 1, 1, "OldModel1"}};
    for (const auto& c : cases) {
        WriteImport(c.text);
        try {
            TranslatePumpName::LoadValues("OH2");
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const ImportError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.text;
            EXPECT_EQ(e.Field(), c.field) << c.text;
            EXPECT_EQ(e.Column(), c.column) << c.text;
        }
        EXPECT_EQ(Rows(), before) << c.text;
    }
    std::filesystem::remove(importFile);
    // A missing file has no line or field to report, so it raises FileError and not ImportError.
    EXPECT_THROW(TranslatePumpName::LoadValues("OH2"), FileError);
    EXPECT_EQ(Rows(), before);
}

}  // namespace
}  // namespace korvane
