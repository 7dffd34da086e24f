/*
 * Turns a request at a duty point into a ranked list of catalogue pumps, or into the rating of one
 * named pump, and writes either answer as JSON. A selection resolves the duty, checks the filters
 * and cost terms, reads the candidates in value order, adds energy and price figures where the
 * ranking needs them, then reorders, cuts to the limit and adds near misses. A rating resolves the
 * duty the same way but looks up a single pump. The JSON writers only read finished results, and
 * figures and units travel in separate objects tied together by equal key names.
 */
#include "service/SelectService.hpp"

#include "service/EnergyService.hpp"
#include "service/RequestError.hpp"
#include "service/SetPrice.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvane {

namespace {

// Null where the pump has no NPSH requirement: spec.NPSH then holds the model's nominal figure.
Json NPSHRequiredJson(const std::string& type, const sPumpSpec& spec) {
    const auto npsh = RatingFigures::NPSHRequired(type, spec);
    return npsh ? JsonFloat(*npsh) : Json(nullptr);
}

}  // namespace

// Each key that has a unit must be spelled as in SpecUnits, or its figure loses the unit in the
// document. The allowable flow bounds are not fields of the record: they are worked out from it on
// each call.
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

// Starts from the duty point's units, so one object serves both the duty and the rating beside it.
// Keys without an entry, such as the coefficient lists and the flags, get no unit here; the
// callers add the units of figures that stand outside the rating record.
Json SelectService::SpecUnits() {
    Json u = Duty::Units();
    for (const char* key : {"QBEP", "Qmin", "Qmax", "QAllowableMin", "QAllowableMax"}) u[key] = "m3/h";
    for (const char* key : {"HBEP", "ShutOffHead", "HEnd", "HMax", "NPSH", "NPSH_BEP"}) u[key] = "m";
    for (const char* key : {"BEP", "Efficiency"}) u[key] = "%";
    u["ImpSize"] = "mm";
    u["Power"] = "W";
    return u;
}

// Built once on the first call, so the returned reference stays valid for later callers. The order
// shows in the error text of CheckPumpType and in the query of a request without a type filter.
const std::vector<std::string>& SelectService::PumpTypes() {
    static const std::vector<std::string> types = {"OH1", "OH2", "OH3", "VS4", "SEW"};
    return types;
}

// The match is exact and case-sensitive: "oh1" is refused with the list "OH1, OH2, OH3, VS4, SEW".
// The parameter name is passed in so that the error points at the input the caller read the type
// from.
void SelectService::CheckPumpType(const std::string& type, const std::string& parameter) {
    const auto& types = PumpTypes();
    if (std::find(types.begin(), types.end(), type) != types.end()) return;
    std::string list;
    for (const auto& t : types) list += (list.empty() ? "" : ", ") + t;
    throw RequestError(parameter, "unknown pump type '" + type + "' (use " + list + ")");
}

// Starts from the selector of the resolved duty and lays the request's filters over it; the duty
// inside the request is not read here. Checks run in order and the first failure is the one
// reported. The impeller type is passed on unchecked.
sPumpSelector SelectService::Query(const sSelectRequest& r, const sDuty& duty) {
    sPumpSelector s = duty.Selector();
    s.types = r.types.empty() ? PumpTypes() : r.types;
    for (const auto& t : s.types) CheckPumpType(t, "types");
    for (const auto n : r.speeds)
        if (n <= 0) throw RequestError("speeds", "a speed must be above 0");
    if (r.limit && *r.limit <= 0) throw RequestError("limit", "expected a count above 0");
    if (r.near && *r.near <= 0) throw RequestError("near", "expected a count above 0");
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too. The ends 1 and 10 are accepted.
    if (r.npshRatio && !(*r.npshRatio >= 1 && *r.npshRatio <= 10))
        throw RequestError("npsh-ratio", "expected a ratio NPSHa / NPSHr from 1 to 10");
    // Set only when given, so that without a ratio the selector keeps what the duty put there.
    if (r.npshRatio) s.npshRatio = static_cast<float>(*r.npshRatio);
    const auto& rules = RankRules();
    // RankBy treats every rule it does not test for as cost, so an unknown word has to be stopped
    // here.
    if (std::find(rules.begin(), rules.end(), r.rank) == rules.end())
        throw RequestError("rank", "unknown ranking '" + r.rank + "' (use value, efficiency, power, energy or cost)");
    s.speeds = r.speeds.empty() ? Speeds::GetSpeeds() : r.speeds;
    s.ImpellerType = r.impellerType;
    return s;
}

namespace {

// The energy a year of a candidate over the request's profile: the impeller trimmed for the duty point, as
// the selection rates it, or throttled where no trim is made; none when it misses a load step.
std::optional<float> AnnualEnergy(const sSelectRequest& r, const std::string& name) {
    sEnergyRequest e;
    e.name = name;
    e.duty = r.duty;
    // Clears the NPSH available in the copy only; the request itself keeps it for the selection.
    e.duty.npsha.reset();
    e.profile = r.profile;
    e.hours = r.hours;
    e.tariff = r.tariff;
    sEnergyAnswer answer;
    try {
        answer = EnergyService::Compare(e);
    } catch (const RequestError&) {
        // Handlers are tried in order, so the request error must be named before the general
        // Error, which would otherwise hide a wrong input as a missing figure.
        throw;  // the profile or tariff is wrong for every pump alike
    } catch (const Error&) {
        // Any other error costs this pump its energy figure only: it stays in the list and sorts
        // behind the pumps of its group that have one.
        return std::nullopt;
    }
    // Relies on the order of the comparison's methods: index 1 is the trimmed impeller, index 0
    // throttling.
    const auto& methods = answer.comparison.Methods;
    const sEnergyResult& used = methods[1].bApplies ? methods[1] : methods[0];
    if (!used.bReached) return std::nullopt;
    return used.Energy;
}

// Present value of the energy cost over the years at the yearly discount rate (%), money.
float LifeCycleCost(float energy, const sSelectRequest& r) {
    // Each year's cost is discounted as if paid at the end of that year. With 1000 a year, 10 %
    // and 2 years the sum is 1000/1.1 + 1000/1.21, about 1735.5; at 0 % it is simply the yearly
    // cost times the years. The sum runs in double and is narrowed once at the end.
    double total = 0;
    const double yearly = static_cast<double>(energy) * r.tariff;
    for (int year = 1; year <= static_cast<int>(r.years); ++year)
        total += yearly / std::pow(1.0 + r.discount / 100, year);
    return static_cast<float>(total);
}

// The terms are checked whenever they are given, so that a ranking that does not use them does not take a wrong
// one silently; only the energy and cost rankings need the hours.
void CheckCostTerms(const sSelectRequest& r, bool costed) {
    if (costed && !r.hours && r.profile.empty())
        throw RequestError("hours", "ranking by energy or cost needs the hours a year or a load profile");
    // The upper end is 366 days of 24 hours, so a leap year passes.
    if (r.hours && !(*r.hours >= 0 && *r.hours <= 8784)) throw RequestError("hours", "expected 0 to 8784 hours a year");
    // NaN fails the first test and infinity the second. A price of 0 is allowed and makes the
    // energy cost 0.
    if (!(r.tariff >= 0 && std::isfinite(r.tariff)))
        throw RequestError("tariff", "the price of a kWh must be 0 or more");
    // Being whole lets LifeCycleCost cast the years to int without losing a part: 2.5 is refused
    // because its floor is 2.
    if (!(r.years >= 1 && r.years <= 100 && r.years == std::floor(r.years)))
        throw RequestError("years", "expected a whole number of years from 1 to 100");
    if (!(r.discount >= 0 && r.discount < 100)) throw RequestError("discount", "expected a rate from 0 to below 100 %");
}

// Reorders the value ranking by another rule: green pumps before red ones, each by the rule's figure,
// equal figures in the order of value; a missing figure goes last.
void RankBy(std::vector<sRankedCandidate>& list, const std::string& rule) {
    // The candidates already arrive in value order.
    if (rule == "value") return;
    // Smaller keys come first, so efficiency is negated: 80 % gives -80 and precedes 75 % with
    // -75. Missing figures become infinity rather than NaN, because a NaN compares false both ways
    // and would break the ordering the sort requires.
    const auto key = [&rule](const sRankedCandidate& c) -> double {
        const double inf = std::numeric_limits<double>::infinity();
        if (rule == "efficiency") return std::isfinite(c.spec.Efficiency) ? -c.spec.Efficiency : inf;
        if (rule == "power") return std::isfinite(c.PowerRated) ? c.PowerRated : inf;
        if (rule == "energy") return c.energy ? *c.energy : inf;
        return c.cost ? *c.cost : inf;
    };
    // A set on request would look cheaper by its energy alone than a priced one: it follows them.
    const auto onRequest = [&rule](const sRankedCandidate& c) { return rule == "cost" && !c.unpriced.empty(); };
    // The tests go from strongest to weakest: a cheap red pump still follows a dear green one, and
    // among equals in colour a fully priced set precedes one on request whatever their costs. The
    // sort must be stable, since ties rely on the value order they came in.
    std::stable_sort(list.begin(), list.end(), [&](const sRankedCandidate& a, const sRankedCandidate& b) {
        if (a.bRed != b.bRed) return !a.bRed;
        if (onRequest(a) != onRequest(b)) return !onRequest(a);
        return key(a) < key(b);
    });
}

}  // namespace

// All checks of the request's terms come before the catalogue is read, so a wrong request fails
// before the costly part. Energy and price must be filled in before the sort, and the sort must
// run before the cut, or the limit would keep the best by value instead of by the chosen rule.
sSelectResult SelectService::Select(const sSelectRequest& r) {
    sSelectResult result;
    result.duty = Duty::Resolve(r.duty);
    const sPumpSelector s = Query(r, result.duty);
    const bool costed = r.rank == "energy" || r.rank == "cost";
    CheckCostTerms(r, costed);
    // From here on a price list implies the cost ranking, which the loop below relies on.
    if (r.prices && r.rank != "cost")
        throw RequestError("prices", "the price list is used by the cost ranking only (rank cost)");
    if (r.prices) result.currency = r.prices->Currency;
    result.rank = r.rank;
    if (r.npshRatio) result.npshRatio = s.npshRatio;
    // The value ranking keeps only its best `limit` while it reads; another rule ranks every candidate
    // before the limit takes the first.
    const std::size_t limit =
        r.rank == "value" && r.limit ? static_cast<std::size_t>(*r.limit) : CandidateRanking::kAll;
    result.candidates = PumpSelector::SelectRanked(s, result.duty.density, limit);
    for (auto& c : result.candidates) {
        if (costed) c.energy = AnnualEnergy(r, c.name);
        // Both figures start as the energy cost; the set price is later added to the total only.
        // An energy cost of 12000 and a price of 3000 end as cost 15000 with energyCost still
        // 12000.
        if (r.rank == "cost" && c.energy) c.energyCost = c.cost = LifeCycleCost(*c.energy, r);
        if (r.prices) {
            sSetPrice set = SetPrice::At(c.name, c.type, c.speed, result.duty, *r.prices);
            c.price = set.price;
            c.unpriced = std::move(set.unpriced);
            // Without a set price the total stays the energy cost alone, which is why RankBy moves
            // candidates with unpriced parts behind the others.
            if (c.cost && set.price) c.cost = static_cast<float>(*c.cost + *set.price);
        }
    }
    RankBy(result.candidates, r.rank);
    // Has no effect on a value ranking, whose list was already limited while reading.
    if (r.limit && result.candidates.size() > static_cast<std::size_t>(*r.limit))
        result.candidates.resize(static_cast<std::size_t>(*r.limit));
    // Runs on request or when nothing was found. A requested count holds in both cases; the
    // default applies only to an empty result without one.
    if (r.near || result.candidates.empty()) {
        result.bNearMisses = true;
        result.nearMisses =
            NearMisses(s, result.duty.density, static_cast<std::size_t>(r.near.value_or(kDefaultNearMisses)));
    }
    return result;
}

std::vector<sNearMiss> SelectService::NearMisses(const sPumpSelector& s, float Density, std::size_t count) {
    // Pumps of every type and speed, so that one the filters removed can be named as such.
    std::vector<std::int32_t> speeds = Speeds::GetSpeeds();
    // Adds requested speeds the catalogue's list does not have, each once, so the search covers at
    // least what the query asked for.
    for (const auto n : s.speeds)
        if (std::find(speeds.begin(), speeds.end(), n) == speeds.end()) speeds.push_back(n);
    // The selector still carries its own filters, while the wider types and speeds go in
    // separately.
    return NearMiss::Find(s, Density, count, PumpTypes(), speeds);
}

sPump SelectService::FindPump(const std::string& name) {
    // A damaged row is named as such, not taken for a missing pump.
    std::optional<sPump> pump = Pumps::ReadDetails(name);
    if (!pump) throw UnknownPumpError(name);
    // Dereferencing the optional yields an lvalue, which a plain return would copy; the move hands
    // over the local pump instead.
    return std::move(*pump);
}

// The rating is computed even when the point lies outside the curves, so readers must look at
// bInside before relying on it. Efficiency is held in percent and goes to the power formula as a
// fraction, 75 as 0.75. The result's duty keeps its default until the caller sets it.
sRateResult SelectService::RateAt(const sPump& pump, const sPumpSelector& s, float Density) {
    sRateResult result;
    result.name = pump.GetPumpName();
    result.bInside = pump.IsInside(s);
    result.outside = CurveSheetPage::OutsideNote(pump, s);
    result.spec = pump.GetPumpSpec(s);
    result.LargestImpSize = pump.GetLargestImpSize();
    result.NPSHRequired = RatingFigures::NPSHRequired(pump.type, result.spec);
    result.pumpType = pump.type;
    // As a selection's candidate has it: the rating's efficiency at the liquid's density.
    result.PowerRated = ShaftPower::GetPBHP(s.Q, s.H, Density, static_cast<float>(result.spec.Efficiency / 100.0));
    return result;
}

// The duty is resolved before the lookup, so a request wrong in both reports its duty first.
sRateResult SelectService::Rate(const sRateRequest& r) {
    const sDuty duty = Duty::Resolve(r.duty);
    sRateResult result = RateAt(FindPump(r.name), duty.Selector(), duty.density);
    result.duty = duty;
    return result;
}

// The order of the words is fixed by the calls below. Five of them, such as "allowable" and
// "head-reserve", are also keys in MissKey, so a reader can match a flag to a near miss; change
// them in both places.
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

// The presence of a currency decides for the whole document whether candidates carry price keys,
// so all of them have the same ones.
Json SelectService::ToJson(const sSelectResult& result) {
    Json units = SpecUnits();
    units["speed"] = "rpm";
    units["PowerRated"] = "W";
    units["NPSHRequired"] = "m";
    Json doc = JsonDocument::New(std::move(units));
    doc["duty"] = Duty::ToJson(result.duty);
    Json candidates = Json::array();
    // The index counts from 0 and the rank from 1.
    for (std::size_t i = 0; i < result.candidates.size(); ++i)
        candidates.push_back(CandidateJson(i + 1, result.candidates[i], result.currency.has_value()));
    doc["candidates"] = std::move(candidates);
    doc["rank"] = result.rank;
    if (result.currency) doc["currency"] = *result.currency;
    doc["npshRule"] =
        result.npshRatio ? Json{{"rule", "ratio"}, {"ratio", JsonFloat(*result.npshRatio)}} : Json{{"rule", "margin"}};
    // A missing key means near misses were not looked for; an empty array means the search found
    // none.
    if (result.bNearMisses) doc["nearMisses"] = NearMissesJson(result.nearMisses);
    return doc;
}

Json SelectService::CandidateJson(std::size_t rank, const sRankedCandidate& c, bool currency) {
    Json j{{"rank", rank},
           {"name", c.name},
           {"type", c.type},
           {"speed", c.speed},
           {"value", JsonFloat(c.value)},
           {"bRed", c.bRed},
           {"flags", Flags(c.spec)},
           {"PowerRated", JsonFloat(c.PowerRated)},
           {"NPSHRequired", NPSHRequiredJson(c.type, c.spec)},
           {"spec", SpecJson(c.spec)},
           {"margins", MarginsJson(c.margins)}};
    // Energy and cost are left out when absent, unlike the price keys below, which are written as
    // null once the ranking has a price list.
    if (c.energy) j["energy"] = JsonFloat(*c.energy);
    if (c.cost) j["cost"] = JsonFloat(*c.cost);
    if (currency) {
        j["energyCost"] = c.energyCost ? JsonFloat(*c.energyCost) : Json(nullptr);
        j["price"] = c.price ? Json(*c.price) : Json(nullptr);
        j["unpriced"] = c.unpriced;
    }
    return j;
}

// The order matters: a selection without the test reports "not tested" whatever the other two
// flags hold.
std::string SelectService::NPSHStatus(const sMargins& m) {
    if (!m.bNPSHTested) return "not tested";
    if (!m.bNPSHChecked) return "not checked";
    return m.bNPSHShort ? "fails" : "passes";
}

Json SelectService::MarginsJson(const sMargins& m) {
    Json j{{"NPSH", NPSHStatus(m)},
           {"HeadReserve", JsonFloat(m.HeadReserve)},
           {"HeadReserveNeeded", JsonFloat(m.HeadReserveNeeded)}};
    // The keys stay in place with null where the pump was not checked, so a leftover number cannot
    // be read as a result.
    j["NPSHMargin"] = m.bNPSHChecked ? JsonFloat(m.NPSHMargin) : Json(nullptr);
    j["NPSHRatio"] = m.bNPSHChecked ? JsonFloat(m.NPSHRatio) : Json(nullptr);
    j["NPSHNeeded"] = m.bNPSHChecked ? JsonFloat(m.NPSHNeeded) : Json(nullptr);
    return j;
}

// Keeps the order it is given. Each near miss lists every constraint it fails, with a stable key
// for programs and a text for people.
Json SelectService::NearMissesJson(const std::vector<sNearMiss>& misses) {
    Json out = Json::array();
    for (const sNearMiss& n : misses) {
        Json fails = Json::array();
        for (const sMiss& m : n.Misses) {
            Json f{{"constraint", MissKey(m.Kind)}, {"text", NearMiss::Name(m.Kind)}};
            const std::string unit = NearMiss::Unit(m.Kind);
            // A constraint without a unit has no measurable shortfall to show, so both keys are
            // left out together.
            if (!unit.empty()) {
                f["amount"] = JsonFloat(m.Amount);
                f["unit"] = unit;
            }
            fails.push_back(std::move(f));
        }
        out.push_back(Json{{"name", n.pump.GetPumpName()},
                           {"type", n.pump.type},
                           {"speed", n.pump.speed},
                           {"distance", JsonFloat(n.Distance)},
                           {"fails", std::move(fails)},
                           {"spec", SpecJson(n.spec)}});
    }
    return out;
}

// There is no default branch, so a compiler that warns about switches can point out a new kind
// without a key. A value outside the enumeration falls through to the empty string at the end.
std::string SelectService::MissKey(MissKind kind) {
    switch (kind) {
        case MissKind::HeadShort:
            return "head-short";
        case MissKind::BeyondCurveEnd:
            return "beyond-curve-end";
        case MissKind::BelowSmallest:
            return "below-smallest";
        case MissKind::AllowableRegion:
            return "allowable";
        case MissKind::PreferredRegion:
            return "preferred";
        case MissKind::NPSHShort:
            return "NPSH";
        case MissKind::HeadReserveShort:
            return "head-reserve";
        case MissKind::ViscosityRange:
            return "viscosity-range";
        case MissKind::TypeFilter:
            return "type-filter";
        case MissKind::SpeedFilter:
            return "speed-filter";
        case MissKind::ImpellerFilter:
            return "impeller-filter";
    }
    return "";
}

// Writes the rating whether or not the point lies inside the curves, with bInside beside it to
// tell. The outside note, the pump type and the largest impeller size stay in the result and are
// not written.
Json SelectService::ToJson(const sRateResult& result) {
    Json units = SpecUnits();
    units["NPSHRequired"] = "m";
    units["PowerRated"] = "W";
    Json doc = JsonDocument::New(std::move(units));
    doc["name"] = result.name;
    doc["duty"] = Duty::ToJson(result.duty);
    doc["bInside"] = result.bInside;
    doc["flags"] = Flags(result.spec);
    doc["PowerRated"] = JsonFloat(result.PowerRated);
    doc["NPSHRequired"] = result.NPSHRequired ? JsonFloat(*result.NPSHRequired) : Json(nullptr);
    doc["spec"] = SpecJson(result.spec);
    return doc;
}

}  // namespace korvane
