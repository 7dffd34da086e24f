/*
 * Adds and deletes safe-area motors by speed class and finds their dimensions.
 */
#include "korvane/catalogue/MotorSafeArea.hpp"

namespace korvane {

void MotorSafeArea::NewMotorSafeArea(std::int32_t rpm) {
    AddPlaceholder([&](sMotorSafeArea& row) {
        row.rpm = rpm;
        row.Frame = "#Frame";
    });
}

sMotorSafeAreaDimensions sMotorSafeArea::GetMotorDimensions() const {
    // The speed class selects the pole flag; Speed would rarely equal one of its exact cases.
    return MotorSafeAreaDimensions::GetDetails(Frame, rpm);
}

void MotorSafeArea::DeleteAll(std::int32_t rpm) {
    DeleteWhere({{"rpm", rpm}});
}

}  // namespace korvane
