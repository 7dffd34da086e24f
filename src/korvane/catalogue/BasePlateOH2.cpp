/*
 * Gives the placeholder row its key in a callback to AddPlaceholder.
 */
#include "korvane/catalogue/BasePlateOH2.hpp"

namespace korvane {

void BasePlateOH2::NewBasePlate() {
    AddPlaceholder([&](sBasePlateOH2& row) { row.BasePlateNumber = 1.0f; });
}

}  // namespace korvane
