#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// The safe-area table has the columns of the hazardous-area one without its class column "type".
using sMotorSafeAreaDimensions = sMotorDimensions;

inline constexpr auto MotorSafeAreaDimensionColumns = [] {
    std::array<Column<sMotorDimensions>, MotorDimensionColumns.size() - 1> columns{};
    for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = MotorDimensionColumns[i + 1];
    return columns;
}();

struct KORVANE_EXPORT MotorSafeAreaDimensionsTable {
    using Record = sMotorSafeAreaDimensions;
    static constexpr std::string_view Name = "MotorSafeAreaDimensions";
    static constexpr auto Columns = MotorSafeAreaDimensionColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"Frame", "Pole2", "Pole4", "Pole6", "Pole8"});
};

// Mounting dimensions of the safe-area motors: key Frame and the four pole flags; unsorted.
class KORVANE_EXPORT MotorSafeAreaDimensions : public Table<MotorSafeAreaDimensionsTable> {
public:
    using Table<MotorSafeAreaDimensionsTable>::GetDetails;  // keeps the generic form beside this table's own

    // Adds a row with Frame "#Frame" and no pole flag for the host to edit.
    static void NewMotorSafeAreaDimensions();
    // The last row of frame `Frame` that holds for speed class `rpm` (rpm); a default record when none does.
    static sMotorSafeAreaDimensions GetDetails(const std::string& Frame, std::int32_t rpm);
};

}  // namespace korvane
