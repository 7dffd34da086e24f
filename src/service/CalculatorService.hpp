#pragma once

// Calculations that need no catalogue: unit conversion, viscosity correction factors, lab test verdicts.

#include "service/JsonDocument.hpp"
#include "service/Quantities.hpp"

#include "korvane/korvane.hpp"

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

// A value to convert ("value", "unit" name the parameters).
struct sConvertRequest {
    double value = 0;    // in `unit`, or in its working unit with bBack
    std::string unit;    // a unit name, e.g. USgpm, ft, F, hp, psig
    bool bBack = false;  // from the working unit to `unit` instead
};

struct sConvertResult {
    float value = 0;         // the value given
    std::string unit;        // its unit
    double result = 0;       // the converted value, within the single-precision range
    std::string resultUnit;  // its unit
};

// A pump's best-efficiency point and the liquid ("qbep", "hbep", "flow", "npsh-bep", "speed", "viscosity",
// "beff" name the parameters).
struct sViscosityRequest {
    sQuantity qbep;                    // best-efficiency flow of the pump (water), above 0
    sQuantity hbep;                    // best-efficiency head of the pump (water), above 0
    sQuantity flow;                    // flow at which the factors apply, at least 0
    std::optional<sQuantity> npshBep;  // NPSH required at the best-efficiency point; 0 when absent
    std::int32_t speed = 0;            // pump speed, rpm, above 0
    double viscosity = 1;              // kinematic viscosity, cSt, above 0
    double beff = 0;                   // best efficiency as a fraction, above 0 and at most 1
};

class CalculatorService {
public:
    // A request error when the unit is not one the system converts.
    static sConvertResult Convert(const sConvertRequest& request);
    static Json ToJson(const sConvertResult& result);

    static sViscosityFactors Viscosity(const sViscosityRequest& request);
    static Json ToJson(const sViscosityFactors& factors);

    // The verdicts of a lab test: null where a test was not made; `chart` is the picture written.
    static Json LabTestJson(std::optional<bool> headAcceptable, std::optional<bool> powerAcceptable,
                            std::optional<float> crossingFlow, const std::string& chart);
};

}  // namespace korvane
