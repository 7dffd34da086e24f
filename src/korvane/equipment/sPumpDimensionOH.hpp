#pragma once

#include <cstdint>

#include "korvane/Export.hpp"

namespace korvane {

// Main dimensions of an overhung pump, common to the OH1 and OH2 dimension tables.
struct KORVANE_EXPORT sPumpDimensionOH {
    std::int32_t PhiInlet = 0;   // suction nozzle size
    std::int32_t PhiOutlet = 0;  // discharge nozzle size
    float Weight = 0;            // pump weight, as catalogued
    float d = 0;                 // shaft end diameter
    float f = 0;                 // dimension f
    float a = 0;                 // dimension a
    float L5 = 0;                // shaft end length (n1 of OH1, c of OH2)
    float h1 = 0;                // shaft centre height
    float h2 = 0;                // discharge flange height
};

}  // namespace korvane
