/*
 * Turns a request about pumps on a piping system into checked values, lets the selectors or one
 * pump compute the ratings, and writes the results as JSON. Select and Rate both resolve the duty
 * first, then the arrangement that is checked against it, and divide the whole duty into the share
 * of one pump. Ratings are made at that share, while operating points on the system belong to the
 * whole set and are divided again per pump. Running and CheckSet serve both paths, and the ToJson
 * overloads only format what the result structs hold. Nothing is kept between calls here, and
 * input that cannot be used ends in a RequestError naming its parameter.
 */
#include "service/SystemService.hpp"

#include "service/RequestError.hpp"

#include <cmath>

namespace korvane {

namespace {

// Everything but flow and head is carried over, so the viscosity settings of the original duty
// still hold at the new point.
sPumpSelector At(const sPumpSelector& duty, float Q, float H) {
    sPumpSelector s = duty;
    s.Q = Q;
    s.H = H;
    return s;
}

// The viscosity field counts only while bViscosity is set; otherwise 1.0 is used, whatever the
// field holds.
float Viscosity(const sPumpSelector& s) {
    return s.bViscosity ? s.viscosity : 1.0f;
}

// Returns 0 for a speed that was not given. A given speed is at least 1, so 0 cannot be mistaken
// for one; the check of the limits and the JSON output both rely on this.
std::int32_t Speed(const std::optional<std::int32_t>& speed, const char* parameter) {
    if (!speed) return 0;
    if (*speed < 1 || *speed > kMaxDriveSpeed)
        throw RequestError(parameter, "expected a speed of 1 to " + std::to_string(kMaxDriveSpeed) + " rpm");
    return *speed;
}

Json SystemJson(const sArrangement& a) {
    if (!a.system) return nullptr;
    return Json{{"StaticHead", JsonFloat(a.system->StaticHead)}, {"Friction", JsonFloat(a.system->Friction)}};
}

// Writes either Q and H or a reason, depending on "found". Callers add their own keys to the
// object, and must test the status themselves before adding values that exist only at a point.
Json PointJson(const sOperatingPoint& p) {
    Json j{{"found", p.Status == OperatingPointStatus::Found}};
    if (p.Status == OperatingPointStatus::Found) {
        j["Q"] = JsonFloat(p.Q);
        j["H"] = JsonFloat(p.H);
    } else {
        j["reason"] = SystemService::Reason(p.Status);
    }
    return j;
}

// A count of pumps that finds no operating point still gets an entry, with its reason and
// "running", but without the per-pump values, which would be mere defaults.
Json RunningJson(const std::vector<sRunningSet>& sets) {
    Json out = Json::array();
    for (const auto& r : sets) {
        Json j = PointJson(r.point);
        j["running"] = r.running;
        if (r.point.Status == OperatingPointStatus::Found) {
            j["eachQ"] = JsonFloat(r.eachQ);
            j["eachH"] = JsonFloat(r.eachH);
            j["Efficiency"] = JsonFloat(r.spec.Efficiency);
            j["ShaftPower"] = JsonFloat(r.ShaftPower);
            j["NPSH"] = JsonFloat(r.spec.NPSH);
            j["bRed"] = r.spec.bRed;
            j["flags"] = SelectService::Flags(r.spec);
        }
        out.push_back(j);
    }
    return out;
}

// "runOut" is first written as null so that the key is present for a set without a run-out too;
// the object replaces it only when that defect is set.
Json SetJson(const sPumpSetCheck& set) {
    Json j{{"bRed", set.bRed},
           {"flags", SystemService::Flags(set)},
           {"ShutOffHead", JsonFloat(set.ShutOffHead)},
           {"StaticHead", JsonFloat(set.StaticHead)},
           {"runOut", nullptr}};
    if (set.DefectRunOut)
        j["runOut"] = Json{{"running", set.RunOutRunning},
                           {"Q", JsonFloat(set.RunOutQ)},
                           {"H", JsonFloat(set.RunOutH)},
                           {"ShaftPower", JsonFloat(set.RunOutPower)},
                           {"NPSH", JsonFloat(set.RunOutNPSH)},
                           {"DutyMotorPower", JsonFloat(set.DutyMotorPower)},
                           {"MotorPower", JsonFloat(set.RunOutMotorPower)}};
    return j;
}

// The defects of a rating and of its set together.
Json AllFlags(const sPumpSpec& spec, const sPumpSetCheck& set) {
    // The rating's defects come first and the set's after them, the order that the flags of a
    // candidate follow as well.
    std::vector<std::string> flags = SelectService::Flags(spec);
    for (auto& f : SystemService::Flags(set)) flags.push_back(std::move(f));
    return flags;
}

Json ArrangementJson(const sArrangement& a) {
    return Json{{"system", SystemJson(a)}, {"parallel", a.parallel}, {"series", a.series}};
}

// One flat map of units serves every nested object, so a key must mean the same unit wherever it
// appears: "StaticHead" is in m both in the system and in the set's check.
Json ArrangementUnits() {
    Json u = SelectService::SpecUnits();
    for (const char* key : {"speed", "maxSpeed", "minSpeed"}) u[key] = "rpm";
    for (const char* key : {"ShaftPower", "DutyMotorPower", "MotorPower"}) u[key] = "W";
    for (const char* key : {"eachQ"}) u[key] = "m3/h";
    for (const char* key : {"StaticHead", "eachH"}) u[key] = "m";
    // Friction times the flow squared gives a head in m: 0.002 at 50 m3/h is 0.002 * 2500 = 5 m.
    u["Friction"] = "m/(m3/h)2";
    u["Q"] = "m3/h";
    u["H"] = "m";
    return u;
}

}  // namespace

// Pumps in parallel divide the flow, pumps in series the head. For 100 m3/h at 60 m, two in
// parallel get 50 m3/h at 60 m each, and three in series 100 m3/h at 20 m each. Resolve lets
// through only counts of 1 to 20, so an arrangement from there has no zero divisor.
sPumpSelector sArrangement::Share(const sPumpSelector& duty) const {
    return At(duty, duty.Q / static_cast<float>(parallel), duty.H / static_cast<float>(series));
}

// The checks run in a fixed order and the first failure is the one reported. Without a static head
// the result has no system curve: Select carries on with the set alone, Rate refuses it.
sArrangement SystemService::Resolve(const sArrangementRequest& r, const sDuty& duty) {
    sArrangement a;
    for (const auto& [n, name] : {std::pair{r.parallel, "parallel"}, std::pair{r.series, "series"}})
        if (n < 1 || n > 20) throw RequestError(name, "expected 1 to 20 pumps");
    // As only one of the counts can exceed 1, Count() equals the larger of the two; Running builds
    // its loop on that.
    if (r.parallel > 1 && r.series > 1) throw RequestError("series", "choose pumps in parallel or in series, not both");
    a.parallel = r.parallel;
    a.series = r.series;
    if (r.friction && !r.staticHead) throw RequestError("friction", "give the system's static head too");
    if (!r.staticHead) return a;
    const auto hs = static_cast<float>(Quantities::Working(*r.staticHead, Quantity::Head, "static-head"));
    // Written as a negation so that a NaN, which fails any comparison, is refused too.
    if (!(hs >= 0)) throw RequestError("static-head", "the static head must be 0 or more");
    if (r.friction) {
        // The test is made on the float that will be used: a positive double too small for it,
        // such as 1e-60, becomes 0 and is refused.
        const auto k = static_cast<float>(*r.friction);
        if (!(k > 0 && std::isfinite(k))) throw RequestError("friction", "the friction coefficient must be above 0");
        // With its own friction the curve need not pass through the duty point, so the static head
        // is not compared with the duty head here.
        a.system = sSystemCurve{hs, k};
    } else {
        // The friction has to come from the head left above the static one. At a duty of 50 m3/h
        // and 45 m with 20 m static, 25 m remain, which gives 25 / 2500 = 0.01; at or above the
        // duty head nothing would remain.
        if (!(hs < duty.H))
            throw RequestError("static-head", "the static head must lie below the duty head, or give the friction");
        a.system = SystemCurve::FromDutyPoint(hs, duty.Q, duty.H);
    }
    return a;
}

sVariableSpeedQuery SystemService::Resolve(const sDriveRequest& r) {
    if (!r.variableSpeed) {
        // Options that would have no effect are refused instead of being dropped silently, the
        // first one given being named. An explicit "largest" equals the default, so it cannot be
        // told from an absent impeller and passes.
        const char* given = r.maxSpeed                ? "max-speed"
                            : r.minSpeed              ? "min-speed"
                            : r.impeller != "largest" ? "impeller"
                                                      : nullptr;
        if (given != nullptr) throw RequestError(given, "applies to a variable-speed drive only");
    }
    // A fixed-speed request gets here with none of the options set, so its query comes out with
    // both limits 0 and the largest impeller.
    sVariableSpeedQuery q;
    q.MaxSpeed = Speed(r.maxSpeed, "max-speed");
    q.MinSpeed = Speed(r.minSpeed, "min-speed");
    // Compared only when a maximum was given, since otherwise the limit is each pump's catalogue
    // speed, which is not known yet. Equal limits pass: 1500 and 1500 fix the speed, 1501 and 1500
    // are refused.
    if (q.MaxSpeed > 0 && q.MinSpeed > q.MaxSpeed)
        throw RequestError("min-speed", "the lowest speed lies above the highest");
    if (r.impeller == "largest")
        q.Impeller = SpeedImpeller::Largest;
    else if (r.impeller == "trimmed")
        q.Impeller = SpeedImpeller::Trimmed;
    else
        throw RequestError("impeller", "expected largest or trimmed, not '" + r.impeller + "'");
    return q;
}

// The set's defects follow after "overspeed". That flag is information only: Select leaves it out
// of bRed.
std::vector<std::string> SystemService::Flags(const sArrangedPump& c) {
    std::vector<std::string> out = SelectService::Flags(c.spec);
    if (c.bOverspeed) out.emplace_back("overspeed");
    for (auto& f : Flags(c.set)) out.push_back(std::move(f));
    return out;
}

std::string SystemService::Reason(OperatingPointStatus status) {
    switch (status) {
        case OperatingPointStatus::Found:
            return "";
        case OperatingPointStatus::BelowSystem:
            return "no flow: the system asks more head than the curve gives";
        case OperatingPointStatus::BeyondCurveEnd:
            return "runs out beyond the end of its curve";
        case OperatingPointStatus::NoCurve:
            return "no curve";
    }
    return "";
}

sPumpSetCheck SystemService::CheckSet(const sPump& pump, const sPumpSelector& share, float density,
                                      const sArrangement& a) {
    // This test guards the dereference of the system below and lets callers pass any arrangement
    // without asking first.
    if (!a.system || a.Count() < 2) return {};
    return PumpSet::Check(pump, share, *a.system, a.parallel, a.series, density);
}

std::vector<std::string> SystemService::Flags(const sPumpSetCheck& set) {
    std::vector<std::string> out;
    if (set.DefectRunOut) out.emplace_back("run-out");
    if (set.DefectShutOff) out.emplace_back("shut-off");
    if (set.DefectRunOutNPSH) out.emplace_back("run-out-NPSH");
    if (set.DefectRunOutMotor) out.emplace_back("run-out-motor");
    return out;
}

// The motor and NPSH sentences stand inside the run-out branch because they describe conditions at
// the run-out; a shut-off is reported on its own. Each defect sentence begins with the word that
// Flags gives for it.
std::vector<std::string> SystemService::Notes(const sPumpSetCheck& set, const sArrangement& a) {
    std::vector<std::string> out;
    const auto n = [](float v, int decimals) { return Maths::FormatedString(v, decimals); };
    if (set.DefectShutOff)
        out.push_back("shut-off: the static head each pump lifts, " + n(set.StaticHead, 2) +
                      " m, is at or above its shut-off head, " + n(set.ShutOffHead, 2) +
                      " m: the pumps cannot open their check valves");
    if (set.DefectRunOut) {
        const std::string who = set.RunOutRunning == 1 ? std::string("one pump alone runs")
                                                       : "with " + std::to_string(set.RunOutRunning) + " of the " +
                                                             std::to_string(a.Count()) + " pumps at work each runs";
        // Powers are held in W and divided by 1000 for the text, so 7500 becomes 7.5 kW.
        out.push_back("run-out: " + who + " out beyond the end of its curve; at the end (" + n(set.RunOutQ, 1) +
                      " m3/h, " + n(set.RunOutH, 1) + " m) it takes " + n(set.RunOutPower / 1000.0f, 2) +
                      " kW and needs NPSH " + n(set.RunOutNPSH, 2) + " m");
        if (set.DefectRunOutMotor)
            out.push_back("run-out-motor: size the motor for the run-out, at least " +
                          n(set.RunOutMotorPower / 1000.0f, 2) + " kW, not the " + n(set.DutyMotorPower / 1000.0f, 2) +
                          " kW of the duty point");
        else
            out.push_back("a motor sized for the duty point, " + n(set.DutyMotorPower / 1000.0f, 2) +
                          " kW, covers the run-out");
        if (set.DefectRunOutNPSH) out.push_back("run-out-NPSH: the NPSH available does not cover the run-out");
    }
    return out;
}

// Finds one operating point for each number of pumps at work, from a single one up to the full
// set, so entry k - 1 belongs to k pumps. Without a system there is nothing to run on and the list
// is empty.
std::vector<sRunningSet> SystemService::Running(const sPump& pump, const sPumpSelector& share, float density,
                                                const sArrangement& a) {
    std::vector<sRunningSet> out;
    if (!a.system) return out;
    for (std::int32_t k = 1; k <= std::max(a.parallel, a.series); ++k) {
        sRunningSet r;
        r.running = k;
        // The count goes to whichever arrangement is in use and the other stays 1: with three in
        // parallel, k = 2 gives p = 2 and s = 1; with four in series, k = 3 gives p = 1 and s = 3.
        const std::int32_t p = a.parallel > 1 ? k : 1, s = a.series > 1 ? k : 1;
        // The share stays that of the full set for every k, as it stands for the duty the impeller
        // is rated at; only the number of pumps at work changes.
        r.point = SystemCurve::GetOperatingPoint(pump, share, *a.system, SystemCurve::RatedImpeller, p, s);
        if (r.point.Status == OperatingPointStatus::Found) {
            // The point found is the set's total, so it is divided by the pumps at work, not by
            // the size of the set: 120 m3/h with two of three running is 60 m3/h each.
            r.eachQ = r.point.Q / static_cast<float>(p);
            r.eachH = r.point.H / static_cast<float>(s);
            const sPumpSelector each = At(share, r.eachQ, r.eachH);
            r.spec = pump.GetPumpSpec(each);
            r.ShaftPower = pump.GetPower(each.Q, each.H, Viscosity(each), density);
        }
        out.push_back(r);
    }
    return out;
}

// Resolves the request, then ranks pumps by what one of them has to deliver. The order in which
// the selector returns them is kept and becomes the rank in the JSON.
sArrangedSelectResult SystemService::Select(const sArrangedSelectRequest& r) {
    sArrangedSelectResult result;
    result.duty = Duty::Resolve(r.select.duty);
    const sPumpSelector whole = SelectService::Query(r.select, result.duty);
    result.arrangement = Resolve(r.arrangement, result.duty);
    result.variableSpeed = r.drive.variableSpeed;
    result.drive = Resolve(r.drive);
    const sPumpSelector share = result.arrangement.Share(whole);
    result.shareQ = share.Q;
    result.shareH = share.H;
    const float density = result.duty.density;

    // Takes the pump twice: `catalogue` gives the name, type and nominal speed, `rated` is the
    // pump as it runs and is the one used for power, operating points and set checks. Mixing them
    // up would give a driven pump the values of its catalogue speed.
    const auto add = [&](const sPump& catalogue, const sPump& rated, std::int32_t speed, float ratio,
                         const sPumpSpec& spec) {
        sArrangedPump c;
        c.name = catalogue.GetPumpName();
        c.type = catalogue.type;
        c.speed = speed;
        c.SpeedRatio = ratio;
        c.bOverspeed = speed > catalogue.speed;
        c.spec = spec;
        c.ShaftPower = rated.GetPower(share.Q, share.H, Viscosity(share), density);
        // Only the count is tested, as Running itself returns an empty list when there is no
        // system.
        if (result.arrangement.Count() > 1) c.running = Running(rated, share, density, result.arrangement);
        c.set = CheckSet(rated, share, density, result.arrangement);
        // A set defect turns a candidate red even where its own rating has none.
        c.bRed = spec.bRed || c.set.bRed;
        result.candidates.push_back(std::move(c));
    };
    // Only the best `limit` are kept while the catalogue is read.
    const auto limit = r.select.limit ? static_cast<std::size_t>(*r.select.limit) : SIZE_MAX;
    // In the fixed-speed branch the same pump serves as catalogue and rated pump with a ratio of
    // 1, so "overspeed" cannot arise there.
    if (result.variableSpeed) {
        for (const auto& c : VariableSpeedSelector::SelectPumps(share, density, result.drive, limit))
            add(c.pump, c.rating.pump, c.rating.Speed, c.rating.SpeedRatio, c.rating.spec);
    } else {
        for (const auto& c : PumpSelector::SelectPumps(share, density, limit))
            add(c.pump, c.pump, c.pump.speed, 1, c.spec);
    }
    return result;
}

// Unlike Select this requires a system, because the result is where the impellers meet its curve;
// the lambdas below dereference the system on the strength of that check.
sOperatingResult SystemService::Rate(const sOperatingRequest& r) {
    sOperatingResult result;
    result.whole = Duty::Resolve(r.rate.duty);
    result.arrangement = Resolve(r.arrangement, result.whole);
    if (!result.arrangement.system)
        throw RequestError("static-head", "the operating point needs the system's static head");
    const sPumpSelector whole = result.whole.Selector();
    const sPumpSelector share = result.arrangement.Share(whole);
    const sPump pump = SelectService::FindPump(r.rate.name);
    result.rate = SelectService::RateAt(pump, share, result.whole.density);
    // The rating reports the share as its duty: the copy brings the other fields of the whole
    // duty, then flow and head are replaced. The whole duty stays in the result separately.
    result.rate.duty = result.whole;
    result.rate.duty.Q = share.Q;
    result.rate.duty.H = share.H;

    const float viscosity = Viscosity(share), density = result.whole.density;
    const sArrangement& a = result.arrangement;
    const auto point = [&](std::int32_t impeller) {
        return SystemCurve::GetOperatingPoint(pump, share, *a.system, impeller, a.parallel, a.series);
    };
    // Each pump of the set runs at its share of the set's point.
    const auto each = [&](const sOperatingPoint& p) {
        return At(share, p.Q / static_cast<float>(a.parallel), p.H / static_cast<float>(a.series));
    };
    // Efficiency and power start at 0 and keep that value unless a point is found, so readers must
    // look at the status first.
    sImpellerPoint rated{"rated", result.rate.spec.ImpSize, point(SystemCurve::RatedImpeller), 0, 0};
    if (rated.point.Status == OperatingPointStatus::Found) {
        const sPumpSelector e = each(rated.point);
        rated.Efficiency = pump.GetEfficiency(e.Q, e.H, viscosity);
        rated.ShaftPower = pump.GetPower(e.Q, e.H, viscosity, density);
    }
    result.impellers.push_back(rated);
    for (std::int32_t i = 0; i < 5; ++i) {
        const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
        // An all-zero curve is an empty slot. The others keep their slot number in the name, so a
        // pump with slots 0 and 2 filled lists "curve 0" and "curve 2".
        if (Maths::IsZeroArray(c.Coeff)) continue;
        sImpellerPoint ip{"curve " + std::to_string(i), c.ImpSize, point(i), 0, 0};
        if (ip.point.Status == OperatingPointStatus::Found) {
            // A stored impeller has its own curve, so the flow alone fixes its efficiency and
            // power; the rated impeller above needs flow and head.
            const float q = each(ip.point).Q;
            ip.Efficiency = c.GetEfficiency(q, viscosity);
            ip.ShaftPower = c.GetPower(q, viscosity, density);
        }
        result.impellers.push_back(ip);
    }
    if (a.Count() > 1) result.running = Running(pump, share, density, a);
    result.set = CheckSet(pump, share, density, a);
    return result;
}

Json SystemService::ToJson(const sArrangedSelectResult& result) {
    Json doc = JsonDocument::New(ArrangementUnits());
    doc["duty"] = Duty::ToJson(result.duty);
    doc["arrangement"] = ArrangementJson(result.arrangement);
    doc["share"] = Json{{"Q", JsonFloat(result.shareQ)}, {"H", JsonFloat(result.shareH)}};
    doc["variableSpeed"] = result.variableSpeed;
    // The limits use 0 for "not given", which is written as null so that a reader does not take it
    // for a speed.
    if (result.variableSpeed)
        doc["drive"] = Json{{"impeller", result.drive.Impeller == SpeedImpeller::Largest ? "largest" : "trimmed"},
                            {"maxSpeed", result.drive.MaxSpeed > 0 ? Json(result.drive.MaxSpeed) : Json(nullptr)},
                            {"minSpeed", result.drive.MinSpeed > 0 ? Json(result.drive.MinSpeed) : Json(nullptr)}};
    Json candidates = Json::array();
    for (std::size_t i = 0; i < result.candidates.size(); ++i) {
        const auto& c = result.candidates[i];
        Json j{{"rank", i + 1},
               {"name", c.name},
               {"type", c.type},
               {"speed", c.speed},
               {"SpeedRatio", JsonFloat(c.SpeedRatio)},
               {"bRed", c.bRed},
               {"flags", Flags(c)},
               {"ShaftPower", JsonFloat(c.ShaftPower)},
               {"spec", SelectService::SpecJson(c.spec)}};
        // "running" and "set" are left out where they do not apply; the test for "set" mirrors the
        // one in CheckSet.
        if (!c.running.empty()) j["running"] = RunningJson(c.running);
        if (result.arrangement.system && result.arrangement.Count() > 1) j["set"] = SetJson(c.set);
        candidates.push_back(std::move(j));
    }
    doc["candidates"] = std::move(candidates);
    return doc;
}

Json SystemService::ToJson(const sOperatingResult& result) {
    Json doc = SelectService::ToJson(result.rate);
    doc["whole"] = Duty::ToJson(result.whole);
    doc["arrangement"] = ArrangementJson(result.arrangement);
    Json units = ArrangementUnits();
    // The rating's own units are laid over the arrangement's, so a key that both have keeps the
    // unit of the rating document.
    for (const auto& [key, unit] : doc["units"].items()) units[key] = unit;
    doc["units"] = units;
    Json impellers = Json::array();
    for (const auto& i : result.impellers) {
        Json j{{"impeller", i.impeller}, {"ImpSize", JsonFloat(i.ImpSize)}};
        // Merges the point's keys into the impeller's object instead of nesting them.
        j.update(PointJson(i.point));
        if (i.point.Status == OperatingPointStatus::Found) {
            j["Efficiency"] = JsonFloat(i.Efficiency);
            j["ShaftPower"] = JsonFloat(i.ShaftPower);
        }
        impellers.push_back(std::move(j));
    }
    doc["impellers"] = std::move(impellers);
    if (!result.running.empty()) doc["running"] = RunningJson(result.running);
    // The count is enough here, as Rate does not return without a system. For a set, "flags" is
    // assigned anew so that it holds the defects of the rating and of the set together.
    if (result.arrangement.Count() > 1) {
        doc["set"] = SetJson(result.set);
        doc["flags"] = AllFlags(result.rate.spec, result.set);
    }
    return doc;
}

}  // namespace korvane
