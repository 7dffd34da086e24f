#pragma once

// The parts of a pump set: dimensions and bearings, coupling, baseplate and the VS4 weight.

#include "service/JsonDocument.hpp"
#include "service/Quantities.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace korvane {

// What to look up ("name", "shafts", "baseplate", "length" name the parameters).
struct sEquipmentRequest {
    std::string name;                                             // pump name
    std::optional<std::pair<std::int32_t, std::int32_t>> shafts;  // motor and pump shaft diameters, mm
    std::optional<std::pair<double, double>> baseplate;           // required baseplate dimensions L1, L2
    std::optional<sQuantity> length;                              // pump length for the VS4 weight
};

class EquipmentService {
public:
    // The document of the pump's parts: "dimensions" and "bearings" for OH1 and OH2 pumps, "coupling",
    // "baseplate" and "weightVS4" when asked for (null when the table is empty). A coupling or baseplate
    // carries "fits": false when nothing in the table is large enough and the smallest stands in.
    static Json Lookup(const sEquipmentRequest& request);
};

}  // namespace korvane
