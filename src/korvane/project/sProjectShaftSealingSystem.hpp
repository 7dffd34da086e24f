#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The shaft seal of a project item.
struct KORVANE_EXPORT sProjectShaftSealingSystem {
    std::string type;                           // seal type
    std::string APIPlan;                        // API flushing plan
    std::string DesignationCode;                // seal designation code
    std::string SealManufacturer = "Seal Tek";  // seal maker

    friend bool operator==(const sProjectShaftSealingSystem&, const sProjectShaftSealingSystem&) = default;
};

}  // namespace korvane
