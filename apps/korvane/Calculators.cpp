// Engineering calculators that need no catalogue: unit conversion and viscosity factors.

#include "Cli.hpp"

#include "korvane/korvane.hpp"

#include <iomanip>
#include <iostream>
#include <map>

namespace korvane::cli {

namespace {

// The working unit a unit name converts to; viscosity and the working units themselves pass unchanged.
std::map<std::string, std::string> WorkingUnits() {
    std::map<std::string, std::string> out;
    for (std::int32_t t = 0; t <= 6; ++t) {
        const auto type = static_cast<UnitType>(t);
        const auto names = Units::GetUnits(type);
        if (!names || names->empty()) continue;
        for (const auto& n : *names) out[n] = type == UnitType::Viscosity ? n : names->front();
    }
    out["hp"] = out["kw"] = "kw";
    out["KW"] = "KW";
    out["mm"] = "m";
    return out;
}

void RunConvert(const std::string& valueText, const std::string& unit, bool back, bool json) {
    const auto units = WorkingUnits();
    const auto it = units.find(unit);
    if (it == units.end()) {
        std::string list;
        for (const auto& [name, working] : units) list += (list.empty() ? "" : ", ") + name;
        throw UserError("unknown unit '" + unit + "' (known units: " + list + ")");
    }
    const auto value = static_cast<float>(ParseNumber(valueText, "VALUE"));
    const float result = back ? Conversion::BackConvert(value, unit) : Conversion::Convert(value, unit);
    const std::string& from = back ? it->second : unit;
    const std::string& to = back ? unit : it->second;
    if (json) {
        std::cout << Json{{"value", JsonFloat(value)},
                          {"unit", from},
                          {"result", JsonFloat(result)},
                          {"resultUnit", to}}
                         .dump(2)
                  << '\n';
    } else {
        std::cout << FormatFloat(value) << ' ' << from << " = " << FormatFloat(result) << ' ' << to << '\n';
    }
}

struct ViscosityArgs {
    std::shared_ptr<QuantityOption> qbep, hbep, flow, npshBep;
    std::string speed, viscosity, beff;
    bool json = false;
};

void RunViscosity(const ViscosityArgs& a) {
    const double qbep = a.qbep->Value(), hbep = a.hbep->Value(), q = a.flow->Value();
    const double npshBep = a.npshBep->Given() ? a.npshBep->Value() : 0.0;
    const std::int32_t speed = ParseInt(a.speed, "--speed");
    const double viscosity = ParseNumber(a.viscosity, "--viscosity");
    const double beff = ParseNumber(a.beff, "--beff");
    if (!(qbep > 0)) throw UserError("--qbep: the best-efficiency flow must be above 0");
    if (!(hbep > 0)) throw UserError("--hbep: the best-efficiency head must be above 0");
    if (!(q >= 0)) throw UserError("--flow: the flow must be at least 0");
    if (!(npshBep >= 0)) throw UserError("--npsh-bep: the NPSH must be at least 0");
    if (speed <= 0) throw UserError("--speed: the speed must be above 0");
    if (!(viscosity > 0)) throw UserError("--viscosity: the viscosity must be above 0 cSt");
    if (!(beff > 0 && beff <= 1)) throw UserError("--beff: expected a fraction above 0 and at most 1 (0.75 for 75 %)");

    const sViscosityFactors f = sPumpCurve::ComputeViscosityFactors(
        static_cast<float>(viscosity), static_cast<float>(qbep), static_cast<float>(hbep), static_cast<float>(beff),
        static_cast<float>(q), speed, static_cast<float>(npshBep), sPump::GetA());
    if (a.json) {
        std::cout << Json{{"bUncertainity", f.bUncertainity},
                          {"bNormalCondition", f.bNormalCondition},
                          {"CH", JsonFloat(f.CH)},
                          {"CQ", JsonFloat(f.CQ)},
                          {"Ceff", JsonFloat(f.Ceff)},
                          {"CNPSH", JsonFloat(f.CNPSH)}}
                         .dump(2)
                  << '\n';
        return;
    }
    const auto row = [](const char* name, float v, const char* what) {
        std::cout << "  " << std::left << std::setw(7) << name << std::setw(10) << FormatNumber(v, 4) << what << '\n';
    };
    std::cout << "Viscosity correction factors\n";
    row("CQ", f.CQ, "flow: viscous flow = water flow x CQ");
    row("CH", f.CH, "head: viscous head = water head x CH");
    row("Ceff", f.Ceff, "efficiency: viscous efficiency = water efficiency x Ceff");
    row("CNPSH", f.CNPSH, "NPSH required: viscous NPSHr = water NPSHr x CNPSH");
    std::cout << "  within the method's range: "
              << (f.bUncertainity ? "no (curve points keep their water values)" : "yes") << '\n'
              << "  specific speed within range (60 or less): " << (f.bNormalCondition ? "yes" : "no") << '\n';
}

}  // namespace

void AddCalculatorCommands(CLI::App& app, Context& ctx) {
    {
        auto* cmd = app.add_subcommand("convert", "convert a value between a unit and the working unit");
        auto value = std::make_shared<std::string>();
        auto unit = std::make_shared<std::string>();
        auto back = std::make_shared<bool>(false);
        auto json = std::make_shared<bool>(false);
        cmd->add_option("VALUE", *value, "the value")->required();
        cmd->add_option("UNIT", *unit, "its unit, e.g. USgpm, ft, F, hp, psig")->required();
        cmd->add_flag("--back", *back, "convert from the working unit to UNIT instead");
        AddJson(*cmd, *json);
        OnRun(*cmd, ctx, [=] { RunConvert(*value, *unit, *back, *json); });
    }
    {
        auto* cmd = app.add_subcommand("viscosity", "viscosity correction factors of a pump at a flow");
        auto a = std::make_shared<ViscosityArgs>();
        a->qbep = AddQuantity(*cmd, "qbep", Quantity::Flow, "best-efficiency flow of the pump (water)", true);
        a->hbep = AddQuantity(*cmd, "hbep", Quantity::Head, "best-efficiency head of the pump (water)", true);
        cmd->add_option("--speed", a->speed, "pump speed, rpm")->required();
        cmd->add_option("--viscosity", a->viscosity, "kinematic viscosity of the liquid, cSt (1 is water)")->required();
        cmd->add_option("--beff", a->beff, "best efficiency as a fraction, e.g. 0.75")->required();
        a->flow = AddQuantity(*cmd, "flow", Quantity::Flow, "flow at which the factors apply", true);
        a->npshBep = AddQuantity(*cmd, "npsh-bep", Quantity::Head,
                                 "NPSH required at the best-efficiency point (default 0)", false);
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a] { RunViscosity(*a); });
    }
}

}  // namespace korvane::cli
