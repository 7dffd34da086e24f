/*
 * Supplies a fixed list of speeds and fills a combo box with them as decimal text, in list order.
 */
#include "korvane/units/Speeds.hpp"

#include <string>

#include "korvane/host/ComboBox.hpp"

namespace korvane {

std::vector<std::int32_t> Speeds::GetSpeeds() {
    return {960, 1450, 2900};
}

void Speeds::FillComboBox(ComboBox& combo) {
    combo.Clear();
    for (const std::int32_t speed : GetSpeeds()) combo.AddItem(std::to_string(speed));
}

}  // namespace korvane
