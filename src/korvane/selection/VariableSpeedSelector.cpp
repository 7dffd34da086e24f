#include "korvane/selection/VariableSpeedSelector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/FactorScope.hpp"
#include "korvane/selection/PumpSelector.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Whether a ranks before b: without a defect first, then by efficiency, highest first, then by power.
bool RanksBefore(const sSpeedSelectedPump& a, const sSpeedSelectedPump& b) {
    if (a.bRed != b.bRed) return !a.bRed;
    if (a.rating.spec.Efficiency != b.rating.spec.Efficiency)
        return a.rating.spec.Efficiency > b.rating.spec.Efficiency;
    return a.rating.spec.Power < b.rating.spec.Power;
}

// Whether a candidate's ranking figures are all numbers: only then does it order against every other one.
bool Comparable(const sSpeedSelectedPump& c) {
    return !std::isnan(c.rating.spec.Efficiency) && !std::isnan(c.rating.spec.Power);
}

// The end flow (m3/h) below which a pump's largest impeller (curve 0, as stored) cannot reach the duty flow
// at any speed the query allows, so that its row need not be read. The viscosity correction never raises a
// flow, and the affinity laws raise it at most by the ratio of the highest speed allowed to the slowest
// catalogue speed asked for; a margin far wider than single-precision rounding keeps every pump that may
// reach.
float LowestEndFlow(const sPumpSelector& selector, const sVariableSpeedQuery& query) {
    // At each pump's own speed the largest impeller must reach the flow as it stands, as must the trimmed
    // one, which needs the duty point inside the catalogue curves.
    if (query.Impeller == SpeedImpeller::Trimmed || query.MaxSpeed <= 0) return selector.Q;
    std::int32_t slowest = 0;
    for (const std::int32_t n : selector.speeds)
        if (n > 0 && (slowest == 0 || n < slowest)) slowest = n;
    if (slowest == 0) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(selector.Q * (static_cast<double>(slowest) / query.MaxSpeed) * (1.0 - 1e-6));
}

}  // namespace

void VariableSpeedSelector::Rank(std::vector<sSpeedSelectedPump>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(), RanksBefore);
}

std::vector<sSpeedSelectedPump> VariableSpeedSelector::SelectPumps(const sPumpSelector& selector, float Density,
                                                                   const sVariableSpeedQuery& query,
                                                                   std::size_t limit) {
    std::vector<sSpeedSelectedPump> selected;
    if (limit == 0) return selected;
    // With a limit the list is ranked and cut to it now and then. The ranking is stable and each new
    // candidate comes after the kept ones in catalogue order, so the first `limit` stay those of the whole
    // list; a candidate that does not rank before the last kept one cannot enter them. A figure that is no
    // number orders with nothing, so after one nothing more is cut.
    const bool limited = limit != std::numeric_limits<std::size_t>::max();
    bool comparable = true, cut = false;
    SqlReadScope scope;
    // Each row is first read as far as the envelope, which is what either impeller's first test reads of a
    // pump whose curves 0 and 4 both have data: the trimmed one needs the duty point inside the curves, and
    // the largest one (curve 0) must reach it at the highest speed allowed. Only a pump that passes is read
    // in full and searched.
    PumpRows::ForEach(
        selector.types, selector.speeds, PumpFields::Envelope, LowestEndFlow(selector, query), [&](PumpRow& row) {
            const FactorScope factors;  // the tests, the search and the rating of one pump share their factors
            const auto& curves = row.Pump().pumpCurves;
            if (Maths::IsZeroArray(curves[0].Coeff) || Maths::IsZeroArray(curves[4].Coeff)) row.ReadAll();
            const sPump& envelope = row.Pump();
            const std::int32_t maxSpeed = query.MaxSpeed > 0 ? query.MaxSpeed : envelope.speed;
            if (query.Impeller == SpeedImpeller::Trimmed) {
                if (!envelope.IsInside(selector)) return;
            } else if (envelope.speed > 0 && maxSpeed > 0 &&
                       !SpeedChange::ReachesAtSpeed(envelope, selector,
                                                    SpeedChange::GetImpeller(envelope, selector, query.Impeller),
                                                    maxSpeed)) {
                return;
            }
            const sPump& pump = row.ReadAll();
            sSpeedRating rating = SpeedChange::RateAtSpeed(pump, selector, query.Impeller, query.MinSpeed, maxSpeed);
            if (rating.Status != SpeedStatus::Found) return;
            if (!PumpSelector::PassesImpellerFilter(pump, selector, Density)) return;
            sSpeedSelectedPump candidate;
            candidate.bRed = rating.spec.bRed;
            candidate.rating = std::move(rating);
            comparable = comparable && Comparable(candidate);
            if (limited && comparable && cut && !RanksBefore(candidate, selected[limit - 1])) return;
            candidate.pump = pump;
            selected.push_back(std::move(candidate));
            if (limited && comparable && selected.size() >= 2 * limit + 8) {
                Rank(selected);
                selected.resize(limit);
                cut = true;
            }
        });
    Rank(selected);
    if (limited && selected.size() > limit) selected.resize(limit);
    return selected;
}

}  // namespace korvane
