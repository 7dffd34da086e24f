#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Weights of one VS4 pump model by length.
struct KORVANE_EXPORT sPumpWeightVS4 {
    std::string Model;  // pump model
    std::string H1000;  // weight at 1000 mm length, as text
    std::string H2000;  // weight at 2000 mm length, as text
    std::string H3000;  // weight at 3000 mm length, as text
    std::string H4000;  // weight at 4000 mm length, as text
    std::string H5000;  // weight at 5000 mm length, as text
    std::string H6000;  // weight at 6000 mm length, as text
};

struct KORVANE_EXPORT PumpWeightVS4Table {
    using Record = sPumpWeightVS4;
    static constexpr std::string_view Name = "PumpWeightVS4";
    static constexpr auto Columns = std::to_array<Column<sPumpWeightVS4>>({
        NVarChar128("Model", &sPumpWeightVS4::Model),
        NVarChar128("H1000", &sPumpWeightVS4::H1000),
        NVarChar128("H2000", &sPumpWeightVS4::H2000),
        NVarChar128("H3000", &sPumpWeightVS4::H3000),
        NVarChar128("H4000", &sPumpWeightVS4::H4000),
        NVarChar128("H5000", &sPumpWeightVS4::H5000),
        NVarChar128("H6000", &sPumpWeightVS4::H6000),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Weights of the VS4 pumps by length, stored as text: key Model; unsorted.
class KORVANE_EXPORT PumpWeightVS4 : public Table<PumpWeightVS4Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewWeight();
};

}  // namespace korvane
