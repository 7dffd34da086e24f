#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Technical data of one OH2 pump model, all as text.
struct KORVANE_EXPORT sTechnicalOH2 {
    std::string Model;                     // pump model
    std::string BearingBracket;            // bearing bracket
    std::string BearingSizeMotorSide;      // bearing on the motor side
    std::string BearingSizePumpSide;       // bearing on the pump side
    std::string ShaftDiameterSealChamber;  // shaft diameter at the seal chamber
    std::string ShaftDiameterCoupling;     // shaft diameter at the coupling
    std::string ShaftSealingSize;          // shaft seal size
    std::string ImpellerWearRing;          // impeller wear ring
    std::string CasingWearing;             // casing wear ring
};

struct KORVANE_EXPORT TechnicalOH2Table {
    using Record = sTechnicalOH2;
    static constexpr std::string_view Name = "TechnicalOH2";
    static constexpr auto Columns = std::to_array<Column<sTechnicalOH2>>({
        NVarChar128("Model", &sTechnicalOH2::Model),
        NVarChar128("BearingBracket", &sTechnicalOH2::BearingBracket),
        NVarChar128("BearingSizeMotorSide", &sTechnicalOH2::BearingSizeMotorSide),
        NVarChar128("BearingSizePumpSide", &sTechnicalOH2::BearingSizePumpSide),
        NVarChar128("ShaftDiameterSealChamber", &sTechnicalOH2::ShaftDiameterSealChamber),
        NVarChar128("ShaftDiameterCoupling", &sTechnicalOH2::ShaftDiameterCoupling),
        NVarChar128("ShaftSealingSize", &sTechnicalOH2::ShaftSealingSize),
        NVarChar128("ImpellerWearRing", &sTechnicalOH2::ImpellerWearRing),
        NVarChar128("CasingWearRing", &sTechnicalOH2::CasingWearing),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Technical data of the OH2 pumps: key Model; unsorted.
class KORVANE_EXPORT TechnicalOH2 : public Table<TechnicalOH2Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewTechnical();
};

}  // namespace korvane
