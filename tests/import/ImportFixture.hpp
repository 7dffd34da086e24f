/*
 * Prepares a catalogue for import tests on top of CatalogueFixture. SetUp goes through a list of
 * tables and lets Ensure create those that the database does not have yet. UseFile then hands a
 * test's text to the readers through the static ImportFilePath. That path outlives the fixture
 * object, so TearDown clears it, and a derived fixture with its own SetUp or TearDown has to call
 * the ones here.
 */
#pragma once

// A new catalogue with every table, and import files written into the test's own folder.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/CorrosionResistance.hpp"
#include "korvane/catalogue/Couplings.hpp"
#include "korvane/catalogue/MaterialClass.hpp"
#include "korvane/catalogue/MaterialClassSEW.hpp"
#include "korvane/catalogue/Materials.hpp"
#include "korvane/catalogue/Motor.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/MotorDrivers.hpp"
#include "korvane/catalogue/MotorSafeArea.hpp"
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"
#include "korvane/catalogue/PumpDimensionOH1.hpp"
#include "korvane/catalogue/PumpDimensionOH2.hpp"
#include "korvane/catalogue/PumpDimensionSEW.hpp"
#include "korvane/catalogue/PumpDimensionVS4.hpp"
#include "korvane/catalogue/PumpNozzleLoadOH1.hpp"
#include "korvane/catalogue/PumpNozzleLoadOH2.hpp"
#include "korvane/catalogue/PumpNozzleLoadVS4.hpp"
#include "korvane/catalogue/PumpTypes.hpp"
#include "korvane/catalogue/PumpWeightVS4.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SealArrangement.hpp"
#include "korvane/catalogue/SkidSize.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/catalogue/TechnicalVS4.hpp"
#include "korvane/catalogue/TranslatePumpName.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"
#include "support/CatalogueFixture.hpp"

namespace korvane::test {

class ImportFixture : public CatalogueFixture {
protected:
    void SetUp() override {
        // Has to come first, because Ensure queries and extends the catalogue that the base sets
        // up.
        CatalogueFixture::SetUp();
        // The base plate tables are not always part of a new file; every other table is created where missing.
        Ensure("Motors", Motor::CreateTable);
        Ensure("MotorDimensions", MotorDimensions::CreateTable);
        Ensure("MotorSafeArea", MotorSafeArea::CreateTable);
        Ensure("MotorSafeAreaDimensions", MotorSafeAreaDimensions::CreateTable);
        Ensure("MotorDrivers", MotorDrivers::CreateTable);
        Ensure("Couplings", Couplings::CreateTable);
        Ensure("CorrosionResistance", CorrosionResistance::CreateTable);
        Ensure("Materials", Materials::CreateTable);
        Ensure("MaterialClass", MaterialClass::CreateTable);
        Ensure("MaterialClassSEW", MaterialClassSEW::CreateTable);
        Ensure("PumpDimensionOH1", PumpDimensionOH1::CreateTable);
        Ensure("PumpDimensionOH2", PumpDimensionOH2::CreateTable);
        Ensure("PumpDimensionVS4", PumpDimensionVS4::CreateTable);
        Ensure("PumpDimensionSEW", PumpDimensionSEW::CreateTable);
        Ensure("SkidSize", SkidSize::CreateTable);
        Ensure("PumpWeightVS4", PumpWeightVS4::CreateTable);
        Ensure("PumpNozzleLoadVS4", PumpNozzleLoadVS4::CreateTable);
        Ensure("PumpNozzleLoadOH1", PumpNozzleLoadOH1::CreateTable);
        Ensure("PumpNozzleLoadOH2", PumpNozzleLoadOH2::CreateTable);
        Ensure("TechnicalOH1", TechnicalOH1::CreateTable);
        Ensure("TechnicalOH2", TechnicalOH2::CreateTable);
        Ensure("TechnicalVS4", TechnicalVS4::CreateTable);
        Ensure("TechnicalSEW", TechnicalSEW::CreateTable);
        Ensure("SealArrangement", SealArrangement::CreateTable);
        Ensure("BasePlateOH1", BasePlateOH1::CreateTable);
        Ensure("BasePlateOH2", BasePlateOH2::CreateTable);
    }
    void TearDown() override {
        // The path is shared by the whole process; left set, it would point a later test at a file
        // of this one.
        ReadDataBaseFromExcell::ImportFilePath.clear();
        CatalogueFixture::TearDown();
    }

    // Writes the bytes as the import file and makes it the one the readers open.
    void UseFile(const std::string& bytes, const std::string& name = "import.txt") {
        // A second call with the same name overwrites the earlier file, which lets a test import
        // several texts in turn. A name of its own matters only where a test checks the path in an
        // error.
        std::string file = dir.File(name);
        // The unnamed stream is closed, and so flushed, at the end of this statement, before a
        // reader opens the file. Binary mode keeps line ends, NUL bytes and byte order marks
        // exactly as the test gave them.
        std::ofstream(file, std::ios::binary) << bytes;
        ReadDataBaseFromExcell::ImportFilePath = file;
    }

private:
    void Ensure(const std::string& table, void (*create)(const std::string&)) {
        // SQLite compares the name with regard to case, so it has to be spelt as CreateTable
        // spells it. A name that does not match counts 0 and would run create on a table that may
        // already exist.
        if (SqlQuery::ExecuteInt("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                 {SqlValue(table)}) == 0)
            create(ConString());
    }
};

}  // namespace korvane::test
