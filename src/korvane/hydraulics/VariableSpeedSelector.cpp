/*
 * Rates catalogue pumps one by one at the speed their impeller needs for the duty point, and
 * returns the suitable ones in ranked order. A row must first get a Found rating, then pass the
 * impeller filter. Survivors are collected with a copy of their pump, and ranking runs once after
 * the last row.
 */
#include "korvane/hydraulics/VariableSpeedSelector.hpp"

#include <algorithm>
#include <utility>

#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/hydraulics/PumpSelector.hpp"

namespace korvane {

void VariableSpeedSelector::Rank(std::vector<sSpeedSelectedPump>& candidates) {
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.bRed != b.bRed) return !a.bRed;
        if (a.rating.spec.Efficiency != b.rating.spec.Efficiency)
            return a.rating.spec.Efficiency > b.rating.spec.Efficiency;
        return a.rating.spec.Power < b.rating.spec.Power;
    });
}

std::vector<sSpeedSelectedPump> VariableSpeedSelector::SelectPumps(const sPumpSelector& selector, float Density,
                                                                   const sVariableSpeedQuery& query) {
    std::vector<sSpeedSelectedPump> selected;
    SqlReadScope scope;
    PumpRows::ForEach(selector.types, selector.speeds, PumpFields::All, [&](PumpRow& row) {
        const sPump& pump = row.Pump();
        // Without a positive limit in the query, the pump's own catalogue speed is the ceiling, so
        // it can differ from row to row.
        const std::int32_t maxSpeed = query.MaxSpeed > 0 ? query.MaxSpeed : pump.speed;
        sSpeedRating rating = SpeedChange::RateAtSpeed(pump, selector, query.Impeller, query.MinSpeed, maxSpeed);
        if (rating.Status != SpeedStatus::Found) return;
        if (!PumpSelector::PassesImpellerFilter(pump, selector, Density)) return;
        sSpeedSelectedPump candidate;
        // Copied up from the rating before that is moved, because Rank groups by the candidate's
        // own flag.
        candidate.bRed = rating.spec.bRed;
        candidate.rating = std::move(rating);
        candidate.pump = pump;
        selected.push_back(std::move(candidate));
    });
    Rank(selected);
    return selected;
}

}  // namespace korvane
