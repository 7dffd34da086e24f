#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

class ComboBox;

// One pump part of the "MaterialClassSEW" table.
struct KORVANE_EXPORT sMaterialClassSEW {
    std::string Part;  // pump part, as "Impeller"
    std::string G;     // material of the part in class G
    std::string D;     // material of the part in class D
    std::string B;     // material of the part in class B
    std::string N;     // material of the part in class N
    std::string NAB;   // material of the part in class NAB
    std::string S;     // material of the part in class S
};

// The material of each named part of a submersible pump in one material class.
struct KORVANE_EXPORT sPartsSEW {
    std::string CasingAndSealChamber;                // "Casing / seal chamber"
    std::string Impeller;                            // "Impeller"
    std::string SuctionBush;                         // "Suction bush"
    std::string Shaft;                               // "Shaft"
    std::string MotorFrame;                          // "Motor frame"
    std::string MechanicalSeal;                      // "Mechanical seal"
    std::string MotorTerminalBox;                    // "Motor Terminal box"
    std::string CableGland;                          // "Cable gland"
    std::string Cable;                               // "Cable"
    std::string DockFoot;                            // "Dock foot"
    std::string CoolingJacket;                       // "Cooling jacket"
    std::string Chain;                               // "Chain"
    std::string GuideRail;                           // "Guide rail"
    std::string CaseAndGlandStudAndWettedFasteners;  // "Case and gland std / Wetted fasteners"
};

struct KORVANE_EXPORT MaterialClassSEWTable {
    using Record = sMaterialClassSEW;
    static constexpr std::string_view Name = "MaterialClassSEW";
    static constexpr auto Columns = std::to_array<Column<sMaterialClassSEW>>({
        NVarChar128("Part", &sMaterialClassSEW::Part),
        NVarChar128("G", &sMaterialClassSEW::G),
        NVarChar128("D", &sMaterialClassSEW::D),
        NVarChar128("B", &sMaterialClassSEW::B),
        NVarChar128("N", &sMaterialClassSEW::N),
        NVarChar128("NAB", &sMaterialClassSEW::NAB),
        NVarChar128("S", &sMaterialClassSEW::S),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Part"});
};

// The material of each pump part in each material class of the submersible pumps: key Part; unsorted.
class KORVANE_EXPORT MaterialClassSEW : public Table<MaterialClassSEWTable> {
public:
    // Adds a row with part "#Material Name" for the host to edit.
    static void NewMaterialClass();
    // The material of each named part in class `Material` (a class column such as "G"); a name that is no class
    // column fails once a row is read.
    static sPartsSEW GetParts(const std::string& Material);
    // Replaces the items of `combo` with the six material classes of the submersible pumps; selects nothing.
    static void FillOptionMaterialComboBox(ComboBox& combo);
};

}  // namespace korvane
