/*
 * Sets the key of the placeholder row through a callback to AddPlaceholder.
 */
#include "korvane/catalogue/BasePlateOH1.hpp"

namespace korvane {

void BasePlateOH1::NewBasePlate() {
    AddPlaceholder([&](sBasePlateOH1& row) { row.BasePlateNumber = 1.0f; });
}

}  // namespace korvane
