#pragma once

#include <string>
#include <vector>

#include "korvane/Export.hpp"

namespace korvane {

// One line of the recommended spare-part list.
struct KORVANE_EXPORT sProjectSparePartItem {
    std::string PartName;   // part name
    std::string PartNo;     // part number of the sectional drawing
    std::string StartUp;    // quantity for start-up, as typed
    std::string FiveYears;  // quantity for five years of operation, as typed
    std::string Price;      // price as typed

    friend bool operator==(const sProjectSparePartItem&, const sProjectSparePartItem&) = default;
};

// The recommended spare parts of a project item. A new record holds the OH1 list.
struct KORVANE_EXPORT sProjectSpareParts {
    std::vector<sProjectSparePartItem> SparePart;  // the list, one line per part
    bool bSelectRecommended = false;               // offer the recommended quantities

    // Applies the OH1 list.
    sProjectSpareParts();

    // Replaces SparePart with the OH1 list (8 lines).
    void SetOH1();
    // Replaces SparePart with the OH2 list (10 lines).
    void SetOH2();
    // Replaces SparePart with the VS4 list (9 lines).
    void SetVS4();
    // Replaces SparePart with the SEW list (8 lines).
    void SetSEW();

    friend bool operator==(const sProjectSpareParts&, const sProjectSpareParts&) = default;
};

}  // namespace korvane
