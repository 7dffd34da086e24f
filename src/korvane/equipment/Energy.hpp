#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/equipment/MotorEfficiency.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"

namespace korvane {

// How the flow of a pump is brought down to what the plant needs.
enum class ControlMethod : std::int32_t {
    Throttle = 0,       // largest impeller at the catalogue speed, a valve burns the surplus head
    Trim = 1,           // impeller trimmed for the duty point, throttled at part load
    VariableSpeed = 2,  // a drive sets the speed at which the pump meets the system curve
};

// Smallest flow fraction a load step may have: less is a pump at shut-off, not a duty.
inline constexpr float kMinFlowFraction = 0.01f;

// One step of a load profile.
struct KORVANE_EXPORT sLoadPoint {
    float FlowFraction = 1;  // flow as a fraction of the duty flow, kMinFlowFraction to 1
    float Hours = 0;         // hours per year at that flow
};

// What an energy comparison assumes beyond the duty point and the liquid.
struct KORVANE_EXPORT sEnergyQuery {
    float StaticHead = 0;                             // static head of the system, m; the rest is friction
    std::vector<sLoadPoint> Profile;                  // the year's load steps
    float Tariff = 0;                                 // price of a kWh, in the user's money
    MotorClass Class = MotorClass::IE3;               // efficiency class of the motor
    std::int32_t Frequency = 50;                      // mains frequency, Hz: the class figures and poles follow
    float MotorRating = 0;                            // rated motor power, kW; 0 to size it
    float MotorEfficiency = 0;                        // motor efficiency at rated load, %; 0 for the class figure
    float DriveEfficiency = 0.97f;                    // efficiency of the variable-speed drive, fraction
    bool bDriveTable = false;                         // the drive's efficiency from the part-load table by its
                                                      // size and load (GetDriveEfficiency) in place of
                                                      // DriveEfficiency
    SpeedImpeller Impeller = SpeedImpeller::Largest;  // the impeller the drive turns
    std::int32_t MinSpeed = 0;                        // lowest drive speed, rpm; 0 for no limit
};

// One load step under one control method.
struct KORVANE_EXPORT sLoadResult {
    float FlowFraction = 0;        // as in the profile
    float Hours = 0;               // as in the profile, h per year
    float Q = 0;                   // flow, m3/h
    float SystemHead = 0;          // head the system asks for at Q, m
    float H = 0;                   // head the pump gives at Q (the valve takes the difference), m
    std::int32_t Speed = 0;        // pump speed, rpm
    float ShaftPower = 0;          // W
    float MotorLoad = 0;           // motor output over its rating
    float MotorEfficiency = 0;     // %, at that load
    float DriveEfficiency = 1;     // of the variable-speed drive at that load, fraction; 1 without a drive
    float InputPower = 0;          // electrical power drawn, W
    float Energy = 0;              // kWh per year
    bool bReached = false;         // the method delivers this flow against the system
    bool bBelowMinFlow = false;    // Q lies below the allowable minimum flow of the pump as it runs there
    bool bViscosityRange = false;  // the viscosity correction there is outside its method's range
};

// The year of one control method.
struct KORVANE_EXPORT sEnergyResult {
    ControlMethod Method = ControlMethod::Throttle;  // the control method
    float Energy = 0;                                // kWh per year
    float Cost = 0;                                  // money per year
    bool bReached = false;                           // every load step is delivered
    bool bApplies = true;                            // the method applies to the pump (a trim needs the duty
                                                     // point between two impeller curves)
    std::vector<sLoadResult> Points;                 // one per load step, in profile order; none where the
                                                     // method does not apply
};

// The three control methods for one pump, duty and profile.
struct KORVANE_EXPORT sEnergyComparison {
    sSystemCurve System;                   // the system curve through the duty point
    float MotorRating = 0;                 // rated motor power used for all three, kW
    float MotorEfficiency = 0;             // its efficiency at rated load, %
    float PeakShaftPower = 0;              // largest shaft power of any method at the duty point or a step, W
    bool bViscosityRange = false;          // the viscosity correction is outside its range at the duty point
                                           // or a step
    std::array<sEnergyResult, 3> Methods;  // throttle, trim, variable speed
};

// Annual energy of a pump over a load profile.
class KORVANE_EXPORT Energy {
public:
    // Compares throttling, trimming and variable speed for the pump at the selector's duty point and liquid,
    // with the liquid's Density (kg/m3); Error for a profile step or an efficiency out of range, and for a
    // load step that a method cannot deliver, naming the step.
    static sEnergyComparison Compare(const sPump& pump, const sPumpSelector& selector, float Density,
                                     const sEnergyQuery& query);
    // Whether the pump can be compared at the selector's duty point: the point lies within its curves, or
    // on or below its one impeller curve, where a valve or a drive serves but no trim is made.
    static bool HoldsDuty(const sPump& pump, const sPumpSelector& selector);
    // Efficiency (fraction) of a PWM drive rated for a motor of ratedPower (kW) at load (output over rating),
    // from the table of representative part-load efficiencies, interpolated linearly in rating (hp) and load;
    // ratings below 3 hp take the 3 hp row and above 400 hp the 400 hp row, loads are held to 0.016 ... 1.
    static float GetDriveEfficiency(float ratedPower, float load);
    // The smallest IEC rating (kW) that drives a shaft power (W) with the sizing margin.
    static float GetMotorRating(float shaftPower);
    // The motor power (W) a shaft power (W) needs through the coupling, with the sizing margin.
    static double GetRequiredPower(float shaftPower);
};

}  // namespace korvane
