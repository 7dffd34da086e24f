#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"

namespace korvane {

// Technical data of one VS4 pump model, all as text.
struct KORVANE_EXPORT sTechnicalVS4 {
    std::string Model;                     // pump model
    std::string BearingBracket;            // bearing bracket
    std::string BearingSizeMotorSide;      // bearing on the motor side
    std::string BearingSizePumpSide;       // bearing on the pump side
    std::string ShaftDiameterSealChamber;  // shaft diameter at the seal chamber
    std::string ShaftDiameterCoupling;     // shaft diameter at the coupling
    std::string ShaftSealingSize;          // shaft seal size
};

struct KORVANE_EXPORT TechnicalVS4Table {
    using Record = sTechnicalVS4;
    static constexpr std::string_view Name = "TechnicalVS4";
    static constexpr auto Columns = TechnicalColumns<sTechnicalVS4>();
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Technical data of the VS4 pumps: key Model; unsorted.
class KORVANE_EXPORT TechnicalVS4 : private Table<TechnicalVS4Table> {
    using Base = Table<TechnicalVS4Table>;

public:
    using Base::Add;
    using Base::CreateTable;
    using Base::Delete;
    using Base::DeleteAll;
    using Base::GetAllDetails;
    using Base::GetDetails;
    using Base::Update;

    // Adds a row with Model "#Model" for the host to edit.
    static void NewTechnical();
};

}  // namespace korvane
