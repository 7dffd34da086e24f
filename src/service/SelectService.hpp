#pragma once

// Ranking the catalogue pumps for a duty point, and rating one pump at it.

#include "service/Duty.hpp"
#include "service/JsonDocument.hpp"

#include "korvane/project/PriceList.hpp"

#include "korvane/korvane.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korvane {

// How the front ends name a rating whose viscosity correction is outside its range.
inline constexpr const char* kViscosityRangeNote = "viscosity correction outside the method's range";

// What to rank ("types", "speeds", "impeller-type", "limit" name the parameters).
struct sSelectRequest {
    sDutyRequest duty;                  // duty point, liquid and NPSH test
    std::vector<std::string> types;     // pump types to consider; empty for all
    std::vector<std::int32_t> speeds;   // speeds to consider, rpm; empty for every speed of the catalogue
    std::string impellerType = "All";   // impeller type wanted for SEW pumps
    std::optional<std::int64_t> limit;  // at most this many candidates, above 0
    std::optional<std::int64_t> near;   // list up to this many near misses ("near"); shown anyway when no
                                        // pump reaches the duty point
    std::optional<double> npshRatio;    // least NPSHa / NPSHr ("npsh-ratio"); the fixed margin when absent
    std::string rank = "value";         // "value", "efficiency", "power", "energy" or "cost" ("rank")
    std::vector<sLoadPoint> profile;    // the year's load steps for energy and cost ("profile")
    std::optional<double> hours;        // hours a year at the duty point, without a profile ("hours")
    double tariff = 0;                  // price of a kWh ("tariff"), for cost
    double years = 10;                  // years of energy in a life-cycle cost ("years")
    double discount = 0;                // yearly discount rate, % ("discount")
    std::optional<sPriceList> prices;   // prices of the pump sets, for cost ("prices")
};

// The ranking rules a selection knows, the default first.
inline const std::vector<std::string>& RankRules() {
    static const std::vector<std::string> rules = {"value", "efficiency", "power", "energy", "cost"};
    return rules;
}

// How many near misses a selection lists when no pump reaches the duty point and none were asked for.
inline constexpr std::int64_t kDefaultNearMisses = 5;

struct sSelectResult {
    sDuty duty;                                // the duty point in working units
    std::vector<sRankedCandidate> candidates;  // best first, each with its power for the liquid's density
    std::string rank = "value";                // the ranking rule used
    std::optional<float> npshRatio;            // the NPSH ratio rule, when it replaces the fixed margin
    bool bNearMisses = false;                  // near misses were looked for
    std::vector<sNearMiss> nearMisses;         // closest first
    std::optional<std::string> currency;       // the price list's currency, when the cost ranking had one
};

// One pump to rate ("name" names the parameter).
struct sRateRequest {
    std::string name;   // pump name, e.g. OH1-65-200-2900
    sDutyRequest duty;  // duty point, liquid and NPSH test; the density enters the rated power only
};

struct sRateResult {
    sDuty duty;                         // the duty point in working units
    std::string name;                   // pump name
    bool bInside = false;               // the duty point lies within the pump's curves
    std::string outside;                // where it lies when it does not ("above the largest impeller"), else empty
    sPumpSpec spec;                     // rating at the duty point
    std::optional<float> NPSHRequired;  // NPSH required at the duty point, m; none without an NPSH requirement
    std::string pumpType;               // the pump's type code
    float PowerRated = 0;               // shaft power at the duty point for the liquid's density, W

    float LargestImpSize = 0;  // diameter of the pump's largest impeller, mm
};

class SelectService {
public:
    // Pump types the catalogue knows.
    static const std::vector<std::string>& PumpTypes();

    // A request error on `parameter` naming the known types unless `type` is one of them.
    static void CheckPumpType(const std::string& type, const std::string& parameter);

    // The query of a ranking request for its resolved duty; a request error for an unknown type, a speed
    // or limit below 1.
    static sPumpSelector Query(const sSelectRequest& request, const sDuty& duty);

    // Up to `count` pumps of any type and speed that the query's selection does not list, closest first;
    // the catalogue must be open.
    static std::vector<sNearMiss> NearMisses(const sPumpSelector& selector, float Density, std::size_t count);

    // Ranks the catalogue's pumps; the catalogue must be open. By value only the best `limit` are kept
    // while it reads; another rule ranks every candidate before the limit takes the first.
    static sSelectResult Select(const sSelectRequest& request);

    // Rates one pump; a not-found error when the catalogue has no pump of that name.
    static sRateResult Rate(const sRateRequest& request);

    // Rates a pump at a query: its name, whether the query lies inside its curves (where not, in words) and
    // its rating; the duty is left to the caller.
    static sRateResult RateAt(const sPump& pump, const sPumpSelector& selector, float Density);

    // The catalogue pump of that name; a not-found error naming it when there is none.
    static sPump FindPump(const std::string& name);

    // The defect flags of a rating in words ("NPSH", "preferred"), none when it has no defect.
    static std::vector<std::string> Flags(const sPumpSpec& spec);

    // A rating record, and the units of its fields and of the duty point beside it.
    static Json SpecJson(const sPumpSpec& spec);
    static Json SpecUnits();

    // The NPSH test of a candidate in words: "passes", "fails", "not checked" (the pump has no NPSH
    // requirement) or "not tested" (no NPSH available given).
    static std::string NPSHStatus(const sMargins& margins);
    // A short key of a failed constraint ("head-short", "NPSH").
    static std::string MissKey(MissKind kind);
    // The margins of a candidate as a JSON object.
    static Json MarginsJson(const sMargins& margins);
    // The near misses of a selection as a JSON array.
    static Json NearMissesJson(const std::vector<sNearMiss>& misses);

    static Json ToJson(const sSelectResult& result);
    // One candidate of that document, at its rank (from 1); `currency` when the ranking priced the sets.
    static Json CandidateJson(std::size_t rank, const sRankedCandidate& candidate, bool currency = false);
    static Json ToJson(const sRateResult& result);
};

}  // namespace korvane
