// Selection and rating of catalogue pumps at a duty point.

#include "Batch.hpp"
#include "Cli.hpp"
#include "Progress.hpp"
#include "Table.hpp"

#include "korvane/korvane.hpp"

#include <unistd.h>

#include <iostream>

namespace korvane::cli {

namespace {

const std::vector<std::string> kAllTypes = {"OH1", "OH2", "OH3", "VS4", "SEW"};

// The duty point, liquid and NPSH test of select and rate.
struct DutyArgs {
    DutyOptions duty;
    std::shared_ptr<QuantityOption> npsha;
    bool json = false;

    void Add(CLI::App& cmd, bool withDensity) {
        duty.Add(cmd, withDensity);
        npsha = AddQuantity(cmd, "npsha", Quantity::Head, "NPSH available (default: no NPSH test)", false);
        AddJson(cmd, json);
    }

    sPumpSelector Selector() const {
        sPumpSelector s = duty.Selector();
        if (npsha->Given()) {
            s.bNPSH = true;
            s.npsh = static_cast<float>(npsha->Value());
            if (!(s.npsh > 0)) throw UserError("--npsha: the NPSH available must be above 0");
        }
        return s;
    }
};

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

template <std::size_t N>
Json Floats(const std::array<float, N>& a) {
    Json out = Json::array();
    for (float v : a) out.push_back(JsonFloat(v));
    return out;
}

Json SpecJson(const sPumpSpec& s) {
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
                {"ShutOffHead", JsonFloat(s.ShutOffHead)},
                {"HEnd", JsonFloat(s.HEnd)},
                {"Coeff", Floats(s.Coeff)},
                {"Pcoeff", Floats(s.Pcoeff)},
                {"NPSH_BEP", JsonFloat(s.NPSH_BEP)},
                {"HBEP", JsonFloat(s.HBEP)},
                {"HMax", JsonFloat(s.HMax)},
                {"Power", JsonFloat(s.Power)},
                {"bRed", s.bRed},
                {"DefectNPSH", s.DefectNPSH},
                {"DefectAllowableRegion", s.DefectAllowableRegion},
                {"DefectPreferedRegion", s.DefectPreferedRegion},
                {"DefectFreelanceQH", s.DefectFreelanceQH},
                {"DefectNotHExcessive5", s.DefectNotHExcessive5}};
}

struct SelectArgs {
    DutyArgs duty;
    std::string types, speeds;
    std::string impellerType = "All", limit;
    CLI::Option* limitOption = nullptr;
    BatchOptions batch;
};

void RunSelect(Context& ctx, const SelectArgs& a) {
    if (a.batch.Given()) {
        std::size_t limit = 1;
        if (a.limitOption->count() > 0) {
            const auto n = ParseInt(a.limit, "--limit");
            if (n <= 0) throw UserError("--limit: expected a count above 0");
            limit = static_cast<std::size_t>(n);
        }
        RunBatch(ctx, a.batch, limit, a.duty.json);
        return;
    }
    for (const auto* q : {a.duty.duty.flow.get(), a.duty.duty.head.get()})
        if (!q->Given()) throw UserError("--" + q->name + " is required (see 'korvane select --help')");
    sPumpSelector s = a.duty.Selector();
    const float density = a.duty.duty.Density();
    s.types = SplitList(a.types);
    if (s.types.empty()) s.types = kAllTypes;
    for (const auto& t : s.types)
        if (std::find(kAllTypes.begin(), kAllTypes.end(), t) == kAllTypes.end())
            throw UserError("--types: unknown pump type '" + t + "' (use OH1, OH2, OH3, VS4, SEW)");
    const auto speeds = SplitList(a.speeds);
    if (speeds.empty()) {
        s.speeds = Speeds::GetSpeeds();
    } else {
        for (const auto& text : speeds) {
            const auto n = ParseInt(text, "--speeds");
            if (n <= 0) throw UserError("--speeds: a speed must be above 0");
            s.speeds.push_back(n);
        }
    }
    s.ImpellerType = a.impellerType;
    std::size_t limit = SIZE_MAX;
    if (a.limitOption->count() > 0) {
        const auto n = ParseInt(a.limit, "--limit");
        if (n <= 0) throw UserError("--limit: expected a count above 0");
        limit = static_cast<std::size_t>(n);
    }

    ctx.OpenCatalogue();
    std::vector<sSelectedPump> found;
    {
        Progress progress("selecting pumps");
        found = PumpSelector::SelectPumps(s, density);
    }
    if (found.size() > limit) found.resize(limit);

    if (a.duty.json) {
        Json out = Json::array();
        for (const auto& c : found) out.push_back(CandidateJson(c, s, density));
        std::cout << out.dump(2) << '\n';
        return;
    }
    if (found.empty()) {
        std::cout << "No pump of the catalogue reaches " << FormatFloat(s.Q) << " m3/h at " << FormatFloat(s.H)
                  << " m.\n";
        return;
    }
    const bool colour = isatty(STDOUT_FILENO) == 1;
    TextTable table({"rank", "pump", "value", "impeller mm", "eff %", "power kW", "NPSHr m", "flags"},
                    {true, false, true, true, true, true, true, false});
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto& c = found[i];
        const float power = c.pump.GetPowerRated(s, density);
        table.Add({(c.bRed ? "!" : "") + std::to_string(i + 1), c.pump.GetPumpName(), FormatNumber(c.value, 1),
                   FormatNumber(c.spec.ImpSize, 1), FormatNumber(c.spec.Efficiency, 1), FormatNumber(power / 1000.0, 2),
                   c.pump.type == "SEW" || !(c.spec.NPSH > 0) ? "-" : FormatNumber(c.spec.NPSH, 2), Flags(c.spec)},
                  colour && c.bRed);
    }
    std::cout << found.size() << " pump" << (found.size() == 1 ? "" : "s") << " for " << FormatFloat(s.Q) << " m3/h at "
              << FormatFloat(s.H) << " m, best first:\n";
    table.Print(std::cout);
    std::cout << "! marks a red candidate (a defect flag is set). Power at " << FormatFloat(density)
              << " kg/m3; NPSHr is the NPSH required at the duty point (- without an NPSH curve).\n";
}

void RunRate(Context& ctx, const std::string& name, const DutyArgs& a) {
    const sPumpSelector s = a.Selector();
    const sPump pump = FindPump(ctx, name);
    const bool inside = pump.IsInside(s);
    const sPumpSpec spec = pump.GetPumpSpec(s);
    if (a.json) {
        Json out = SpecJson(spec);
        out["name"] = pump.GetPumpName();
        out["bInside"] = inside;
        std::cout << out.dump(2) << '\n';
        return;
    }
    std::cout << pump.GetPumpName() << " at " << FormatFloat(s.Q) << " m3/h, " << FormatFloat(s.H) << " m";
    if (s.bViscosity) std::cout << ", " << FormatFloat(s.viscosity) << " cSt";
    std::cout << '\n';
    if (!inside) std::cout << "The duty point lies outside the pump's curves: the figures are extrapolated.\n";
    TextTable t({"field", "value", "unit"}, {false, true, false});
    const auto row = [&t](const char* field, double v, int decimals, const char* unit) {
        t.Add({field, FormatNumber(v, decimals), unit});
    };
    row("ImpSize", spec.ImpSize, 1, "mm");
    row("value", spec.value, 1, "");
    row("tx", spec.tx, 3, "");
    row("ty", spec.ty, 3, "");
    row("Efficiency", spec.Efficiency, 1, "%");
    row("Power", spec.Power / 1000.0, 2, "kW (water)");
    if (spec.NPSH > 0)
        row("NPSH", spec.NPSH, 2, "m");
    else
        t.Add({"NPSH", "-", "m (the pump has no NPSH curve)"});
    row("QBEP", spec.QBEP, 1, "m3/h");
    row("HBEP", spec.HBEP, 1, "m");
    row("BEP", spec.BEP, 1, "%");
    row("NPSH_BEP", spec.NPSH_BEP, 2, "m");
    row("Qmin", spec.Qmin, 1, "m3/h");
    row("Qmax", spec.Qmax, 1, "m3/h");
    row("ShutOffHead", spec.ShutOffHead, 1, "m");
    row("HEnd", spec.HEnd, 1, "m");
    row("HMax", spec.HMax, 1, "m");
    t.Print(std::cout);
    const std::string flags = Flags(spec);
    std::cout << (spec.bRed ? "red: " + flags : std::string("no defect")) << '\n';
}

}  // namespace

Json CandidateJson(const sSelectedPump& c, const sPumpSelector& s, float density) {
    return Json{{"name", c.pump.GetPumpName()},
                {"value", JsonFloat(c.value)},
                {"bRed", c.bRed},
                {"spec", SpecJson(c.spec)},
                {"PowerRated", JsonFloat(c.pump.GetPowerRated(s, density))}};
}

std::string DefectFlags(const sPumpSpec& spec) {
    return Flags(spec);
}

void AddSelectCommands(CLI::App& app, Context& ctx) {
    {
        auto* cmd = app.add_subcommand("select", "rank the catalogue pumps for a duty point");
        auto a = std::make_shared<SelectArgs>();
        a->duty.Add(*cmd, true);
        cmd->add_option("--types", a->types, "pump types to consider, e.g. OH1,OH2 (default all)");
        cmd->add_option("--speeds", a->speeds, "speeds to consider, rpm (default 960,1450,2900)");
        cmd->add_option("--impeller-type", a->impellerType,
                        "impeller type wanted for SEW pumps, e.g. Vortex or Channel")
            ->capture_default_str();
        a->limitOption =
            cmd->add_option("--limit", a->limit, "show at most N candidates (with --batch: per row, default 1)");
        a->batch.Add(*cmd);
        // A batch file carries its own duty points.
        for (const auto* q : {a->duty.duty.flow.get(), a->duty.duty.head.get()}) q->option->required(false);
        OnRun(*cmd, ctx, [a, &ctx] { RunSelect(ctx, *a); });
    }
    {
        auto* cmd = app.add_subcommand("rate", "rate one pump at a duty point");
        auto name = std::make_shared<std::string>();
        auto a = std::make_shared<DutyArgs>();
        cmd->add_option("NAME", *name, "pump name, e.g. OH1-65-200-2900")->required();
        a->Add(*cmd, false);
        OnRun(*cmd, ctx, [a, name, &ctx] { RunRate(ctx, *name, *a); });
    }
}

}  // namespace korvane::cli
