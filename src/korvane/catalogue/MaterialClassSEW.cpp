#include "korvane/catalogue/MaterialClassSEW.hpp"

#include "korvane/catalogue/detail/PartsList.hpp"
#include "korvane/host/ComboBox.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

void MaterialClassSEW::NewMaterialClass() {
    AddPlaceholder([&](sMaterialClassSEW& row) { row.Part = "#Material Name"; });
}

namespace {

// The size is spelled out, so it must change with the list: with fewer than 14 entries the rest
// would still compile, as an empty name with a null member pointer.
constexpr std::array<std::pair<std::string_view, std::string sPartsSEW::*>, 14> kParts{{
    {"Casing / seal chamber", &sPartsSEW::CasingAndSealChamber},
    {"Impeller", &sPartsSEW::Impeller},
    {"Suction bush", &sPartsSEW::SuctionBush},
    {"Shaft", &sPartsSEW::Shaft},
    {"Motor frame", &sPartsSEW::MotorFrame},
    {"Mechanical seal", &sPartsSEW::MechanicalSeal},
    {"Motor Terminal box", &sPartsSEW::MotorTerminalBox},
    {"Cable gland", &sPartsSEW::CableGland},
    {"Cable", &sPartsSEW::Cable},
    {"Dock foot", &sPartsSEW::DockFoot},
    {"Cooling jacket", &sPartsSEW::CoolingJacket},
    {"Chain", &sPartsSEW::Chain},
    {"Guide rail", &sPartsSEW::GuideRail},
    {"Case and gland std / Wetted fasteners", &sPartsSEW::CaseAndGlandStudAndWettedFasteners},
}};

}  // namespace

sPartsSEW MaterialClassSEW::GetParts(const std::string& Material) {
    return detail::PartsOf<MaterialClassSEWTable, sPartsSEW>(Material, kParts);
}

void MaterialClassSEW::FillOptionMaterialComboBox(ComboBox& combo) {
    combo.Clear();
    // The items carry a description, so "G (Grey Cast Iron)" is not itself a class column;
    // GetParts takes the bare "G".
    for (const char* name : {"G (Grey Cast Iron)", "D (Ductile Iron)", "B (Bronze)", "N (Ni-Resist)",
                             "NAB (Ni-Al-Bronze)", "S (Stainless Steel)"})
        combo.AddItem(name);
}

}  // namespace korvane
