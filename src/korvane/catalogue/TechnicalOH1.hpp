#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Technical data of one OH1 pump model, all as text.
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
template <class R>
constexpr auto TechnicalColumns() {
    return std::to_array<Column<R>>({
        NVarChar128<R>("Model", &R::Model),
        NVarChar128<R>("BearingBracket", &R::BearingBracket),
        NVarChar128<R>("BearingSizeMotorSide", &R::BearingSizeMotorSide),
        NVarChar128<R>("BearingSizePumpSide", &R::BearingSizePumpSide),
        NVarChar128<R>("ShaftDiameterSealChamber", &R::ShaftDiameterSealChamber),
        NVarChar128<R>("ShaftDiameterCoupling", &R::ShaftDiameterCoupling),
        NVarChar128<R>("ShaftSealingSize", &R::ShaftSealingSize),
    });
}

struct KORVANE_EXPORT TechnicalOH1Table {
    using Record = sTechnicalOH1;
    static constexpr std::string_view Name = "TechnicalOH1";
    static constexpr auto Columns = TechnicalColumns<sTechnicalOH1>();
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Technical data of the OH1 pumps: key Model; unsorted.
class KORVANE_EXPORT TechnicalOH1 : private Table<TechnicalOH1Table> {
    using Base = Table<TechnicalOH1Table>;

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
