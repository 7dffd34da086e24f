#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The kind of pump a project item asks for.
struct KORVANE_EXPORT sProjectPumpType {
    std::string PumpSubject;       // service of the pump
    std::string PumpType = "OH1";  // pump type code: "OH1", "OH2", "VS4", "SEW"
    std::string QTY;               // quantity as typed
    std::string OutputFileName;    // file name of the item's offer document
    std::string Installation;      // installation
    std::string MonitoringSystem;  // monitoring system
    std::string ImpellerType;      // impeller type (submersible pumps)

    friend bool operator==(const sProjectPumpType&, const sProjectPumpType&) = default;
};

}  // namespace korvane
