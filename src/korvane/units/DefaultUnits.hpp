#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The user's preferred unit per kind of quantity, kept in a seven-line file named by the host.
class KORVANE_EXPORT DefaultUnits {
public:
    static std::string Length;       // head, NPSH, altitude and pump length; default "m"
    static std::string FlowRate;     // flow; default "m3/h"
    static std::string Power;        // motor ratings offered; default "kw"
    static std::string Temperature;  // fluid and ambient temperature; default "C"
    static std::string Density;      // density; default "kg/m3"
    static std::string Viscosity;    // viscosity; default "cp"
    static std::string Pressure;     // suction and discharge pressure; default "bara"

    // Reads the seven fields from `fileName`; a missing or unreadable file is replaced by the defaults.
    static void LoadDefaultUnits(const std::string& fileName);
    // Writes the seven fields, one per line, to `fileName`.
    static void SaveDefaultUnits(const std::string& fileName);
    // Sets the seven fields to their defaults.
    static void Reset();
    // Fails with an Error naming `fileName`, the line and field, the name and the known names when a field
    // holds a unit name its quantity does not know ("gpm", "feet", "ft " with a blank). An empty field (a
    // short file) means the working unit and passes.
    static void Check(const std::string& fileName);
};

}  // namespace korvane
