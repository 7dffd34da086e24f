#pragma once

#include <cstdint>

#include "korvane/Export.hpp"

namespace korvane {

// Efficiency classes of induction motors.
enum class MotorClass : std::int32_t {
    IE2 = 2,  // high efficiency
    IE3 = 3,  // premium efficiency
    IE4 = 4,  // super premium efficiency
};

// Efficiency of an electric motor from its class, rating and load.
class KORVANE_EXPORT MotorEfficiency {
public:
    // Share of a motor's losses at rated load that does not change with load (iron, friction, windage).
    static constexpr double FixedLossShare = 0.35;

    // Poles of a motor running at speed (rpm) on a 50 Hz supply: 2, 4, 6 or 8.
    static std::int32_t GetPoles(std::int32_t speed);
    // Poles of a motor running at speed (rpm) on a supply of `frequency` Hz (50 or 60): 2, 4, 6 or 8.
    static std::int32_t GetPoles(std::int32_t speed, std::int32_t frequency);
    // Minimum efficiency at rated load of a motor of the class, poles and rated power (kW), %: the small-motor
    // fit from 0.12 to 0.55 kW, the main fit from 0.75 to 200 kW, a straight line between the two; ratings
    // below 0.12 kW take the 0.12 kW figure and above 200 kW the 200 kW figure.
    static float GetNominal(MotorClass motorClass, std::int32_t poles, float ratedPower);
    // The same on a supply of `frequency` Hz. At 60 Hz, IE2 and IE3 motors of 2, 4 and 6 poles from 0.75 kW
    // take the published 60 Hz table (0.75 to 150 kW; a rating between two rows takes the higher row's
    // figure from the midpoint between them up, the lower one's below it; above 150 kW the 150 kW figure);
    // the rest take the 50 Hz figures. Any other frequency is 50 Hz.
    static float GetNominal(MotorClass motorClass, std::int32_t poles, float ratedPower, std::int32_t frequency);
    // Efficiency at a load (output over rated output, above 0) of a motor of the given rated efficiency (%),
    // %: the fixed share of the rated losses stays, the rest grows with the square of the load.
    static float GetAtLoad(float ratedEfficiency, float load);
};

}  // namespace korvane
