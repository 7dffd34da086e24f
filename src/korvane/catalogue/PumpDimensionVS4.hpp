#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Outline dimensions of one VS4 pump model; figures in the catalogue's units.
struct KORVANE_EXPORT sPumpDimensionVS4 {
    std::string Model;          // pump model
    std::int32_t DN2 = 0;       // discharge nozzle size
    std::int32_t DN3 = 0;       // nozzle size DN3
    std::int32_t HMax = 0;      // largest length
    std::int32_t HMin = 0;      // smallest length
    std::int32_t LLL = 0;       // lowest liquid level
    std::int32_t xMin = 0;      // dimension xMin
    std::int32_t SkidSize = 0;  // skid size number (table "SkidSize")
};

struct KORVANE_EXPORT PumpDimensionVS4Table {
    using Record = sPumpDimensionVS4;
    static constexpr std::string_view Name = "PumpDimensionVS4";
    static constexpr auto Columns = std::to_array<Column<sPumpDimensionVS4>>({
        NVarChar128("Model", &sPumpDimensionVS4::Model),
        Int("DN2", &sPumpDimensionVS4::DN2),
        Int("DN3", &sPumpDimensionVS4::DN3),
        Int("HMax", &sPumpDimensionVS4::HMax),
        Int("HMin", &sPumpDimensionVS4::HMin),
        Int("LLL", &sPumpDimensionVS4::LLL),
        Int("xMin", &sPumpDimensionVS4::xMin),
        Int("SkidSize", &sPumpDimensionVS4::SkidSize),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Outline dimensions of the VS4 pumps: key Model; unsorted.
class KORVANE_EXPORT PumpDimensionVS4 : public Table<PumpDimensionVS4Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewDimension();
};

}  // namespace korvane
