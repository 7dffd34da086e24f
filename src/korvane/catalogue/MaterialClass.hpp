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

// One pump part of the "MaterialClass" table.
struct KORVANE_EXPORT sMaterialClass {
    std::string Part;  // pump part, as "Impeller"
    std::string I1;    // material of the part in class I1
    std::string I2;    // material of the part in class I2
    std::string S1;    // material of the part in class S1
    std::string S3;    // material of the part in class S3
    std::string S4;    // material of the part in class S4
    std::string S5;    // material of the part in class S5
    std::string S6;    // material of the part in class S6
    std::string S8;    // material of the part in class S8
    std::string C6;    // material of the part in class C6
    std::string A7;    // material of the part in class A7
    std::string A8;    // material of the part in class A8
    std::string D1;    // material of the part in class D1
    std::string R1;    // material of the part in class R1
    std::string P1;    // material of the part in class P1
    std::string P2;    // material of the part in class P2
    std::string T1;    // material of the part in class T1
};

// The material of each named part in one material class.
struct KORVANE_EXPORT sParts {
    std::string CaseAndSealChamber;  // "Casing & Seal Chamber"
    std::string Impeller;            // "Impeller"
    std::string CaseWearRings;       // "Case wear rings"
    std::string ImpellerWearRings;   // "Impeller wear rings"
    std::string Shaft;               // "Shaft"
    std::string ThroatBushing;       // "Throat Bushing"
    std::string ShaftSleeve;         // "Shaft Sleeve"
    std::string CaseAndGlandStuds;   // "Case and gland studs"
    std::string CaseGasket;          // "Case gasket"
    std::string OnlyForVS4Pumps;     // "Column (Only for VS4 Pumps)"
    std::string WettedFasteners;     // "Wetted fasteners (bolts)"
};

struct KORVANE_EXPORT MaterialClassTable {
    using Record = sMaterialClass;
    static constexpr std::string_view Name = "MaterialClass";
    static constexpr auto Columns = std::to_array<Column<sMaterialClass>>({
        NVarChar128("Part", &sMaterialClass::Part),
        NVarChar128("I1", &sMaterialClass::I1),
        NVarChar128("I2", &sMaterialClass::I2),
        NVarChar128("S1", &sMaterialClass::S1),
        NVarChar128("S3", &sMaterialClass::S3),
        NVarChar128("S4", &sMaterialClass::S4),
        NVarChar128("S5", &sMaterialClass::S5),
        NVarChar128("S6", &sMaterialClass::S6),
        NVarChar128("S8", &sMaterialClass::S8),
        NVarChar128("C6", &sMaterialClass::C6),
        NVarChar128("A7", &sMaterialClass::A7),
        NVarChar128("A8", &sMaterialClass::A8),
        NVarChar128("D1", &sMaterialClass::D1),
        NVarChar128("R1", &sMaterialClass::R1),
        NVarChar128("P1", &sMaterialClass::P1),
        NVarChar128("P2", &sMaterialClass::P2),
        NVarChar128("T1", &sMaterialClass::T1),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Part"});
};

// The material of each pump part in each material class of the overhung and vertical pumps: key Part; unsorted.
class KORVANE_EXPORT MaterialClass : public Table<MaterialClassTable> {
public:
    // Adds a row with part "#Material Name" for the host to edit.
    static void NewMaterialClass();
    // The material of each named part in class `Material` (a class column such as "S5"); a name that is no
    // class column fails once a row is read.
    static sParts GetParts(const std::string& Material);
    // Replaces the items of `combo` with the material classes offered for pump type `type`; selects nothing.
    static void FillOptionMaterialComboBox(const std::string& type, ComboBox& combo);
};

}  // namespace korvane
