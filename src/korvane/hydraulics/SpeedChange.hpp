#pragma once

#include <cstdint>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sIndexSelector.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"

namespace korvane {

// Which impeller a variable-speed drive turns.
enum class SpeedImpeller : std::int32_t {
    Largest = 0,  // the largest stored impeller, untrimmed
    Trimmed = 1,  // the impeller the fixed-speed rating trims for the duty point
};

// How the search for a running speed ended.
enum class SpeedStatus : std::int32_t {
    Found = 0,          // the impeller meets the duty point at Speed
    AboveMaxSpeed = 1,  // even at the maximum speed the impeller falls short of the duty point
    BelowMinSpeed = 2,  // already at the minimum speed the impeller passes above the duty point
    OutsideCurves = 3,  // the duty point lies outside what the impeller covers at any speed searched
};

// Relative shortfall of a head below the duty head that still counts as meeting it where the curves are
// stored: a trimmed curve made to pass through the duty point gives it back only to single-precision rounding.
inline constexpr double kHeadTolerance = 1e-5;

// A pump rated at the speed at which one impeller passes through the duty point.
struct KORVANE_EXPORT sSpeedRating {
    SpeedStatus Status = SpeedStatus::OutsideCurves;  // how the search ended
    std::int32_t Speed = 0;                           // running speed found, rpm (0 unless Found)
    float SpeedRatio = 0;                             // Speed over the catalogue speed
    bool bOverspeed = false;                          // Speed lies above the catalogue speed
    sPump pump;                                       // the pump with its curves scaled to Speed
    sPumpSpec spec;                                   // rating at the duty point at Speed, head reserve at the
                                                      // maximum speed
};

// Running a catalogue pump at another speed by the affinity laws: flow with n/n0, head and NPSH
// required with (n/n0)^2, shaft power with (n/n0)^3, efficiency unchanged.
class KORVANE_EXPORT SpeedChange {
public:
    // The pump with every curve point, best-efficiency point and polynomial scaled from its catalogue
    // speed to speed (rpm, above 0); the result carries speed as its own.
    static sPump ScalePump(const sPump& pump, std::int32_t speed);

    // The impeller as a pair of curves and the place between them: the largest is curve 0 alone, the
    // trimmed one the bracket of the selector's duty point at the catalogue speed.
    static sIndexSelector GetImpeller(const sPump& pump, const sPumpSelector& selector, SpeedImpeller impeller);
    // Head of an impeller (from GetImpeller) at the selector's flow for its liquid, m.
    static float GetImpellerHead(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller);
    // Whether a head (m) of a pump at its catalogue speed meets a duty head (m): at least the duty head less
    // kHeadTolerance of it.
    static bool MeetsHead(float head, float dutyHead);

    // Whether the impeller (from GetImpeller) of the pump scaled to speed (rpm) reaches the selector's duty
    // point for its liquid: its head at the duty flow meets the duty head (MeetsHead at the catalogue speed,
    // at least the duty head elsewhere) and its curve ends at or beyond the duty flow. Reads only the
    // impeller's curves, and of them only flows, heads, best points and head polynomials.
    static bool ReachesAtSpeed(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller,
                               std::int32_t speed);

    // Rates the pump at the lowest whole speed, from minSpeed to maxSpeed (rpm), at which the chosen
    // impeller reaches the selector's duty point for its liquid; the speed is rounded up, so the rated
    // impeller is trimmed by at most what one rpm is worth. At the catalogue speed a head short of the duty
    // head by rounding alone (MeetsHead) reaches it. The head reserve (HMax and its defect) is that of the
    // largest impeller at maxSpeed. The trimmed impeller needs the duty point inside the catalogue curves; a
    // pump with one impeller curve is rated on that curve.
    static sSpeedRating RateAtSpeed(const sPump& pump, const sPumpSelector& selector, SpeedImpeller impeller,
                                    std::int32_t minSpeed, std::int32_t maxSpeed);
    // The same for an impeller given as from GetImpeller, kept whatever the duty point.
    static sSpeedRating RateAtSpeed(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller,
                                    std::int32_t minSpeed, std::int32_t maxSpeed);
};

}  // namespace korvane
