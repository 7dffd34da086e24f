#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/MotorSafeAreaDimensions.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

// One motor of the "MotorSafeArea" table.
struct KORVANE_EXPORT sMotorSafeArea {
    std::string Frame;       // frame size
    std::int32_t rpm = 0;    // speed class under which the motor is listed, rpm
    float KW = 0;            // rated power, kW
    float hp = 0;            // rated power, hp
    std::int32_t Speed = 0;  // the motor's own rated speed, rpm
    float Ett = 0;           // further catalogue efficiency figure, stored and returned only
    float Etta = 0;          // efficiency
    float CosPhi = 0;        // power factor
    float IN = 0;            // rated current, A
    float IS_IN = 0;         // starting current as a multiple of IN
    float Mass = 0;          // mass, kg
    float NoiseData = 0;     // noise figure

    // The dimension row of this motor's frame that holds for its speed class.
    sMotorSafeAreaDimensions GetMotorDimensions() const;
};

struct KORVANE_EXPORT MotorSafeAreaTable {
    using Record = sMotorSafeArea;
    static constexpr std::string_view Name = "MotorSafeArea";
    static constexpr auto Columns = std::to_array<Column<sMotorSafeArea>>({
        NVarChar128("Frame", &sMotorSafeArea::Frame),
        Int("rpm", &sMotorSafeArea::rpm),
        Float("KW", &sMotorSafeArea::KW),
        Float("hp", &sMotorSafeArea::hp),
        Int("Speed", &sMotorSafeArea::Speed),
        Float("Ett", &sMotorSafeArea::Ett),
        Float("Etta", &sMotorSafeArea::Etta),
        Float("CosPhi", &sMotorSafeArea::CosPhi),
        Float("_IN", &sMotorSafeArea::IN),
        Float("IS_IN", &sMotorSafeArea::IS_IN),
        Float("Mass", &sMotorSafeArea::Mass),
        Float("NoiseData", &sMotorSafeArea::NoiseData),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"Frame", "Speed", "KW"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"KW"});
};

// The motors for use outside hazardous areas: key Frame, Speed, KW; listed by KW.
class KORVANE_EXPORT MotorSafeArea : public Table<MotorSafeAreaTable> {
public:
    using Table<MotorSafeAreaTable>::DeleteAll;  // keeps the generic form beside this table's own

    // motor selection (equipment/)
    // The smallest motor of the speed class (rpm) rated at least PNmin (W); of several rows with that rating the
    // one added last; nothing when none is large enough.
    static std::optional<sMotorSafeArea> SelectMotor(std::int32_t speed, float PNmin);

    // Adds a row under speed class `rpm` (rpm) with Frame "#Frame" for the host to edit.
    static void NewMotorSafeArea(std::int32_t rpm);
    // Deletes the rows under speed class `rpm` (rpm).
    static void DeleteAll(std::int32_t rpm);
};

}  // namespace korvane
