#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"
#include "korvane/selection/NearMiss.hpp"

namespace korvane {

// One ranked candidate as a list of candidates shows it: the pump's name and its rating, without its curves,
// so that a long list costs a small fraction of the pumps it names.
struct KORVANE_EXPORT sRankedCandidate {
    std::string name;              // pump name, e.g. OH1-65-200-2900
    std::string type;              // pump type code, e.g. OH1
    std::int32_t speed = 0;        // catalogue speed, rpm
    bool bRed = false;             // a defect is set (copy of spec.bRed)
    float value = 0;               // ranking value, higher is better (copy of spec.value)
    sPumpSpec spec;                // rating at the duty point
    bool bViscosityRange = false;  // the viscosity correction is outside its range (copy of spec.DefectViscosityRange)
    float PowerRated = 0;          // shaft power at the duty point for the liquid and its density, W
    sMargins margins;              // NPSH margin and head reserve at the duty point
    std::optional<float> energy;   // kWh a year, with the impeller trimmed (throttled where no trim is made),
                                   // when the ranking asks for it and the pump meets every load step
    std::optional<float> cost;     // life-cycle cost when the ranking asks for it: the set's price where the
                                   // price list has one, plus the present value of the energy cost
    std::optional<float> energyCost;    // that present value of the energy cost
    std::optional<double> price;        // the set's list price
    std::vector<std::string> unpriced;  // parts of the set the price list has no price for
};

}  // namespace korvane
