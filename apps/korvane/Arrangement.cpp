// The system curve, sets of pumps and the variable-speed drive in select and rate.

#include "Arrangement.hpp"
#include "Progress.hpp"
#include "Table.hpp"

#include <unistd.h>

#include <cmath>
#include <iostream>

namespace korvane::cli {

namespace {

std::int32_t PumpCount(const std::string& text, CLI::Option* option, const std::string& name) {
    if (option == nullptr || option->count() == 0) return 1;
    const auto n = ParseInt(text, name);
    if (n < 1 || n > 20) throw UserError(name + ": expected 1 to 20 pumps");
    return n;
}

std::int32_t Speed(const std::string& text, const std::string& name) {
    if (text.empty()) return 0;
    const auto n = ParseInt(text, name);
    if (n < 1 || n > 100000) throw UserError(name + ": expected a speed of 1 to 100000 rpm");
    return n;
}

sPumpSelector At(const sPumpSelector& duty, float Q, float H) {
    sPumpSelector s = duty;
    s.Q = Q;
    s.H = H;
    return s;
}

const char* StatusText(OperatingPointStatus status) {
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

// One pump of a set of `parallel` x `series` pumps with `running` of them at work, on the system.
struct Running {
    std::int32_t running = 0;
    sOperatingPoint op;
    sPumpSelector each;  // the duty of each running pump
    sPumpSpec spec;      // its rating there
    float power = 0;     // its shaft power at the liquid's density, W
};

std::vector<Running> RunningSets(const sPump& pump, const sPumpSelector& share, float density,
                                 const sSystemCurve& system, std::int32_t parallel, std::int32_t series) {
    std::vector<Running> out;
    const std::int32_t n = std::max(parallel, series);
    const float viscosity = share.bViscosity ? share.viscosity : 1.0f;
    for (std::int32_t k = 1; k <= n; ++k) {
        Running r;
        r.running = k;
        r.op = SystemCurve::GetOperatingPoint(pump, share, system, SystemCurve::RatedImpeller, parallel > 1 ? k : 1,
                                              series > 1 ? k : 1);
        if (r.op.Status == OperatingPointStatus::Found) {
            r.each = At(share, parallel > 1 ? r.op.Q / static_cast<float>(k) : r.op.Q,
                        series > 1 ? r.op.H / static_cast<float>(k) : r.op.H);
            r.spec = pump.GetPumpSpec(r.each);
            r.power = pump.GetPower(r.each.Q, r.each.H, viscosity, density);
        }
        out.push_back(r);
    }
    return out;
}

Json SystemJson(const sSystemCurve& s) {
    return Json{{"StaticHead", JsonFloat(s.StaticHead)}, {"Friction", JsonFloat(s.Friction)}};
}

Json RunningJson(const std::vector<Running>& sets) {
    Json out = Json::array();
    for (const auto& r : sets) {
        Json j{{"running", r.running}, {"found", r.op.Status == OperatingPointStatus::Found}};
        if (r.op.Status == OperatingPointStatus::Found) {
            j["Q"] = JsonFloat(r.op.Q);
            j["H"] = JsonFloat(r.op.H);
            j["eachQ"] = JsonFloat(r.each.Q);
            j["eachH"] = JsonFloat(r.each.H);
            j["Efficiency"] = JsonFloat(r.spec.Efficiency);
            j["ShaftPower"] = JsonFloat(r.power);
            j["NPSH"] = JsonFloat(r.spec.NPSH);
            j["bRed"] = r.spec.bRed;
            j["flags"] = Flags(r.spec);
        } else {
            j["reason"] = StatusText(r.op.Status);
        }
        out.push_back(j);
    }
    return out;
}

std::string SystemText(const sSystemCurve& s) {
    return "system curve H = " + FormatNumber(s.StaticHead, 2) + " m + " + FormatFloat(s.Friction) + " m/(m3/h)2 x Q2";
}

std::string SetText(std::int32_t parallel, std::int32_t series) {
    if (parallel > 1) return std::to_string(parallel) + " pumps in parallel";
    if (series > 1) return std::to_string(series) + " pumps in series";
    return "one pump";
}

}  // namespace

std::string Flags(const sPumpSpec& s) {
    std::string out;
    const auto add = [&out](bool on, const char* name) {
        if (on) out += (out.empty() ? "" : " ") + std::string(name);
    };
    add(s.DefectNPSH, "NPSH");
    add(s.DefectAllowableRegion, "allowable");
    add(s.DefectPreferedRegion, "preferred");
    add(s.DefectFreelanceQH, "flat-QH");
    add(s.DefectNotHExcessive5, "head-reserve");
    return out;
}

void SystemArgs::Add(CLI::App& cmd, bool withFriction, bool withSets) {
    staticHead = AddQuantity(cmd, "static-head", Quantity::Head,
                             "static head of the system; the system curve runs through the duty point", false);
    if (withFriction)
        frictionOption = cmd.add_option("--friction", friction,
                                        "friction coefficient K of the system H = static head + K Q2, m/(m3/h)2 "
                                        "(default: through the duty point)");
    if (withSets) {
        parallelOption = cmd.add_option("--parallel", parallel, "N identical pumps in parallel share the duty flow");
        seriesOption = cmd.add_option("--series", series, "N identical pumps in series share the duty head");
    }
}

sSystemCurve SystemArgs::System(const sPumpSelector& duty) const {
    const auto hs = static_cast<float>(staticHead->Value());
    if (!(hs >= 0)) throw UserError("--static-head: the static head must be 0 or more");
    if (frictionOption != nullptr && frictionOption->count() > 0) {
        const auto k = static_cast<float>(ParseNumber(friction, "--friction"));
        if (!(k > 0)) throw UserError("--friction: the friction coefficient must be above 0");
        return {hs, k};
    }
    if (!(hs < duty.H))
        throw UserError("--static-head: the static head must lie below the duty head (" + FormatFloat(duty.H) +
                        " m), or give --friction");
    return SystemCurve::FromDutyPoint(hs, duty.Q, duty.H);
}

std::int32_t SystemArgs::Parallel() const {
    return PumpCount(parallel, parallelOption, "--parallel");
}

std::int32_t SystemArgs::Series() const {
    return PumpCount(series, seriesOption, "--series");
}

sPumpSelector SystemArgs::Share(const sPumpSelector& duty) const {
    if (Parallel() > 1 && Series() > 1) throw UserError("--parallel and --series: choose one of them");
    return At(duty, duty.Q / static_cast<float>(Parallel()), duty.H / static_cast<float>(Series()));
}

void SpeedArgs::Add(CLI::App& cmd, bool withFlag) {
    if (withFlag)
        variableOption = cmd.add_flag("--variable-speed", variable,
                                      "drive each pump at the speed at which its impeller meets the duty point");
    cmd.add_option("--max-speed", maxSpeed, "highest drive speed, rpm (default: the pump's catalogue speed)");
    cmd.add_option("--min-speed", minSpeed, "lowest drive speed, rpm (default: no limit)");
    cmd.add_option("--impeller", impeller, "impeller the drive turns: largest or trimmed")->capture_default_str();
}

void SpeedArgs::CheckUsed() const {
    if (variable || variableOption == nullptr) return;
    for (const auto& [text, name] : {std::pair{maxSpeed, "--max-speed"}, std::pair{minSpeed, "--min-speed"}})
        if (!text.empty()) throw UserError(std::string(name) + ": applies to --variable-speed only");
    if (impeller != "largest") throw UserError("--impeller: applies to --variable-speed only");
}

sVariableSpeedQuery SpeedArgs::Query() const {
    sVariableSpeedQuery q;
    q.MaxSpeed = Speed(maxSpeed, "--max-speed");
    q.MinSpeed = Speed(minSpeed, "--min-speed");
    if (q.MaxSpeed > 0 && q.MinSpeed > q.MaxSpeed)
        throw UserError("--min-speed: the lowest speed lies above --max-speed");
    if (impeller == "largest")
        q.Impeller = SpeedImpeller::Largest;
    else if (impeller == "trimmed")
        q.Impeller = SpeedImpeller::Trimmed;
    else
        throw UserError("--impeller: expected largest or trimmed, not '" + impeller + "'");
    return q;
}

void RunArrangedSelect(const sPumpSelector& duty, float density, std::size_t limit, const SpeedArgs& speed,
                       const SystemArgs& set, bool json) {
    const sPumpSelector share = set.Share(duty);
    const std::int32_t parallel = set.Parallel(), series = set.Series(), count = set.Count();
    const bool vs = speed.variable;
    const sVariableSpeedQuery query = speed.Query();
    const bool hasSystem = set.HasSystem();
    const sSystemCurve system = hasSystem ? set.System(duty) : sSystemCurve{};
    const float viscosity = share.bViscosity ? share.viscosity : 1.0f;

    // Either selection as one list: the pump as rated (scaled to its speed when driven) and its rating.
    struct Candidate {
        std::string name;
        std::int32_t speed = 0;
        float ratio = 1;
        sPump rated;
        sPumpSpec spec;
        bool red = false;
    };
    std::vector<Candidate> found;
    {
        Progress progress("selecting pumps");
        if (vs) {
            for (auto& c : VariableSpeedSelector::SelectPumps(share, density, query))
                found.push_back({c.pump.GetPumpName(), c.rating.Speed, c.rating.SpeedRatio, std::move(c.rating.pump),
                                 c.rating.spec, c.bRed});
        } else {
            for (auto& c : PumpSelector::SelectPumps(share, density))
                found.push_back({c.pump.GetPumpName(), c.pump.speed, 1, std::move(c.pump), c.spec, c.bRed});
        }
    }
    if (found.size() > limit) found.resize(limit);

    std::vector<std::vector<Running>> sets;
    if (hasSystem && count > 1)
        for (const auto& c : found) sets.push_back(RunningSets(c.rated, share, density, system, parallel, series));

    if (json) {
        Json out{{"variableSpeed", vs},
                 {"parallel", parallel},
                 {"series", series},
                 {"share", Json{{"Q", JsonFloat(share.Q)}, {"H", JsonFloat(share.H)}}},
                 {"system", hasSystem ? SystemJson(system) : Json(nullptr)}};
        Json list = Json::array();
        for (std::size_t i = 0; i < found.size(); ++i) {
            const auto& c = found[i];
            Json j{{"name", c.name},
                   {"speed", c.speed},
                   {"SpeedRatio", JsonFloat(c.ratio)},
                   {"bRed", c.red},
                   {"spec", SpecJson(c.spec)},
                   {"ShaftPower", JsonFloat(c.rated.GetPower(share.Q, share.H, viscosity, density))}};
            if (!sets.empty()) j["running"] = RunningJson(sets[i]);
            list.push_back(j);
        }
        out["candidates"] = list;
        std::cout << out.dump(2) << '\n';
        return;
    }

    const std::string what = vs ? "Variable-speed selection" : "Selection";
    const std::string duties = FormatFloat(duty.Q) + " m3/h at " + FormatFloat(duty.H) + " m";
    if (found.empty()) {
        std::cout << what << ": no pump of the catalogue reaches " << duties
                  << (count > 1 ? " as " + SetText(parallel, series) : std::string()) << ".\n";
        return;
    }
    std::vector<std::string> headers{"rank", "pump"};
    std::vector<bool> right{true, false};
    const auto column = [&](const std::string& h, bool r) {
        headers.push_back(h);
        right.push_back(r);
    };
    if (vs) column("speed rpm", true);
    if (!vs) column("value", true);
    for (const char* h : {"impeller mm", "eff %", count > 1 ? "kW each" : "power kW", "NPSHr m"}) column(h, true);
    if (count > 1) column("kW total", true);
    for (std::int32_t k = 1; k < std::int32_t(sets.empty() ? 0 : count); ++k)
        column(std::to_string(k) + " running m3/h", true);
    column("flags", false);

    const bool colour = isatty(STDOUT_FILENO) == 1;
    TextTable table(headers, right);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& c = found[i];
        const float power = c.rated.GetPower(share.Q, share.H, viscosity, density);
        std::vector<std::string> row{(c.red ? "!" : "") + std::to_string(i + 1), c.name};
        if (vs) row.push_back(std::to_string(c.speed));
        if (!vs) row.push_back(FormatNumber(c.spec.value, 1));
        row.push_back(FormatNumber(c.spec.ImpSize, 1));
        row.push_back(FormatNumber(c.spec.Efficiency, 1));
        row.push_back(FormatNumber(power / 1000.0, 2));
        row.push_back(c.rated.type == "SEW" || !(c.spec.NPSH > 0) ? "-" : FormatNumber(c.spec.NPSH, 2));
        if (count > 1) row.push_back(FormatNumber(power * count / 1000.0, 2));
        if (!sets.empty())
            for (std::int32_t k = 1; k < count; ++k) {
                const Running& r = sets[i][static_cast<std::size_t>(k - 1)];
                row.push_back(r.op.Status == OperatingPointStatus::Found ? FormatNumber(r.op.Q, 1) : "-");
            }
        row.push_back(Flags(c.spec));
        table.Add(row, colour && c.red);
    }
    std::cout << what << ": " << Counted(found.size(), "pump") << " for " << duties;
    if (count > 1)
        std::cout << " as " << SetText(parallel, series) << ", each at " << FormatFloat(share.Q) << " m3/h and "
                  << FormatFloat(share.H) << " m";
    if (vs)
        std::cout << ", each driven at the speed at which its " << speed.impeller << " impeller meets the duty ("
                  << (query.MaxSpeed > 0 ? "up to " + std::to_string(query.MaxSpeed) + " rpm"
                                         : std::string("up to its catalogue speed"))
                  << (query.MinSpeed > 0 ? ", from " + std::to_string(query.MinSpeed) + " rpm" : std::string()) << ")";
    std::cout << ", best first:\n";
    table.Print(std::cout);
    if (vs) std::cout << "Ranked by efficiency at the duty point, red candidates last. ";
    std::cout << "! marks a red candidate (a defect flag is set). Power at " << FormatFloat(density) << " kg/m3.\n";
    if (hasSystem)
        std::cout << "On the " << SystemText(system)
                  << (sets.empty() ? std::string(".\n")
                                   : "; 'k running' is the total flow with only k of the pumps at work.\n");
}

Json OperatingPointsJson(const sPump& pump, const sPumpSelector& duty, float density, const SystemArgs& args) {
    const sSystemCurve system = args.System(duty);
    const sPumpSelector share = args.Share(duty);
    Json impellers = Json::array();
    const auto add = [&](const std::string& name, float size, const sOperatingPoint& op, float eff, float power) {
        Json j{{"impeller", name}, {"ImpSize", JsonFloat(size)}, {"found", op.Status == OperatingPointStatus::Found}};
        if (op.Status == OperatingPointStatus::Found) {
            j["Q"] = JsonFloat(op.Q);
            j["H"] = JsonFloat(op.H);
            j["Efficiency"] = JsonFloat(eff);
            j["ShaftPower"] = JsonFloat(power);
        } else {
            j["reason"] = StatusText(op.Status);
        }
        impellers.push_back(j);
    };
    const float viscosity = share.bViscosity ? share.viscosity : 1.0f;
    const sOperatingPoint rated =
        SystemCurve::GetOperatingPoint(pump, share, system, SystemCurve::RatedImpeller, args.Parallel(), args.Series());
    const sPumpSelector at =
        At(share, rated.Q / static_cast<float>(args.Parallel()), rated.H / static_cast<float>(args.Series()));
    const bool ok = rated.Status == OperatingPointStatus::Found;
    add("rated", pump.GetPumpSpec(share).ImpSize, rated, ok ? pump.GetEfficiency(at.Q, at.H, viscosity) : 0,
        ok ? pump.GetPower(at.Q, at.H, viscosity, density) : 0);
    for (std::int32_t i = 0; i < 5; ++i) {
        const sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
        if (Maths::IsZeroArray(c.Coeff)) continue;
        const sOperatingPoint op =
            SystemCurve::GetOperatingPoint(pump, share, system, i, args.Parallel(), args.Series());
        const bool found = op.Status == OperatingPointStatus::Found;
        const float q = op.Q / static_cast<float>(args.Parallel());
        add("curve " + std::to_string(i), c.ImpSize, op, found ? c.GetEfficiency(q, viscosity) : 0,
            found ? c.GetPower(q, viscosity, density) : 0);
    }
    Json out{{"system", SystemJson(system)},
             {"parallel", args.Parallel()},
             {"series", args.Series()},
             {"impellers", impellers}};
    if (args.Count() > 1)
        out["running"] = RunningJson(RunningSets(pump, share, density, system, args.Parallel(), args.Series()));
    return out;
}

void PrintOperatingPoints(const sPump& pump, const sPumpSelector& duty, float density, const SystemArgs& args) {
    const Json j = OperatingPointsJson(pump, duty, density, args);
    const sSystemCurve system = args.System(duty);
    std::cout << "\nOn the " << SystemText(system);
    if (args.Count() > 1) std::cout << ", as " << SetText(args.Parallel(), args.Series());
    std::cout << ":\n";
    const auto num = [](const Json& v, int decimals) {
        return v.is_number() ? FormatNumber(v.get<double>(), decimals) : std::string("-");
    };
    TextTable t({"impeller", "mm", "Q m3/h", "H m", "eff %", args.Count() > 1 ? "kW each" : "power kW", "note"},
                {false, true, true, true, true, true, false});
    for (const auto& i : j["impellers"]) {
        const bool found = i["found"].get<bool>();
        t.Add({i["impeller"].get<std::string>(), num(i["ImpSize"], 1), found ? num(i["Q"], 1) : "-",
               found ? num(i["H"], 1) : "-", found ? num(i["Efficiency"], 1) : "-",
               found ? FormatNumber(i["ShaftPower"].get<double>() / 1000.0, 2) : "-",
               found ? "" : i["reason"].get<std::string>()});
    }
    t.Print(std::cout);
    if (!j.contains("running")) return;
    std::cout << "\nWith fewer of the pumps running (the others stopped";
    std::cout << (args.Series() > 1 ? " and bypassed" : "") << "):\n";
    TextTable r({"running", "Q m3/h", "H m", "each m3/h", "each m", "eff %", "kW each", "flags"},
                {true, true, true, true, true, true, true, false});
    for (const auto& s : j["running"]) {
        const bool found = s["found"].get<bool>();
        r.Add({std::to_string(s["running"].get<int>()), found ? num(s["Q"], 1) : "-", found ? num(s["H"], 1) : "-",
               found ? num(s["eachQ"], 1) : "-", found ? num(s["eachH"], 1) : "-",
               found ? num(s["Efficiency"], 1) : "-",
               found ? FormatNumber(s["ShaftPower"].get<double>() / 1000.0, 2) : "-",
               found ? s["flags"].get<std::string>() : s["reason"].get<std::string>()});
    }
    r.Print(std::cout);
}

}  // namespace korvane::cli
