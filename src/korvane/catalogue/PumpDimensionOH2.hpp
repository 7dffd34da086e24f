#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Outline dimensions of one OH2 pump size; figures in the catalogue's units.
struct KORVANE_EXPORT sPumpDimensionOH2 {
    std::string PumpSize;        // pump size, as "50-200"
    float Weight = 0;            // pump weight
    std::string BearingBracket;  // bearing bracket
    std::int32_t DN1 = 0;        // suction nozzle size
    std::int32_t DN2 = 0;        // discharge nozzle size
    std::int32_t a = 0;          // dimension a
    std::int32_t c = 0;          // dimension c
    std::int32_t f = 0;          // dimension f
    std::int32_t h1 = 0;         // dimension h1
    std::int32_t h2 = 0;         // dimension h2
    std::int32_t d1 = 0;         // dimension d1
};

struct KORVANE_EXPORT PumpDimensionOH2Table {
    using Record = sPumpDimensionOH2;
    static constexpr std::string_view Name = "PumpDimensionOH2";
    static constexpr auto Columns = std::to_array<Column<sPumpDimensionOH2>>({
        NVarChar128("PumpSize", &sPumpDimensionOH2::PumpSize),
        Float("Weight", &sPumpDimensionOH2::Weight),
        NVarChar128("BearingBracket", &sPumpDimensionOH2::BearingBracket),
        Int("DN1", &sPumpDimensionOH2::DN1),
        Int("DN2", &sPumpDimensionOH2::DN2),
        Int("a", &sPumpDimensionOH2::a),
        Int("c", &sPumpDimensionOH2::c),
        Int("f", &sPumpDimensionOH2::f),
        Int("h1", &sPumpDimensionOH2::h1),
        Int("h2", &sPumpDimensionOH2::h2),
        Int("d1", &sPumpDimensionOH2::d1),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"PumpSize"});
};

// Outline dimensions of the OH2 pumps: key PumpSize; unsorted.
class KORVANE_EXPORT PumpDimensionOH2 : public Table<PumpDimensionOH2Table> {
public:
    // Adds a row with PumpSize "#PumpSize" for the host to edit.
    static void NewDimension();
};

}  // namespace korvane
