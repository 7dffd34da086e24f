#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/catalogue/MotorDimensions.hpp"
#include "korvane/catalogue/Table.hpp"

namespace korvane {

class ComboBox;
struct sMotorSpec;

// One motor of the "Motors" table.
struct KORVANE_EXPORT sMotor {
    std::string Frame;       // frame size
    std::string type;        // hazardous-area class
    std::int32_t rpm = 0;    // speed class under which the motor is listed, rpm
    float KW = 0;            // rated power, kW
    float hp = 0;            // rated power, hp
    std::int32_t Speed = 0;  // the motor's own rated speed, rpm
    float Etta = 0;          // efficiency
    float CosPhi = 0;        // power factor
    float IN = 0;            // rated current, A
    float IS_IN = 0;         // starting current as a multiple of IN
    float Mass = 0;          // mass, kg

    // The dimension row of this motor's class and frame that holds for its speed class.
    sMotorDimensions GetMotorDimensions() const;
};

struct KORVANE_EXPORT MotorTable {
    using Record = sMotor;
    static constexpr std::string_view Name = "Motors";
    static constexpr auto Columns = std::to_array<Column<sMotor>>({
        NVarChar128("type", &sMotor::type),
        NVarChar128("Frame", &sMotor::Frame),
        Int("rpm", &sMotor::rpm),
        Float("KW", &sMotor::KW),
        Float("hp", &sMotor::hp),
        Int("Speed", &sMotor::Speed),
        Float("Etta", &sMotor::Etta),
        Float("CosPhi", &sMotor::CosPhi),
        Float("_IN", &sMotor::IN),
        Float("IS_IN", &sMotor::IS_IN),
        Float("Mass", &sMotor::Mass),
    });
    static constexpr auto Key = std::to_array<std::string_view>({"type", "Speed", "Frame", "KW"});
    static constexpr auto OrderBy = std::to_array<std::string_view>({"KW"});
};

// The motors of hazardous-area classes: key type, Speed, Frame, KW; listed by KW.
class KORVANE_EXPORT Motor : public Table<MotorTable> {
public:
    using Table<MotorTable>::DeleteAll;  // keeps the generic form beside this table's own

    // motor selection (equipment/)
    // The smallest motor of a hazardous-area class (host names are translated) and speed class (rpm) rated at
    // least PNmin (W); of several rows with that rating the one added last; nothing when none is large enough.
    static std::optional<sMotor> SelectMotor(const std::string& type, std::int32_t speed, float PNmin);
    // Fills the combo box with the ratings (in DefaultUnits::Power) of the motors of the class and speed class
    // (rpm) rated at least PBHP (W), in stored order, as "7.5 kw"; selects nothing.
    static void SetPowerOptions(ComboBox& comboBox, const std::string& AreaClassification, std::int32_t Speed,
                                float PBHP);
    // The same, worded in the power unit `unit` ("kw", "hp").
    static void SetPowerOptions(ComboBox& comboBox, const std::string& AreaClassification, std::int32_t Speed,
                                float PBHP, const std::string& unit);
    // Electrical figures for a duty (Q m3/h, H m), supply voltage V, density kg/m3, pump and motor efficiencies
    // and power factor (fractions).
    static sMotorSpec GetMotorSpec(float Q, float H, float V, float density, float EffPump, float EffMotor,
                                   float cos_phi);

    // Adds a row of class `type` under speed class `rpm` (rpm) with Frame "#Frame" for the host to edit.
    static void NewMotor(const std::string& type, std::int32_t rpm);
    // Deletes the rows of class `type` under speed class `rpm` (rpm).
    static void DeleteAll(const std::string& type, std::int32_t rpm);
};

}  // namespace korvane
