#pragma once

#include <map>
#include <optional>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// The prices the sales team keeps for the parts of a pump set, in one currency.
struct KORVANE_EXPORT sPriceList {
    std::string Currency;                      // e.g. "EUR"
    std::string ValidUntil;                    // date the prices hold to, as written
    std::map<std::string, double> Pumps;       // by pump name with or without its speed, e.g. "OH1-65-200-A"
    std::map<std::string, double> Motors;      // by rating in kW, alone ("11") or with the speed ("11/2900")
    std::map<std::string, double> Couplings;   // by coupling size, e.g. "42"
    std::map<std::string, double> BasePlates;  // by pump type and plate number ("OH1 3") or the number alone
    std::map<std::string, double> Options;     // by the option's name, e.g. "Seal flush plan 11"
};

// A price list as a tab-separated text file: one price a line, "KIND<TAB>KEY<TAB>PRICE", plus a
// "currency" and a "valid until" line; "#" starts a comment line.
class KORVANE_EXPORT PriceList {
public:
    // The price list in a file; an Error naming the file and line of the first line that does not read.
    static sPriceList Read(const std::string& path);
    // The price list in text already read; `source` names it in errors.
    static sPriceList Parse(const std::string& text, const std::string& source);
    // Reads a price: digits with an optional decimal point, no sign, no grouping.
    static std::optional<double> ReadPrice(const std::string& text);
    // A sum of money with two decimals and thousands grouped by commas, e.g. "12,345.00".
    static std::string Money(double amount);
};

}  // namespace korvane
