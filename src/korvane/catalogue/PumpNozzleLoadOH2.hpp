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

struct KORVANE_EXPORT PumpNozzleLoadOH2Table {
    using Record = sPumpNozzleLoadOH;
    static constexpr std::string_view Name = "PumpNozzleLoadOH2";
    static constexpr auto Columns = PumpNozzleLoadOHColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Allowed nozzle loads of the OH2 pumps: key Model; unsorted.
class KORVANE_EXPORT PumpNozzleLoadOH2 : public Table<PumpNozzleLoadOH2Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewNozzle();
};

}  // namespace korvane
