#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"

namespace korvane {

// A constraint a pump fails at a duty point.
enum class MissKind : std::int32_t {
    HeadShort = 0,         // the largest impeller gives less head at the duty flow; amount in m
    BeyondCurveEnd = 1,    // the duty flow lies beyond the end of the curves; amount in m3/h
    BelowSmallest = 2,     // the smallest impeller gives more head at the duty flow; amount in m
    AllowableRegion = 3,   // the duty flow lies outside the allowable region; amount in % of the BEP flow
    PreferredRegion = 4,   // the duty flow lies outside the preferred region; amount in % of the BEP flow
    NPSHShort = 5,         // the NPSH available misses what the NPSH rule asks; amount in m
    HeadReserveShort = 6,  // the largest impeller misses the head reserve; amount in m
    ViscosityRange = 7,    // the viscosity correction is outside its range; no amount
    TypeFilter = 8,        // the pump's type is not one asked for; no amount
    SpeedFilter = 9,       // the pump's speed is not one asked for; no amount
    ImpellerFilter = 10,   // the submersible pump lacks the impeller type asked for; no amount
};

// One failed constraint and by how much.
struct KORVANE_EXPORT sMiss {
    MissKind Kind = MissKind::HeadShort;  // the constraint
    float Amount = 0;                     // by how much, in the unit of the kind (0 where it has none)
};

// A pump that just misses the duty point.
struct KORVANE_EXPORT sNearMiss {
    sPump pump;                 // the catalogue pump
    sPumpSpec spec;             // its rating at the duty point (extrapolated outside its curves)
    std::vector<sMiss> Misses;  // every constraint it fails, in the order of MissKind
    float Distance = 0;         // how far it misses: the sum of the amounts relative to the duty, lower is closer
};

// NPSH margin and head reserve of a rating.
struct KORVANE_EXPORT sMargins {
    bool bNPSHTested = false;     // an NPSH available is given
    bool bNPSHChecked = false;    // an NPSH available is given and the pump has an NPSH requirement
    bool bNPSHShort = false;      // the NPSH available misses what the rule asks (the NPSH defect)
    float NPSHMargin = 0;         // NPSH available minus NPSH required, m
    float NPSHRatio = 0;          // NPSH available over NPSH required (infinite without a requirement)
    float NPSHNeeded = 0;         // the NPSH available the rule asks for, m
    float HeadReserve = 0;        // head of the largest impeller at the duty flow above the duty head, m
    float HeadReserveNeeded = 0;  // the head reserve the rule asks for, m
};

// Why pumps miss a duty point, and the margins of those that meet it.
class KORVANE_EXPORT NearMiss {
public:
    // The margins of a pump rated at the query's duty point.
    static sMargins Margins(const sPump& pump, const sPumpSpec& spec, const sPumpSelector& selector);

    // Every constraint the pump fails at the query (types, speeds and impeller type included); none for a
    // pump the selection lists without a defect. Density (kg/m3) serves the impeller-type filter. Reads the
    // catalogue for a submersible pump.
    static sNearMiss Explain(const sPump& pump, const sPumpSelector& selector, float Density);

    // Up to `count` pumps of allTypes and allSpeeds that the selection of the query does not list, closest
    // first (equal distances in catalogue order). Reads the catalogue's pumps in one pass.
    static std::vector<sNearMiss> Find(const sPumpSelector& selector, float Density, std::size_t count,
                                       const std::vector<std::string>& allTypes,
                                       const std::vector<std::int32_t>& allSpeeds);

    // The constraint in words, e.g. "head short" (the amount and its unit are the caller's).
    static std::string Name(MissKind kind);
    // The unit of a kind's amount ("m", "m3/h", "%"), empty when it has none.
    static std::string Unit(MissKind kind);
};

}  // namespace korvane
