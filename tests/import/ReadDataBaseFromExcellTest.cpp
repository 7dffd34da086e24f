/*
 * Tests the lowest layer of the import, from raw bytes to fields, without a database, and the
 * wording of import errors. ReadImportLines turns the file behind ImportFilePath into UTF-8 lines
 * or throws a FileError with the cause, and GetSeperatedItems cuts one line into fields.
 * ImportLinesTest sets and clears the shared path around each of its tests. The last test covers
 * how QuoteText and ImportError keep outside text short and on one line.
 */
#include "korvane/import/ReadDataBaseFromExcell.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

using Fields = std::vector<std::string>;

TEST(GetSeperatedItems, SplitsAtTabsAndTrimsOnlyBlanks) {
    // There is one field more than there are tabs, so an empty line gives one empty field and not
    // an empty list.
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
    // Has to be declared before file, because members are initialised in this order and file is
    // built from it.
    test::TempDir dir;
    std::string file = dir.File("import.txt");
};

TEST_F(ImportLinesTest, LineEndsAndByteOrderMarks) {
    // Literals with NUL bytes are given their length, as a plain literal would end at the first
    // NUL. Some are split because a hex escape would swallow a following a or b as another digit.
    // The UTF-32 LE mark starts with the UTF-16 LE one, so the longer mark has to be tried first.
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
        {std::string("\xFF\xFE\0\0a\0\0\0\t\0\0\0\0\xF6\x01\0", 16), {"a\t\xF0\x9F\x98\x80"}},  // UTF-32 LE
        {std::string("\0\0\xFE\xFF\0\0\0a\0\0\0\n\0\0\0b", 16), {"a", "b"}},                    // UTF-32 BE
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

TEST_F(ImportLinesTest, FilesThatCannotBeReadSafelyAreRefusedWithTheirCause) {
    const std::string fifo = dir.File("pipe");
    // Opening a pipe that has no writer blocks, so a reader that opened the path before checking
    // its kind would hang here instead of failing.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::int64_t limit = ReadDataBaseFromExcell::MaxFileSize;
    // The large file is one byte over the limit. Byte positions count from 1 in the decoded text:
    // the marked UTF-16 case decodes to x and NUL, hence byte 2. The digits 1 and 2 are written in
    // hex because \0 followed by 1 would be read as one octal escape.
    const struct {
        std::string name, path, bytes;  // bytes are written to import.txt when path is empty
        std::string reason;
    } cases[] = {
        {"pipe", fifo, "", "is not a regular file"},
        {"device", "/dev/zero", "", "is not a regular file"},
        {"folder", dir.Path().string(), "", "is a folder"},
        {"too large", "", std::string(65, 'x'), "is larger than the limit of 64 bytes"},
        {"UTF-16 without its mark", "", std::string("O\0H\0\x31\0\t\0\x32\0\n\0", 12), "looks like UTF-16"},
        {"NUL in UTF-8 text", "", std::string("ab\tc\0d\n", 7), "holds a NUL character at byte 5"},
        {"NUL in marked UTF-16", "", std::string("\xFF\xFEx\0\0\0", 6), "holds a NUL character at byte 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReadDataBaseFromExcell::MaxFileSize = 64;
        ReadDataBaseFromExcell::ImportFilePath = c.path.empty() ? file : c.path;
        if (c.path.empty()) std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            ReadDataBaseFromExcell::ReadImportLines();
            // Does not leave the function, unlike FAIL, so the shared MaxFileSize is still put
            // back after the loop.
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.Reason();
        }
    }
    ReadDataBaseFromExcell::MaxFileSize = limit;
}

TEST(MessageText, OutsideTextIsQuotedOnOneLineAndCut) {
    // The bytes C2 9B are valid UTF-8, yet they are escaped because they encode a control
    // character that a terminal may act on. The en dash is printable and stays as it is.
    const struct {
        std::string text, quoted;
    } cases[] = {
        {"14x0", "'14x0'"},
        {std::string("a\x1b[2J\n\r\t\0\x7f", 10), "'a\\x1b[2J\\n\\r\\t\\0\\x7f'"},
        {"\xC2\x9B"
         "31m \x96 \xE2\x80\x93",
         "'\\xc2\\x9b31m \\x96 \xE2\x80\x93'"},  // C1 control, stray byte, en dash
    };
    for (const auto& c : cases) EXPECT_EQ(QuoteText(c.text), c.quoted);

    // A huge bad field gives a short message; the cut does not split the en dashes.
    std::string field = "\n";
    while (field.size() < 50'000'000) field += "\xE2\x80\x93";
    // The field is 50,000,002 bytes long: one line feed and 16,666,667 en dashes of three bytes.
    const ImportError e("pumps.txt", 3, 2, "Model1", field, "an integer");
    const std::string message = e.what();
    EXPECT_LT(message.size(), 300u);
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_NE(message.find("(" + std::to_string(field.size()) + " bytes in all)"), std::string::npos) << message;
    EXPECT_NE(message.find("\xE2\x80\x93...'"), std::string::npos) << message;
    EXPECT_EQ(e.Text(), field);  // the value itself stays whole
}

}  // namespace
}  // namespace korvane
