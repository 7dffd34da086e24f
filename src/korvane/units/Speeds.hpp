#pragma once

#include <cstdint>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

class ComboBox;

// The standard running speeds of the catalogue.
class KORVANE_EXPORT Speeds {
public:
    // {960, 1450, 2900}, rpm.
    static std::vector<std::int32_t> GetSpeeds();
    // Replaces the items of `combo` with "960", "1450", "2900"; selects nothing.
    static void FillComboBox(ComboBox& combo);
};

}  // namespace korvane
