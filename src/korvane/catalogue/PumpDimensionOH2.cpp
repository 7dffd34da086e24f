/*
 * Adds an OH2 dimension row, setting only its key, PumpSize.
 */
#include "korvane/catalogue/PumpDimensionOH2.hpp"

namespace korvane {

void PumpDimensionOH2::NewDimension() {
    AddPlaceholder([&](sPumpDimensionOH2& row) { row.PumpSize = "#PumpSize"; });
}

}  // namespace korvane
