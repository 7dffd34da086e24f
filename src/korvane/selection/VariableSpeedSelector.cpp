#include "korvane/selection/VariableSpeedSelector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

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

// Where the largest impeller may be rated, mapped back to each catalogue speed n0 asked for: at a speed n the
// duty point is the point (Q n0/n, H (n0/n)^2) of the pump at its catalogue speed, that is a point of the
// parabola h = H (q/Q)^2, for n from the lowest to the highest speed allowed; one window for each speed,
// widened beyond the rounding of these products in double.
std::vector<sReachWindow> ReachWindows(const sPumpSelector& selector, const sVariableSpeedQuery& query) {
    constexpr double kRoom = 1e-9;
    std::vector<sReachWindow> windows;
    const double Q = selector.Q, H = selector.H;
    for (const std::int32_t n0 : selector.speeds) {
        if (n0 <= 0) continue;  // such a pump is never rated at another speed
        const double lowest = std::max(query.MinSpeed, 1);
        const double highest = query.MaxSpeed > 0 ? query.MaxSpeed : n0;
        if (lowest > highest) continue;
        if (Q > 0) {
            windows.push_back({n0, Q * n0 / highest * (1 - kRoom), Q * n0 / lowest * (1 + kRoom), H / (Q * Q), 0});
        } else {
            // No flow: the heads alone scale, along q = 0.
            const double h = std::min(H * (n0 / highest) * (n0 / highest), H * (n0 / lowest) * (n0 / lowest));
            windows.push_back({n0, 0, 0, 0, h - kRoom * std::abs(h)});
        }
    }
    return windows;
}

// The places of the candidates in ranked order: a stable sort over the places, so that each record is then
// moved once, where sorting the records themselves (each holds two whole pumps) moved each a dozen times.
template <typename Candidates>
std::vector<std::size_t> RankedPlaces(const Candidates& candidates) {
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&candidates](std::size_t a, std::size_t b) { return RanksBefore(candidates[a], candidates[b]); });
    return order;
}

// Puts the candidates in ranked order where they stand, each record moved once along the cycles of the
// ranking, and keeps the first `count`.
void RankInPlace(std::vector<sSpeedSelectedPump>& candidates, std::size_t count) {
    const std::vector<std::size_t> order = RankedPlaces(candidates);
    std::vector<bool> placed(order.size());
    for (std::size_t start = 0; start < order.size(); ++start) {
        if (placed[start] || order[start] == start) continue;
        sSpeedSelectedPump first = std::move(candidates[start]);
        std::size_t at = start;
        for (;;) {
            placed[at] = true;
            const std::size_t from = order[at];
            if (from == start) {
                candidates[at] = std::move(first);
                break;
            }
            candidates[at] = std::move(candidates[from]);
            at = from;
        }
    }
    if (candidates.size() > count)
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(count), candidates.end());
}

}  // namespace

void VariableSpeedSelector::Rank(std::vector<sSpeedSelectedPump>& candidates) {
    RankInPlace(candidates, candidates.size());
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
    bool whole = false;        // rows come read in full: the search's own first step is the reach test
    std::size_t expected = 0;  // rows the index hands over
    const auto consider = [&](PumpRow& row) {
        const FactorScope factors;  // the tests, the search and the rating of one pump share their factors
        const auto& curves = row.Pump().pumpCurves;
        if (Maths::IsZeroArray(curves[0].Coeff) || Maths::IsZeroArray(curves[4].Coeff)) row.ReadAll();
        const sPump& envelope = row.Pump();
        const std::int32_t maxSpeed = query.MaxSpeed > 0 ? query.MaxSpeed : envelope.speed;
        if (query.Impeller == SpeedImpeller::Trimmed) {
            if (!envelope.IsInside(selector)) return;
        } else if (!whole && envelope.speed > 0 && maxSpeed > 0 &&
                   !SpeedChange::ReachesAtSpeed(
                       envelope, selector, SpeedChange::GetImpeller(envelope, selector, query.Impeller), maxSpeed)) {
            return;
        }
        const sPump& pump = row.ReadAll();
        sSpeedRating rating = SpeedChange::RateAtSpeed(pump, selector, query.Impeller, query.MinSpeed, maxSpeed);
        if (rating.Status != SpeedStatus::Found) return;
        if (!PumpSelector::PassesImpellerFilter(pump, selector, Density)) return;
        // Room for every row the index hands over, so that the list never moves as it grows.
        if (selected.capacity() < expected) selected.reserve(expected);
        sSpeedSelectedPump& candidate = selected.emplace_back();
        candidate.bRed = rating.spec.bRed;
        candidate.rating = std::move(rating);
        comparable = comparable && Comparable(candidate);
        if (limited && comparable && cut && !RanksBefore(candidate, selected[limit - 1])) {
            selected.pop_back();
            return;
        }
        candidate.pump = pump;
        if (limited && comparable && selected.size() >= 2 * limit + 8) {
            RankInPlace(selected, limit);
            cut = true;
        }
    };
    // At water the envelope index, where the file has an up-to-date one, hands over only the pumps that may
    // pass, in the same order: for the trimmed impeller those whose envelope may hold the duty point, for the
    // largest one those whose reach, scaled back from some speed allowed, may hold it. In another liquid the
    // envelope is not the water one, and every row is read.
    const bool water = !selector.bViscosity || selector.viscosity == 1.0f;
    bool indexed = false;
    if (water && query.Impeller == SpeedImpeller::Trimmed)
        indexed = PumpRows::ForEachInWaterEnvelope(selector.types, selector.speeds, PumpFields::All, selector.Q,
                                                   selector.H, consider);
    else if (water && selector.Q >= 0.0f && std::isfinite(selector.Q) && std::isfinite(selector.H)) {
        whole = true;
        indexed = PumpRows::ForEachInReach(selector.types, selector.speeds, PumpFields::All,
                                           ReachWindows(selector, query), consider, limited ? nullptr : &expected);
        whole = false;
    }
    if (!indexed)
        PumpRows::ForEach(selector.types, selector.speeds, PumpFields::Envelope, LowestEndFlow(selector, query),
                          consider);
    RankInPlace(selected, limit);
    return selected;
}

}  // namespace korvane
