/*
 * Adds the OH2 technical table's placeholder row, with only Model filled in.
 */
#include "korvane/catalogue/TechnicalOH2.hpp"

namespace korvane {

void TechnicalOH2::NewTechnical() {
    AddPlaceholder([&](sTechnicalOH2& row) { row.Model = "#Model"; });
}

}  // namespace korvane
