/*
 * Adds a VS4 dimension row, setting only its key, Model.
 */
#include "korvane/catalogue/PumpDimensionVS4.hpp"

namespace korvane {

void PumpDimensionVS4::NewDimension() {
    AddPlaceholder([&](sPumpDimensionVS4& row) { row.Model = "#Model"; });
}

}  // namespace korvane
