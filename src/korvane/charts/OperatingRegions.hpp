#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/hydraulics/ChartScales.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"

namespace korvane {

// The tolerances of a pump-test acceptance grade at the guarantee point, each as a fraction of it.
struct KORVANE_EXPORT sTestGrade {
    std::string Name;     // "1B", "1E", "1U", "2B", "2U" or "3B"
    float FlowMinus = 0;  // allowed below the guaranteed flow
    float FlowPlus = 0;   // allowed above it
    float HeadMinus = 0;  // allowed below the guaranteed head
    float HeadPlus = 0;   // allowed above it
};

// The operating regions of the rated impeller and the acceptance band of a test grade, over a head panel.
class KORVANE_EXPORT OperatingRegions {
public:
    // The grade of that name (case counts), none for an unknown one.
    static std::optional<sTestGrade> Grade(const std::string& name);
    // The shades of the two regions, for a key.
    static Color AllowableColor();
    static Color PreferredColor();
    // The names of the known grades, in the order of the standard.
    static std::vector<std::string> GradeNames();

    // Over a head panel drawn on its linear scale (plot Width x Height px): with bRegions the rated curve of the
    // duty point shaded where the flow lies in the allowable (0.3 to 1.2 QBEP) and, darker, the preferred (0.7
    // to 1.1 QBEP) region, and with a grade the tolerance box and cross around the duty point.
    static void Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, std::int32_t Width,
                     std::int32_t Height, bool bRegions, const std::optional<sTestGrade>& grade);
    // The same on a given scale of the head panel.
    static void Draw(Graphics& g, const sLinearScale& scale, const sPump& pump, const sPumpSelector& selector,
                     std::int32_t Width, std::int32_t Height, bool bRegions, const std::optional<sTestGrade>& grade);
};

}  // namespace korvane
