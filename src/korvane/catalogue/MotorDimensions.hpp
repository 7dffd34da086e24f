#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One row of the "MotorDimensions" or the "MotorSafeAreaDimensions" table.
struct KORVANE_EXPORT sMotorDimensions {
    std::string type;        // hazardous-area class, as in "Motors"; empty in the safe-area table, which has no class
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

namespace motor_detail {
// Whether a dimension row holds for a speed class: 750 rpm needs Pole8, 960 Pole6, 1450 Pole4, 2900 Pole2;
// every row holds for any other speed.
template <class R>
bool HoldsFor(const R& row, std::int32_t rpm) {
    switch (rpm) {
        case 750:
            return row.Pole8;
        case 960:
            return row.Pole6;
        case 1450:
            return row.Pole4;
        case 2900:
            return row.Pole2;
        default:
            return true;
    }
}
}  // namespace motor_detail

// The columns of the hazardous-area dimension table, in creation order; the safe-area table has all but "type".
inline constexpr auto MotorDimensionColumns = std::to_array<Column<sMotorDimensions>>({
    NVarChar128("type", &sMotorDimensions::type),
    NVarChar128("Frame", &sMotorDimensions::Frame),
    Flag("Pole2", &sMotorDimensions::Pole2),
    Flag("Pole4", &sMotorDimensions::Pole4),
    Flag("Pole6", &sMotorDimensions::Pole6),
    Flag("Pole8", &sMotorDimensions::Pole8),
    NVarChar128("FlangeSize", &sMotorDimensions::FlangeSize),
    Float("a", &sMotorDimensions::a),
    Float("b", &sMotorDimensions::b),
    Float("f", &sMotorDimensions::f),
    Float("k", &sMotorDimensions::k),
    Float("p", &sMotorDimensions::p),
    Float("PhiD", &sMotorDimensions::PhiD),
});

struct KORVANE_EXPORT MotorDimensionsTable {
    using Record = sMotorDimensions;
    static constexpr std::string_view Name = "MotorDimensions";
    static constexpr auto Columns = MotorDimensionColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"type", "Frame", "Pole2", "Pole4", "Pole6", "Pole8"});
};

// Mounting dimensions of the hazardous-area motors: key type, Frame and the four pole flags; unsorted.
class KORVANE_EXPORT MotorDimensions : public Table<MotorDimensionsTable> {
public:
    using Table<MotorDimensionsTable>::DeleteAll;   // keeps the generic form beside this table's own
    using Table<MotorDimensionsTable>::GetDetails;  // keeps the generic form beside this table's own

    // Adds a row of class `type` with Frame "#Frame" and no pole flag for the host to edit.
    static void NewMotorDimension(const std::string& type);
    // The last row of class `type` and frame `Frame` that holds for speed class `rpm` (rpm); a default record when
    // none does.
    static sMotorDimensions GetDetails(const std::string& type, const std::string& Frame, std::int32_t rpm);
    // Deletes the rows of class `type`.
    static void DeleteAll(const std::string& type);
};

}  // namespace korvane
