/*
 * Maps a kind of quantity to its unit names and offers them in a combo box. FillComboBox takes its
 * names from GetUnits, so the list order there also decides which unit is preselected.
 */
#include "korvane/units/Units.hpp"

#include "korvane/host/ComboBox.hpp"

namespace korvane {

std::optional<std::vector<std::string>> Units::GetUnits(UnitType unitType) {
    switch (unitType) {
        case UnitType::FlowRate:
            return std::vector<std::string>{"m3/h", "lit/s", "lit/min", "USgpm"};
        case UnitType::Head:
            return std::vector<std::string>{"m", "ft"};
        case UnitType::Speed:
            return std::vector<std::string>{"rpm"};
        case UnitType::Temperature:
            return std::vector<std::string>{"C", "F"};
        case UnitType::Density:
            return std::vector<std::string>{"kg/m3"};
        case UnitType::Viscosity:
            return std::vector<std::string>{"cp", "cSt", "m2/s"};
        case UnitType::Pressure:
            return std::vector<std::string>{"bara", "barg", "psia", "psig"};
    }
    // Reached only by a value cast from outside the enumerators, since each case returns.
    return std::nullopt;
}

void Units::FillComboBox(ComboBox& combo, UnitType unitType) {
    combo.Clear();
    const auto units = GetUnits(unitType);
    // The box is already cleared here, so an unknown kind leaves it without items.
    if (!units) return;
    for (const auto& name : *units) combo.AddItem(name);
    if (!units->empty()) combo.SetSelectedIndex(0);
}

}  // namespace korvane
