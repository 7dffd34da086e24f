#pragma once

#include <optional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/units/UnitType.hpp"

namespace korvane {

class ComboBox;

// The unit names the library knows for each kind of quantity, working unit first.
class KORVANE_EXPORT Units {
public:
    // The unit names of `unitType` in list order; no list for a value outside the seven kinds.
    static std::optional<std::vector<std::string>> GetUnits(UnitType unitType);
    // Replaces the items of `combo` with the unit names of `unitType` and selects the first one.
    static void FillComboBox(ComboBox& combo, UnitType unitType);
};

}  // namespace korvane
