#pragma once

// Internal to the catalogue: the 70 columns of one curve of a "Pumps" row, in column order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "korvane/hydraulics/sPumpCurve.hpp"

namespace korvane {

class SqlReader;

namespace detail {

// One field of a curve and the columns it takes: one for a scalar, Count for an array (name + index).
struct PumpCurveField {
    std::string_view Name;
    std::int32_t Count;
    float sPumpCurve::*Scalar = nullptr;
    std::array<float, 5> sPumpCurve::*Array5 = nullptr;
    std::array<float, 10> sPumpCurve::*Array10 = nullptr;

    bool IsScalar() const { return Scalar != nullptr; }
    float Value(const sPumpCurve& curve, std::int32_t k) const;               // element k as written
    float* Target(sPumpCurve& curve, std::int32_t k) const;                   // element k; null for Efficiency
    std::string ColumnName(const std::string& prefix, std::int32_t k) const;  // prefix + name [+ k]
};

inline constexpr std::array<PumpCurveField, 15> kPumpCurveFields = {{
    {"ImpSize", 1, &sPumpCurve::ImpSize},
    {"H", 5, nullptr, &sPumpCurve::H},
    {"Q", 5, nullptr, &sPumpCurve::Q},
    {"QNPSH", 10, nullptr, nullptr, &sPumpCurve::QNPSH},
    {"NPSH", 10, nullptr, nullptr, &sPumpCurve::NPSH},
    {"ImpSizeNPSH", 1, &sPumpCurve::ImpSizeNPSH},
    {"NPSHCoeff", 10, nullptr, nullptr, &sPumpCurve::NPSHCoeff},
    {"Efficiency", 5},  // always 0, never read
    {"Coeff", 5, nullptr, &sPumpCurve::Coeff},
    {"QBEP", 1, &sPumpCurve::QBEP},
    {"HBEP", 1, &sPumpCurve::HBEP},
    {"BEP", 1, &sPumpCurve::BEP},
    {"QPower", 5, nullptr, &sPumpCurve::QPower},
    {"Power", 5, nullptr, &sPumpCurve::Power},
    {"CoeffPower", 5, nullptr, &sPumpCurve::CoeffPower},
}};

inline constexpr std::size_t kPumpCurveColumnCount = 70;

// Row positions of one curve's columns, in column order; -1 until a column is first found by name.
using PumpCurveOrdinals = std::array<std::int32_t, kPumpCurveColumnCount>;

// Reads curve i's columns of the reader's current row into curve, finding each column by name once and
// keeping its position in ordinals for the following rows of the same statement.
void ReadPumpCurve(const SqlReader& reader, sPumpCurve& curve, std::int32_t i, PumpCurveOrdinals& ordinals);

}  // namespace detail
}  // namespace korvane
