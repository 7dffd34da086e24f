#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The driver of a project item as the customer specifies it.
struct KORVANE_EXPORT sProjectMotorData {
    std::string DriverType;                    // kind of driver
    std::string Speed;                         // motor speed, rpm, as typed
    std::string AreaClassification;            // "Safe Area" or a hazardous-area class name
    std::string IngressProtection;             // IP class
    std::string InsulationClass;               // insulation class
    std::string VoltageOption;                 // supply voltage
    std::string Connection;                    // winding connection
    std::string Manufacturer;                  // motor maker
    std::string MotorProtection;               // motor protection
    std::string Mounting;                      // mounting arrangement
    std::string DriverSuppliedBy = "Dorvik";   // who supplies the driver
    bool AntiCondensateHeater = false;         // anti-condensation heater fitted
    bool PTC3 = false;                         // PTC thermistors fitted
    bool bCheckValve = false;                  // check valve
    bool bSensors = false;                     // sensors fitted
    bool bTemperatureWinding = false;          // winding temperature monitoring
    bool bHumidity = false;                    // humidity monitoring
    bool bWater = false;                       // water leakage monitoring
    bool bUpperBearingTemp = false;            // upper bearing temperature monitoring
    bool bLowerBearingTemp = false;            // lower bearing temperature monitoring
    std::string DeratingFactor;                // a number replacing the power margin; empty for none
    std::string RecommendedPower;              // a motor rating chosen by the user, "15 kw"; empty for none
    bool bMotorSizingBasedOnEndCurve = false;  // size the motor at the end of the curve

    friend bool operator==(const sProjectMotorData&, const sProjectMotorData&) = default;
};

}  // namespace korvane
