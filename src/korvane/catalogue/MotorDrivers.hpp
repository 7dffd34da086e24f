#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

class ComboBox;

// One option of a driver in the "MotorDrivers" table.
struct KORVANE_EXPORT sMotorDriver {
    std::string type;    // kind of driver
    std::string Name;    // driver name
    std::string Option;  // one hazardous-area option of the driver
};

struct KORVANE_EXPORT MotorDriversTable {
    using Record = sMotorDriver;
    static constexpr std::string_view Name = "MotorDrivers";
    static constexpr auto Columns = std::to_array<Column<sMotorDriver>>({
        NVarChar128("type", &sMotorDriver::type),
        NVarChar128("Name", &sMotorDriver::Name),
        NVarChar128("Opsion", &sMotorDriver::Option),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"type", "Name", "Opsion"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"type", "Name"});
};

// The hazardous-area options of each driver, one row per option: key type, Name, Opsion; listed by type, Name.
class KORVANE_EXPORT MotorDrivers : public Table<MotorDriversTable> {
public:
    using Table<MotorDriversTable>::DeleteAll;  // keeps the generic form beside this table's own

    // Adds a row of kind `type` with Name "#Name" and option "#Option" for the host to edit.
    static void NewMotorDriver(const std::string& type);
    // The options of kind `type`, ordered by type, then Name.
    static std::vector<sMotorDriver> GetDetails(const std::string& type);
    // Deletes the rows with the record's type, Name and Option.
    static void Delete(const sMotorDriver& driver);
    // Deletes the rows of kind `type`.
    static void DeleteAll(const std::string& type);
    // Fills `combo` with the options of driver `Name` of kind `type`, enabled when it has any, the only one selected.
    static void FillOptionsComboBox(ComboBox& combo, const std::string& type, const std::string& Name);
};

}  // namespace korvane
