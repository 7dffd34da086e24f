#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Technical data of one SEW pump model with one motor, all as text.
struct KORVANE_EXPORT sTechnicalSEW {
    std::string Model;                      // pump model, optionally followed by "/" and a variant
    std::string P1;                         // motor input power, as text
    std::string P2;                         // motor output power, kW, as text
    std::string Speed;                      // speed, rpm, as text
    std::string BearingSizeMotorSide;       // bearing on the motor side
    std::string BearingSizePumpSide;        // bearing on the pump side
    std::string ShaftSealingSizeMotorSide;  // shaft seal on the motor side
    std::string ShaftSealingSizePumpSide;   // shaft seal on the pump side
    std::string ImpellerType;               // impeller types, separated by commas
    std::string FreePassage;                // free passage
    std::string InstallationType;           // installation type
    std::string MaterialOptions;            // material options
    std::string CableSizePower;             // power cable size
    std::string CableSizeControl;           // control cable size
};

struct KORVANE_EXPORT TechnicalSEWTable {
    using Record = sTechnicalSEW;
    static constexpr std::string_view Name = "TechnicalSEW";
    static constexpr auto Columns = std::to_array<Column<sTechnicalSEW>>({
        NVarChar128("Model", &sTechnicalSEW::Model),
        NVarChar128("P1", &sTechnicalSEW::P1),
        NVarChar128("P2", &sTechnicalSEW::P2),
        NVarChar128("Speed", &sTechnicalSEW::Speed),
        NVarChar128("BearingSizeMotorSide", &sTechnicalSEW::BearingSizeMotorSide),
        NVarChar128("BearingSizePumpSide", &sTechnicalSEW::BearingSizePumpSide),
        NVarChar128("ShaftSealingSizeMotorSide", &sTechnicalSEW::ShaftSealingSizeMotorSide),
        NVarChar128("ShaftSealingSizePumpSide", &sTechnicalSEW::ShaftSealingSizePumpSide),
        NVarChar128("ImpellerType", &sTechnicalSEW::ImpellerType),
        NVarChar128("FreePassage", &sTechnicalSEW::FreePassage),
        NVarChar128("InsallationType", &sTechnicalSEW::InstallationType),
        NVarChar128("MaterialOptions", &sTechnicalSEW::MaterialOptions),
        NVarChar128("CableSizePower", &sTechnicalSEW::CableSizePower),
        NVarChar128("CableSizeControl", &sTechnicalSEW::CableSizeControl),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Technical data of the SEW pumps by model and motor: key Model; unsorted.
class KORVANE_EXPORT TechnicalSEW : public Table<TechnicalSEWTable> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewTechnical();
    // The last row, in the order added, of model `Model` at speed `rpm` (rpm) whose motor P2 exceeds `power` (W);
    // a default record when none does. A Speed or P2 of such a model that is no number is a DatabaseError.
    static sTechnicalSEW GetDetails(const std::string& Model, std::int32_t rpm, float power);
    // The first row, in the order added, whose model up to its first "/" is `Model`, at speed `rpm` (rpm), whose
    // motor P2 exceeds `power` (W); a default record when none does. A Speed or P2 of such a model that is no
    // number is a DatabaseError.
    static sTechnicalSEW GetDetailsBySEWModel(const std::string& Model, std::int32_t rpm, float power);
};

}  // namespace korvane
