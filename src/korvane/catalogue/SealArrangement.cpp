/*
 * Supplies the placeholder designation code that marks a newly added seal row.
 */
#include "korvane/catalogue/SealArrangement.hpp"

namespace korvane {

void SealArrangement::NewSealArrangement() {
    AddPlaceholder([&](sSealArrangement& row) { row.DesignationCode = "#DesignationCode"; });
}

}  // namespace korvane
