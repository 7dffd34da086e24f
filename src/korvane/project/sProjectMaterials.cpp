/*
 * Fills the material lists of a project item with preset lines. The constructor applies the list
 * setters for OH1, OH2 and VS4, and each setter assigns a whole vector, so calling one again
 * discards the materials typed into that list.
 */
#include "korvane/project/sProjectMaterials.hpp"

namespace korvane {

sProjectMaterials::sProjectMaterials() {
    SetCouplingMaterialOH1OH2VS4();
    SetMotorMaterial();
    SetSealMaterialOH1OH2VS4();
    CouplingManufacturer = "Dorvik";
}

void sProjectMaterials::SetCouplingMaterialOH1OH2VS4() {
    CouplingMaterial = {{"Metal Parts", ""}, {"Elastomer Parts", "NBR"}};
}

void sProjectMaterials::SetMotorMaterial() {
    MotorMaterial = {{"Frame", ""}, {"Terminal Box", ""}};
}

void sProjectMaterials::SetSealMaterialOH1OH2VS4() {
    SealMaterial = {{"Seal face (stationary)", ""},
                    {"Seal face (rotating)", ""},
                    {"Elastomer parts", ""},
                    {"Metal parts", ""},
                    {"Piping", ""},
                    {"Gland", ""},
                    {"Soft packed", ""},
                    {"Lantern ring", ""}};
}

// Unlike the OH1, OH2 and VS4 list, these lines come with materials filled in.
void sProjectMaterials::SetSealMaterialSEW() {
    SealMaterial = {{"Seal face (stationary)", "Silicon Carbide"},
                    {"Seal face (rotating)", "Silicon Carbide"},
                    {"Elastomer parts", "NBR"},
                    {"Metal parts", "1.4571"}};
}

}  // namespace korvane
