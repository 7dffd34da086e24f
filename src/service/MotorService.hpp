#pragma once

// Sizing the driving motor of a pump at a duty point.

#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"

#include "korvane/korvane.hpp"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

// A motor sizing as asked; the parameters are "name", "area", "temperature", "altitude", "open-valve",
// "end-of-curve", "derating", "recommended" and "power-unit" besides the duty's.
struct sMotorRequest {
    std::string name;                      // pump name
    sDutyRequest duty;                     // duty point and liquid (no NPSH test)
    std::string area;                      // "Safe Area" or a hazardous-area class, e.g. "EExd II T4"
    std::optional<sQuantity> temperature;  // temperature for the derating; 20 C when absent
    std::optional<sQuantity> altitude;     // site altitude; 0 m when absent
    bool bOpenValve = false;               // size at the end of the curve
    bool bEndOfCurve = false;              // size at the end of the curve, ignoring derating and recommended
    std::string derating;                  // a factor replacing the power margin, e.g. "1.1"; empty for none
    std::string recommended;               // a rating chosen instead, e.g. "15 kw"; empty for none
    std::string powerUnit = "kw";          // unit of the ratings on offer: kw or hp
};

struct sMotorResult {
    sDuty duty;                        // the duty point in working units
    std::string name;                  // pump name
    std::string area;                  // area classification
    float ShaftPower = 0;              // shaft power the motor is sized for, W
    sMotorSelected motor;              // the catalogue motor
    std::string powerUnit;             // unit of the ratings on offer
    std::vector<std::string> options;  // the ratings on offer as the library words them ("18.5 kw")
};

class MotorService {
public:
    // Sizes the motor; a request error for a value that cannot be used, a not-found error when the catalogue
    // has no such pump or no motor large enough.
    static sMotorResult Size(const sMotorRequest& request);

    static Json ToJson(const sMotorResult& result);
};

}  // namespace korvane
