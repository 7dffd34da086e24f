/*
 * Covers loading, saving and checking the default units, which live in static fields that outlast
 * a test, so a value set in one test stays until a load, a Reset or an assignment replaces it. The
 * fixture makes a fresh temporary folder the current directory, and bare names such as units.txt
 * resolve there. Most tests put raw bytes on disk, call the loader or saver, then compare both the
 * fields and the bytes left behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/units/DefaultUnits.hpp"
#include "support/TempDir.hpp"
#include "units/FileBytes.hpp"

using namespace korvane;
using korvane::test::ReadBytes;
using korvane::test::WriteBytes;
namespace fs = std::filesystem;

namespace {

class DefaultUnitsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Must stay below dir: members are built top down and destroyed bottom up, so the old current
    // directory is back before the folder is removed.
    test::ScopedCurrentDir cwd{dir.Path()};
};

}  // namespace

TEST_F(DefaultUnitsFileTest, MissingUnitsFileIsWrittenWithDefaults) {
    // A value other than the default, so that the later "m" can only come from the load.
    DefaultUnits::Length = "ft";
    DefaultUnits::LoadDefaultUnits("units.txt");
    EXPECT_EQ(ReadBytes("units.txt"), "\xEF\xBB\xBFm\r\nm3/h\r\nkw\r\nC\r\nkg/m3\r\ncp\r\nbara\r\n");
    const std::vector<std::string> fields = {DefaultUnits::Length,      DefaultUnits::FlowRate, DefaultUnits::Power,
                                             DefaultUnits::Temperature, DefaultUnits::Density,  DefaultUnits::Viscosity,
                                             DefaultUnits::Pressure};
    EXPECT_EQ(fields, (std::vector<std::string>{"m", "m3/h", "kw", "C", "kg/m3", "cp", "bara"}));
}

TEST_F(DefaultUnitsFileTest, UnitsFileLinesFillTheFieldsInOrder) {
    // The byte order mark is a literal of its own because the f of "ft" is a hex digit and would
    // join the \xBF escape. The second line ends in a bare LF, so both line ends have to be
    // stripped.
    const std::string three =
        "\xEF\xBB\xBF"
        "ft\r\nUSgpm\nhp\r\n";
    WriteBytes("units.txt", three);
    DefaultUnits::Reset();
    DefaultUnits::LoadDefaultUnits("units.txt");
    EXPECT_EQ(DefaultUnits::Length, "ft");
    EXPECT_EQ(DefaultUnits::FlowRate, "USgpm");
    EXPECT_EQ(DefaultUnits::Power, "hp");
    for (const std::string* f :
         {&DefaultUnits::Temperature, &DefaultUnits::Density, &DefaultUnits::Viscosity, &DefaultUnits::Pressure})
        EXPECT_EQ(*f, "");
    EXPECT_EQ(ReadBytes("units.txt"), three);  // not rewritten

    // A saved set reads back; lines after the seventh are ignored.
    DefaultUnits::Temperature = "F";
    DefaultUnits::Density = "kg/m3";
    DefaultUnits::Viscosity = "cSt";
    DefaultUnits::Pressure = "psig";
    DefaultUnits::SaveDefaultUnits("units.txt");
    // An eighth line after the seven that were saved.
    WriteBytes("units.txt", ReadBytes("units.txt") + "extra\r\n");
    DefaultUnits::Reset();
    DefaultUnits::LoadDefaultUnits("units.txt");
    EXPECT_EQ(DefaultUnits::Length, "ft");
    EXPECT_EQ(DefaultUnits::Temperature, "F");
    EXPECT_EQ(DefaultUnits::Viscosity, "cSt");
    EXPECT_EQ(DefaultUnits::Pressure, "psig");
}

TEST_F(DefaultUnitsFileTest, UnitsFileThatCannotBeReplacedReachesTheHostWithDefaultsSet) {
    // A folder with something in it under the file's name can neither be read as a file nor be
    // replaced by one.
    fs::create_directories("units.txt/inside");
    DefaultUnits::Length = "ft";
    EXPECT_THROW(DefaultUnits::LoadDefaultUnits("units.txt"), FileError);
    EXPECT_EQ(DefaultUnits::Length, "m");
    EXPECT_EQ(DefaultUnits::Pressure, "bara");
}

TEST_F(DefaultUnitsFileTest, FailedWriteLeavesTheOldFileWhole) {
    DefaultUnits::Reset();
    DefaultUnits::SaveDefaultUnits("units.txt");
    const std::string before = ReadBytes("units.txt");
    // Makes the new text outgrow the old file by far more than the ten spare bytes allowed below.
    DefaultUnits::Viscosity = std::string(200, 'x');
    {
        // The block ends the limit before the rest of the test process writes anything.
        test::FileSizeLimit limit(before.size() + 10);
        ASSERT_TRUE(limit.Ok());
        EXPECT_THROW(DefaultUnits::SaveDefaultUnits("units.txt"), FileError);
    }

    EXPECT_EQ(ReadBytes("units.txt"), before);
    // One entry means that the failed save left no partial or temporary file beside units.txt.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST_F(DefaultUnitsFileTest, UnknownUnitNamesAreRefusedNamingFileLineAndKnownNames) {
    const struct {
        const char* file;
        const char* message;  // empty when the file is accepted
    } cases[] = {
        {"ft\r\nUSgpm\r\nhp\r\nF\r\nkg/m3\r\ncSt\r\npsig\r\n", ""},
        {"m\r\nm3/h\r\nkW\r\nC\r\nkg/m3\r\ncp\r\nkPa\r\n", ""},
        {"m\r\nm3/h\r\n", ""},  // a short file leaves the working units
        {"m\r\ngpm\r\nkw\r\n",
         "u.cfg line 2 (FlowRate): unknown unit 'gpm' (known units: m3/h, lit/s, lit/min, USgpm)"},
        {"feet\r\n", "u.cfg line 1 (Length): unknown unit 'feet' (known units: m, ft)"},
        {"ft \r\n", "u.cfg line 1 (Length): unknown unit 'ft ' (known units: m, ft)"},
        {"m\r\nm3/h\r\nkw\r\nC\r\nkg/m3\r\ncp\r\nbar\r\n",
         "u.cfg line 7 (Pressure): unknown unit 'bar' (known units: bara, barg, psia, psig, psi, atm, kPa, MPa, "
         "kg/cm2)"},
    };
    for (const auto& c : cases) {
        WriteBytes("u.cfg", c.file);
        // Outside the try block, so the load itself has to take unknown names without throwing;
        // refusing them is left to Check.
        DefaultUnits::LoadDefaultUnits("u.cfg");
        std::string message;
        try {
            DefaultUnits::Check("u.cfg");
        } catch (const Error& e) {
            message = e.what();
        }
        EXPECT_EQ(message, c.message) << c.file;
    }
}
