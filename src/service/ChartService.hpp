#pragma once

// Pictures both front ends draw: a pump's curve sheet and a range's coverage chart, written to a file whose
// extension chooses the format.

#include "service/Duty.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// A curve sheet ("name", "width", "literal" name the parameters besides the duty's).
struct sSheetRequest {
    std::string name;          // pump name
    sDutyRequest duty;         // duty point and liquid
    std::int32_t width = 900;  // page width, px, 300 to 10000
    bool bLiteral = false;     // draw exactly as the chart operations do, with no label placement
};

// A coverage chart ("type", "speeds", "viscosity", "brightness", "literal").
struct sCoverageRequest {
    std::string type;                  // pump type, e.g. OH1
    std::vector<std::int32_t> speeds;  // speeds, rpm; at least one
    double viscosity = 1;              // kinematic viscosity, cSt
    double brightness = 0.5;           // shade of the areas, 0 to 1 (0.5 neutral)
    bool bLiteral = false;             // draw exactly as the chart operations do
};

class ChartService {
public:
    // Request errors for values that cannot be drawn, before anything is read or drawn.
    static void Check(const sSheetRequest& request);
    static void Check(const sCoverageRequest& request);

    // The file extensions each picture can be written as.
    static bool IsSheetFormat(const std::string& extension);     // .png, .svg, .pdf
    static bool IsCoverageFormat(const std::string& extension);  // .png, .svg

    // Draws the sheet into `path` (.png, .svg or .pdf); a not-found error for an unknown pump, an error when
    // the duty point lies too far outside the pump's curves to draw. Returns a note for the user, empty when
    // there is none (a duty point a little outside the curves).
    static std::string Sheet(const sSheetRequest& request, const std::string& path);

    // Draws the coverage chart into `path` (.png, or .svg holding the same picture); an error when the
    // catalogue holds no pump of that type and speeds.
    static void Coverage(const sCoverageRequest& request, const std::string& path);
};

}  // namespace korvane
