#pragma once

#include <array>

namespace korvane {

// A best-efficiency point.
struct sMaxEfficiency {
    float Q = 0;    // flow, m3/h
    float H = 0;    // head, m
    float Eff = 0;  // efficiency, %
};

// Three values of a flow-head-efficiency point.
struct HQEfficiency {
    std::array<float, 3> item{};  // flow (m3/h), head (m), efficiency (%)
};

// Efficiencies of one impeller.
struct HQEffImp {
    std::array<float, 5> Efficiency{};  // efficiencies, %
    float ImpSize = 0;                  // impeller diameter
};

// The impeller of an NPSH curve.
struct NPSHImp {
    float ImpSize = 0;  // impeller diameter
};

// The impeller of a power curve.
struct PowerImp {
    float ImpSize = 0;  // impeller diameter
};

}  // namespace korvane
