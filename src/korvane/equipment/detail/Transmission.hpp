#pragma once

namespace korvane {

// Share of the motor's power that reaches the pump shaft through the coupling.
inline constexpr float kTransmission = 0.97f;

}  // namespace korvane
