#pragma once

// The list price of a pump set at a duty point, as the quotation would charge it.

#include "service/Duty.hpp"

#include "korvane/korvane.hpp"
#include "korvane/project/PriceList.hpp"

#include <optional>
#include <string>
#include <vector>

namespace korvane {

struct sSetPrice {
    std::optional<double> price;        // pump, motor, coupling and baseplate; none when a part has no price
    std::vector<std::string> unpriced;  // the parts without a price, e.g. "motor 11 kW"
};

class SetPrice {
public:
    // One pump with the motor, coupling and baseplate the offer would size for it at the duty, priced from
    // the list by the quotation's rules; the catalogue must be open.
    static sSetPrice At(const sPump& pump, const sDuty& duty, const sPriceList& prices);
    // The same for the pump of that name, type and catalogue speed (rpm), as a ranked list names it.
    static sSetPrice At(const std::string& name, const std::string& type, std::int32_t speed, const sDuty& duty,
                        const sPriceList& prices);
};

}  // namespace korvane
