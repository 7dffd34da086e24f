#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The heading of a sales project.
struct KORVANE_EXPORT sProjectInformation {
    std::string ProjectNo;        // project number
    std::string ProjectName;      // project name
    std::string Client;           // client name
    std::string OrderDate;        // Persian date; today when created
    std::string OrderNo;          // order number
    std::string ItemNo;           // item number
    std::string RevNo = "A0";     // revision
    std::string ArrangementTime;  // Persian date; today when created

    // Dates the record today.
    sProjectInformation();

    friend bool operator==(const sProjectInformation&, const sProjectInformation&) = default;
};

}  // namespace korvane
