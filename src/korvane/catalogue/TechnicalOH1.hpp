#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Technical data of one OH1 or VS4 pump model, all as text.
struct KORVANE_EXPORT sTechnicalOH1 {
    std::string Model;                     // pump model
    std::string BearingBracket;            // bearing bracket
    std::string BearingSizeMotorSide;      // bearing on the motor side
    std::string BearingSizePumpSide;       // bearing on the pump side
    std::string ShaftDiameterSealChamber;  // shaft diameter at the seal chamber
    std::string ShaftDiameterCoupling;     // shaft diameter at the coupling
    std::string ShaftSealingSize;          // shaft seal size
};

// The columns of the OH1 and VS4 technical tables, in creation order.
inline constexpr auto TechnicalColumns = std::to_array<Column<sTechnicalOH1>>({
    NVarChar128("Model", &sTechnicalOH1::Model),
    NVarChar128("BearingBracket", &sTechnicalOH1::BearingBracket),
    NVarChar128("BearingSizeMotorSide", &sTechnicalOH1::BearingSizeMotorSide),
    NVarChar128("BearingSizePumpSide", &sTechnicalOH1::BearingSizePumpSide),
    NVarChar128("ShaftDiameterSealChamber", &sTechnicalOH1::ShaftDiameterSealChamber),
    NVarChar128("ShaftDiameterCoupling", &sTechnicalOH1::ShaftDiameterCoupling),
    NVarChar128("ShaftSealingSize", &sTechnicalOH1::ShaftSealingSize),
});

struct KORVANE_EXPORT TechnicalOH1Table {
    using Record = sTechnicalOH1;
    static constexpr std::string_view Name = "TechnicalOH1";
    static constexpr auto Columns = TechnicalColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Technical data of the OH1 pumps: key Model; unsorted.
class KORVANE_EXPORT TechnicalOH1 : public Table<TechnicalOH1Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewTechnical();
};

}  // namespace korvane
