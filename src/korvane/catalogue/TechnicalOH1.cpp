/*
 * Adds the OH1 technical table's placeholder row, with only Model filled in.
 */
#include "korvane/catalogue/TechnicalOH1.hpp"

namespace korvane {

void TechnicalOH1::NewTechnical() {
    AddPlaceholder([&](sTechnicalOH1& row) { row.Model = "#Model"; });
}

}  // namespace korvane
