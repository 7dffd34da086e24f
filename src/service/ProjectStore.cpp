/*
 * Keeps projects as files in one folder and turns page requests into changes of them. Every name
 * passes through PathOf before a file is touched. Create and Change take the project lock, hold it
 * until the file is written through WriteProject, and return the project they wrote; List and Read
 * take no lock. MakeItem and Arrange work only on an item in memory, so their results last only if
 * the caller stores them, for instance from inside Change's callback. Refused values mostly come
 * out as a RequestError that carries the parameter concerned, and ToJson gives the page the stored
 * fields back under the paths that set them.
 */
#include "service/ProjectStore.hpp"

#include "service/OfferService.hpp"
#include "service/ProjectLock.hpp"
#include "service/ProjectService.hpp"
#include "service/RequestError.hpp"

#include "korvane/project/ProjectDate.hpp"
#include "korvane/project/Quotation.hpp"
#include "korvane/render/render.hpp"

#include <algorithm>
#include <filesystem>
#include <map>

namespace korvane {

namespace {

namespace fs = std::filesystem;

// PathOf appends this and List strips it again, so a name may hold dots itself: "A.2" is kept as
// "A.2.kvp" and listed as "A.2".
constexpr const char* kExtension = ".kvp";

// The project fields the page may set, each with the member it sets.
using Member = std::string& (*)(sProject&);
// One table serves both directions: SetProjectField assigns through the reference and ToJson reads
// through it, so a field added here can be set and is shown at once. The map is built on the first
// call and shared afterwards.
const std::map<std::string, Member>& ProjectFields() {
    static const std::map<std::string, Member> fields = {
        {"ProjectInformation.ProjectNo", [](sProject& p) -> std::string& { return p.ProjectInformation.ProjectNo; }},
        {"ProjectInformation.ProjectName",
         [](sProject& p) -> std::string& { return p.ProjectInformation.ProjectName; }},
        {"ProjectInformation.Client", [](sProject& p) -> std::string& { return p.ProjectInformation.Client; }},
        {"ProjectInformation.OrderNo", [](sProject& p) -> std::string& { return p.ProjectInformation.OrderNo; }},
        {"ProjectInformation.RevNo", [](sProject& p) -> std::string& { return p.ProjectInformation.RevNo; }},
        {"CustomerInformation.Name", [](sProject& p) -> std::string& { return p.CustomerInformation.Name; }},
        {"CustomerInformation.Address", [](sProject& p) -> std::string& { return p.CustomerInformation.Address; }},
        {"CustomerInformation.Tel", [](sProject& p) -> std::string& { return p.CustomerInformation.Tel; }},
        {"CustomerInformation.Fax", [](sProject& p) -> std::string& { return p.CustomerInformation.Fax; }},
        {"CustomerInformation.ContactPerson",
         [](sProject& p) -> std::string& { return p.CustomerInformation.ContactPerson; }},
        {"Offer.Delivery", [](sProject& p) -> std::string& { return p.Offer.Delivery; }},
        {"Offer.Terms", [](sProject& p) -> std::string& { return p.Offer.Terms; }},
        {"Offer.TestStandard", [](sProject& p) -> std::string& { return p.Offer.TestStandard; }},
        {"Offer.PreparedBy", [](sProject& p) -> std::string& { return p.Offer.PreparedBy; }},
    };
    return fields;
}

// Checked whole before anything is written; the file is then replaced through a temporary one, so a
// failure leaves the old file as it was.
void WriteProject(const fs::path& file, const sProject& project) {
    // A trial run whose text is dropped: only its error counts, and that is reported against
    // "value". An error from the write itself passes on as it is.
    try {
        ProjectFile::Format(project);
    } catch (const Error& e) {
        throw RequestError("value", e.what());
    }
    ProjectFile::Write(file.string(), project);
}

// With the error code form a path that cannot be examined does not throw; it counts as no regular
// file, just as a missing one does.
bool IsProjectFile(const fs::path& path) {
    std::error_code ec;
    // A link could lead out of the folder: only files that are there themselves count.
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Narrows to float first, so the text is made from a float and not from the double the request
// carried.
std::string Stored(double value) {
    return OfferService::Stored(static_cast<float>(value));
}

// The page's parameter that gives an item's field, so a refused value marks the field it was typed in.
std::string ParameterOf(const std::string& field) {
    static const std::map<std::string, std::string> parameters = {
        {"Liquid.VapourPressure", "vapour-pressure"},
        {"Liquid.UnitVapourPressure", "vapour-pressure-unit"},
        {"Suction.Pressure", "suction-pressure"},
        {"Suction.UnitPressure", "suction-pressure-unit"},
        {"Suction.Level", "suction-level"},
        {"Suction.UnitLevel", "suction-level-unit"},
        {"Suction.Losses", "suction-losses"},
        {"Suction.UnitLosses", "suction-losses-unit"},
        {"NPSHRatio", "npsh-ratio"},
        {"Arrangement.Running", "parallel"},
        {"Arrangement.Standby", "standby"},
        {"Arrangement.bVariableSpeed", "variable-speed"},
        {"Arrangement.MinSpeed", "min-speed"},
        {"Arrangement.MaxSpeed", "max-speed"},
        {"Arrangement.Impeller", "impeller"},
        {"Arrangement.StaticHead", "static-head"},
        {"Arrangement.UnitStaticHead", "static-head-unit"},
        {"Arrangement.Profile", "profile"},
        {"Arrangement.Tariff", "tariff"},
        {"Frequency", "frequency"},
    };
    // The index does not matter: "DutyPoints[0].Flow" and "DutyPoints[3].Head" both mark "point".
    // A path missing from the table, such as "Arrangement.Connection", falls back to "value".
    if (field.rfind("DutyPoints[", 0) == 0) return "point";
    const auto it = parameters.find(field);
    return it == parameters.end() ? "value" : it->second;
}

}  // namespace

std::string ProjectStore::PathOf(const std::string& folder, const std::string& name) {
    // Has to come before the tests below, because front() and back() need at least one character.
    if (name.empty()) throw RequestError("project", "missing");
    if (name.size() > MaxName)
        throw RequestError("project", "a project name has at most " + std::to_string(MaxName) + " characters");
    // Plain ASCII ranges, so the result does not depend on the locale. Neither '/' nor '\' is let
    // through, which keeps a name from becoming a path of several parts.
    const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' ||
               c == '_' || c == '.';
    });
    if (!plain || name.front() == '.' || name.front() == ' ' || name.back() == ' ')
        throw RequestError("project",
                           "a project name is made of letters, digits, spaces, '-', '_' and '.', and does not "
                           "begin with '.'");
    // The extension is appended to the text and not set through the path, which would cut a name
    // such as "A.2" at its dot. It does not count towards MaxName.
    return (fs::path(folder) / (name + kExtension)).string();
}

// Lists only names that the other methods accept, so whatever it returns can be handed to Read or
// Change. A folder that cannot be opened throws from the iterator.
std::vector<std::string> ProjectStore::List(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const fs::path& p = entry.path();
        // The extension is compared exactly, so a file ending in ".KVP" is left out.
        if (p.extension() != kExtension || !IsProjectFile(p)) continue;
        const std::string name = p.stem().string();
        try {
            // Called for its checks alone; the path it returns is not used.
            PathOf(folder, name);
        } catch (const RequestError&) {
            continue;  // a file the page could not name
        }
        names.push_back(name);
    }
    // A directory is read in no particular order. The sort goes by bytes, so "Zeta" comes before
    // "alpha".
    std::sort(names.begin(), names.end());
    return names;
}

sProject ProjectStore::Read(const std::string& folder, const std::string& name) {
    const std::string file = PathOf(folder, name);
    // The name is already checked here, so a malformed one is a RequestError on "project" and only
    // a well-formed one without a file is unknown.
    if (!IsProjectFile(file)) throw UnknownProjectError("no project named " + QuoteText(name));
    return ProjectFile::Read(file);
}

sProject ProjectStore::Create(const std::string& folder, const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& fields) {
    const std::string file = PathOf(folder, name);
    sProject p;
    // The fields, the calendar and the paper are settled before the lock is taken, so a refused
    // field leaves no lock file behind and keeps no other writer waiting.
    for (const auto& [field, value] : fields) SetProjectField(p, field, value);
    SetCalendar(p, "gregorian");
    p.Offer.Paper = "A4";
    // Must be a named object: a temporary would release the lock at the end of this statement.
    // Testing for the file under the lock stops two callers from both finding the name free and
    // the later one overwriting the earlier.
    const ProjectLock lock(file);
    std::error_code ec;
    // The link itself is looked at, so a link under this name counts as taken even when its target
    // is gone.
    if (fs::exists(fs::symlink_status(file, ec)))
        throw RequestError("project", "a project named " + QuoteText(name) + " exists already");
    WriteProject(file, p);
    return p;
}

sProject ProjectStore::Change(const std::string& folder, const std::string& name,
                              const std::function<void(sProject&)>& change) {
    const std::string file = PathOf(folder, name);
    // Tested before locking because the lock creates its file beside the project; an unknown name
    // would otherwise leave a lock file behind.
    if (!IsProjectFile(file)) throw UnknownProjectError("no project named " + QuoteText(name));
    const ProjectLock lock(file);
    // Read only once the lock is held, so the change builds on what the last writer left and not
    // on an older state.
    sProject p = ProjectFile::Read(file);
    // Runs under the lock. It must not call Change or Create for the same project: the second lock
    // opens the file anew, conflicts with this one even within one process, and gives up after
    // ProjectLock::kWaitSeconds. Whatever it throws leaves before the write.
    change(p);
    // A value that reads only when the offer is priced (a unit price, a discount) is refused before it is kept.
    try {
        // Priced only to find out whether every figure reads; the lines are dropped. A
        // RequestError keeps the parameter it names, while other errors are put down to "value".
        OfferService::QuotationLines(p, folder);
    } catch (const RequestError&) {
        throw;
    } catch (const Error& e) {
        throw RequestError("value", e.what());
    }
    WriteProject(file, p);
    return p;
}

void ProjectStore::SetProjectField(sProject& project, const std::string& field, const std::string& value) {
    // Basis fields are checked by their own setter and take the path without its first 6
    // characters: "Basis.Units" is passed on as "Units". The basis is assigned only when the
    // setter returns, so a refused value leaves the old one.
    if (field.rfind("Basis.", 0) == 0) {
        try {
            project.Basis = ProjectFile::SetBasisField(project.Basis, field.substr(6), value);
        } catch (const Error& e) {
            // The words of the message tell an unknown field from a bad value. This depends on
            // SetBasisField saying "no such field"; if that wording changes, unknown fields are
            // reported as "value".
            const bool known = std::string(e.what()).find("no such field") == std::string::npos;
            throw RequestError(known ? "value" : "field", e.what());
        }
        return;
    }
    const auto& fields = ProjectFields();
    const auto it = fields.find(field);
    if (it == fields.end()) throw RequestError("field", QuoteText(field) + " is not a project field the page sets");
    // Stored as it comes, without a check here; the project is tried as a whole in WriteProject.
    it->second(project) = value;
}

// Works in two passes: the request is first turned into a list of paths and texts, then the list
// is applied in order. Until the second pass only the water flag has changed, so the defaults
// taken from the item are its values before the arrangement.
void ProjectStore::Arrange(const sItemArrangementRequest& a, sProjectItem& item) {
    std::vector<std::pair<std::string, std::string>> fields;
    const auto number = [&fields](const std::optional<double>& value, const char* field) {
        if (value) fields.emplace_back(field, Stored(*value));
    };
    // A unit goes in only together with its value. One sent alone is ignored, and a value without
    // a unit leaves the item's own unit standing.
    const auto unit = [&fields](const std::optional<double>& value, const std::string& name, const char* field) {
        if (value && !name.empty()) fields.emplace_back(field, name);
    };
    // Only switches the flag on; a request without it does not clear an item that is already
    // marked as water. The series and variable speed flags below work the same way.
    if (a.water) item.Liquid.bWater = true;
    number(a.vapourPressure, "Liquid.VapourPressure");
    unit(a.vapourPressure, a.vapourPressureUnit, "Liquid.UnitVapourPressure");
    unit(a.suctionPressure, a.suctionPressureUnit, "Suction.UnitPressure");
    number(a.suctionPressure, "Suction.Pressure");
    number(a.suctionLevel, "Suction.Level");
    number(a.suctionLosses, "Suction.Losses");
    // A reference into the item, read before the second pass replaces the item. With a head in
    // "ft", a suction level sent without a unit is kept in "ft" too. MakeItem sets the head unit
    // before it calls this.
    const std::string& head = item.ProcessData.UnitDiffHead;
    if (a.suctionLevel)
        fields.emplace_back("Suction.UnitLevel", a.suctionLevelUnit.empty() ? head : a.suctionLevelUnit);
    if (a.suctionLosses)
        fields.emplace_back("Suction.UnitLosses", a.suctionLossesUnit.empty() ? head : a.suctionLossesUnit);
    number(a.npshRatio, "NPSHRatio");
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        // Numbers the new points on from the item's own. With 2 held and 2 sent they become
        // DutyPoints[2] and DutyPoints[3]; the size stays at 2 here because nothing has been
        // applied yet.
        const std::string at = "DutyPoints[" + std::to_string(item.DutyPoints.size() + i) + "].";
        fields.emplace_back(at + "Name", a.points[i].Name);
        fields.emplace_back(at + "Flow", a.points[i].Flow);
        fields.emplace_back(at + "Head", a.points[i].Head);
    }
    // Tests whether a number was sent, not whether it is zero, so a standby of 0 is written and
    // replaces an earlier count.
    if (a.running) fields.emplace_back("Arrangement.Running", std::to_string(*a.running));
    if (a.standby) fields.emplace_back("Arrangement.Standby", std::to_string(*a.standby));
    if (a.series) fields.emplace_back("Arrangement.Connection", "series");
    if (a.variableSpeed) fields.emplace_back("Arrangement.bVariableSpeed", "true");
    if (a.minSpeed) fields.emplace_back("Arrangement.MinSpeed", std::to_string(*a.minSpeed));
    if (a.maxSpeed) fields.emplace_back("Arrangement.MaxSpeed", std::to_string(*a.maxSpeed));
    if (!a.impeller.empty()) fields.emplace_back("Arrangement.Impeller", a.impeller);
    number(a.staticHead, "Arrangement.StaticHead");
    unit(a.staticHead, a.staticHeadUnit, "Arrangement.UnitStaticHead");
    if (!a.profile.empty()) {
        std::string steps;
        // Joins the steps with ';' between them and none at the ends: "0.5:4000" and "1:2000"
        // become "0.5:4000;1:2000".
        for (const auto& step : a.profile) steps += (steps.empty() ? "" : ";") + step;
        fields.emplace_back("Arrangement.Profile", steps);
    }
    number(a.tariff, "Arrangement.Tariff");
    if (!a.frequency.empty()) fields.emplace_back("Frequency", a.frequency);
    for (const auto& [field, value] : fields) {
        try {
            // The item is replaced after each accepted field, so a refusal at the third leaves the
            // first two set. A caller that needs all or nothing has to drop the item on an error,
            // as Change does by not writing.
            item = ProjectFile::SetField(item, field, value);
        } catch (const Error& e) {
            throw ArrangementError(field, e.what());
        }
    }
}

// Fills the item first and chooses the pump last, since the choice is made on the finished item.
// The caller's item is changed in place and may be partly filled when this throws.
sItemRating ProjectStore::MakeItem(const sItemRequest& request, sProjectItem& item, const sProjectBasis& basis) {
    // Resolved before the item is touched, so a duty refused here leaves it unchanged. Of the
    // result only the viscosity is used below; the other values come from the request.
    const sDuty duty = Duty::Resolve(request.duty);
    auto& d = item.ProcessData;
    // The duty is kept as typed, with its unit, as the command line keeps it.
    const auto keep = [](const std::optional<sQuantity>& q, std::string& value, std::string& unit) {
        // A quantity that was not sent leaves both value and unit alone; one sent without a unit
        // replaces the value and keeps the item's unit.
        if (!q) return;
        value = Stored(q->value);
        if (!q->unit.empty()) unit = q->unit;
    };
    keep(request.duty.flow, d.RatedFlow, d.UnitRatedFlow);
    keep(request.duty.head, d.DiffHead, d.UnitDiffHead);
    keep(request.duty.npsha, d.NPSHa, d.UnitNPSHa);
    // A bare NPSH follows the unit typed for the head: a head of 100 ft with an NPSH of 12 is kept
    // as 12 ft. It comes after the calls above so that it overrides the unit the item had.
    if (request.duty.npsha && !request.duty.head.unit.empty() && request.duty.npsha->unit.empty())
        d.UnitNPSHa = request.duty.head.unit;
    if (request.duty.viscosity) {
        // Unlike the other duty values this one is kept converted, so the text and the unit beside
        // it are both written here and have to stay in step.
        d.Viscosity = Stored(duty.viscosity);
        d.UnitViscosity = "cSt";
    }
    keep(request.duty.density, d.Density, d.UnitDensity);
    if (request.liquidTemperature) {
        d.FluidTemp = Stored(request.liquidTemperature->value);
        d.UnitFluidTemp = request.liquidTemperature->unit.empty() ? "C" : request.liquidTemperature->unit;
    }
    // Written every time, so a request that leaves the area at its default replaces the one the
    // item had; an empty service or quantity leaves the item's own.
    item.MotorData.AreaClassification = request.area;
    if (!request.service.empty()) item.PumpType.PumpSubject = request.service;
    if (!request.qty.empty()) item = ProjectFile::SetField(item, "PumpType.QTY", request.qty);
    try {
        Arrange(request.arrangement, item);
        // Comes after Arrange, so that it sees the units just set as well as those the item
        // already held.
        ItemUnits::Check(item, "");
    } catch (const ArrangementError& e) {
        // Caught ahead of Error, its base class, because only this type carries the path: a
        // refusal of "Suction.Level" is reported on "suction-level".
        throw RequestError(ParameterOf(e.field), e.what());
    } catch (const RequestError&) {
        throw;
    } catch (const Error& e) {
        throw RequestError("value", e.what());
    }
    // The offer's curve sheet marks the flow limits, as `korvane sheet` does.
    item.Selector.bShowQmin = item.Selector.bShowQmax = true;
    return OfferService::ChoosePump(item, request.pump, basis);
}

void ProjectStore::SetCalendar(sProject& project, const std::string& calendar) {
    if (calendar.empty()) return;
    // The name is resolved before any date is changed, so an error here leaves the project as it
    // was.
    const std::string name = ProjectDate::Calendar(calendar);
    auto& info = project.ProjectInformation;
    // The dates a project holds move to the calendar with it, so header and footer never disagree.
    info.OrderDate = ProjectDate::Show(info.OrderDate, name);
    info.ArrangementTime = ProjectDate::Show(info.ArrangementTime, name);
    project.Offer.ValidUntil = ProjectDate::Show(project.Offer.ValidUntil, name);
    project.Offer.Calendar = name;
}

std::string ProjectStore::PaperName(const std::string& paper) {
    // Compares widths and returns one of two fixed spellings, whatever case the name came in.
    return sPaper::Named(paper).Width == sPaper::Letter().Width ? "Letter" : "A4";
}

Json ProjectStore::ToJson(const std::string& folder, const std::string& name, const sProject& project) {
    // The listing supplies the items in project order, and the loops below add to them by the same
    // index.
    Json doc = ProjectService::ToJson(ProjectService::Summarize(project));
    doc["name"] = name;
    // The duty as typed, in the units the item keeps: the page shows a project in its own units.
    for (std::size_t i = 0; i < project.ProjectItems.size() && i < doc["items"].size(); ++i) {
        const auto& d = project.ProjectItems[i].ProcessData;
        // Texts straight from the item, beside the "duty" of the listing, which holds the same
        // point in working units.
        doc["items"][i]["typed"] = Json{{"flow", d.RatedFlow},     {"flow-unit", d.UnitRatedFlow},
                                        {"head", d.DiffHead},      {"head-unit", d.UnitDiffHead},
                                        {"npsha", d.NPSHa},        {"npsha-unit", d.UnitNPSHa},
                                        {"density", d.Density},    {"density-unit", d.UnitDensity},
                                        {"viscosity", d.Viscosity}};
    }
    // Each item's arrangement, liquid, suction side and further duty points by the paths that set them, for
    // the page to show and edit.
    for (std::size_t i = 0; i < project.ProjectItems.size() && i < doc["items"].size(); ++i) {
        const auto& it = project.ProjectItems[i];
        const auto& a = it.Arrangement;
        Json points = Json::array();
        for (const auto& p : it.DutyPoints)
            points.push_back(Json{{"Name", p.Name}, {"Flow", p.Flow}, {"Head", p.Head}});
        // Flags are given as "true" and "false" texts, the form in which Arrange hands a flag to
        // the setter.
        doc["items"][i]["record"] = Json{{"ProcessData.RatedFlow", it.ProcessData.RatedFlow},
                                         {"ProcessData.DiffHead", it.ProcessData.DiffHead},
                                         {"ProcessData.NPSHa", it.ProcessData.NPSHa},
                                         {"Arrangement.Running", a.Running},
                                         {"Arrangement.Standby", a.Standby},
                                         {"Arrangement.Connection", a.Connection},
                                         {"Arrangement.bVariableSpeed", a.bVariableSpeed ? "true" : "false"},
                                         {"Arrangement.MinSpeed", a.MinSpeed},
                                         {"Arrangement.MaxSpeed", a.MaxSpeed},
                                         {"Arrangement.Impeller", a.Impeller},
                                         {"Arrangement.StaticHead", a.StaticHead},
                                         {"Arrangement.Profile", a.Profile},
                                         {"Arrangement.Tariff", a.Tariff},
                                         {"Liquid.bWater", it.Liquid.bWater ? "true" : "false"},
                                         {"Liquid.VapourPressure", it.Liquid.VapourPressure},
                                         {"Liquid.UnitVapourPressure", it.Liquid.UnitVapourPressure},
                                         {"ProcessData.FluidTemp", it.ProcessData.FluidTemp},
                                         {"ProcessData.UnitFluidTemp", it.ProcessData.UnitFluidTemp},
                                         {"ProcessData.Viscosity", it.ProcessData.Viscosity},
                                         {"ProcessData.Density", it.ProcessData.Density},
                                         {"Suction.Pressure", it.Suction.Pressure},
                                         {"Suction.UnitPressure", it.Suction.UnitPressure},
                                         {"Suction.Level", it.Suction.Level},
                                         {"Suction.UnitLevel", it.Suction.UnitLevel},
                                         {"Suction.Losses", it.Suction.Losses},
                                         {"Frequency", it.Frequency},
                                         {"NPSHRatio", it.NPSHRatio},
                                         {"DutyPoints", std::move(points)}};
    }
    Json fields = Json::object();
    // The table's functions take a project that may be changed, hence the cast. It holds only as
    // long as they do nothing but return a reference; here the text is just copied out.
    for (const auto& [field, member] : ProjectFields()) fields[field] = member(const_cast<sProject&>(project));
    const auto& b = project.Basis;
    // The basis has no entries in the table, so its fields are added by hand under the "Basis."
    // paths that SetProjectField takes.
    fields["Basis.Frequency"] = b.Frequency;
    fields["Basis.Units"] = b.Units;
    fields["Basis.bBothUnits"] = b.bBothUnits ? "true" : "false";
    fields["Basis.NPSHRatio"] = b.NPSHRatio;
    doc["fields"] = std::move(fields);
    Json priced = Json::array();
    double total = 0;
    bool complete = true;
    for (const auto& l : OfferService::QuotationLines(project, folder)) {
        // l.Item counts from 0 and serves as the index; the page gets it plus 1, matching the item
        // numbers of the listing.
        const auto& item = project.ProjectItems[l.Item];
        priced.push_back(Json{{"item", l.Item + 1},
                              {"tag", l.Tag},
                              {"pump", l.Pump},
                              {"motor", l.Motor},
                              {"quantity", l.Quantity},
                              {"unitPrice", l.UnitPrice ? Json(*l.UnitPrice) : Json(nullptr)},
                              {"discount", l.Discount},
                              {"total", l.Total ? Json(*l.Total) : Json(nullptr)},
                              {"totalText", l.Total ? Json(PriceList::Money(*l.Total)) : Json(nullptr)},
                              {"unpriced", l.Unpriced},
                              {"fields", Json{{"Price.Tag", item.Price.Tag},
                                              {"Price.UnitPrice", item.Price.UnitPrice},
                                              {"Price.Discount", item.Price.Discount},
                                              {"PumpType.QTY", item.PumpType.QTY},
                                              {"PumpType.PumpSubject", item.PumpType.PumpSubject}}}});
        // An unpriced line adds nothing and clears the flag: totals of 1200, none and 800 give
        // 2000 with bComplete false. A project without lines gives 0 and true.
        if (l.Total)
            total += *l.Total;
        else
            complete = false;
    }
    // As the quotation page writes it: the sum of the priced lines, and whether every line is priced.
    doc["quotation"] = Json{{"lines", std::move(priced)},
                            {"total", total},
                            {"totalText", PriceList::Money(total)},
                            {"bComplete", complete},
                            {"priceList", project.Offer.PriceList}};
    return doc;
}

}  // namespace korvane
