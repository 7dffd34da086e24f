#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// Shaft power from the hydraulic power and a pump efficiency.
class KORVANE_EXPORT ShaftPower {
public:
    // Density (kg/m3) * 9.81 * Q (m3/h) * H (m) / 3600 over EffPump (fraction, at least 0.00001), W.
    static float GetPBHP(float Q, float H, float Density, float EffPump);
};

}  // namespace korvane
