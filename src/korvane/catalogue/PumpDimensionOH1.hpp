#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Outline dimensions of one OH1 pump model; figures in the catalogue's units.
struct KORVANE_EXPORT sPumpDimensionOH1 {
    std::string Model;           // pump model, as "32-160"
    float Weight = 0;            // pump weight
    std::int32_t PhiInlet = 0;   // suction nozzle size
    std::int32_t PhiOutlet = 0;  // discharge nozzle size
    float a = 0;                 // dimension a
    float f = 0;                 // dimension f
    float h1 = 0;                // dimension h1
    float h2 = 0;                // dimension h2
    float b = 0;                 // dimension b
    float m1 = 0;                // dimension m1
    float m2 = 0;                // dimension m2
    float n1 = 0;                // dimension n1
    float n2 = 0;                // dimension n2
    float n3 = 0;                // dimension n3
    float w = 0;                 // dimension w
    float s1 = 0;                // dimension s1
    float s2 = 0;                // dimension s2
    float d = 0;                 // dimension d
    float l = 0;                 // dimension l
    float x = 0;                 // dimension x
};

struct KORVANE_EXPORT PumpDimensionOH1Table {
    using Record = sPumpDimensionOH1;
    static constexpr std::string_view Name = "PumpDimensionOH1";
    static constexpr auto Columns = std::to_array<Column<sPumpDimensionOH1>>({
        NVarChar128("Model", &sPumpDimensionOH1::Model),
        Float("Weight", &sPumpDimensionOH1::Weight),
        Int("PhiInlet", &sPumpDimensionOH1::PhiInlet),
        Int("PhiOutlet", &sPumpDimensionOH1::PhiOutlet),
        Float("a", &sPumpDimensionOH1::a),
        Float("f", &sPumpDimensionOH1::f),
        Float("h1", &sPumpDimensionOH1::h1),
        Float("h2", &sPumpDimensionOH1::h2),
        Float("b", &sPumpDimensionOH1::b),
        Float("m1", &sPumpDimensionOH1::m1),
        Float("m2", &sPumpDimensionOH1::m2),
        Float("n1", &sPumpDimensionOH1::n1),
        Float("n2", &sPumpDimensionOH1::n2),
        Float("n3", &sPumpDimensionOH1::n3),
        Float("w", &sPumpDimensionOH1::w),
        Float("s1", &sPumpDimensionOH1::s1),
        Float("s2", &sPumpDimensionOH1::s2),
        Float("d", &sPumpDimensionOH1::d),
        Float("l", &sPumpDimensionOH1::l),
        Float("x", &sPumpDimensionOH1::x),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model"});
};

// Outline dimensions of the OH1 pumps: key Model; unsorted.
class KORVANE_EXPORT PumpDimensionOH1 : public Table<PumpDimensionOH1Table> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewDimension();
};

}  // namespace korvane
