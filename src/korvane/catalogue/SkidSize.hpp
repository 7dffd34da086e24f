#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One skid size; figures in the catalogue's units.
struct KORVANE_EXPORT sSkidSize {
    std::int32_t SkidSize = 0;  // skid size number
    std::string Size150;        // flange size text
    std::int32_t D = 0;         // dimension D
    std::int32_t D1 = 0;        // dimension D1
    std::int32_t NoHoles = 0;   // number of holes
    std::int32_t w = 0;         // dimension W
    std::int32_t w1 = 0;        // dimension W1
    std::int32_t l = 0;         // dimension L
    std::int32_t l1 = 0;        // dimension L1
    std::int32_t Thk = 0;       // thickness
};

struct KORVANE_EXPORT SkidSizeTable {
    using Record = sSkidSize;
    static constexpr std::string_view Name = "SkidSize";
    static constexpr auto Columns = std::to_array<Column<sSkidSize>>({
        Int("Skid_Size", &sSkidSize::SkidSize),
        NVarChar128("Size150", &sSkidSize::Size150),
        Int("D", &sSkidSize::D),
        Int("D1", &sSkidSize::D1),
        Int("NoHoles", &sSkidSize::NoHoles),
        Int("W", &sSkidSize::w),
        Int("W1", &sSkidSize::w1),
        Int("L", &sSkidSize::l),
        Int("L1", &sSkidSize::l1),
        Int("Thk", &sSkidSize::Thk),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Skid_Size"});
};

// Skid sizes of the vertical pumps: key Skid_Size; unsorted.
class KORVANE_EXPORT SkidSize : public Table<SkidSizeTable> {
public:
    // Adds a row with skid size 0 for the host to edit.
    static void NewSkidSize();
};

}  // namespace korvane
