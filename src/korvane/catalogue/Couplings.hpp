#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One coupling; figures in the catalogue's units.
struct KORVANE_EXPORT sCoupling {
    std::int32_t size = 0;                // coupling size number
    std::int32_t TkN = 0;                 // nominal torque TkN
    std::int32_t MotorSideBoreDia = 0;    // largest bore on the motor side
    std::int32_t PumpSideBoreDia = 0;     // largest bore on the pump side
    std::int32_t SpacerLZ = 0;            // spacer length LZ
    std::int32_t SpacerBetweenShaft = 0;  // distance between the shaft ends
    float Weight = 0;                     // weight
};

struct KORVANE_EXPORT CouplingsTable {
    using Record = sCoupling;
    static constexpr std::string_view Name = "Couplings";
    static constexpr auto Columns = std::to_array<Column<sCoupling>>({
        Int("Size", &sCoupling::size),
        Int("TkN", &sCoupling::TkN),
        Int("MotorSideBoreDia", &sCoupling::MotorSideBoreDia),
        Int("PumpSideBoreDia", &sCoupling::PumpSideBoreDia),
        Int("SpacerLZ", &sCoupling::SpacerLZ),
        Int("SpacerBetweenShaft", &sCoupling::SpacerBetweenShaft),
        Float("Weight", &sCoupling::Weight),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Size"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"Size"});
};

// The couplings: key Size; listed by Size.
class KORVANE_EXPORT Couplings : public Table<CouplingsTable> {
public:
    // equipment selection (equipment/)
    // The coupling whose bores exceed the motor and pump shaft diameters least (bore unit); the smallest size
    // when none fits; nothing for an empty table.
    static std::optional<sCoupling> SelectCoupling(std::int32_t motorSide, std::int32_t pumpSide);

    // Adds a coupling one size above the largest stored (size 0 in an empty table) for the host to edit.
    static void NewCoupling();
};

}  // namespace korvane
