/*
 * Adds a SEW dimension row, setting Model but not rpm, the key's other half.
 */
#include "korvane/catalogue/PumpDimensionSEW.hpp"

namespace korvane {

void PumpDimensionSEW::NewDimension() {
    AddPlaceholder([&](sPumpDimensionSEW& row) { row.Model = "#Model"; });
}

}  // namespace korvane
