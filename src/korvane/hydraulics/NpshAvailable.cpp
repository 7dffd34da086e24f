#include "korvane/hydraulics/NpshAvailable.hpp"

namespace korvane {

sNpshAvailable NpshAvailable::Compute(const sSuction& s) {
    const double rhoG = static_cast<double>(s.Density) * Gravity;
    const double pressure = static_cast<double>(s.Pressure) * 1000.0 / rhoG;
    const double vapour = static_cast<double>(s.VapourPressure) * 1000.0 / rhoG;
    sNpshAvailable a;
    a.PressureHead = static_cast<float>(pressure);
    a.VapourHead = static_cast<float>(vapour);
    a.Level = s.Level;
    a.Losses = s.Losses;
    a.NPSHa = static_cast<float>(pressure - vapour + static_cast<double>(s.Level) - static_cast<double>(s.Losses));
    return a;
}

bool NpshAvailable::MeetsRatio(float NPSHa, float NPSHr, float ratio) {
    // A pump that needs no NPSH at the point meets any ratio; an unknown requirement meets none.
    if (!(NPSHr >= 0)) return false;
    return static_cast<double>(NPSHa) >= static_cast<double>(ratio) * NPSHr;
}

}  // namespace korvane
