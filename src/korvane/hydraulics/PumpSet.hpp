#pragma once

#include <cstdint>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/SystemCurve.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"

namespace korvane {

// What a set of identical pumps meets on its system away from the duty point: with fewer of the pumps at
// work, and against the system's static head at zero flow.
struct KORVANE_EXPORT sPumpSetCheck {
    bool bRed = false;               // a defect of the set is set
    bool DefectRunOut = false;       // with fewer of the pumps at work, each runs out beyond the end of its curve
    bool DefectShutOff = false;      // the static head a pump lifts is at or above its shut-off head
    bool DefectRunOutNPSH = false;   // the NPSH margin is not met at the run-out point
    bool DefectRunOutMotor = false;  // at the run-out point a pump takes more than a motor sized for the duty gives
    std::int32_t RunOutRunning = 0;  // fewest pumps at work at which they run out; 0 when they never do
    float RunOutQ = 0;               // flow of each pump at the run-out point, the end of its curve, m3/h
    float RunOutH = 0;               // head of each pump there, m
    float RunOutPower = 0;           // shaft power of each pump there at the liquid's density, W
    float RunOutNPSH = 0;            // NPSH required there, m
    float DutyMotorPower = 0;        // motor power for the duty point with the sizing's margin, W
    float RunOutMotorPower = 0;      // motor power for the run-out point with the sizing's margin, W
    float ShutOffHead = 0;           // head of the rated impeller at its first flow point, m
    float StaticHead = 0;            // static head each pump lifts with all of them at work, m
};

// Checks on sets of identical pumps in parallel or in series.
class KORVANE_EXPORT PumpSet {
public:
    // The checks for `parallel` x `series` pumps (one of the two is 1), each rated at `share`, the selector's
    // duty point for each pump, on `system`; Density in kg/m3. A single pump has no set defects.
    static sPumpSetCheck Check(const sPump& pump, const sPumpSelector& share, const sSystemCurve& system,
                               std::int32_t parallel, std::int32_t series, float Density);
};

}  // namespace korvane
