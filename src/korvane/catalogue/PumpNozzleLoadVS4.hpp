#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Allowed nozzle loads of one VS4 pump model; figures in the catalogue's units.
struct KORVANE_EXPORT sPumpNozzleLoadVS4 {
    std::string Model;    // pump model
    std::int32_t Fx = 0;  // allowed nozzle force Fx
    std::int32_t Fy = 0;  // allowed nozzle force Fy
    std::int32_t Fz = 0;  // allowed nozzle force Fz
    std::int32_t Fr = 0;  // allowed nozzle force Fr
    std::int32_t Mx = 0;  // allowed nozzle moment Mx
    std::int32_t My = 0;  // allowed nozzle moment My
    std::int32_t Mz = 0;  // allowed nozzle moment Mz
    std::int32_t Mr = 0;  // allowed nozzle moment Mr
};

struct KORVANE_EXPORT PumpNozzleLoadVS4Table {
    using Record = sPumpNozzleLoadVS4;
    static constexpr std::string_view Name = "PumpNozzleLoadVS4";
    static constexpr auto Columns = std::to_array<Column<sPumpNozzleLoadVS4>>({
        NVarChar128("Model", &sPumpNozzleLoadVS4::Model),
        Int("Fx", &sPumpNozzleLoadVS4::Fx),
        Int("Fy", &sPumpNozzleLoadVS4::Fy),
        Int("Fz", &sPumpNozzleLoadVS4::Fz),
        Int("Fr", &sPumpNozzleLoadVS4::Fr),
        Int("Mx", &sPumpNozzleLoadVS4::Mx),
        Int("My", &sPumpNozzleLoadVS4::My),
        Int("Mz", &sPumpNozzleLoadVS4::Mz),
        Int("Mr", &sPumpNozzleLoadVS4::Mr),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Allowed nozzle loads of the VS4 pumps: key Model; unsorted.
class KORVANE_EXPORT PumpNozzleLoadVS4 : public Table<PumpNozzleLoadVS4Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewNozzle();
};

}  // namespace korvane
