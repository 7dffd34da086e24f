/*
 * Adds and deletes motors by speed class and finds their dimensions.
 */
#include "korvane/catalogue/Motor.hpp"

namespace korvane {

void Motor::NewMotor(const std::string& type, std::int32_t rpm) {
    AddPlaceholder([&](sMotor& row) {
        row.type = type;
        row.rpm = rpm;
        row.Frame = "#Frame";
    });
}

sMotorDimensions sMotor::GetMotorDimensions() const {
    // Passes the speed class, not Speed: a rated 1475 would match no pole case and accept every
    // row.
    return MotorDimensions::GetDetails(type, Frame, rpm);
}

void Motor::DeleteAll(const std::string& type, std::int32_t rpm) {
    DeleteWhere({{"type", type}, {"rpm", rpm}});
}

}  // namespace korvane
