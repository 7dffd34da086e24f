#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One material of the "Materials" table.
struct KORVANE_EXPORT sMaterial {
    std::string MaterialName;        // material name
    std::string MaterialNo;          // material number
    std::string Category;            // category
    std::string Usage;               // usage
    std::string NACE_MR_0175;        // NACE MR0175 compliance
    std::string TempRange;           // temperature range, as text
    std::string YieldStress;         // yield stress, as text
    std::string Hardness;            // hardness, as text
    std::string CarbonPercentage;    // carbon content, %, as text
    std::string ChromePercentage;    // chromium content, %, as text
    std::string NikelPercentage;     // nickel content, %, as text
    std::string MolbidenPercentage;  // molybdenum content, %, as text
    std::string MangiumPercentage;   // manganese content, %, as text
};

struct KORVANE_EXPORT MaterialsTable {
    using Record = sMaterial;
    static constexpr std::string_view Name = "Materials";
    static constexpr auto Columns = std::to_array<Column<sMaterial>>({
        NVarChar128("MateralName", &sMaterial::MaterialName),
        NVarChar128("MaterialNo", &sMaterial::MaterialNo),
        NVarChar128("Category", &sMaterial::Category),
        NVarChar128("Usage", &sMaterial::Usage),
        NVarChar128("NACE_MR_0175", &sMaterial::NACE_MR_0175),
        NVarChar128("TempRange", &sMaterial::TempRange),
        NVarChar128("YieldStress", &sMaterial::YieldStress),
        NVarChar128("Hardness", &sMaterial::Hardness),
        NVarChar128("CarbonPercentage", &sMaterial::CarbonPercentage),
        NVarChar128("ChromePercentage", &sMaterial::ChromePercentage),
        NVarChar128("NikelPercentage", &sMaterial::NikelPercentage),
        NVarChar128("MolibdenPercentage", &sMaterial::MolbidenPercentage),
        NVarChar128("MangiumPercentage", &sMaterial::MangiumPercentage),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"MateralName"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"MateralName"});
};

// The materials and their properties: key MateralName; listed by MateralName.
class KORVANE_EXPORT Materials : public Table<MaterialsTable> {
public:
    // Adds a row with name "#Material Name" for the host to edit.
    static void NewMaterial();
    // The last material, in the order added, whose name occurs within `Name` (case counts); a default record when
    // none does.
    static sMaterial GetDetails_Freer(const std::string& Name);
};

}  // namespace korvane
