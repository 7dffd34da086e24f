#include "korvane/hydraulics/PumpSelector.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "korvane/Error.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlConnection.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/host/Color.hpp"
#include "korvane/host/ListView.hpp"

namespace korvane {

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

// Whether a submersible pump offers the impeller type wanted ("All" for any), judged from its technical row
// for the shaft power at the duty point; a pump without a readable row passes.
bool HasImpellerType(const sPump& pump, const sPumpSelector& selector, float Density) {
    if (selector.ImpellerType == kAnyImpeller) return true;
    try {
        const float power = pump.GetPower(selector.Q, selector.H, selector.viscosity, Density);
        const auto technical = TechnicalSEW::GetDetailsBySEWModel(pump.GetModel(), pump.speed, power);
        // A pump without technical data for this duty cannot be ruled out.
        if (technical.Model.empty()) return true;
        return ListsImpellerType(technical.ImpellerType, selector.ImpellerType);
    } catch (const Error&) {
        // An unreadable technical row must not hide a pump that may fit.
        return true;
    }
}

}  // namespace

bool PumpSelector::PassesImpellerFilter(const sPump& pump, const sPumpSelector& selector, float Density) {
    return pump.type != "SEW" || HasImpellerType(pump, selector, Density);
}

void PumpSelector::Rank(std::vector<sSelectedPump>& candidates) {
    const std::size_t n = candidates.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (candidates[j].value > candidates[i].value) std::swap(candidates[i], candidates[j]);
        }
    }
}

std::vector<sSelectedPump> PumpSelector::SelectPumps(const sPumpSelector& selector, float Density) {
    std::vector<sSelectedPump> selected;
    // The pump list and each submersible pump's technical rows are read through one open file.
    sqlite::ReadScope scope;
    for (auto& pump : Pumps::GetAllDetails(selector.types, selector.speeds)) {
        if (!pump.IsInside(selector)) continue;
        if (!PassesImpellerFilter(pump, selector, Density)) continue;
        sSelectedPump candidate;
        candidate.spec = pump.GetPumpSpec(selector);
        candidate.value = candidate.spec.value;
        candidate.bRed = candidate.spec.bRed;
        candidate.pump = std::move(pump);
        selected.push_back(std::move(candidate));
    }
    Rank(selected);
    return selected;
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
    for (const auto& pump : Pumps::GetAllDetails(types, speeds)) {
        for (std::size_t c = 0; c < pump.pumpCurves.size(); ++c) {
            const auto& curve = pump.pumpCurves[c];
            for (std::size_t p = 0; p < curve.H.size(); ++p) {
                if (curve.H[p] == 0) continue;
                range.qMax = std::max(range.qMax, curve.Q[p]);
                range.hMax = std::max(range.hMax, curve.H[p]);
                range.qMin = std::min(range.qMin, curve.Q[p]);
                range.hMin = std::min(range.hMin, curve.H[p]);
                // The smallest impeller's end, for the liquid, may reach below every water head.
                if (c == 4 && p == 4) {
                    const PointF viscous = curve.ConvertToViscos(PointF{curve.Q[p], curve.H[p]}, viscosity);
                    range.hMin = std::min(range.hMin, viscous.Y);
                }
            }
        }
    }
    return range;
}

}  // namespace korvane
