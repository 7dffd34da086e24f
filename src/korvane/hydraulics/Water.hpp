#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// Water as a liquid at a temperature: on its saturation line, the state a pump's suction sees.
struct KORVANE_EXPORT sLiquidState {
    float Temperature = 20;    // degrees C
    float Density = 0;         // kg/m3
    float VapourPressure = 0;  // saturation pressure at the temperature, kPa absolute
};

// Liquid water by the IAPWS-IF97 industrial formulation: the saturation-pressure equation and region 1.
class KORVANE_EXPORT Water {
public:
    // Lowest and highest temperature region 1 covers, degrees C.
    static constexpr double MinTemperature = 0.0;
    static constexpr double MaxTemperature = 350.0;

    // Saturation pressure at a temperature from 273.15 K to 623.15 K, MPa.
    static double SaturationPressure(double temperatureK);
    // Specific volume of liquid water (region 1) at a pressure (MPa) and temperature (K), m3/kg.
    static double SpecificVolume(double pressureMPa, double temperatureK);
    // Water at a temperature (degrees C) on its saturation line, at no less than one standard atmosphere:
    // density and vapour pressure stored rounded to single. Error outside MinTemperature ... MaxTemperature.
    static sLiquidState AtTemperature(float celsius);
};

}  // namespace korvane
