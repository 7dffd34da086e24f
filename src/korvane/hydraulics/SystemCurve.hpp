#pragma once

#include <array>
#include <cstdint>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"

namespace korvane {

// The head a piping system asks for: H(Q) = StaticHead + Friction * Q^2.
struct KORVANE_EXPORT sSystemCurve {
    float StaticHead = 0;  // head at zero flow (lift plus pressure difference), m
    float Friction = 0;    // friction coefficient, m per (m3/h)^2
};

// How the search for an operating point ended.
enum class OperatingPointStatus : std::int32_t {
    Found = 0,           // the pump curve meets the system curve at (Q, H)
    BelowSystem = 1,     // the pump gives less head than the system asks over its whole curve: no flow
    BeyondCurveEnd = 2,  // at the end of its curve the pump still gives more head than the system asks
    NoCurve = 3,         // the impeller asked for has no curve
};

// Where a pump, or a set of identical pumps, runs on a system curve.
struct KORVANE_EXPORT sOperatingPoint {
    OperatingPointStatus Status = OperatingPointStatus::NoCurve;  // how the search ended
    float Q = 0;                                                  // total flow of the set, m3/h (0 unless Found)
    float H = 0;                                                  // head, m (0 unless Found)
};

// Operations on system curves and the points where pumps run on them.
class KORVANE_EXPORT SystemCurve {
public:
    // Impeller index of GetOperatingPoint that stands for the rated (trimmed) impeller.
    static constexpr std::int32_t RatedImpeller = -1;

    // The system through the duty point (Q m3/h, H m) with the given static head (m).
    static sSystemCurve FromDutyPoint(float StaticHead, float Q, float H);
    // Head the system asks for at flow Q (m3/h), m.
    static float GetHead(const sSystemCurve& system, float Q);

    // Operating point of a head quartic `coeff` (m against m3/h) defined from flow q1 to q2, for `parallel`
    // identical pumps side by side, each of them `series` pumps deep: the set gives series * H(Q / parallel).
    // Where the curves cross more than once, the crossing at the largest flow at which the pump curve falls
    // below the system curve is taken (the stable one); nothing beyond q2 counts.
    static sOperatingPoint GetOperatingPoint(const std::array<float, 5>& coeff, float q1, float q2,
                                             const sSystemCurve& system, std::int32_t parallel = 1,
                                             std::int32_t series = 1);
    // The same for a pump's impeller for the selector's liquid: RatedImpeller for the trimmed impeller through
    // the selector's duty point, or a stored curve index 0 to 4.
    static sOperatingPoint GetOperatingPoint(const sPump& pump, const sPumpSelector& selector,
                                             const sSystemCurve& system, std::int32_t impeller,
                                             std::int32_t parallel = 1, std::int32_t series = 1);
};

}  // namespace korvane
