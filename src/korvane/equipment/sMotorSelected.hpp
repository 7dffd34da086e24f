#pragma once

#include <cstdint>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The motor chosen for a pump.
struct KORVANE_EXPORT sMotorSelected {
    float PNmin = 0;         // required motor power, W
    float KW = 0;            // rated power of the chosen motor, kW
    std::int32_t rpm = 0;    // speed class under which the motor is listed, rpm
    std::int32_t Speed = 0;  // the motor's own rated speed, rpm
    std::string Frame;       // frame size
    float IN = 0;            // rated current, A
    float IS_IN = 0;         // starting current as a multiple of IN
    float Weight = 0;        // motor mass, kg
    float PhiD = 0;          // shaft diameter from the motor's dimension row
    float k = 0;             // length k from the motor's dimension row
};

}  // namespace korvane
