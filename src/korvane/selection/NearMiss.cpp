#include "korvane/selection/NearMiss.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/FactorScope.hpp"
#include "korvane/selection/PumpSelector.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

float F(double v) {
    return static_cast<float>(v);
}

template <typename T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Where the duty point lies against the envelope, tested in the order and with the figures IsInside uses,
// so that a pump passes here exactly when IsInside holds.
void EnvelopeMisses(const sPump& pump, const sPumpSelector& selector, std::vector<sMiss>& misses) {
    const std::int32_t hi = pump.GetLargestCurve();
    const std::int32_t lo = pump.GetSmallestCurve();
    const sPumpCurve& largest = pump.pumpCurves[static_cast<std::size_t>(hi)];
    const sPumpCurve& smallest = pump.pumpCurves[static_cast<std::size_t>(lo)];
    const float Q = selector.Q;
    const float H = selector.H;
    const float Q0e = largest.ConvertToViscosQ(selector, 4);
    if (Q > Q0e) {
        misses.push_back({MissKind::BeyondCurveEnd, F(static_cast<double>(Q) - Q0e)});
        return;
    }
    const auto cHi = largest.GetCoeffWithViscosityApplied(selector);
    const float headHi = Maths::ComputeNominal(cHi, Q);
    if (hi >= lo) {
        // One impeller curve encloses nothing: the point is above or below it.
        if (H >= headHi)
            misses.push_back({MissKind::HeadShort, F(static_cast<double>(H) - headHi)});
        else
            misses.push_back({MissKind::BelowSmallest, F(static_cast<double>(headHi) - H)});
        return;
    }
    const float H0e = largest.ConvertToViscosH(selector, 4);
    const float Q4e = smallest.ConvertToViscosQ(selector, 4);
    const float H4e = smallest.ConvertToViscosH(selector, 4);
    const float k = F((static_cast<double>(H0e) - H4e) / (static_cast<double>(Q0e) - Q4e));
    const float b = F(H0e - static_cast<double>(k) * Q0e);
    if (H < F(static_cast<double>(k) * Q + b)) {
        // Beyond the line joining the curve ends: how far the flow lies past it at the duty head.
        const double end = k != 0 ? (static_cast<double>(H) - b) / k : Q0e;
        misses.push_back({MissKind::BeyondCurveEnd, F(std::max(0.0, Q - end))});
        return;
    }
    const auto cLo = smallest.GetCoeffWithViscosityApplied(selector);
    const float t = Maths::GetT(Q, H, cLo, cHi);
    if (t > 1.0f || std::isnan(t))
        misses.push_back({MissKind::HeadShort, F(std::max(0.0, static_cast<double>(H) - headHi))});
    else if (t < 0.0f)
        misses.push_back(
            {MissKind::BelowSmallest, F(std::max(0.0, static_cast<double>(Maths::ComputeNominal(cLo, Q)) - H))});
}

// The amount by which a flow ratio lies outside [low, high], in % of the best-efficiency flow.
float OutsideBy(double ratio, double low, double high) {
    return F(100.0 * (ratio < low ? low - ratio : ratio - high));
}

// How much a miss counts towards the distance: its amount relative to the duty, a fixed share for the
// constraints without an amount.
double Weight(const sMiss& m, const sPumpSelector& s) {
    switch (m.Kind) {
        case MissKind::HeadShort:
        case MissKind::BelowSmallest:
        case MissKind::HeadReserveShort:
            return m.Amount / static_cast<double>(s.H);
        case MissKind::BeyondCurveEnd:
            return m.Amount / static_cast<double>(s.Q);
        case MissKind::AllowableRegion:
        case MissKind::PreferredRegion:
            return m.Amount / 100.0;
        case MissKind::NPSHShort:
            return s.npsh > 0 ? m.Amount / static_cast<double>(s.npsh) : 1.0;
        case MissKind::ViscosityRange:
            return 0.25;
        case MissKind::TypeFilter:
        case MissKind::SpeedFilter:
        case MissKind::ImpellerFilter:
            return 1.0;
    }
    return 1.0;
}

bool IsListedMiss(MissKind kind) {
    // The constraints that keep a pump off the selection's list; the others only mark it red.
    return kind == MissKind::HeadShort || kind == MissKind::BeyondCurveEnd || kind == MissKind::BelowSmallest ||
           kind == MissKind::TypeFilter || kind == MissKind::SpeedFilter || kind == MissKind::ImpellerFilter;
}

}  // namespace

sMargins NearMiss::Margins(const sPump& pump, const sPumpSpec& spec, const sPumpSelector& selector) {
    sMargins m;
    m.bNPSHTested = selector.bNPSH;
    m.bNPSHChecked = selector.bNPSH && pump.type != "SEW";
    m.bNPSHShort = spec.DefectNPSH;
    const double available = selector.npsh;
    m.NPSHMargin = F(available - spec.NPSH);
    m.NPSHRatio = spec.NPSH > 0 ? F(available / spec.NPSH) : std::numeric_limits<float>::infinity();
    if (selector.npshRatio > 0)
        m.NPSHNeeded = F(static_cast<double>(selector.npshRatio) * spec.NPSH);
    else
        m.NPSHNeeded = F(static_cast<double>(spec.NPSH) + (available < 1.0 ? F(0.15f * available) : 0.6f));
    m.HeadReserve = F(static_cast<double>(spec.HMax) - selector.H);
    m.HeadReserveNeeded = F(F(1.1f * static_cast<double>(selector.H)) - static_cast<double>(selector.H));
    return m;
}

sNearMiss NearMiss::Explain(const sPump& pump, const sPumpSelector& selector, float Density) {
    const FactorScope scope;
    sNearMiss r;
    r.pump = pump;
    auto& misses = r.Misses;
    if (!Contains(selector.types, pump.type)) misses.push_back({MissKind::TypeFilter, 0});
    if (!Contains(selector.speeds, pump.speed)) misses.push_back({MissKind::SpeedFilter, 0});
    if (!pump.IsInside(selector)) EnvelopeMisses(pump, selector, misses);
    if (!PumpSelector::PassesImpellerFilter(pump, selector, Density)) misses.push_back({MissKind::ImpellerFilter, 0});

    r.spec = pump.GetPumpSpec(selector);
    const sPumpSpec& s = r.spec;
    const auto failed = [&misses](MissKind kind) {
        return std::any_of(misses.begin(), misses.end(), [kind](const sMiss& m) { return m.Kind == kind; });
    };
    // Beyond the end of the curves the rating is an extrapolation that says nothing of regions or margins.
    const bool beyond = failed(MissKind::BeyondCurveEnd);
    const double ratio = static_cast<double>(selector.Q) / s.QBEP;
    if (beyond) {
        // nothing more to say
    } else if (s.DefectAllowableRegion)
        misses.push_back({MissKind::AllowableRegion, OutsideBy(ratio, 0.3, 1.2)});
    else if (s.DefectPreferedRegion)
        misses.push_back({MissKind::PreferredRegion, OutsideBy(ratio, 0.7, 1.1)});
    const sMargins m = Margins(pump, s, selector);
    if (s.DefectNPSH && !beyond)
        misses.push_back({MissKind::NPSHShort, F(static_cast<double>(m.NPSHNeeded) - selector.npsh)});
    // Head short at the largest impeller implies the reserve is short.
    if (s.DefectNotHExcessive5 && !beyond && !failed(MissKind::HeadShort))
        misses.push_back({MissKind::HeadReserveShort, F(static_cast<double>(m.HeadReserveNeeded) - m.HeadReserve)});
    if (s.DefectViscosityRange && !beyond) misses.push_back({MissKind::ViscosityRange, 0});
    std::stable_sort(misses.begin(), misses.end(), [](const sMiss& a, const sMiss& b) { return a.Kind < b.Kind; });
    double distance = 0;
    for (const sMiss& miss : misses) distance += Weight(miss, selector);
    r.Distance = std::isfinite(distance) ? F(distance) : std::numeric_limits<float>::infinity();
    return r;
}

std::vector<sNearMiss> NearMiss::Find(const sPumpSelector& selector, float Density, std::size_t count,
                                      const std::vector<std::string>& allTypes,
                                      const std::vector<std::int32_t>& allSpeeds) {
    std::vector<sNearMiss> best;
    if (count == 0) return best;
    SqlReadScope scope;  // the pump rows and the submersible pumps' technical rows through one open file
    PumpRows::ForEach(allTypes, allSpeeds, PumpFields::All, [&](PumpRow& row) {
        sNearMiss miss = Explain(row.Pump(), selector, Density);
        const bool listed =
            std::none_of(miss.Misses.begin(), miss.Misses.end(), [](const sMiss& m) { return IsListedMiss(m.Kind); });
        if (listed) return;
        // Kept closest first; a later pump at the same distance goes after the earlier ones.
        const auto at = std::upper_bound(best.begin(), best.end(), miss.Distance,
                                         [](float d, const sNearMiss& n) { return d < n.Distance; });
        if (static_cast<std::size_t>(at - best.begin()) >= count) return;
        best.insert(at, std::move(miss));
        if (best.size() > count) best.pop_back();
    });
    return best;
}

std::string NearMiss::Name(MissKind kind) {
    switch (kind) {
        case MissKind::HeadShort:
            return "head short at the largest impeller";
        case MissKind::BeyondCurveEnd:
            return "flow beyond the end of the curve";
        case MissKind::BelowSmallest:
            return "below the smallest impeller";
        case MissKind::AllowableRegion:
            return "outside the allowable region";
        case MissKind::PreferredRegion:
            return "outside the preferred region";
        case MissKind::NPSHShort:
            return "NPSH margin short";
        case MissKind::HeadReserveShort:
            return "head reserve short";
        case MissKind::ViscosityRange:
            return "outside the viscosity correction's range";
        case MissKind::TypeFilter:
            return "removed by the type filter";
        case MissKind::SpeedFilter:
            return "removed by the speed filter";
        case MissKind::ImpellerFilter:
            return "removed by the impeller filter";
    }
    return "";
}

std::string NearMiss::Unit(MissKind kind) {
    switch (kind) {
        case MissKind::HeadShort:
        case MissKind::BelowSmallest:
        case MissKind::NPSHShort:
        case MissKind::HeadReserveShort:
            return "m";
        case MissKind::BeyondCurveEnd:
            return "m3/h";
        case MissKind::AllowableRegion:
        case MissKind::PreferredRegion:
            return "%";
        default:
            return "";
    }
}

}  // namespace korvane
