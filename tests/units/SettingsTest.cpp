/*
 * Saves and loads the database name through a real setting.cfg in a temporary current folder. A
 * save must reach the file and `SqlQuery::dataBaseName`; a successful load sets that name and
 * `Settings::DataBaseName` from the first line alone. Message boxes are gathered in a vector, so a
 * test can tell one message from none. Other tests make the repair or the write fail and check
 * what is left.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/units/Settings.hpp"
#include "support/TempDir.hpp"
#include "units/FileBytes.hpp"

using namespace korvane;
using korvane::test::ReadBytes;
using korvane::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Sorted because a directory iterator gives no fixed order; bare names keep the result free of the
// temporary path.
std::vector<std::string> FolderEntries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const char* const kSettingsMissing = "setting.cfg not found. A default setting will be created and used";

// Works in its own folder, collects message boxes and leaves the static names as it found them.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this, so TearDown must put the old one back before the fixture is
        // destroyed. A caption would show up in front of the text and break an exact match.
        previous_ = MessageBox::SetHandler([this](const std::string& text, const std::optional<std::string>& caption) {
            messages.push_back(caption ? *caption + ": " + text : text);
        });
        Settings::DataBaseName.clear();
        SqlQuery::dataBaseName.clear();
    }
    void TearDown() override { MessageBox::SetHandler(previous_); }

    // Keep this order: cwd is built from dir.Path(), and destruction in reverse ends cwd before
    // dir.
    test::TempDir dir;
    test::ScopedCurrentDir cwd{dir.Path()};
    std::vector<std::string> messages;

private:
    MessageBox::Handler previous_;
};

}  // namespace

TEST_F(SettingsFileTest, MissingFileIsReportedOnceAndRecreatedEmpty) {
    // Two different values show which name a missing file touches: the stale one is emptied, the
    // other is kept.
    SqlQuery::dataBaseName = "kept.sdf";
    Settings::DataBaseName = "stale";
    Settings::LoadSettings();
    EXPECT_EQ(messages, std::vector<std::string>{kSettingsMissing});
    EXPECT_EQ(Settings::DataBaseName, "");
    EXPECT_EQ(SqlQuery::dataBaseName, "kept.sdf");
    EXPECT_EQ(ReadBytes("setting.cfg"), "\r\n");

    Settings::LoadSettings();  // the repaired file reads without a message
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(SettingsFileTest, SetDataBaseNameIsWrittenAndLoadedBack) {
    const std::string path = "/data/Kätalog 2024/pumps 'v2'.db";
    Settings::SetDataBaseName(path);
    EXPECT_EQ(SqlQuery::dataBaseName, path);
    EXPECT_EQ(ReadBytes("setting.cfg"), path + "\r\n");  // no byte-order mark

    Settings::DataBaseName.clear();
    SqlQuery::dataBaseName.clear();
    Settings::LoadSettings();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Settings::DataBaseName, path);
    EXPECT_EQ(SqlQuery::dataBaseName, path);
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"setting.cfg"});  // no temporary left
}

TEST_F(SettingsFileTest, FirstLineOnlyInAnyLineEndAndMarkedEncoding) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string name;
    };
    // Strings with zero bytes need an explicit length, or they would end at the first zero: 14 is
    // a 2-byte mark plus six 2-byte units. The UTF-32 LE mark begins with the UTF-16 LE one, so
    // the longer must be tried first. 0x110000 is one past the last code point and 0xD83D lacks
    // its second half; both become U+FFFD, EF BF BD in UTF-8.
    const Case cases[] = {
        {"CR LF, two lines", "first.db\r\nsecond.db\r\n", "first.db"},
        {"LF", "first.db\nsecond.db", "first.db"},
        {"CR", "first.db\rsecond.db", "first.db"},
        {"no line end", "only.db", "only.db"},
        {"empty file", "", ""},
        {"empty first line", "\r\nsecond.db\r\n", ""},
        {"UTF-8 mark",
         "\xEF\xBB\xBF"
         "c\xC3\xA4t.db\r\n",
         "c\xC3\xA4t.db"},
        {"UTF-16 LE mark",
         std::string("\xFF\xFE"
                     "c\0\xE4\0t\0\r\0\n\0x\0",
                     14),
         "c\xC3\xA4t"},
        {"UTF-16 BE mark", std::string("\xFE\xFF\0c\0\xE4\0t", 8), "c\xC3\xA4t"},
        {"UTF-32 LE mark", std::string("\xFF\xFE\0\0c\0\0\0\xE4\0\0\0\n\0\0\0", 16), "c\xC3\xA4"},
        {"UTF-32 BE mark, a code point out of range", std::string("\0\0\xFE\xFF\0\0\0c\0\x11\0\0", 12),
         "c\xEF\xBF\xBD"},
        {"UTF-16 LE, a surrogate cut off at the end",
         std::string("\xFF\xFE"
                     "c\0\x3D\xD8",
                     6),
         "c\xEF\xBF\xBD"},
    };
    // Names are not cleared between cases, so the empty file must replace the "only.db" loaded
    // just before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes("setting.cfg", c.bytes);
        Settings::LoadSettings();
        EXPECT_EQ(Settings::DataBaseName, c.name);
        EXPECT_EQ(SqlQuery::dataBaseName, c.name);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsFileTest, UnreadableFileWhoseRepairFailsReachesTheHost) {
    fs::create_directories("setting.cfg/inside");  // neither readable nor replaceable
    Settings::DataBaseName = "stale";
    EXPECT_THROW(Settings::LoadSettings(), FileError);
    EXPECT_EQ(messages, std::vector<std::string>{kSettingsMissing});
    EXPECT_EQ(Settings::DataBaseName, "");
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFileWhole) {
    Settings::SetDataBaseName("old.db");
    {
        // The new path is 32 bytes and its line end 2, so 34 bytes cannot fit in 16. The block
        // ends the limit before the old file is checked.
        test::FileSizeLimit limit(16);
        ASSERT_TRUE(limit.Ok());
        EXPECT_THROW(Settings::SetDataBaseName("/a/much/longer/catalogue/path.db"), FileError);
    }

    EXPECT_EQ(ReadBytes("setting.cfg"), "old.db\r\n");
    EXPECT_EQ(FolderEntries(dir.Path()), std::vector<std::string>{"setting.cfg"});
}
