#include "korvane/catalogue/Couplings.hpp"

#include <limits>

#include "korvane/Error.hpp"

namespace korvane {

void Couplings::NewCoupling() {
    const SqlValue largest = SqlQuery::ExecuteObject("SELECT MAX(" + SqlQuery::QuoteName("Size") + ") FROM " +
                                                     SqlQuery::QuoteName(CouplingsTable::Name));
    const std::int64_t last = largest.IsNull() ? -1 : largest.ToInt32("Size");
    // The next size must stay a 32-bit size; wrapping round would duplicate the smallest one.
    if (last >= std::numeric_limits<std::int32_t>::max())
        throw DatabaseError(SqlQuery::dataBaseName, "the largest coupling size leaves no next size free");
    AddPlaceholder([&](sCoupling& row) { row.size = static_cast<std::int32_t>(last + 1); });
}

}  // namespace korvane
