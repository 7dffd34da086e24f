#pragma once

#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// One line of a material list.
struct KORVANE_EXPORT sProjectMaterial {
    std::string Part;      // part name
    std::string Material;  // material of the part; empty for the user to fill in

    friend bool operator==(const sProjectMaterial&, const sProjectMaterial&) = default;
};

// The materials of a project item. A new record holds the OH1, OH2 and VS4 lists.
struct KORVANE_EXPORT sProjectMaterials {
    std::string PumpMaterial;                        // material class of the pump
    std::vector<sProjectMaterial> SealMaterial;      // shaft seal materials
    std::vector<sProjectMaterial> CouplingMaterial;  // coupling materials
    std::vector<sProjectMaterial> MotorMaterial;     // motor materials
    std::string CouplingManufacturer;                // coupling maker
    std::string BaseplateMaterial;                   // baseplate material
    std::string BearingLubrication;                  // bearing lubrication

    // Applies the coupling, motor and seal lists of OH1, OH2 and VS4 and names the coupling maker.
    sProjectMaterials();

    // Replaces CouplingMaterial with the OH1, OH2 and VS4 list (2 lines).
    void SetCouplingMaterialOH1OH2VS4();
    // Replaces MotorMaterial with the motor list (2 lines).
    void SetMotorMaterial();
    // Replaces SealMaterial with the OH1, OH2 and VS4 list (8 lines).
    void SetSealMaterialOH1OH2VS4();
    // Replaces SealMaterial with the SEW list (4 lines).
    void SetSealMaterialSEW();

    friend bool operator==(const sProjectMaterials&, const sProjectMaterials&) = default;
};

}  // namespace korvane
