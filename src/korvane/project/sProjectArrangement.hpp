#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// A further duty point of an item beside its rated one ("normal", "minimum"), in the item's flow and head
// units; the pump runs it on the impeller chosen for the rated point.
struct KORVANE_EXPORT sProjectDutyPoint {
    std::string Name;  // what the point is, e.g. "Normal"
    std::string Flow;  // flow of the whole item, in ProcessData.UnitRatedFlow
    std::string Head;  // differential head, in ProcessData.UnitDiffHead

    friend bool operator==(const sProjectDutyPoint&, const sProjectDutyPoint&) = default;
};

// How an item's pumps run: one pump, or a set with pumps at work and on standby, at fixed or variable
// speed, on the system curve and over the year's load when they are given. A new record is one pump at
// fixed speed, as every item was before these fields existed.
struct KORVANE_EXPORT sProjectArrangement {
    std::string Running = "1";            // pumps at work together, 1 to 20
    std::string Standby = "0";            // standby pumps besides them
    std::string Connection = "parallel";  // how the pumps at work share the duty: "parallel" or "series"
    bool bVariableSpeed = false;          // a drive sets each pump's speed for the duty point
    std::string MinSpeed;                 // lowest drive speed, rpm; empty for no limit
    std::string MaxSpeed;                 // highest drive speed, rpm; empty for the pump's own speed
    std::string Impeller = "largest";     // the impeller the drive turns: "largest" or "trimmed"
    std::string StaticHead;               // static head of the system, in UnitStaticHead; empty: no system curve
    std::string UnitStaticHead;           // unit of StaticHead; empty for the item's head unit
    std::string Profile;                  // the year's load: flow fraction:hours, separated by ";" ("1:2000;0.5:3000")
    std::string Tariff;                   // price of a kWh, for the energy figures of the profile

    friend bool operator==(const sProjectArrangement&, const sProjectArrangement&) = default;
};

// What the liquid is beyond its name, temperature, density and viscosity.
struct KORVANE_EXPORT sProjectLiquid {
    bool bWater = false;             // water: density and vapour pressure from its temperature, not typed
    std::string VapourPressure;      // vapour pressure of another liquid, in UnitVapourPressure
    std::string UnitVapourPressure;  // unit of VapourPressure (a pressure unit); empty for bara

    friend bool operator==(const sProjectLiquid&, const sProjectLiquid&) = default;
};

// The suction side of the site, from which the NPSH available follows when ProcessData.NPSHa is empty.
struct KORVANE_EXPORT sProjectSuction {
    std::string Pressure;      // pressure on the liquid surface of the suction vessel, in UnitPressure
    std::string UnitPressure;  // a pressure unit; empty for bara
    std::string Level;         // liquid surface above the pump's centre line (negative below), in UnitLevel
    std::string UnitLevel;     // a head unit; empty for m
    std::string Losses;        // suction-line losses at the rated flow, in UnitLosses; empty for none
    std::string UnitLosses;    // a head unit; empty for m

    friend bool operator==(const sProjectSuction&, const sProjectSuction&) = default;
};

// What holds for every item of a project unless an item says otherwise.
struct KORVANE_EXPORT sProjectBasis {
    std::string Frequency = "50";  // mains frequency, "50" or "60" Hz
    std::string Units = "SI";      // the units of the documents: "SI" or "US"
    bool bBothUnits = false;       // print SI beside the US figures
    std::string NPSHRatio;         // least NPSHa / NPSHr, 1 to 10; empty for the fixed margin

    friend bool operator==(const sProjectBasis&, const sProjectBasis&) = default;
};

}  // namespace korvane
