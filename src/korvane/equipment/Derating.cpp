// Power margin and the temperature and altitude deratings of motor sizing.
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

float sPump::GetFS(float PBHP) {
    if (PBHP < 22000) return 1.25f;
    if (PBHP < 55000) return 1.15f;
    return 1.10f;  // also for a power that is not a number
}

float sPump::GetFT(float temperature) {
    if (temperature < 40) return 1.0f;
    constexpr double slope = -0.75;  // percent per degree above 40 degrees C
    const float c = static_cast<float>(100.0 - slope * 40.0);
    const float f = static_cast<float>(slope * temperature + c);
    return static_cast<float>(f / 100.0);
}

float sPump::GetFA(float altitude) {
    if (altitude < 1000) return 1.0f;
    const float slope = static_cast<float>(-0.23 / 30.0);  // 23 percent over 3000 m
    const float c = static_cast<float>(100.0 - static_cast<double>(slope) * 1000.0);
    const float f = static_cast<float>(static_cast<double>(slope) * altitude + c);
    return static_cast<float>(f / 100.0);
}

}  // namespace korvane
