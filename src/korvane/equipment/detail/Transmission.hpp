#pragma once

namespace korvane::detail {

// Share of the motor's power that reaches the pump shaft through the coupling. Motor sizing and selection
// divide by the single-precision value, the energy comparison by the double one; the two differ in their
// last bits, so each keeps its own to leave its results as they are.
inline constexpr float kTransmission = 0.97f;
inline constexpr double kTransmissionDouble = 0.97;

}  // namespace korvane::detail
