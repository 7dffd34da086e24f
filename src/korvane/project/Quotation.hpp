#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/DataSheetPage.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/project/PriceList.hpp"
#include "korvane/project/sProject.hpp"

namespace korvane {

// One line of a quotation: a project item priced.
struct KORVANE_EXPORT sQuotationLine {
    std::size_t Item = 0;               // project item, from 0
    std::string Tag;                    // the customer's tag
    std::string Pump;                   // the chosen pump
    std::string Motor;                  // the motor, e.g. "11 kW, 2900 rpm"; empty without one
    std::int32_t Quantity = 1;          // pump sets
    std::optional<double> UnitPrice;    // one set before discount; none when a part has no price
    double Discount = 0;                // percent off the unit price
    std::optional<double> Total;        // quantity x unit price less the discount
    std::vector<std::string> Unpriced;  // parts the price list has no price for, e.g. "motor 11 kW"
};

// The first page of an offer: the customer, the items with their prices, the totals and the terms.
class KORVANE_EXPORT Quotation {
public:
    // The items priced: a hand price of the item, else its parts from the list. Error naming the item when
    // its quantity, price or discount does not read, or an option is not in the list.
    static std::vector<sQuotationLine> Lines(const sProject& project, const std::vector<std::size_t>& items,
                                             const std::vector<const sItemRating*>& ratings,
                                             const std::optional<sPriceList>& prices);
    // The list price of one pump set as rated: pump, motor, coupling and baseplate, each where the rating
    // has one; none when a part has no price, each such part appended to `unpriced` ("motor 11 kW").
    static std::optional<double> SetPrice(const sItemRating& rating, const sPriceList& prices,
                                          std::vector<std::string>& unpriced);
    // The quotation page; dates in the project's calendar.
    static sDataSheet Build(const sProject& project, const std::vector<sQuotationLine>& lines,
                            const std::optional<sPriceList>& prices);
};

}  // namespace korvane
