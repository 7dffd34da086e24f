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

// One base plate of the OH1 or OH2 pumps; figures in the catalogue's units.
struct KORVANE_EXPORT sBasePlateOH1 {
    float BasePlateNumber = 0;              // base plate number
    std::int32_t NumberOfHolesPerSide = 0;  // number of holes per side
    float l1 = 0;                           // length l1
    float l2 = 0;                           // length l2
    float l3 = 0;                           // length l3
    float l4 = 0;                           // length l4
    float l5 = 0;                           // length l5
    float l6 = 0;                           // length l6
    float Weight = 0;                       // weight
};

// The columns of both base plate tables, in creation order.
inline constexpr auto BasePlateColumns = std::to_array<Column<sBasePlateOH1>>({
    Float("BasePlateNumber", &sBasePlateOH1::BasePlateNumber),
    Int("NumberOfHolesPerSide", &sBasePlateOH1::NumberOfHolesPerSide),
    Float("l1", &sBasePlateOH1::l1),
    Float("l2", &sBasePlateOH1::l2),
    Float("l3", &sBasePlateOH1::l3),
    Float("l4", &sBasePlateOH1::l4),
    Float("l5", &sBasePlateOH1::l5),
    Float("l6", &sBasePlateOH1::l6),
    Float("Weight", &sBasePlateOH1::Weight),
});

struct KORVANE_EXPORT BasePlateOH1Table {
    using Record = sBasePlateOH1;
    static constexpr std::string_view Name = "BasePlateOH1";
    static constexpr auto Columns = BasePlateColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"BasePlateNumber"});
};

// The base plates of the OH1 pumps: key BasePlateNumber (compared in its 7-digit written form); unsorted.
class KORVANE_EXPORT BasePlateOH1 : public Table<BasePlateOH1Table> {
public:
    // equipment selection (equipment/)
    // The plate whose l1 and l2 exceed the required lengths least, in whole units; the first stored plate
    // when none fits; nothing for an empty table.
    static std::optional<sBasePlateOH1> SelectBasePlate(float L1, float L2);

    // Adds a base plate numbered 1.0 for the host to edit, whether or not one exists.
    static void NewBasePlate();
};

}  // namespace korvane
