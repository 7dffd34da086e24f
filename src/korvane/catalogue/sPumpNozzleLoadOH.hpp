#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// Allowed nozzle loads of one overhung pump model ("PumpNozzleLoadOH1", "PumpNozzleLoadOH2"); figures in the
// catalogue's units.
struct KORVANE_EXPORT sPumpNozzleLoadOH {
    std::string Model;             // pump model
    std::int32_t SuctionFx = 0;    // allowed suction force Fx
    std::int32_t SuctionFy = 0;    // allowed suction force Fy
    std::int32_t SuctionFz = 0;    // allowed suction force Fz
    std::int32_t SuctionFr = 0;    // allowed suction force Fr
    std::int32_t SuctionMx = 0;    // allowed suction moment Mx
    std::int32_t SuctionMy = 0;    // allowed suction moment My
    std::int32_t SuctionMz = 0;    // allowed suction moment Mz
    std::int32_t SuctionMr = 0;    // allowed suction moment Mr
    std::int32_t DischargeFx = 0;  // allowed discharge force Fx
    std::int32_t DischargeFy = 0;  // allowed discharge force Fy
    std::int32_t DischargeFz = 0;  // allowed discharge force Fz
    std::int32_t DischargeFr = 0;  // allowed discharge force Fr
    std::int32_t DischargeMx = 0;  // allowed discharge moment Mx
    std::int32_t DischargeMy = 0;  // allowed discharge moment My
    std::int32_t DischargeMz = 0;  // allowed discharge moment Mz
    std::int32_t DischargeMr = 0;  // allowed discharge moment Mr
};

// The columns of both overhung nozzle-load tables, in creation order.
inline constexpr auto PumpNozzleLoadOHColumns = std::to_array<Column<sPumpNozzleLoadOH>>({
    NVarChar128("Model", &sPumpNozzleLoadOH::Model),
    Int("SuctionFx", &sPumpNozzleLoadOH::SuctionFx),
    Int("SuctionFy", &sPumpNozzleLoadOH::SuctionFy),
    Int("SuctionFz", &sPumpNozzleLoadOH::SuctionFz),
    Int("SuctionFr", &sPumpNozzleLoadOH::SuctionFr),
    Int("SuctionMx", &sPumpNozzleLoadOH::SuctionMx),
    Int("SuctionMy", &sPumpNozzleLoadOH::SuctionMy),
    Int("SuctionMz", &sPumpNozzleLoadOH::SuctionMz),
    Int("SuctionMr", &sPumpNozzleLoadOH::SuctionMr),
    Int("DischargeFx", &sPumpNozzleLoadOH::DischargeFx),
    Int("DischargeFy", &sPumpNozzleLoadOH::DischargeFy),
    Int("DischargeFz", &sPumpNozzleLoadOH::DischargeFz),
    Int("DischargeFr", &sPumpNozzleLoadOH::DischargeFr),
    Int("DischargeMx", &sPumpNozzleLoadOH::DischargeMx),
    Int("DischargeMy", &sPumpNozzleLoadOH::DischargeMy),
    Int("DischargeMz", &sPumpNozzleLoadOH::DischargeMz),
    Int("DischargeMr", &sPumpNozzleLoadOH::DischargeMr),
});

}  // namespace korvane
