#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

class ComboBox;

// One pumped medium and the material classes that resist it.
struct KORVANE_EXPORT sCorrosionResistance {
    std::string PumpMedium;  // pumped medium
    std::string Formula;     // chemical formula
    bool I1 = false;         // class I1 resists the medium (bit value 1)
    bool I2 = false;         // class I2 (2)
    bool S1 = false;         // class S1 (4)
    bool S3 = false;         // class S3 (8)
    bool S4 = false;         // class S4 (16)
    bool S5 = false;         // class S5 (32)
    bool S6 = false;         // class S6 (64)
    bool S8 = false;         // class S8 (128)
    bool C6 = false;         // class C6 (256)
    bool A7 = false;         // class A7 (512)
    bool A8 = false;         // class A8 (1024)
    bool D1 = false;         // class D1 (2048)
    bool D2 = false;         // class D2 (4096)
    bool R1 = false;         // class R1 (8192)
    bool P1 = false;         // class P1 (16384)
    bool P2 = false;         // class P2 (32768)
    bool T1 = false;         // class T1 (65536)
};

// A fluid name with a description, for the host's own lists.
struct KORVANE_EXPORT sFluidName {
    std::string Name;  // fluid name
    std::string Desc;  // description
};

// The pumped media and their resisting material classes, stored as one number: key PumpMedium; listed by
// PumpMedium.
class KORVANE_EXPORT CorrosionResistance {
public:
    // Creates the table "CorrosionResistance" in the file named by the connection text.
    static void CreateTable(const std::string& conString);
    // The row of medium `PumpMedium`, or a default record; when several match, the last one added wins.
    static sCorrosionResistance GetDetails(const std::string& PumpMedium);
    // Every row, ordered by PumpMedium.
    static std::vector<sCorrosionResistance> GetAllDetails();
    // Whether a row of medium `PumpMedium` exists.
    static bool IsAvailable(const std::string& PumpMedium);
    // Inserts one row; the flags are stored packed.
    static void Add(const sCorrosionResistance& corrosion);
    // Deletes the rows of medium `PumpMedium`.
    static void Delete(const std::string& PumpMedium);
    // Deletes every row.
    static void DeleteAll();
    // Sets every column of the rows of medium `PumpMedium`, the medium's name included, from the record.
    static void Update(const std::string& PumpMedium, const sCorrosionResistance& corrosion);
    // Adds a row with medium "#Pumped Medium", formula "Formula" and no class for the host to edit.
    static void NewCorrosion();

    // Replaces the items of `combo` with every medium, ordered by name; selects nothing.
    static void FillFluidNameComboBox(ComboBox& combo);
    // The flags packed into one number, flag n as bit n in the order of the record.
    static std::int32_t GetMaterial(const sCorrosionResistance& corrosion);
    // Sets the flags from a packed number; bits above the seventeen flags are ignored.
    static void SetMaterials(sCorrosionResistance& corrosion, std::int32_t material);
};

}  // namespace korvane
