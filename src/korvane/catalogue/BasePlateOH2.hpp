#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/BasePlateOH1.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// The OH2 base plate table has the columns of the OH1 one.
using sBasePlateOH2 = sBasePlateOH1;

struct KORVANE_EXPORT BasePlateOH2Table {
    using Record = sBasePlateOH2;
    static constexpr std::string_view Name = "BasePlateOH2";
    static constexpr auto Columns = BasePlateColumns;
    static constexpr auto Key = std::to_array<std::string_view>({"BasePlateNumber"});
};

// The base plates of the OH2 pumps: key BasePlateNumber (compared in its 7-digit written form); unsorted.
class KORVANE_EXPORT BasePlateOH2 : public Table<BasePlateOH2Table> {
public:
    // equipment selection (equipment/)
    // The plate whose l1 and l2 exceed the required lengths least, in whole units; the first stored plate
    // when none fits; nothing for an empty table.
    static std::optional<sBasePlateOH2> SelectBasePlate(float L1, float L2);

    // Adds a base plate numbered 1.0 for the host to edit, whether or not one exists.
    static void NewBasePlate();
};

}  // namespace korvane
