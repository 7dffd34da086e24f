/*
 * Divides hydraulic power, first rounded to float, by an efficiency with a lower bound.
 */
#include "korvane/hydraulics/ShaftPower.hpp"

namespace korvane {

float ShaftPower::GetPBHP(float Q, float H, float Density, float EffPump) {
    // Prevents division by zero or a negative efficiency; NaN passes through.
    if (EffPump < 0.00001f) EffPump = 0.00001f;
    const float hydraulic =
        static_cast<float>(static_cast<double>(Density) * static_cast<double>(9.81f) * Q * H / 3600.0);
    return static_cast<float>(static_cast<double>(hydraulic) / EffPump);
}

}  // namespace korvane
