#pragma once

#include <cstdint>

namespace korvane {

// The kinds of quantity for which the user may pick a unit.
enum class UnitType : std::int32_t {
    FlowRate = 0,     // working unit m3/h
    Head = 1,         // working unit m
    Speed = 2,        // working unit rpm
    Temperature = 3,  // working unit degrees C
    Density = 4,      // working unit kg/m3
    Viscosity = 5,    // never converted
    Pressure = 6,     // working unit bara
};

}  // namespace korvane
