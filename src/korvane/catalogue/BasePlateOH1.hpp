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

// One base plate of the OH1 pumps; figures in the catalogue's units.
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
template <class R>
constexpr auto BasePlateColumns() {
    return std::to_array<Column<R>>({
        Float<R>("BasePlateNumber", &R::BasePlateNumber),
        Int<R>("NumberOfHolesPerSide", &R::NumberOfHolesPerSide),
        Float<R>("l1", &R::l1),
        Float<R>("l2", &R::l2),
        Float<R>("l3", &R::l3),
        Float<R>("l4", &R::l4),
        Float<R>("l5", &R::l5),
        Float<R>("l6", &R::l6),
        Float<R>("Weight", &R::Weight),
    });
}

struct KORVANE_EXPORT BasePlateOH1Table {
    using Record = sBasePlateOH1;
    static constexpr std::string_view Name = "BasePlateOH1";
    static constexpr auto Columns = BasePlateColumns<sBasePlateOH1>();
    static constexpr auto Key = std::to_array<std::string_view>({"BasePlateNumber"});
};

// The base plates of the OH1 pumps: key BasePlateNumber (compared in its 7-digit written form); unsorted.
class KORVANE_EXPORT BasePlateOH1 : private Table<BasePlateOH1Table> {
    using Base = Table<BasePlateOH1Table>;

public:
    using Base::Add;
    using Base::CreateTable;
    using Base::Delete;
    using Base::DeleteAll;
    using Base::GetAllDetails;
    using Base::GetDetails;
    using Base::IsAvailable;
    using Base::Update;

    // equipment selection (equipment/)
    // The plate whose l1 and l2 exceed the required lengths least, in whole units; the first stored plate
    // when none fits; nothing for an empty table.
    static std::optional<sBasePlateOH1> SelectBasePlate(float L1, float L2);

    // Adds a base plate numbered 1.0 for the host to edit, whether or not one exists.
    static void NewBasePlate();
};

}  // namespace korvane
