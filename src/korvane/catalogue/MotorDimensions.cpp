/*
 * Adds, deletes and picks dimension rows of hazardous-area motors.
 */
#include "korvane/catalogue/MotorDimensions.hpp"

namespace korvane {

void MotorDimensions::NewMotorDimension(const std::string& type) {
    AddPlaceholder([&](sMotorDimensions& row) {
        row.type = type;
        row.Frame = "#Frame";
    });
}

sMotorDimensions MotorDimensions::GetDetails(const std::string& type, const std::string& Frame, std::int32_t rpm) {
    sMotorDimensions result;
    // The query narrows by class and frame, the pole flags are tested here. A later match
    // overwrites an earlier one, so of two Pole4 rows at 1450 the second is returned.
    for (sMotorDimensions& row : SelectWhere({{"type", type}, {"Frame", Frame}}))
        if (motor_detail::HoldsFor(row, rpm)) result = std::move(row);
    return result;
}

void MotorDimensions::DeleteAll(const std::string& type) {
    DeleteWhere({{"type", type}});
}

}  // namespace korvane
