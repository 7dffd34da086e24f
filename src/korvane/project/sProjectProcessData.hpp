#pragma once

#include <array>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The duty of a project item, each value kept as typed with its unit beside it.
struct KORVANE_EXPORT sProjectProcessData {
    std::string RatedFlow;                    // rated flow, in UnitRatedFlow
    std::string UnitRatedFlow;                // unit of RatedFlow; the default flow unit
    std::string DiffHead;                     // differential head, in UnitDiffHead
    std::string UnitDiffHead;                 // unit of DiffHead; the default length unit
    std::string Speed = "All";                // speed, rpm, or "All"
    std::string Density;                      // liquid density, in UnitDensity
    std::string UnitDensity;                  // unit of Density; the default density unit
    std::string Viscosity;                    // liquid viscosity, in UnitViscosity
    std::string UnitViscosity;                // unit of Viscosity; the default viscosity unit
    std::string NPSHa;                        // NPSH available, in UnitNPSHa
    std::string UnitNPSHa;                    // unit of NPSHa; the default length unit
    std::string FluidName;                    // liquid pumped
    std::string FluidTemp;                    // liquid temperature, in UnitFluidTemp
    std::string UnitFluidTemp;                // unit of FluidTemp; the default temperature unit
    std::string PumpLength;                   // pump length, in UnitPumpLength
    std::string UnitPumpLength;               // unit of PumpLength; "mm" when the default length unit is "m"
    std::string Continuity = "Intermittent";  // duty: continuous or intermittent
    std::string SuctionPressureMax;           // maximum suction pressure, in UnitSuctionPressureMax
    std::string UnitSuctionPressureMax;       // unit of SuctionPressureMax; the default pressure unit
    std::string DischargePressure;            // discharge pressure, in UnitDischargePressure
    std::string UnitDischargePressure;        // unit of DischargePressure; the default pressure unit
    std::array<bool, 5> Options{};            // process options, all off when created

    // Takes the unit fields from the default units as they are now.
    sProjectProcessData();

    friend bool operator==(const sProjectProcessData&, const sProjectProcessData&) = default;
};

}  // namespace korvane
