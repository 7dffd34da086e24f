#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Hazardous-area names as the host offers them, and the classes under which the motor table lists its motors.
class KORVANE_EXPORT AreaClass {
public:
    // The name that means no hazardous area: such motors come from the safe-area table.
    static const std::string SafeArea;

    // The motor-table class for a hazardous-area name; a name without a translation is returned unchanged.
    static std::string ToMotorClass(const std::string& name);
};

}  // namespace korvane
