/*
 * Adds an OH1 nozzle load row, setting only its key, Model.
 */
#include "korvane/catalogue/PumpNozzleLoadOH1.hpp"

namespace korvane {

void PumpNozzleLoadOH1::NewNozzle() {
    AddPlaceholder([&](sPumpNozzleLoadOH& row) { row.Model = "#Model"; });
}

}  // namespace korvane
