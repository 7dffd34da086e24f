#pragma once

// Internal to the material-class tables: the parts list of one class column.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane::detail {

inline bool SameNameAnyCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// For each row whose Part is one of `parts`, that field takes the row's text in column `material`; the column is
// looked up among the table's own columns (any case, as the engine names them), never put into SQL text.
template <class Spec, class Parts, std::size_t N>
Parts PartsOf(const std::string& material,
              const std::array<std::pair<std::string_view, std::string Parts::*>, N>& parts) {
    Parts result{};
    const auto rows = Table<Spec>::GetAllDetails();
    if (rows.empty()) return result;
    const Column<typename Spec::Record>* column = nullptr;
    for (const auto& c : Spec::Columns)
        if (SameNameAnyCase(c.Name, material)) column = &c;
    if (column == nullptr)
        throw DatabaseError(SqlQuery::dataBaseName,
                            "table " + std::string(Spec::Name) + " has no material class column '" + material + "'");
    for (const auto& row : rows)
        for (const auto& [name, field] : parts)
            if (row.Part == name) result.*field = row.*(column->TextMember);
    return result;
}

}  // namespace korvane::detail
