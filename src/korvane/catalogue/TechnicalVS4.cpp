/*
 * Adds the VS4 technical table's placeholder row, with only Model filled in.
 */
#include "korvane/catalogue/TechnicalVS4.hpp"

namespace korvane {

void TechnicalVS4::NewTechnical() {
    AddPlaceholder([&](sTechnicalVS4& row) { row.Model = "#Model"; });
}

}  // namespace korvane
