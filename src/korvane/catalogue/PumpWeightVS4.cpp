/*
 * Supplies the placeholder model name that marks a newly added weight row.
 */
#include "korvane/catalogue/PumpWeightVS4.hpp"

namespace korvane {

void PumpWeightVS4::NewWeight() {
    AddPlaceholder([&](sPumpWeightVS4& row) { row.Model = "#Model"; });
}

}  // namespace korvane
