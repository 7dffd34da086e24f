#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The site where a project item is installed, values kept as typed.
struct KORVANE_EXPORT sProjectSiteConditions {
    std::string AmbTemperature;      // ambient temperature, in UnitAmbTemperature
    std::string UnitAmbTemperature;  // unit of AmbTemperature; the default temperature unit
    std::string Altitude;            // site altitude, in UnitAltitude
    std::string UnitAltitude;        // unit of Altitude; the default length unit
    std::string Humidity;            // relative humidity, %

    // Takes the unit fields from the default units as they are now.
    sProjectSiteConditions();

    friend bool operator==(const sProjectSiteConditions&, const sProjectSiteConditions&) = default;
};

}  // namespace korvane
