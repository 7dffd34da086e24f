#include "service/SelectService.hpp"

#include "service/RequestError.hpp"

#include <algorithm>

namespace korvane {

namespace {

// Null where the pump has no NPSH requirement: spec.NPSH then holds the model's nominal figure.
Json NPSHRequiredJson(const std::string& type, const sPumpSpec& spec) {
    const auto npsh = RatingFigures::NPSHRequired(type, spec);
    return npsh ? JsonFloat(*npsh) : Json(nullptr);
}

}  // namespace

Json SelectService::SpecJson(const sPumpSpec& s) {
    const sFlowRange allowable = RatingFigures::AllowableFlow(s);
    return Json{{"tx", JsonFloat(s.tx)},
                {"ty", JsonFloat(s.ty)},
                {"value", JsonFloat(s.value)},
                {"QBEP", JsonFloat(s.QBEP)},
                {"BEP", JsonFloat(s.BEP)},
                {"ImpSize", JsonFloat(s.ImpSize)},
                {"NPSH", JsonFloat(s.NPSH)},
                {"Efficiency", JsonFloat(s.Efficiency)},
                {"Qmin", JsonFloat(s.Qmin)},
                {"Qmax", JsonFloat(s.Qmax)},
                {"QAllowableMin", JsonFloat(allowable.Min)},
                {"QAllowableMax", JsonFloat(allowable.Max)},
                {"ShutOffHead", JsonFloat(s.ShutOffHead)},
                {"HEnd", JsonFloat(s.HEnd)},
                {"Coeff", JsonFloats(s.Coeff)},
                {"Pcoeff", JsonFloats(s.Pcoeff)},
                {"NPSH_BEP", JsonFloat(s.NPSH_BEP)},
                {"HBEP", JsonFloat(s.HBEP)},
                {"HMax", JsonFloat(s.HMax)},
                {"Power", JsonFloat(s.Power)},
                {"bRed", s.bRed},
                {"DefectNPSH", s.DefectNPSH},
                {"DefectAllowableRegion", s.DefectAllowableRegion},
                {"DefectPreferedRegion", s.DefectPreferedRegion},
                {"DefectFreelanceQH", s.DefectFreelanceQH},
                {"DefectNotHExcessive5", s.DefectNotHExcessive5},
                {"DefectViscosityRange", s.DefectViscosityRange},
                {"DefectOverLargest", s.DefectOverLargest}};
}

Json SelectService::SpecUnits() {
    Json u = Duty::Units();
    for (const char* key : {"QBEP", "Qmin", "Qmax", "QAllowableMin", "QAllowableMax"}) u[key] = "m3/h";
    for (const char* key : {"HBEP", "ShutOffHead", "HEnd", "HMax", "NPSH", "NPSH_BEP"}) u[key] = "m";
    for (const char* key : {"BEP", "Efficiency"}) u[key] = "%";
    u["ImpSize"] = "mm";
    u["Power"] = "W";
    return u;
}

const std::vector<std::string>& SelectService::PumpTypes() {
    static const std::vector<std::string> types = {"OH1", "OH2", "OH3", "VS4", "SEW"};
    return types;
}

void SelectService::CheckPumpType(const std::string& type, const std::string& parameter) {
    const auto& types = PumpTypes();
    if (std::find(types.begin(), types.end(), type) != types.end()) return;
    std::string list;
    for (const auto& t : types) list += (list.empty() ? "" : ", ") + t;
    throw RequestError(parameter, "unknown pump type '" + type + "' (use " + list + ")");
}

sPumpSelector SelectService::Query(const sSelectRequest& r, const sDuty& duty) {
    sPumpSelector s = duty.Selector();
    s.types = r.types.empty() ? PumpTypes() : r.types;
    for (const auto& t : s.types) CheckPumpType(t, "types");
    for (const auto n : r.speeds)
        if (n <= 0) throw RequestError("speeds", "a speed must be above 0");
    if (r.limit && *r.limit <= 0) throw RequestError("limit", "expected a count above 0");
    s.speeds = r.speeds.empty() ? Speeds::GetSpeeds() : r.speeds;
    s.ImpellerType = r.impellerType;
    return s;
}

sSelectResult SelectService::Select(const sSelectRequest& r) {
    sSelectResult result;
    result.duty = Duty::Resolve(r.duty);
    const sPumpSelector s = Query(r, result.duty);
    std::vector<sSelectedPump> found = PumpSelector::SelectPumps(s, result.duty.density);
    if (r.limit && found.size() > static_cast<std::size_t>(*r.limit)) found.resize(static_cast<std::size_t>(*r.limit));
    result.candidates.reserve(found.size());
    for (auto& c : found) {
        const float power = c.pump.GetPowerRated(s, result.duty.density);
        result.candidates.push_back({std::move(c), power});
    }
    return result;
}

sPump SelectService::FindPump(const std::string& name) {
    // A damaged row is named as such, not taken for a missing pump.
    std::optional<sPump> pump = Pumps::ReadDetails(name);
    if (!pump) throw UnknownPumpError(name);
    return std::move(*pump);
}

sRateResult SelectService::RateAt(const sPump& pump, const sPumpSelector& s) {
    sRateResult result;
    result.name = pump.GetPumpName();
    result.bInside = pump.IsInside(s);
    result.outside = CurveSheetPage::OutsideNote(pump, s);
    result.spec = pump.GetPumpSpec(s);
    result.LargestImpSize = pump.GetLargestImpSize();
    result.NPSHRequired = RatingFigures::NPSHRequired(pump.type, result.spec);
    result.pumpType = pump.type;
    return result;
}

sRateResult SelectService::Rate(const sRateRequest& r) {
    const sDuty duty = Duty::Resolve(r.duty);
    sRateResult result = RateAt(FindPump(r.name), duty.Selector());
    result.duty = duty;
    return result;
}

std::vector<std::string> SelectService::Flags(const sPumpSpec& s) {
    std::vector<std::string> out;
    const auto add = [&out](bool on, const char* name) {
        if (on) out.emplace_back(name);
    };
    add(s.DefectNPSH, "NPSH");
    add(s.DefectAllowableRegion, "allowable");
    add(s.DefectPreferedRegion, "preferred");
    add(s.DefectFreelanceQH, "flat-QH");
    add(s.DefectNotHExcessive5, "head-reserve");
    add(s.DefectViscosityRange, "viscosity-range");
    add(s.DefectOverLargest, "over-largest");
    return out;
}

Json SelectService::ToJson(const sSelectResult& result) {
    Json units = SpecUnits();
    units["speed"] = "rpm";
    units["PowerRated"] = "W";
    units["NPSHRequired"] = "m";
    Json doc = JsonDocument::New(std::move(units));
    doc["duty"] = Duty::ToJson(result.duty);
    Json candidates = Json::array();
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        const auto& c = result.candidates[i];
        candidates.push_back(Json{{"rank", i + 1},
                                  {"name", c.pick.pump.GetPumpName()},
                                  {"type", c.pick.pump.type},
                                  {"speed", c.pick.pump.speed},
                                  {"value", JsonFloat(c.pick.value)},
                                  {"bRed", c.pick.bRed},
                                  {"flags", Flags(c.pick.spec)},
                                  {"PowerRated", JsonFloat(c.PowerRated)},
                                  {"NPSHRequired", NPSHRequiredJson(c.pick.pump.type, c.pick.spec)},
                                  {"spec", SpecJson(c.pick.spec)}});
    }
    doc["candidates"] = std::move(candidates);
    return doc;
}

Json SelectService::ToJson(const sRateResult& result) {
    Json units = SpecUnits();
    units["NPSHRequired"] = "m";
    Json doc = JsonDocument::New(std::move(units));
    doc["name"] = result.name;
    doc["duty"] = Duty::ToJson(result.duty);
    doc["bInside"] = result.bInside;
    doc["flags"] = Flags(result.spec);
    doc["NPSHRequired"] = result.NPSHRequired ? JsonFloat(*result.NPSHRequired) : Json(nullptr);
    doc["spec"] = SpecJson(result.spec);
    return doc;
}

}  // namespace korvane
