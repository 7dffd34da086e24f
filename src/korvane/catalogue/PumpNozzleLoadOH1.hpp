#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"
#include "korvane/catalogue/sPumpNozzleLoadOH.hpp"

namespace korvane {

struct KORVANE_EXPORT PumpNozzleLoadOH1Table {
    using Record = sPumpNozzleLoadOH;
    static constexpr std::string_view Name = "PumpNozzleLoadOH1";
    static constexpr auto Columns = PumpNozzleLoadOHColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Allowed nozzle loads of the OH1 pumps: key Model; unsorted.
class KORVANE_EXPORT PumpNozzleLoadOH1 : public Table<PumpNozzleLoadOH1Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewNozzle();
};

}  // namespace korvane
