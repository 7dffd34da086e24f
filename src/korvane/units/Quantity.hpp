#pragma once

#include <cstdint>

namespace korvane {

// Kinds of quantity a value may be given in a unit of its own; each has a working unit.
enum class Quantity : std::int32_t {
    Flow,         // m3/h
    Head,         // m
    Length,       // m
    Temperature,  // degrees C
    Power,        // kW
    Density,      // kg/m3
    Viscosity,    // cSt; the other viscosity units need the density and are converted by the caller
    Speed,        // rpm
    Pressure,     // bar absolute
};

}  // namespace korvane
