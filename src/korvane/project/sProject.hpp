#pragma once

#include <vector>

#include "korvane/Export.hpp"
#include "korvane/project/sCustomerInformation.hpp"
#include "korvane/project/sProjectInformation.hpp"
#include "korvane/project/sProjectItem.hpp"
#include "korvane/project/sProjectOffer.hpp"

namespace korvane {

// A sales project: its heading, its customer and the pump items requested.
struct KORVANE_EXPORT sProject {
    sProjectInformation ProjectInformation;    // heading, dated today
    sCustomerInformation CustomerInformation;  // customer
    std::vector<sProjectItem> ProjectItems;    // pump items in the customer's order
    sProjectOffer Offer;                       // calendar, paper, prices and terms of the offer
    sProjectBasis Basis;                       // frequency, document units and NPSH rule of every item

    friend bool operator==(const sProject&, const sProject&) = default;
};

}  // namespace korvane
