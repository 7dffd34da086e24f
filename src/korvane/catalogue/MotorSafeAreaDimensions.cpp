/*
 * Adds safe-area dimension rows and picks one by frame and speed class.
 */
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"

namespace korvane {

void MotorSafeAreaDimensions::NewMotorSafeAreaDimensions() {
    AddPlaceholder([&](sMotorSafeAreaDimensions& row) { row.Frame = "#Frame"; });
}

sMotorSafeAreaDimensions MotorSafeAreaDimensions::GetDetails(const std::string& Frame, std::int32_t rpm) {
    sMotorSafeAreaDimensions result;
    // Later matches replace earlier ones; a speed other than 750, 960, 1450 or 2900 accepts every
    // row of the frame.
    for (sMotorSafeAreaDimensions& row : SelectWhere({{"Frame", Frame}}))
        if (motor_detail::HoldsFor(row, rpm)) result = std::move(row);
    return result;
}

}  // namespace korvane
