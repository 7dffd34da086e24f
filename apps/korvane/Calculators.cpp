// Engineering calculators that need no catalogue: unit conversion and viscosity factors.

#include "Cli.hpp"

#include "service/CalculatorService.hpp"

#include "korvane/korvane.hpp"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <locale>
#include <sstream>

namespace korvane::cli {

namespace {

// Seven significant digits, trailing zeros dropped, in the user's number format: as many as a 32-bit
// value holds, without the noise digits of its shortest exact form (3.048, not 3.0480001).
std::string Significant(double value) {
    if (!std::isfinite(value)) return FormatNumber(value, 0);
    std::ostringstream out;
    out.imbue(std::locale());
    out << std::setprecision(7) << value;
    return out.str();
}

void RunConvert(const std::string& valueText, const std::string& unit, bool back, bool json) {
    const sConvertResult r = CalculatorService::Convert({ParseNumber(valueText, "VALUE"), unit, back});
    if (json)
        PrintJson(CalculatorService::ToJson(r));
    else
        std::cout << FormatFloat(r.value) << ' ' << r.unit << " = " << Significant(r.result) << ' ' << r.resultUnit
                  << '\n';
}

struct ViscosityArgs {
    std::shared_ptr<QuantityOption> qbep, hbep, flow, npshBep;
    std::string speed, viscosity, beff;
    bool json = false;
};

void RunViscosity(const ViscosityArgs& a) {
    sViscosityRequest r;
    r.qbep = a.qbep->Request();
    r.hbep = a.hbep->Request();
    r.flow = a.flow->Request();
    r.npshBep = a.npshBep->Optional();
    r.speed = ParseInt(a.speed, "--speed");
    r.viscosity = ParseNumber(a.viscosity, "--viscosity");
    r.beff = ParseNumber(a.beff, "--beff");
    const sViscosityFactors f = CalculatorService::Viscosity(r);
    if (a.json) {
        PrintJson(CalculatorService::ToJson(f));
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
        AddParameter(*cmd, "convert", "value", *value);
        AddParameter(*cmd, "convert", "unit", *unit);
        AddFlag(*cmd, "convert", "back", *back);
        AddJson(*cmd, *json);
        OnRun(*cmd, ctx, [=] { RunConvert(*value, *unit, *back, *json); });
    }
    {
        auto* cmd = app.add_subcommand("viscosity", "viscosity correction factors of a pump at a flow");
        auto a = std::make_shared<ViscosityArgs>();
        a->qbep = AddQuantity(*cmd, "viscosity", "qbep");
        a->hbep = AddQuantity(*cmd, "viscosity", "hbep");
        for (auto [name, target] : {std::pair{"speed", &a->speed}, {"viscosity", &a->viscosity}, {"beff", &a->beff}})
            AddParameter(*cmd, "viscosity", name, *target);
        a->flow = AddQuantity(*cmd, "viscosity", "flow");
        a->npshBep = AddQuantity(*cmd, "viscosity", "npsh-bep");
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a] { RunViscosity(*a); });
    }
}

}  // namespace korvane::cli
