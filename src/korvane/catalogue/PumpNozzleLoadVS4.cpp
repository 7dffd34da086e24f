/*
 * Adds a VS4 nozzle load row, setting only its key, Model.
 */
#include "korvane/catalogue/PumpNozzleLoadVS4.hpp"

namespace korvane {

void PumpNozzleLoadVS4::NewNozzle() {
    AddPlaceholder([&](sPumpNozzleLoadVS4& row) { row.Model = "#Model"; });
}

}  // namespace korvane
