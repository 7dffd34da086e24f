#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One row of the "MotorSafeAreaDimensions" table.
struct KORVANE_EXPORT sMotorSafeAreaDimensions {
    std::string Frame;       // frame size
    bool Pole2 = false;      // the dimensions hold for 2-pole motors
    bool Pole4 = false;      // the dimensions hold for 4-pole motors
    bool Pole6 = false;      // the dimensions hold for 6-pole motors
    bool Pole8 = false;      // the dimensions hold for 8-pole motors
    std::string FlangeSize;  // flange size
    float a = 0;             // dimension a
    float b = 0;             // dimension b
    float f = 0;             // dimension f
    float k = 0;             // dimension k
    float p = 0;             // dimension p
    float PhiD = 0;          // dimension PhiD
};

struct KORVANE_EXPORT MotorSafeAreaDimensionsTable {
    using Record = sMotorSafeAreaDimensions;
    static constexpr std::string_view Name = "MotorSafeAreaDimensions";
    static constexpr auto Columns = std::to_array<Column<sMotorSafeAreaDimensions>>({
        NVarChar128("Frame", &sMotorSafeAreaDimensions::Frame),
        Flag("Pole2", &sMotorSafeAreaDimensions::Pole2),
        Flag("Pole4", &sMotorSafeAreaDimensions::Pole4),
        Flag("Pole6", &sMotorSafeAreaDimensions::Pole6),
        Flag("Pole8", &sMotorSafeAreaDimensions::Pole8),
        NVarChar128("FlangeSize", &sMotorSafeAreaDimensions::FlangeSize),
        Float("a", &sMotorSafeAreaDimensions::a),
        Float("b", &sMotorSafeAreaDimensions::b),
        Float("f", &sMotorSafeAreaDimensions::f),
        Float("k", &sMotorSafeAreaDimensions::k),
        Float("p", &sMotorSafeAreaDimensions::p),
        Float("PhiD", &sMotorSafeAreaDimensions::PhiD),
    });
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
