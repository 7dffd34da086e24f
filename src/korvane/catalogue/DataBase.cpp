#include "korvane/catalogue/DataBase.hpp"

#include <filesystem>
#include <system_error>
#include <vector>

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
#include "korvane/catalogue/detail/SqlConnection.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/units/Settings.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

std::string DataBase::fileName;

void DataBase::Init() {
    fileName.clear();
}

std::string DataBase::GetConString() {
    return "Data Source='" + fileName + "'";
}

bool DataBase::LoadDataBase(const std::string& name) {
    std::error_code ec;
    // With an error code passed in, a failed check does not throw but counts as a missing file,
    // and so does a folder of that name. The settings are written only on that path.
    if (std::filesystem::is_regular_file(name, ec)) return true;
    MessageBox::Show(
        "Warning: Database which is used properly last time was not found. Please load or create a database");
    Settings::SetDataBaseName(name);
    return false;
}

namespace {

// Every table of a new catalogue, in creation order.
struct TableMaker {
    // TableNames reports this text as it stands, without asking the creator beside it, so the two
    // must be kept in step by hand. The class name is no guide: Motor creates the table listed as
    // "Motors".
    const char* Name;
    // Fits a static CreateTable inherited from Table as well as one a class writes itself, as
    // CorrosionResistance does.
    void (*Create)(const std::string& conString);
};
// A new table needs just one entry here to be both created and listed.
const TableMaker kTables[] = {
    {"PumpTypes", &PumpTypes::CreateTable},
    {"Pumps", &Pumps::CreateTable},
    {"Motors", &Motor::CreateTable},
    {"MotorDimensions", &MotorDimensions::CreateTable},
    {"MotorSafeArea", &MotorSafeArea::CreateTable},
    {"MotorSafeAreaDimensions", &MotorSafeAreaDimensions::CreateTable},
    {"MotorDrivers", &MotorDrivers::CreateTable},
    {"Couplings", &Couplings::CreateTable},
    {"CorrosionResistance", &CorrosionResistance::CreateTable},
    {"Materials", &Materials::CreateTable},
    {"MaterialClass", &MaterialClass::CreateTable},
    {"MaterialClassSEW", &MaterialClassSEW::CreateTable},
    {"PumpDimensionOH1", &PumpDimensionOH1::CreateTable},
    {"PumpDimensionOH2", &PumpDimensionOH2::CreateTable},
    {"PumpDimensionVS4", &PumpDimensionVS4::CreateTable},
    {"PumpDimensionSEW", &PumpDimensionSEW::CreateTable},
    {"SkidSize", &SkidSize::CreateTable},
    {"PumpWeightVS4", &PumpWeightVS4::CreateTable},
    {"PumpNozzleLoadVS4", &PumpNozzleLoadVS4::CreateTable},
    {"PumpNozzleLoadOH1", &PumpNozzleLoadOH1::CreateTable},
    {"PumpNozzleLoadOH2", &PumpNozzleLoadOH2::CreateTable},
    {"TechnicalOH1", &TechnicalOH1::CreateTable},
    {"TechnicalOH2", &TechnicalOH2::CreateTable},
    {"TechnicalVS4", &TechnicalVS4::CreateTable},
    {"TechnicalSEW", &TechnicalSEW::CreateTable},
    {"SealArrangement", &SealArrangement::CreateTable},
    {"TranslatePumpName", &TranslatePumpName::CreateTable},
    // The base plate tables are read by the selection and filled by the import, so a new file has them too.
    {"BasePlateOH1", &BasePlateOH1::CreateTable},
    {"BasePlateOH2", &BasePlateOH2::CreateTable},
};

}  // namespace

const std::vector<std::string>& DataBase::TableNames() {
    // Built on the first call and kept for the rest of the program, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (const TableMaker& t : kTables) v.emplace_back(t.Name);
        return v;
    }();
    return names;
}

void DataBase::CreateTables(const std::string& conString) {
    // An exception from one creator ends the loop, and the caller discards the tables made so far.
    for (const TableMaker& t : kTables) t.Create(conString);
}

void DataBase::CreateNewDataBase(const std::string& name) {
    const std::string conString = "Data Source='" + name + "'";
    // Stays outside the try block: when an existing file is refused, the exception must not reach
    // the handler below, which would delete that file.
    sqlite::Connection::CreateNew(name).Release();
    try {
        // Declared inside the try block so that it is destroyed before the handler removes the
        // file.
        SqlTransaction transaction(name);
        CreateTables(conString);
        transaction.Commit();
    } catch (...) {
        std::error_code ec;
        // The error code keeps a failed removal from throwing, so the caller receives the original
        // exception.
        std::filesystem::remove(name, ec);
        throw;
    }
}

}  // namespace korvane
