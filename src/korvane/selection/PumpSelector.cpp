#include "korvane/selection/PumpSelector.hpp"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <numeric>
#include <queue>
#include <string_view>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/host/Color.hpp"
#include "korvane/host/ListView.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/detail/FactorScope.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"
#include "korvane/selection/CandidateRanking.hpp"
#include "korvane/selection/NearMiss.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

constexpr std::string_view kAnyImpeller = "All";

std::string_view TrimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Whether one of the comma-separated impeller types of a technical row is the one wanted (case counts).
bool ListsImpellerType(std::string_view impellerTypes, std::string_view wanted) {
    for (;;) {
        const auto comma = impellerTypes.find(',');
        if (TrimBlanks(impellerTypes.substr(0, comma)) == wanted) return true;
        if (comma == std::string_view::npos) return false;
        impellerTypes.remove_prefix(comma + 1);
    }
}

}  // namespace

bool PumpSelector::HasImpellerType(const sPump& pump, const sPumpSelector& selector, float Density) {
    if (selector.ImpellerType == kAnyImpeller) return true;
    try {
        // Rated for the liquid the rating rates.
        const float power = pump.GetPower(selector.Q, selector.H, PumpModel::LiquidViscosity(selector), Density);
        const auto technical = TechnicalSEW::GetDetailsBySEWModel(pump.GetModel(), pump.speed, power);
        // A pump without technical data for this duty cannot be ruled out.
        if (technical.Model.empty()) return true;
        return ListsImpellerType(technical.ImpellerType, selector.ImpellerType);
    } catch (const Error&) {
        // An unreadable technical row must not hide a pump that may fit.
        return true;
    }
}

namespace {

// Ranks the records taken in the starting order `order` (a permutation of their places).
void RankFrom(std::vector<sSelectedPump>& items, const std::vector<std::size_t>& order) {
    std::vector<float> values;
    values.reserve(order.size());
    for (std::size_t k : order) values.push_back(items[k].value);
    std::vector<std::size_t> ranked = CandidateRanking::Order(values);
    for (std::size_t& k : ranked) k = order[k];
    // In place, so that the ranking never holds a second copy of the candidates.
    CandidateRanking::Permute(items, ranked);
}

sCatalogueOrder OrderOf(const sPump& pump, std::int64_t row) {
    return {pump.type, pump.speed, pump.model1, pump.model2, row};
}

// One pass over the pump rows: each is tested on the columns of its envelope alone and read in full only
// when it holds the duty point, so only the candidates are ever kept. A pump whose largest impeller (curve
// 0) ends before the duty flow in water is passed over unread: the envelope ends there or before it for
// every liquid, since the viscosity correction never raises a flow (its flow factor is at most 1). The pump
// rows and each submersible pump's technical rows are read through one open file. `inside` sees each pump
// whose envelope holds the duty point, with its row.
template <typename Inside>
void ForEachInside(const sPumpSelector& selector, Inside inside) {
    SqlReadScope scope;
    const auto consider = [&](PumpRow& row) {
        const FactorScope scope;  // the envelope test and the rating of one pump share their factors
        // Without data in curve 0 or 4 the envelope runs between other curves, which the pass has not read.
        const auto& curves = row.Pump().pumpCurves;
        if (Maths::IsZeroArray(curves[0].Coeff) || Maths::IsZeroArray(curves[4].Coeff)) row.ReadAll();
        if (!row.Pump().IsInside(selector)) return;
        inside(row.ReadAll(), row.Position());
    };
    // At water the envelope index, where the file has an up-to-date one, hands over only the pumps whose
    // envelope may hold the duty point, in the same order; nearly all of them do, so each is read whole at
    // once. In another liquid the envelope is not the water one (the smallest impeller's heads fall), so
    // every row is read.
    const bool water = !selector.bViscosity || selector.viscosity == 1.0f;
    if (!water || !PumpRows::ForEachInWaterEnvelope(selector.types, selector.speeds, PumpFields::All, selector.Q,
                                                    selector.H, consider))
        PumpRows::ForEach(selector.types, selector.speeds, PumpFields::Envelope, selector.Q, consider);
}

}  // namespace

bool PumpSelector::PassesImpellerFilter(const sPump& pump, const sPumpSelector& selector, float Density) {
    return pump.type != "SEW" || HasImpellerType(pump, selector, Density);
}

void PumpSelector::Rank(std::vector<sSelectedPump>& candidates) {
    std::vector<std::size_t> order(candidates.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    RankFrom(candidates, order);
}

std::vector<sSelectedPump> PumpSelector::SelectPumps(const sPumpSelector& selector, float Density) {
    // The candidates in blocks that are filled in place and each given back as soon as it is copied out,
    // so that a selection holds its candidates about once, not twice.
    constexpr std::size_t kBlock = 128;
    std::vector<std::unique_ptr<sSelectedPump[]>> found;
    std::size_t count = 0;
    std::deque<sCatalogueOrder> listed;  // the catalogue order of each, grown without moving
    ForEachInside(selector, [&](const sPump& pump, std::int64_t row) {
        if (count == found.size() * kBlock) found.push_back(std::make_unique<sSelectedPump[]>(kBlock));
        if (!RateCandidate(pump, selector, Density, found.back()[count % kBlock])) return;
        ++count;
        listed.push_back(OrderOf(pump, row));
    });
    // The candidates in catalogue order, then ranked from there, as ranking the catalogue's list would rank
    // them; catalogue order is let go before the candidates are copied out.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&listed](std::size_t a, std::size_t b) { return ListedBefore(listed[a], listed[b]); });
    listed = {};

    std::vector<sSelectedPump> selected;
    selected.reserve(count);
    for (std::unique_ptr<sSelectedPump[]>& block : found) {
        for (std::size_t k = 0; k < kBlock && selected.size() < count; ++k) selected.push_back(std::move(block[k]));
        block.reset();
    }
    RankFrom(selected, order);
    return selected;
}

std::vector<sSelectedPump> PumpSelector::SelectPumps(const sPumpSelector& selector, float Density, std::size_t limit) {
    if (limit == CandidateRanking::kAll) return SelectPumps(selector, Density);
    if (limit == 0) return {};
    // The entries of a value v or more rank among themselves as if the others were not there, so a candidate
    // below the best `limit` values met so far can never reach the first `limit` places and is let go. An
    // entry whose value is no number keeps its place, which depends on all the others: after one, every
    // candidate is kept.
    // Each kept candidate with its place in catalogue order.
    std::vector<std::pair<sCatalogueOrder, sSelectedPump>> kept;
    std::priority_queue<float, std::vector<float>, std::greater<float>> best;  // the best `limit` values
    bool numbers = true;
    const auto drop = [&] {
        if (numbers && best.size() == limit)
            std::erase_if(kept, [&best](const auto& entry) { return entry.second.value < best.top(); });
    };
    sSelectedPump candidate;
    ForEachInside(selector, [&](const sPump& pump, std::int64_t row) {
        if (!RateCandidate(pump, selector, Density, candidate)) return;
        numbers = numbers && !std::isnan(candidate.value);
        if (numbers && best.size() == limit && candidate.value < best.top()) return;
        if (numbers) {
            best.push(candidate.value);
            if (best.size() > limit) best.pop();
        }
        kept.emplace_back(OrderOf(pump, row), std::move(candidate));
        if (kept.size() >= 2 * limit + 8) drop();
    });
    drop();
    std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return ListedBefore(a.first, b.first); });
    std::vector<sSelectedPump> selected;
    selected.reserve(kept.size());
    for (auto& entry : kept) selected.push_back(std::move(entry.second));
    kept = {};
    Rank(selected);
    if (selected.size() > limit) selected.resize(limit);
    return selected;
}

std::vector<sRankedCandidate> PumpSelector::SelectRanked(const sPumpSelector& selector, float Density,
                                                         std::size_t limit) {
    CandidateRanking ranking(limit);
    ForEachInside(selector, [&](const sPump& pump, std::int64_t row) {
        OfferCandidate(pump, selector, Density, OrderOf(pump, row), ranking);
    });
    return ranking.Take();
}

std::vector<std::vector<sRankedCandidate>> PumpSelector::SelectRanked(const std::vector<sPumpSelector>& selectors,
                                                                      const std::vector<float>& densities,
                                                                      std::size_t limit) {
    // The rows any of the queries may take, and of the others those that end before the lowest duty flow
    // passed over in the engine, as for one query.
    sPumpSelector any;
    any.Q = std::numeric_limits<float>::infinity();
    for (const sPumpSelector& s : selectors) {
        for (const auto& t : s.types)
            if (std::find(any.types.begin(), any.types.end(), t) == any.types.end()) any.types.push_back(t);
        for (const auto n : s.speeds)
            if (std::find(any.speeds.begin(), any.speeds.end(), n) == any.speeds.end()) any.speeds.push_back(n);
        if (!(s.Q >= any.Q)) any.Q = std::isnan(s.Q) ? -std::numeric_limits<float>::infinity() : s.Q;
    }
    std::deque<CandidateRanking> rankings;  // each kept in place, as it holds its candidates in blocks
    for (std::size_t i = 0; i < selectors.size(); ++i) rankings.emplace_back(limit);
    if (!selectors.empty()) {
        SqlReadScope scope;
        PumpRows::ForEach(any.types, any.speeds, PumpFields::Envelope, any.Q, [&](PumpRow& row) {
            const FactorScope factors;
            const auto& curves = row.Pump().pumpCurves;
            if (Maths::IsZeroArray(curves[0].Coeff) || Maths::IsZeroArray(curves[4].Coeff)) row.ReadAll();
            for (std::size_t i = 0; i < selectors.size(); ++i) {
                const sPumpSelector& s = selectors[i];
                const sPump& pump = row.Pump();
                if (std::find(s.types.begin(), s.types.end(), pump.type) == s.types.end() ||
                    std::find(s.speeds.begin(), s.speeds.end(), pump.speed) == s.speeds.end() || !pump.IsInside(s))
                    continue;
                OfferCandidate(row.ReadAll(), s, densities[i], OrderOf(row.ReadAll(), row.Position()), rankings[i]);
            }
        });
    }
    std::vector<std::vector<sRankedCandidate>> ranked;
    ranked.reserve(rankings.size());
    for (CandidateRanking& r : rankings) ranked.push_back(r.Take());
    return ranked;
}

void PumpSelector::OfferCandidate(const sPump& pump, const sPumpSelector& selector, float Density,
                                  sCatalogueOrder order, CandidateRanking& ranking) {
    const FactorScope scope;  // the filter's power, the rating and the rated power share their factors
    if (!PassesImpellerFilter(pump, selector, Density)) return;
    sRankedCandidate c;
    c.spec = pump.GetPumpSpec(selector);
    c.value = c.spec.value;
    // A candidate that cannot be among the best kept is counted but not named.
    if (ranking.MayKeep(c.value)) {
        c.bRed = c.spec.bRed;
        c.bViscosityRange = c.spec.DefectViscosityRange;
        c.name = pump.GetPumpName();
        c.type = pump.type;
        c.speed = pump.speed;
        // The rated power of the rating at hand, as GetPowerRated would rate the pump again for it.
        c.PowerRated =
            ShaftPower::GetPBHP(selector.Q, selector.H, Density, static_cast<float>(c.spec.Efficiency / 100.0));
        c.margins = NearMiss::Margins(pump, c.spec, selector);
    }
    ranking.Add(std::move(order), std::move(c));
}

void PumpSelector::FillListBox(ListView& listView, const sPumpSelector& selector, float Density) {
    const auto selected = SelectPumps(selector, Density);
    const auto n = static_cast<std::int32_t>(selected.size());
    // Items are kept and only retexted, so that the host does not redraw an unchanged list.
    while (listView.Count() > n) listView.RemoveLast();
    while (listView.Count() < n) listView.AddItem("", Color::FromRgb(0, 0, 0));
    for (std::int32_t i = 0; i < n; ++i) {
        const auto& candidate = selected[static_cast<std::size_t>(i)];
        const std::string name = candidate.pump.GetPumpName();
        if (listView.ItemText(i) != name) listView.SetItemText(i, name);
        listView.SetItemColor(i, candidate.bRed ? Color::FromRgb(140, 0, 0) : Color::FromRgb(0, 0, 0));
    }
}

sOverlappingMinMax PumpSelector::GetOverlappingCurvesMinMax(const std::vector<std::string>& types,
                                                            const std::vector<std::int32_t>& speeds, float viscosity) {
    sOverlappingMinMax range{1000000, 0, 1000000, 0};
    PumpRows::ForEach(types, speeds, PumpFields::All, [&range, viscosity](PumpRow& row) {
        const sPump& pump = row.Pump();
        const auto smallest = static_cast<std::size_t>(pump.GetSmallestCurve());
        for (std::size_t c = 0; c < pump.pumpCurves.size(); ++c) {
            const auto& curve = pump.pumpCurves[c];
            for (std::size_t p = 0; p < curve.H.size(); ++p) {
                if (curve.H[p] == 0) continue;
                range.qMax = std::max(range.qMax, curve.Q[p]);
                range.hMax = std::max(range.hMax, curve.H[p]);
                range.qMin = std::min(range.qMin, curve.Q[p]);
                range.hMin = std::min(range.hMin, curve.H[p]);
                // The smallest impeller's end, for the liquid, may reach below every water head.
                if (c == smallest && p == 4) {
                    const PointF viscous = curve.ConvertToViscos(PointF{curve.Q[p], curve.H[p]}, viscosity);
                    range.hMin = std::min(range.hMin, viscous.Y);
                }
            }
        }
    });
    return range;
}

bool PumpSelector::RateCandidate(const sPump& pump, const sPumpSelector& selector, float Density,
                                 sSelectedPump& candidate) {
    const FactorScope scope;  // the filter's power and the rating share their factors
    if (!PassesImpellerFilter(pump, selector, Density)) return false;
    candidate.spec = pump.GetPumpSpec(selector);
    candidate.value = candidate.spec.value;
    candidate.bRed = candidate.spec.bRed;
    candidate.bViscosityRange = candidate.spec.DefectViscosityRange;
    candidate.pump = pump;
    return true;
}

}  // namespace korvane
