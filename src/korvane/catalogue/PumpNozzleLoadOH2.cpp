/*
 * Adds an OH2 nozzle load row through the record type shared with OH1.
 */
#include "korvane/catalogue/PumpNozzleLoadOH2.hpp"

namespace korvane {

void PumpNozzleLoadOH2::NewNozzle() {
    AddPlaceholder([&](sPumpNozzleLoadOH& row) { row.Model = "#Model"; });
}

}  // namespace korvane
