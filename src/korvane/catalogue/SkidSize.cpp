/*
 * Adds a skid row, leaving the fields as AddPlaceholder hands them over.
 */
#include "korvane/catalogue/SkidSize.hpp"

namespace korvane {

void SkidSize::NewSkidSize() {
    AddPlaceholder([](sSkidSize&) {});
}

}  // namespace korvane
