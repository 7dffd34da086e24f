/*
 * Holds the unit names of nine kinds of quantity in one table and answers lookups on it by exact
 * comparison. Known picks the list by the number of the Quantity, IsKnown and List build on it,
 * and Check turns a failed lookup into an Error. IsAnyKnown searches the whole table instead.
 */
#include "korvane/units/UnitNames.hpp"

#include <algorithm>
#include <array>

#include "korvane/Error.hpp"

namespace korvane {

namespace {

using Names = std::vector<std::string>;

// Indexed by Quantity. The power names keep the lower-case "kw" that settings and project files store.
const std::array<Names, 9>& Lists() {
    // The position of a list must equal the number of its Quantity. The first name is what unit
    // conversion reports as the working unit, so reordering the names changes results.
    static const std::array<Names, 9> lists{
        Names{"m3/h", "lit/s", "lit/min", "USgpm"},
        Names{"m", "ft"},
        Names{"m", "ft", "mm"},
        Names{"C", "F"},
        Names{"kW", "kw", "KW", "hp"},
        Names{"kg/m3"},
        Names{"cSt", "cp", "m2/s"},
        Names{"rpm"},
        Names{"bara", "barg", "psia", "psig", "psi", "atm", "kPa", "MPa", "kg/cm2"},
    };
    return lists;
}

}  // namespace

const std::vector<std::string>& UnitNames::Known(Quantity quantity) {
    static const Names none;
    const auto index = static_cast<std::size_t>(quantity);
    // The bounds test keeps a number past the table from being indexed. It yields the empty list,
    // for which IsKnown is false and List gives "".
    return index < Lists().size() ? Lists()[index] : none;
}

bool UnitNames::IsKnown(Quantity quantity, std::string_view unit) {
    const auto& names = Known(quantity);
    return std::find(names.begin(), names.end(), unit) != names.end();
}

std::string UnitNames::List(Quantity quantity) {
    std::string list;
    for (const auto& name : Known(quantity)) list += (list.empty() ? "" : ", ") + name;
    return list;
}

void UnitNames::Check(Quantity quantity, std::string_view unit, std::string_view where) {
    if (IsKnown(quantity, unit)) return;
    throw Error(std::string(where) + ": unknown unit " + QuoteText(unit) + " (known units: " + List(quantity) + ")");
}

bool UnitNames::IsAnyKnown(std::string_view unit) {
    const auto& lists = Lists();
    return std::any_of(lists.begin(), lists.end(),
                       [&](const Names& names) { return std::find(names.begin(), names.end(), unit) != names.end(); });
}

}  // namespace korvane
