#pragma once

// The duty point and liquid of a request, checked and in working units.

#include "service/JsonDocument.hpp"
#include "service/Quantities.hpp"

#include "korvane/korvane.hpp"

#include <optional>

namespace korvane {

// A duty point and liquid as given; each is named in errors by its parameter name.
struct sDutyRequest {
    sQuantity flow;                      // duty flow ("flow"), above 0
    sQuantity head;                      // duty head ("head"), above 0
    std::optional<sQuantity> viscosity;  // kinematic viscosity, cSt ("viscosity"); water (1 cSt) when absent
    std::optional<sQuantity> density;    // liquid density ("density"); 1000 kg/m3 when absent
    std::optional<sQuantity> npsha;      // NPSH available ("npsha"); no NPSH test when absent
};

// The same in working units.
struct sDuty {
    float Q = 0;                 // duty flow, m3/h
    float H = 0;                 // duty head, m
    float viscosity = 1;         // kinematic viscosity, cSt
    float density = 1000;        // liquid density, kg/m3
    std::optional<float> npsha;  // NPSH available, m

    // A query with the duty point, the liquid and the NPSH test, any impeller type.
    sPumpSelector Selector() const;
};

class Duty {
public:
    // The duty in working units; a request error naming the first value that cannot be used.
    static sDuty Resolve(const sDutyRequest& request);

    // {"flow", "head", "viscosity", "density", "npsha"} of a document.
    static Json ToJson(const sDuty& duty);

    // The units of ToJson's keys.
    static Json Units();
};

}  // namespace korvane
