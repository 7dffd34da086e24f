#include "korvane/catalogue/DataBase.hpp"

#include <filesystem>
#include <system_error>

#include "korvane/catalogue/PumpTypes.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlConnection.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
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
    TranslatePumpName::CreateTable(conString);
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
