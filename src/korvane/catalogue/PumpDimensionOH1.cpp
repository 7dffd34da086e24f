/*
 * Adds an OH1 dimension row, setting only its key, Model.
 */
#include "korvane/catalogue/PumpDimensionOH1.hpp"

namespace korvane {

void PumpDimensionOH1::NewDimension() {
    AddPlaceholder([&](sPumpDimensionOH1& row) { row.Model = "#Model"; });
}

}  // namespace korvane
