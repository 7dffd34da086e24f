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
class KORVANE_EXPORT PumpNozzleLoadOH1 : private Table<PumpNozzleLoadOH1Table> {
    using Base = Table<PumpNozzleLoadOH1Table>;

public:
    using Base::Add;
    using Base::CreateTable;
    using Base::Delete;
    using Base::DeleteAll;
    using Base::GetAllDetails;
    using Base::GetDetails;
    using Base::IsAvailable;
    using Base::Update;

    // Adds a row with Model "#Model" for the host to edit.
    static void NewNozzle();
};

}  // namespace korvane
