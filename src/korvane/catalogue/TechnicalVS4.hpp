#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"
#include "korvane/catalogue/TechnicalOH1.hpp"

namespace korvane {

// The VS4 technical table has the columns of the OH1 one.
using sTechnicalVS4 = sTechnicalOH1;

struct KORVANE_EXPORT TechnicalVS4Table {
    using Record = sTechnicalVS4;
    static constexpr std::string_view Name = "TechnicalVS4";
    static constexpr auto Columns = TechnicalColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Technical data of the VS4 pumps: key Model; unsorted.
class KORVANE_EXPORT TechnicalVS4 : public Table<TechnicalVS4Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewTechnical();
};

}  // namespace korvane
