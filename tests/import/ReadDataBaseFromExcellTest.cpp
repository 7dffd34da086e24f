#include "korvane/import/ReadDataBaseFromExcell.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

using Fields = std::vector<std::string>;

TEST(GetSeperatedItems, SplitsAtTabsAndTrimsOnlyBlanks) {
    const std::vector<std::pair<std::string, Fields>> cases = {
        {" 12.5  ", {"12.5"}},
        {"a\t\tb", {"a", "", "b"}},
        {"   ", {""}},
        {"", {""}},
        {"\t", {"", ""}},
        {" x y \t z", {"x y", "z"}},
        {"\xC2\xA0x\xC2\xA0", {"\xC2\xA0x\xC2\xA0"}},  // a non-breaking space is kept
        {"a\vb\f", {"a\vb\f"}},
    };
    for (const auto& [line, fields] : cases) EXPECT_EQ(ReadDataBaseFromExcell::GetSeperatedItems(line), fields) << line;
}

class ImportLinesTest : public ::testing::Test {
protected:
    void SetUp() override { ReadDataBaseFromExcell::ImportFilePath = file; }
    void TearDown() override { ReadDataBaseFromExcell::ImportFilePath.clear(); }
    Fields LinesOf(const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
        return ReadDataBaseFromExcell::ReadImportLines();
    }
    test::TempDir dir;
    std::string file = dir.File("import.txt");
};

TEST_F(ImportLinesTest, LineEndsAndByteOrderMarks) {
    const std::vector<std::pair<std::string, Fields>> cases = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\n", {"a"}},        // a last line end adds no line
        {"a\n\n", {"a", ""}},  // an extra empty line is a line
        {"\r\n", {""}},
        {"", {}},
        {"\xEF\xBB\xBFOH1\t\xE2\x80\x93", {"OH1\t\xE2\x80\x93"}},
        {std::string("\xFF\xFE"
                     "a\0\t\0\x13\x20\n\0b\0",
                     12),
         {"a\t\xE2\x80\x93", "b"}},
        {std::string("\xFE\xFF\0a\0\r\0\n\xD8\x3D\xDE\x00", 12), {"a", "\xF0\x9F\x98\x80"}},
        {std::string("\xFF\xFE"
                     "a\0\x00\xD8"
                     "b\0",
                     8),
         {"a\xEF\xBF\xBD"
          "b"}},  // a lone surrogate is U+FFFD
    };
    for (const auto& [bytes, lines] : cases) EXPECT_EQ(LinesOf(bytes), lines);
}

TEST_F(ImportLinesTest, MissingFileIsAFileErrorNamingIt) {
    ReadDataBaseFromExcell::ImportFilePath = dir.File("absent.txt");
    try {
        ReadDataBaseFromExcell::ReadImportLines();
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(e.Path(), dir.File("absent.txt"));
    }
}

}  // namespace
}  // namespace korvane
