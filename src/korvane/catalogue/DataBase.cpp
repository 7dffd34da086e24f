#include "korvane/catalogue/DataBase.hpp"

#include <filesystem>
#include <system_error>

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
#include "korvane/catalogue/SqlConnection.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"
#include "korvane/catalogue/TechnicalOH2.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/catalogue/TechnicalVS4.hpp"
#include "korvane/catalogue/TranslatePumpName.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/units/Settings.hpp"

namespace korvane {

std::string DataBase::fileName;

void DataBase::Init() {
    fileName.clear();
}

std::string DataBase::GetConString() {
    return "Data Source='" + fileName + "'";
}

bool DataBase::LoadDataBase(const std::string& name) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(name, ec)) return true;
    MessageBox::Show(
        "Warning: Database which is used properly last time was not found. Please load or create a database");
    Settings::SetDataBaseName(name);
    return false;
}

void DataBase::CreateTables(const std::string& conString) {
    PumpTypes::CreateTable(conString);
    Pumps::CreateTable(conString);
    Motor::CreateTable(conString);
    MotorDimensions::CreateTable(conString);
    MotorSafeArea::CreateTable(conString);
    MotorSafeAreaDimensions::CreateTable(conString);
    MotorDrivers::CreateTable(conString);
    Couplings::CreateTable(conString);
    CorrosionResistance::CreateTable(conString);
    Materials::CreateTable(conString);
    MaterialClass::CreateTable(conString);
    MaterialClassSEW::CreateTable(conString);
    PumpDimensionOH1::CreateTable(conString);
    PumpDimensionOH2::CreateTable(conString);
    PumpDimensionVS4::CreateTable(conString);
    PumpDimensionSEW::CreateTable(conString);
    SkidSize::CreateTable(conString);
    PumpWeightVS4::CreateTable(conString);
    PumpNozzleLoadVS4::CreateTable(conString);
    PumpNozzleLoadOH1::CreateTable(conString);
    PumpNozzleLoadOH2::CreateTable(conString);
    TechnicalOH1::CreateTable(conString);
    TechnicalOH2::CreateTable(conString);
    TechnicalVS4::CreateTable(conString);
    TechnicalSEW::CreateTable(conString);
    SealArrangement::CreateTable(conString);
    TranslatePumpName::CreateTable(conString);
    // The base plate tables are read by the selection and filled by the import, so a new file has them too.
    BasePlateOH1::CreateTable(conString);
    BasePlateOH2::CreateTable(conString);
}

void DataBase::CreateNewDataBase(const std::string& name) {
    const std::string conString = "Data Source='" + name + "'";
    sqlite::Connection::CreateNew(name).Release();
    try {
        SqlTransaction transaction(name);
        CreateTables(conString);
        transaction.Commit();
    } catch (...) {
        std::error_code ec;
        std::filesystem::remove(name, ec);
        throw;
    }
}

}  // namespace korvane
