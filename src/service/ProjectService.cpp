/*
 * Rates a project's items on their chosen pumps and turns the result into one JSON document.
 * Summarize goes through the items in order, reads the duty, and rates the item where a pump is
 * named; ToJson lays out that summary without rating anything again. The two are joined by the
 * item number, which ToJson uses to find the item in the project copy the summary carries. An item
 * without a rating still gets an entry, with a note in place of its figures, while a value that
 * does not read ends the whole listing.
 */
#include "service/ProjectService.hpp"

#include "service/Duty.hpp"

namespace korvane {

sProjectSummary ProjectService::Summarize(const sProject& project) {
    sProjectSummary summary;
    summary.project = project;
    for (std::size_t i = 0; i < project.ProjectItems.size(); ++i) {
        const sProjectItem& item = project.ProjectItems[i];
        sProjectItemSummary s;
        s.item = i + 1;
        try {
            // Filled in before the pump is looked at, so an item with no pump, or with one that is
            // not found, still lists its duty.
            const sPumpSelector duty = ItemRating::ReadDuty(item, project.Basis);
            s.duty.Q = duty.Q;
            s.duty.H = duty.H;
            s.duty.viscosity = duty.viscosity;
            s.duty.density = ItemRating::ReadDensity(item);
            // npsha is set only when the item gives one; otherwise it keeps the state sDuty starts
            // with.
            if (duty.bNPSH) s.duty.npsha = duty.npsh;
            if (item.Selector.SelectedPumpName.empty())
                s.note = "no pump chosen";
            else
                s.rating = ItemRating::Rate(item, project.Basis);
        } catch (const NotFoundError& e) {
            // Not fatal: the message becomes the item's note and the loop goes on to the next
            // item.
            s.note = e.what();
        } catch (const DatabaseError&) {
            // Passed on unchanged, without the item number the next handler puts in front.
            throw;
        } catch (const Error& e) {
            throw Error("item " + std::to_string(i + 1) + ": " + e.what());
        }
        summary.items.push_back(std::move(s));
    }
    return summary;
}

Json ProjectService::ToJson(const sProjectSummary& summary) {
    Json units = Duty::Units();
    units["ImpSize"] = "mm";
    units["Efficiency"] = "%";
    units["ShaftPower"] = "W";
    units["KW"] = "kW";
    units["Speed"] = "rpm";
    Json doc = JsonDocument::New(std::move(units));
    const auto& info = summary.project.ProjectInformation;
    doc["project"] = Json{{"ProjectNo", info.ProjectNo}, {"ProjectName", info.ProjectName},
                          {"Client", info.Client},       {"RevNo", info.RevNo},
                          {"OrderDate", info.OrderDate}, {"Customer", summary.project.CustomerInformation.Name}};
    Json items = Json::array();
    for (const auto& s : summary.items) {
        // Item numbers count from 1 and the vector from 0, so item 3 is ProjectItems[2].
        const sProjectItem& item = summary.project.ProjectItems[s.item - 1];
        Json j{{"item", s.item},
               {"service", item.PumpType.PumpSubject},
               {"pump", item.Selector.SelectedPumpName.empty() ? Json(nullptr) : Json(item.Selector.SelectedPumpName)},
               {"duty", Duty::ToJson(s.duty)}};
        if (s.rating && s.rating->bFiguresUsable) {
            const sItemRating& r = *s.rating;
            j["bInside"] = r.bInside;
            j["ImpSize"] = JsonFloat(r.Spec.ImpSize);
            j["Efficiency"] = JsonFloat(r.Spec.Efficiency);
            j["ShaftPower"] = JsonFloat(r.ShaftPower);
            j["motor"] =
                r.Motor ? Json{{"KW", JsonFloat(r.Motor->KW)}, {"Frame", r.Motor->Frame}, {"Speed", r.Motor->Speed}}
                        : Json(nullptr);
            // The note is filled only when no motor was found; with a motor it is null.
            j["note"] = r.Motor ? Json(nullptr) : Json(r.MotorNote);
            // An item of one pump at one point at 50 Hz lists as it always did.
            if (r.Working > 1 || r.Standby > 0 || r.bVariableSpeed || r.Frequency != 50 || !r.Points.empty()) {
                // Any one condition brings in the whole arrangement: a single pump at 60 Hz gets
                // it with an empty points list.
                Json points = Json::array();
                for (const auto& p : r.Points)
                    points.push_back(Json{{"name", p.Name},
                                          {"flow", JsonFloat(p.Q)},
                                          {"head", JsonFloat(p.H)},
                                          {"bReached", p.bReached},
                                          {"speed", p.Speed},
                                          {"Efficiency", p.bReached ? JsonFloat(p.Spec.Efficiency) : Json(nullptr)},
                                          {"ShaftPower", p.bReached ? JsonFloat(p.ShaftPower) : Json(nullptr)}});
                j["arrangement"] = Json{{"running", r.Working},       {"standby", r.Standby},
                                        {"series", r.bSeries},        {"variableSpeed", r.bVariableSpeed},
                                        {"frequency", r.Frequency},   {"speed", r.Running.speed},
                                        {"points", std::move(points)}};
            }
        } else {
            // The same keys as in the rated branch, set to null, so a reader finds them in either
            // case; only "arrangement" may be absent.
            j["bInside"] = nullptr;
            j["ImpSize"] = j["Efficiency"] = j["ShaftPower"] = nullptr;
            j["motor"] = nullptr;
            // A rating that is present but not usable gets the fixed text; with no rating, the
            // note from Summarize stands.
            j["note"] = s.rating ? "the duty point lies too far outside the pump's curves for a rating" : s.note;
        }
        items.push_back(std::move(j));
    }
    doc["items"] = std::move(items);
    return doc;
}

}  // namespace korvane
