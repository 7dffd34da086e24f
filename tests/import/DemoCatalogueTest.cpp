/*
 * Imports the exports of the demo folder through their readers into one catalogue, then checks
 * that the stored tables fit together. DemoFiles pairs a file name with a call that already
 * carries the reader's arguments; the test points the static ImportFilePath at the file and runs
 * that call. A scan of the folder then finds exports that have no row in the list. The closing
 * checks look at row counts, text encodings and the link from motors to their dimensions, so they
 * hold only after the whole list has run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ImportFixture.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"

namespace korvane {
namespace {

using R = ReadDataBaseFromExcell;

struct DemoFile {
    const char* file;
    // Takes no argument because the readers find their input through ImportFilePath, which has to
    // be set before this is called.
    std::function<void()> read;
};

// Every export of the demo catalogue with its reader and arguments, as its README lists them.
const std::vector<DemoFile>& DemoFiles() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The flags of ReadMotors and ReadMotorDimensions say which optional columns a file has. They
    // must match the file, since a wrong flag shifts the columns behind it.
    static const std::vector<DemoFile> files = {
        {"motors-eexd-2900.txt", [] { R::ReadMotors("EExd EExde II", 2900, true); }},
        {"motors-eexd-1450.txt", [] { R::ReadMotors("EExd EExde II", 1450, true); }},
        {"motors-eexd-960.txt", [] { R::ReadMotors("EExd EExde II", 960, true); }},
        {"motors-eexe-2900.txt", [] { R::ReadMotors("EExe II", 2900, false); }},
        {"motors-eexe-1450.txt", [] { R::ReadMotors("EExe II", 1450, false); }},
        {"motors-eexe-960.txt", [] { R::ReadMotors("EExe II", 960, false); }},
        {"motors-eexna-2900.txt", [] { R::ReadMotors("EExnA II", 2900, false); }},
        {"motors-eexna-1450.txt", [] { R::ReadMotors("EExnA II", 1450, false); }},
        {"motors-eexna-960.txt", [] { R::ReadMotors("EExnA II", 960, false); }},
        {"motor-dimensions-eexd.txt", [] { R::ReadMotorDimensions("EExd EExde II", false, true); }},
        {"motor-dimensions-eexe.txt", [] { R::ReadMotorDimensions("EExe II", true, false); }},
        {"motor-dimensions-eexna.txt", [] { R::ReadMotorDimensions("EExnA II", true, true); }},
        {"safe-area-2900.txt", [] { R::ReadSafeArea(2900); }},
        {"safe-area-1450.txt", [] { R::ReadSafeArea(1450); }},
        {"safe-area-960.txt", [] { R::ReadSafeArea(960); }},
        {"safe-area-dimensions.txt", [] { R::ReadSafeAreaDimensions(); }},
        {"motor-drivers-electric.txt", [] { R::ReadMotorDrivers("Electric Motor"); }},
        {"motor-drivers-engine.txt", [] { R::ReadMotorDrivers("Engine"); }},
        {"couplings.txt", [] { R::ReadCouplings(); }},
        {"corrosion-resistance.txt", [] { R::ReadCorrosionResistance(); }},
        {"materials.txt", [] { R::ReadMaterials(); }},
        {"material-class.txt", [] { R::ReadMaterialClass(); }},
        {"material-class-sew.txt", [] { R::ReadMaterialClassSEW(); }},
        {"pump-dimensions-oh1.txt", [] { R::ReadPumpDimensionsOH1(); }},
        {"pump-dimensions-oh2.txt", [] { R::ReadPumpDimensionsOH2(); }},
        {"pump-dimensions-vs4.txt", [] { R::ReadPumpDimensionsVS4(); }},
        {"pump-dimensions-sew.txt", [] { R::ReadPumpDimensionsSEW(); }},
        {"base-plate-oh1.txt", [] { R::ReadBasePlateOH1(); }},
        {"base-plate-oh2.txt", [] { R::ReadBasePlateOH2(); }},
        {"skid-size.txt", [] { R::ReadSkidSize(); }},
        {"pump-weight-vs4.txt", [] { R::ReadPumpWeightVS4(); }},
        {"nozzle-load-vs4.txt", [] { R::ReadPumpNozzleLoadVS4(); }},
        {"nozzle-load-oh1.txt", [] { R::ReadPumpNozzleLoadOH1(); }},
        {"nozzle-load-oh2.txt", [] { R::ReadPumpNozzleLoadOH2(); }},
        {"technical-oh1.txt", [] { R::ReadTechnicalOH1(); }},
        {"technical-oh2.txt", [] { R::ReadTechnicalOH2(); }},
        {"technical-vs4.txt", [] { R::ReadTechnicalVS4(); }},
        {"technical-sew.txt", [] { R::ReadTechnicalSEW(); }},
        {"seal-arrangements.txt", [] { R::ReadSealArrangements(); }},
        {"pump-types.txt", [] { R::ReadPumpTypes(); }},
        {"translation-oh2.txt", [] { TranslatePumpName::LoadValues("OH2"); }},
    };
    return files;
}

class DemoCatalogueTest : public test::ImportFixture {};

TEST_F(DemoCatalogueTest, EveryExportImports) {
    const std::filesystem::path demo = KORVANE_DEMO_DIR;
    std::set<std::string> listed;
    for (const DemoFile& f : DemoFiles()) {
        SCOPED_TRACE(f.file);
        // Noted before the read, so a file whose reader throws is not reported a second time as
        // having no reader.
        listed.insert(f.file);
        R::ImportFilePath = (demo / f.file).string();
        EXPECT_NO_THROW(f.read());
    }
    // A new export in the folder must be added here (and to the README).
    for (const auto& entry : std::filesystem::directory_iterator(demo)) {
        std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start, which makes this a prefix test:
        // pump-list-a.txt is skipped, while old-pump-list-a.txt would need a reader.
        if (entry.path().extension() == ".txt" && name.rfind("pump-list-", 0) != 0) {
            EXPECT_TRUE(listed.count(name)) << name << " has no reader here";
        }
    }

    const std::string dash = "\xE2\x80\x93";
    // Nine motor files of 26 rows give 234. Imports that replaced by type alone or by speed alone
    // would leave 78 rows, and imports that replaced the whole table would leave 26.
    EXPECT_EQ(Motor::GetAllDetails().size(), 9u * 26u);
    EXPECT_EQ(MotorSafeArea::GetAllDetails().size(), 3u * 26u);
    EXPECT_EQ(PumpDimensionOH2::GetDetails("80 " + dash + " 315").DN1, 100);                 // windows-1252 en dash
    EXPECT_EQ(MaterialClassSEW::GetDetails("Casing / seal chamber").NAB, "CuAl10Fe5Ni5-C");  // UTF-16 export
    EXPECT_EQ(Materials::GetDetails("EN-GJL-250").MaterialNo, "0.6025");  // first line, behind the UTF-8 mark
    EXPECT_EQ(TranslatePumpName::GetOldName("OH2", 80, 315, "", 2900), "OH2-80-330-2900");
    EXPECT_EQ(PumpDimensionOH1::GetDetails("OH1 80 " + dash + " 250").PhiInlet, 100);
    EXPECT_FALSE(MotorDrivers::GetDetails("Electric Motor").empty());

    // Every motor has the dimensions of its frame at its speed class.
    for (const sMotor& m : Motor::GetAllDetails()) {
        SCOPED_TRACE(m.type + " " + m.Frame + " " + std::to_string(m.rpm));
        // Motor dimensions are looked up by type, frame and speed, since each type has its own
        // dimension file. The safe area motors below share one file and need only frame and speed.
        // A PhiD above 0 stands for a row that was found and filled.
        EXPECT_GT(MotorDimensions::GetDetails(m.type, m.Frame, m.rpm).PhiD, 0);
    }
    for (const sMotorSafeArea& m : MotorSafeArea::GetAllDetails()) {
        SCOPED_TRACE(m.Frame + " " + std::to_string(m.rpm));
        EXPECT_GT(MotorSafeAreaDimensions::GetDetails(m.Frame, m.rpm).PhiD, 0);
    }
}

}  // namespace
}  // namespace korvane
