#pragma once

// The yearly energy and cost of a pump under throttling, impeller trim and variable speed.

#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"
#include "service/SystemService.hpp"

#include "korvane/korvane.hpp"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// What to compare ("static-head", "profile", "hours", "tariff", ... name the parameters).
struct sEnergyRequest {
    std::string name;                       // pump name
    sDutyRequest duty;                      // duty point and liquid
    std::optional<sQuantity> staticHead;    // static head of the system; 0 (all friction) when absent
    std::vector<sLoadPoint> profile;        // the year's load steps; one step at the duty flow when empty
    std::optional<double> hours;            // hours a year at the duty point, without a profile
    double tariff = 0;                      // price of a kWh
    std::string motorClass = "IE3";         // "IE2", "IE3" or "IE4"
    std::optional<double> motorKw;          // rated motor power, kW; sized when absent
    std::optional<double> motorEfficiency;  // motor efficiency at rated load, %; from the class when absent
    std::string area;                       // area class of a catalogue motor to use; none when empty
    std::optional<double> driveEfficiency;  // drive efficiency, %; from the part-load table when absent
    sDriveRequest drive;                    // whether to compare variable speed, and its limits
};

struct sEnergyAnswer {
    std::string name;              // pump name
    sDuty duty;                    // duty point in working units
    sEnergyQuery query;            // what the comparison assumed
    std::string motor;             // where the motor came from: "IE3 class", "catalogue" or "given"
    bool variableSpeed = false;    // the variable-speed drive is part of the answer
    sEnergyComparison comparison;  // throttle, trim and variable speed
};

class EnergyService {
public:
    // Compares the control methods; the catalogue must be open.
    static sEnergyAnswer Compare(const sEnergyRequest& request);
    // The methods an answer shows, in order: throttle, trim where the pump can be trimmed, and variable speed
    // when asked for.
    static std::vector<ControlMethod> Methods(const sEnergyAnswer& answer);
    // The flags of a load step under one method in words ("below-min-flow", "viscosity-range").
    static std::vector<std::string> Flags(const sLoadResult& point);
    // Name of a control method: "throttle", "trim" or "variable speed".
    static std::string MethodName(ControlMethod method);

    static Json ToJson(const sEnergyAnswer& answer);
};

}  // namespace korvane
