#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"

namespace korvane {

// Pumps over each other at one duty point: their rated head, efficiency, shaft power and NPSH curves in four
// panels on a common flow axis, the duty point and a system curve.
class KORVANE_EXPORT CompareChart {
public:
    // Width of a page, px, and its height for that width.
    static constexpr std::int32_t DefaultWidth = 800;
    static std::int32_t PageHeight(std::int32_t Width = DefaultWidth);

    // Draws the page: each pump's rated impeller for the selector's duty point and liquid, power for the
    // liquid's Density (kg/m3), and the system curve when given.
    static void Draw(Graphics& g, const std::vector<sPump>& pumps, const sPumpSelector& selector, float Density,
                     std::int32_t Width, const std::optional<sSystemCurve>& system = std::nullopt);
};

}  // namespace korvane
