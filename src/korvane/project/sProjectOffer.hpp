#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// How a project's offer goes to the customer: calendar, paper, prices and terms. Project files written
// before it existed read with these defaults.
struct KORVANE_EXPORT sProjectOffer {
    std::string Calendar = "Persian";                // "Persian" or "Gregorian": how the documents show dates
    std::string Paper = "A4";                        // "A4" or "Letter"
    std::string PriceList;                           // price-list file beside the project; empty for none
    std::string ValidUntil;                          // date the offer holds to; empty: the price list's
    std::string Delivery;                            // delivery time, e.g. "10 weeks after order"
    std::string Terms;                               // payment and delivery terms, e.g. "FCA works, 30 days net"
    std::string TestStandard = "ISO 9906 grade 2B";  // the performance test and its acceptance grade
    std::string PreparedBy;                          // the sales engineer who signs the offer

    friend bool operator==(const sProjectOffer&, const sProjectOffer&) = default;
};

// What one item of the offer costs; a price left empty is taken from the price list.
struct KORVANE_EXPORT sProjectItemPrice {
    std::string Tag;        // the customer's tag of the item, e.g. "P-101 A/B"
    std::string UnitPrice;  // price of one pump set typed by hand; empty: pump, motor, coupling, baseplate and
                            // options from the price list
    std::string Discount;   // percent off the unit price, e.g. "5"; empty for none
    std::string Options;    // priced options of the price list, separated by ";"

    friend bool operator==(const sProjectItemPrice&, const sProjectItemPrice&) = default;
};

}  // namespace korvane
