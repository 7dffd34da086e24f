#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Outline dimensions of one SEW pump model at one speed; figures in the catalogue's units.
struct KORVANE_EXPORT sPumpDimensionSEW {
    std::string Model;           // pump model
    float KW = 0;                // motor power, kW
    std::int32_t rpm = 0;        // speed, rpm
    std::string Frame;           // motor frame
    std::int32_t MotorSize = 0;  // motor size
    std::int32_t DN1 = 0;        // nozzle size DN1
    std::int32_t DN2 = 0;        // nozzle size DN2
    std::int32_t DN3 = 0;        // nozzle size DN3
    std::int32_t A = 0;          // dimension A
    std::int32_t B = 0;          // dimension B
    std::int32_t C = 0;          // dimension C
    std::int32_t E = 0;          // dimension E
    std::int32_t F = 0;          // dimension F
    float WeightP = 0;           // pump weight
    float WeightS = 0;           // weight WeightS
};

struct KORVANE_EXPORT PumpDimensionSEWTable {
    using Record = sPumpDimensionSEW;
    static constexpr std::string_view Name = "PumpDimensionSEW";
    static constexpr auto Columns = std::to_array<Column<sPumpDimensionSEW>>({
        NVarChar128("Model", &sPumpDimensionSEW::Model),
        Float("KW", &sPumpDimensionSEW::KW),
        Int("rpm", &sPumpDimensionSEW::rpm),
        NVarChar128("Frame", &sPumpDimensionSEW::Frame),
        Int("MotorSize", &sPumpDimensionSEW::MotorSize),
        Int("DN1", &sPumpDimensionSEW::DN1),
        Int("DN2", &sPumpDimensionSEW::DN2),
        Int("DN3", &sPumpDimensionSEW::DN3),
        Int("A", &sPumpDimensionSEW::A),
        Int("B", &sPumpDimensionSEW::B),
        Int("C", &sPumpDimensionSEW::C),
        Int("E", &sPumpDimensionSEW::E),
        Int("F", &sPumpDimensionSEW::F),
        Float("WeightP", &sPumpDimensionSEW::WeightP),
        Float("WeightS", &sPumpDimensionSEW::WeightS),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Model", "rpm"});
};

// Outline dimensions of the SEW pumps: key Model, rpm; unsorted.
class KORVANE_EXPORT PumpDimensionSEW : public Table<PumpDimensionSEWTable> {
public:
    // Adds a row with Model "#Model" for the host to edit.
    static void NewDimension();
};

}  // namespace korvane
