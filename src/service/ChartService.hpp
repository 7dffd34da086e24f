#pragma once

// Pictures both front ends draw: a pump's curve sheet and a range's coverage chart, written to a file whose
// extension chooses the format.

#include "service/Duty.hpp"
#include "service/SystemService.hpp"

#include "korvane/korvane.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// A curve sheet ("name", "width", "literal", "iso-efficiency" name the parameters besides the duty's).
struct sSheetRequest {
    std::string name;                                // pump name
    sDutyRequest duty;                               // duty point and liquid
    std::int32_t width = 900;                        // page width, px, 300 to 10000
    sCurveSheetOptions options;                      // what the page shows; published (not literal) by default
    std::optional<sArrangementRequest> arrangement;  // a system curve or a set of pumps to draw with it
};

// A coverage chart ("type", "speeds", "viscosity", "brightness", "literal").
struct sCoverageRequest {
    std::string type;                  // pump type, e.g. OH1
    std::vector<std::int32_t> speeds;  // speeds, rpm; at least one
    double viscosity = 1;              // kinematic viscosity, cSt
    double brightness = 0.5;           // shade of the areas, 0 to 1 (0.5 neutral)
    bool bLiteral = false;             // draw exactly as the chart operation does
};

class ChartService {
public:
    // Request errors for values that cannot be drawn, before anything is read or drawn.
    static void Check(const sSheetRequest& request);
    static void Check(const sCoverageRequest& request);

    // Draws the sheet into `path` (.png, .svg or .pdf) for a request that has passed Check; a not-found error
    // for an unknown pump, an error when the duty point lies too far outside the pump's curves to draw.
    // Returns the notes for the user (a duty point outside the curves, a viscosity correction outside its
    // range), none when all is well.
    static std::vector<std::string> Sheet(const sSheetRequest& request, const std::string& path);

    // Draws the coverage chart into `path` (.png, or .svg holding the same picture); a not-found error when
    // the catalogue holds no pump of that type and speeds.
    static void Coverage(const sCoverageRequest& request, const std::string& path);

    // Draws a page of width x height px into `path`, as PNG, SVG (text kept as text) or PDF by its extension;
    // a request error on "output" for any other extension.
    static void WritePage(const std::string& path, std::int32_t width, std::int32_t height,
                          const std::function<void(Graphics&)>& draw);
};

}  // namespace korvane
