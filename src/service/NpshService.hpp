#pragma once

// NPSH available from the suction side of a site, for the npsha command and the web API.

#include "service/JsonDocument.hpp"
#include "service/Quantities.hpp"

#include "korvane/korvane.hpp"

#include <optional>

namespace korvane {

// The suction side as given ("pressure", "level", "losses", "temperature", "density", "vapour-pressure",
// "npshr" name the parameters). Water at `temperature` takes its density and vapour pressure from the water
// properties; any other liquid gives both.
struct sNpshaRequest {
    sQuantity pressure;                       // absolute (or gauge) pressure on the liquid surface
    sQuantity level;                          // liquid surface above the pump's centre line; negative below
    std::optional<sQuantity> losses;          // suction-line losses at the duty flow; 0 when absent
    std::optional<sQuantity> temperature;     // liquid temperature, for water
    std::optional<double> density;            // kg/m3, for a liquid other than water
    std::optional<sQuantity> vapourPressure;  // vapour pressure, for a liquid other than water
    std::optional<sQuantity> npshr;           // NPSH required, for the margin and ratio; none when absent
};

struct sNpshaResult {
    sNpshAvailable heads;              // NPSHa and the heads it adds up from, m
    bool bWater = false;               // the liquid's properties are water's at its temperature
    std::optional<float> temperature;  // liquid temperature, degrees C
    float density = 0;                 // kg/m3
    float vapourPressure = 0;          // bara
    float pressure = 0;                // surface pressure, bara
    std::optional<float> npshr;        // NPSH required, m
};

class NpshService {
public:
    // A request error naming the first value that cannot be used; water outside the temperatures its
    // properties cover is one.
    static sNpshaResult Compute(const sNpshaRequest& request);
    // With NPSHr, the margin NPSHa - NPSHr (m) and the ratio NPSHa / NPSHr beside the figures.
    static Json ToJson(const sNpshaResult& result);
};

}  // namespace korvane
