// Engineering calculators that need no catalogue: unit conversion and viscosity factors.

#include "Cli.hpp"

#include "service/CalculatorService.hpp"
#include "service/NpshService.hpp"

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
    // Infinity and NaN go to FormatNumber, so the stream below formats finite values only.
    if (!std::isfinite(value)) return FormatNumber(value, 0);
    std::ostringstream out;
    // The global locale decides the decimal sign and the digit grouping.
    out.imbue(std::locale());
    // Without std::fixed the precision counts significant digits, not decimals: 3.0480001 prints
    // as 3.048. Seven digits also bound the whole part, so in the plain C locale 12345678 prints
    // as 1.234568e+07.
    out << std::setprecision(7) << value;
    return out.str();
}

// Only the value is parsed here; `unit` and `back` go to the service as typed. Both outputs are
// made from the one result `r`, so the JSON and the text line cannot disagree about the
// conversion.
void RunConvert(const std::string& valueText, const std::string& unit, bool back, bool json) {
    const sConvertResult r = CalculatorService::Convert({ParseNumber(valueText, "VALUE"), unit, back});
    if (json)
        PrintJson(CalculatorService::ToJson(r));
    else
        std::cout << FormatFloat(r.value) << ' ' << r.unit << " = " << Significant(r.result) << ' ' << r.resultUnit
                  << '\n';
}

// What the command line fills in for `viscosity`. The plain numbers stay text until RunViscosity
// parses them, so a malformed one is reported when the command runs, under its option's name.
struct ViscosityArgs {
    std::shared_ptr<QuantityOption> qbep, hbep, flow, npshBep;
    std::string speed, viscosity, beff;
    bool json = false;
};

// Turns the options into one request, lets the service compute the factors and prints them as JSON
// or as a table. Parsing comes first, so a bad number ends the run before anything is printed.
void RunViscosity(const ViscosityArgs& a) {
    sViscosityRequest r;
    r.qbep = a.qbep->Request();
    r.hbep = a.hbep->Request();
    r.flow = a.flow->Request();
    // Read through Optional(), unlike the three quantities above, so the request can go out
    // without an NPSH value.
    r.npshBep = a.npshBep->Optional();
    r.speed = ParseInt(a.speed, "--speed");
    r.viscosity = ParseNumber(a.viscosity, "--viscosity");
    r.beff = ParseNumber(a.beff, "--beff");
    const sViscosityFactors f = CalculatorService::Viscosity(r);
    if (a.json) {
        PrintJson(CalculatorService::ToJson(f));
        return;
    }
    // std::setw holds for the next item only and is given twice; std::left stays set on std::cout.
    // Names fill 7 places and numbers 10 after an indent of 2, so each description starts after 19
    // characters.
    const auto row = [](const char* name, float v, const char* what) {
        std::cout << "  " << std::left << std::setw(7) << name << std::setw(10) << FormatNumber(v, 4) << what << '\n';
    };
    std::cout << "Viscosity correction factors\n";
    row("CQ", f.CQ, "flow: viscous flow = water flow x CQ");
    row("CH", f.CH, "head: viscous head = water head x CH");
    row("Ceff", f.Ceff, "efficiency: viscous efficiency = water efficiency x Ceff");
    row("CNPSH", f.CNPSH, "NPSH required: viscous NPSHr = water NPSHr x CNPSH");
    // The two flags read in opposite senses: bUncertainity set prints "no", bNormalCondition set
    // prints "yes".
    std::cout << "  within the method's range: "
              << (f.bUncertainity ? "no (curve points keep their water values)" : "yes") << '\n'
              << "  specific speed within range (60 or less): " << (f.bNormalCondition ? "yes" : "no") << '\n';
}

// What the command line fills in for `npsha`. An empty `density` means that the option was not
// given.
struct NpshaArgs {
    std::shared_ptr<QuantityOption> pressure, level, losses, temperature, vapourPressure, npshr;
    std::string density;
    bool json = false;
};

// Only the pressure and the level go through Request(); the other quantities may be absent and are
// passed on as optional values, which leaves it to the service to settle what they are.
void RunNpsha(const NpshaArgs& a) {
    sNpshaRequest r;
    r.pressure = a.pressure->Request();
    r.level = a.level->Request();
    r.losses = a.losses->Optional();
    r.temperature = a.temperature->Optional();
    // Without the option, r.density keeps the value the request was built with.
    if (!a.density.empty()) r.density = ParseNumber(a.density, "--density");
    r.vapourPressure = a.vapourPressure->Optional();
    r.npshr = a.npshr->Optional();
    const sNpshaResult n = NpshService::Compute(r);
    if (a.json) {
        PrintJson(NpshService::ToJson(n));
        return;
    }
    const auto& h = n.heads;
    // The vapour head and any losses above 0 get a minus sign, as they are deducted from the other
    // heads, while the level prints with its own sign. The temperature is dereferenced only when
    // bWater is set, so the service must fill it in whenever it sets that flag.
    std::cout << "NPSH available " << FormatNumber(h.NPSHa, 2) << " m\n"
              << "  surface pressure  " << FormatNumber(n.pressure, 4) << " bara = " << FormatNumber(h.PressureHead, 2)
              << " m\n"
              << "  vapour pressure   " << FormatNumber(n.vapourPressure, 4) << " bara = -"
              << FormatNumber(h.VapourHead, 2) << " m"
              << (n.bWater ? " (water at " + FormatNumber(*n.temperature, 1) + " C)" : std::string()) << "\n"
              << "  static level      " << FormatNumber(h.Level, 2) << " m\n"
              << "  suction losses    " << (h.Losses > 0 ? "-" : "") << FormatNumber(h.Losses, 2) << " m\n"
              << "  liquid density    " << FormatNumber(n.density, 1) << " kg/m3\n";
    // Printed only when an NPSHr came back with the result. An NPSHa of 6.5 m against an NPSHr of
    // 2.5 m gives a margin of 4.00 m and a ratio of 2.60.
    if (n.npshr)
        std::cout << "  margin over NPSHr " << FormatNumber(h.NPSHa - *n.npshr, 2) << " m, ratio NPSHa/NPSHr "
                  << FormatNumber(h.NPSHa / *n.npshr, 2) << '\n';
}

}  // namespace

// Each command binds its options to objects on the heap, because parsing fills them after this
// function has returned. The callback given to OnRun holds a copy of the shared_ptr and so keeps
// them alive.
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
        // Copies the four pointers, not the values: they are dereferenced when the command runs,
        // after parsing.
        OnRun(*cmd, ctx, [=] { RunConvert(*value, *unit, *back, *json); });
    }
    {
        auto* cmd = app.add_subcommand("viscosity", "viscosity correction factors of a pump at a flow");
        auto a = std::make_shared<ViscosityArgs>();
        a->qbep = AddQuantity(*cmd, "viscosity", "qbep");
        a->hbep = AddQuantity(*cmd, "viscosity", "hbep");
        // The first element spells out std::pair because the type of the braced list is deduced
        // from it; the other elements are converted to that type.
        for (auto [name, target] : {std::pair{"speed", &a->speed}, {"viscosity", &a->viscosity}, {"beff", &a->beff}})
            AddParameter(*cmd, "viscosity", name, *target);
        a->flow = AddQuantity(*cmd, "viscosity", "flow");
        a->npshBep = AddQuantity(*cmd, "viscosity", "npsh-bep");
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a] { RunViscosity(*a); });
    }
    {
        auto* cmd = app.add_subcommand("npsha",
                                       "NPSH available from the suction vessel, the level, the losses and the "
                                       "liquid");
        auto a = std::make_shared<NpshaArgs>();
        // The last argument must agree with RunNpsha: the pressure and the level are added with
        // true and read through Request(), the others with false and read through Optional().
        a->pressure = AddQuantity(*cmd, "pressure", Quantity::Pressure,
                                  "pressure on the liquid surface, e.g. 1.01325 bara for an open tank", true);
        a->level = AddQuantity(*cmd, "level", Quantity::Head,
                               "liquid surface above the pump's centre line; negative for a suction lift", true);
        a->losses =
            AddQuantity(*cmd, "losses", Quantity::Head, "suction-line losses at the duty flow (default 0)", false);
        a->temperature = AddQuantity(*cmd, "temperature", Quantity::Temperature,
                                     "temperature of water: its density and vapour pressure follow", false);
        cmd->add_option("--density", a->density, "density of a liquid other than water, kg/m3");
        a->vapourPressure = AddQuantity(*cmd, "vapour-pressure", Quantity::Pressure,
                                        "vapour pressure of a liquid other than water", false);
        a->npshr = AddQuantity(*cmd, "npshr", Quantity::Head, "NPSH required, for the margin and ratio", false);
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a] { RunNpsha(*a); });
    }
}

}  // namespace korvane::cli
