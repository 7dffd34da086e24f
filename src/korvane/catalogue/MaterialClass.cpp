#include "korvane/catalogue/MaterialClass.hpp"

#include "korvane/catalogue/MaterialClassSEW.hpp"
#include "korvane/catalogue/detail/PartsList.hpp"
#include "korvane/host/ComboBox.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

void MaterialClass::NewMaterialClass() {
    AddPlaceholder([&](sMaterialClass& row) { row.Part = "#Material Name"; });
}

namespace {

// Ties each part name to the sParts field that belongs to it. The count 11 must match the entries,
// since a spare slot would hold an empty name and a null member pointer.
constexpr std::array<std::pair<std::string_view, std::string sParts::*>, 11> kParts{{
    {"Casing & Seal Chamber", &sParts::CaseAndSealChamber},
    {"Impeller", &sParts::Impeller},
    {"Case wear rings", &sParts::CaseWearRings},
    {"Impeller wear rings", &sParts::ImpellerWearRings},
    {"Shaft", &sParts::Shaft},
    {"Throat Bushing", &sParts::ThroatBushing},
    {"Shaft Sleeve", &sParts::ShaftSleeve},
    {"Case and gland studs", &sParts::CaseAndGlandStuds},
    {"Case gasket", &sParts::CaseGasket},
    {"Column (Only for VS4 Pumps)", &sParts::OnlyForVS4Pumps},
    {"Wetted fasteners (bolts)", &sParts::WettedFasteners},
}};

}  // namespace

sParts MaterialClass::GetParts(const std::string& Material) {
    return detail::PartsOf<MaterialClassTable, sParts>(Material, kParts);
}

// The list is cleared first, so a type that matches no branch leaves it empty. SEW has its own
// class to fill it, while OH2 and VS4 share one list.
void MaterialClass::FillOptionMaterialComboBox(const std::string& type, ComboBox& combo) {
    combo.Clear();
    if (type == "SEW") {
        MaterialClassSEW::FillOptionMaterialComboBox(combo);
        return;
    }
    std::vector<std::string_view> classes;
    if (type == "OH1")
        classes = {"I1", "I2", "S1", "S3", "S5", "S6", "A8", "D1", "T1"};
    else if (type == "OH2" || type == "VS4")
        classes = {"I1", "I2", "S1", "S3", "S4", "S5", "S6", "S8", "C6", "A7", "A8", "D1"};
    for (std::string_view name : classes) combo.AddItem(std::string(name));
}

}  // namespace korvane
