#pragma once

#include <array>

#include "korvane/Export.hpp"

namespace korvane {

// A best-efficiency point.
struct KORVANE_EXPORT sMaxEfficiency {
    float Q = 0;    // flow, m3/h
    float H = 0;    // head, m
    float Eff = 0;  // efficiency, %
};

// Three values of a flow-head-efficiency point.
struct KORVANE_EXPORT HQEfficiency {
    std::array<float, 3> item{};  // flow (m3/h), head (m), efficiency (%)
};

// Efficiencies of one impeller.
struct KORVANE_EXPORT HQEffImp {
    std::array<float, 5> Efficiency{};  // efficiencies, %
    float ImpSize = 0;                  // impeller diameter
};

// The impeller of an NPSH curve.
struct KORVANE_EXPORT NPSHImp {
    float ImpSize = 0;  // impeller diameter
};

// The impeller of a power curve.
struct KORVANE_EXPORT PowerImp {
    float ImpSize = 0;  // impeller diameter
};

}  // namespace korvane
