#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// The suction side of a pump as the site gives it.
struct KORVANE_EXPORT sSuction {
    float Pressure = 101.325f;  // absolute pressure on the liquid surface of the suction vessel, kPa
    float Level = 0;            // liquid surface above the pump's centre line, m; negative for a suction lift
    float Losses = 0;           // friction and fitting losses of the suction line at the duty flow, m
    float VapourPressure = 0;   // vapour pressure of the liquid at its temperature, kPa absolute
    float Density = 1000;       // liquid density, kg/m3
};

// NPSH available and the heads it adds up from, m.
struct KORVANE_EXPORT sNpshAvailable {
    float PressureHead = 0;  // the surface pressure as head of the liquid
    float VapourHead = 0;    // the vapour pressure as head of the liquid
    float Level = 0;         // the static level, as given
    float Losses = 0;        // the suction losses, as given
    float NPSHa = 0;         // PressureHead - VapourHead + Level - Losses
};

// NPSH available from the suction side.
class KORVANE_EXPORT NpshAvailable {
public:
    // Standard gravity, m/s2.
    static constexpr double Gravity = 9.80665;
    // NPSHa = (p - pv) / (rho g) + z - hL, in double precision, each head stored rounded to single; the
    // caller checks that the density is above 0.
    static sNpshAvailable Compute(const sSuction& suction);
    // Whether NPSHa meets NPSHr with at least the ratio NPSHa / NPSHr given.
    static bool MeetsRatio(float NPSHa, float NPSHr, float ratio);
};

}  // namespace korvane
