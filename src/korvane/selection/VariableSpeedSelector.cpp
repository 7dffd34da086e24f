#include "korvane/selection/VariableSpeedSelector.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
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
// duty point is the point (Q n0/n, H (n0/n)^2) of the pump at its catalogue speed, for n from the lowest to the
// highest speed allowed. That curve is covered by windows, each over a fixed ratio of speeds, so that each
// bounds its stretch closely; they are widened beyond the rounding of these products in double.
std::vector<sReachWindow> ReachWindows(const sPumpSelector& selector, const sVariableSpeedQuery& query) {
    constexpr double kStep = 1.15;  // highest over lowest speed of one window
    constexpr int kMost = 64;       // windows per catalogue speed; the last takes the rest of the range
    constexpr double kRoom = 1e-9;
    std::vector<sReachWindow> windows;
    const double Q = selector.Q, H = selector.H;
    for (const std::int32_t n0 : selector.speeds) {
        if (n0 <= 0) continue;  // such a pump is never rated at another speed
        const double lowest = std::max(query.MinSpeed, 1);
        const double highest = query.MaxSpeed > 0 ? query.MaxSpeed : n0;
        for (double b = highest, count = 1; lowest <= b; ++count) {
            const double a = count == kMost ? lowest : std::max(lowest, b / kStep);
            const double hb = H * (n0 / b) * (n0 / b), ha = H * (n0 / a) * (n0 / a);
            const double h = std::min(ha, hb);
            windows.push_back({n0, Q * n0 / b * (1 - kRoom), Q * n0 / a * (1 + kRoom), h - kRoom * std::abs(h)});
            if (a == lowest) break;
            b = a;
        }
    }
    return windows;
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
    const auto consider = [&](PumpRow& row) {
        const FactorScope factors;  // the tests, the search and the rating of one pump share their factors
        const auto& curves = row.Pump().pumpCurves;
        if (Maths::IsZeroArray(curves[0].Coeff) || Maths::IsZeroArray(curves[4].Coeff)) row.ReadAll();
        const sPump& envelope = row.Pump();
        const std::int32_t maxSpeed = query.MaxSpeed > 0 ? query.MaxSpeed : envelope.speed;
        if (query.Impeller == SpeedImpeller::Trimmed) {
            if (!envelope.IsInside(selector)) return;
        } else if (envelope.speed > 0 && maxSpeed > 0 &&
                   !SpeedChange::ReachesAtSpeed(
                       envelope, selector, SpeedChange::GetImpeller(envelope, selector, query.Impeller), maxSpeed)) {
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
    else if (water && selector.Q >= 0.0f && std::isfinite(selector.Q) && std::isfinite(selector.H))
        indexed = PumpRows::ForEachInReach(selector.types, selector.speeds, PumpFields::Envelope,
                                           ReachWindows(selector, query), consider);
    if (!indexed)
        PumpRows::ForEach(selector.types, selector.speeds, PumpFields::Envelope, LowestEndFlow(selector, query),
                          consider);
    Rank(selected);
    if (limited && selected.size() > limit) selected.resize(limit);
    return selected;
}

}  // namespace korvane
