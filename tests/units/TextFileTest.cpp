/*
 * Checks which paths are read at all: a pipe, a device, a folder, a missing file and a file one
 * byte too long each have to raise a FileError with the path and an exact reason.
 */
#include "korvane/units/TextFile.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "korvane/Error.hpp"
#include "support/TempDir.hpp"
#include "units/FileBytes.hpp"

namespace korvane {
namespace {

TEST(TextFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
    test::TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string large = dir.File("large.txt");
    // 65 bytes against the limit of 64 passed below, the smallest excess there is.
    test::WriteBytes(large, std::string(65, 'x'));
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {fifo, "is not a regular file (a pipe, device or socket cannot be read)"},         // would wait for a writer
        {"/dev/zero", "is not a regular file (a pipe, device or socket cannot be read)"},  // would never end
        {dir.Path().string(), "is a folder, not a file"},
        {dir.File("absent.txt"), "cannot be opened: No such file or directory"},
        {large, "is larger than the limit of 64 bytes for an input file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            TextFile::ReadBytes(c.path, 64);
            ADD_FAILURE() << "read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.Path(), c.path);
            EXPECT_EQ(e.Reason(), c.reason);
        }
        // The settings, units and project files are read the same way.
        if (c.path != large) {
            // The large file is left out because this call is not given the 64-byte limit that
            // refuses it.
            EXPECT_THROW(TextFile::Read(c.path, true), FileError);
        }
    }
    // The limit is inclusive: 65 bytes pass under a limit of 65.
    EXPECT_EQ(TextFile::ReadBytes(large, 65), std::string(65, 'x'));
}

}  // namespace
}  // namespace korvane
