// korvane energy: the yearly energy and cost of a pump under throttling, impeller trim and variable speed.

#include "Arrangement.hpp"
#include "ProfileFile.hpp"
#include "Table.hpp"

#include "service/EnergyService.hpp"

#include <algorithm>
#include <iostream>

namespace korvane::cli {

namespace {

// The command's arguments as typed. Numbers stay text so that an empty string can mean "not
// given"; of the texts, only motorClass starts with a value.
struct EnergyArgs {
    std::string name;
    DutyOptions duty;
    std::shared_ptr<QuantityOption> staticHead;
    std::vector<std::string> profile;
    std::string profileFile, hours, tariff, motorClass = "IE3", motorKw, motorEfficiency, driveEfficiency, area;
    SpeedArgs speed;
    bool json = false;
};

// Both numbers carry the same `where`, so a message points at the whole step rather than at one
// half of it.
sLoadPoint Step(const std::string& fraction, const std::string& hours, const std::string& where) {
    return {static_cast<float>(ParseNumber(fraction, where)), static_cast<float>(ParseNumber(hours, where))};
}

// "0.75:2000" steps, then those of the profile file.
std::vector<sLoadPoint> Profile(const EnergyArgs& a) {
    // The order is kept, steps from the command line first, because the load step table prints one
    // row per step in profile order.
    std::vector<sLoadPoint> out;
    for (const auto& text : a.profile) {
        // The first colon splits the text: 0.75:2000 gives fraction 0.75 and 2000 hours. Anything
        // after a second colon stays in the hours part and is left to ParseNumber.
        const auto colon = text.find(':');
        if (colon == std::string::npos) throw UserError("--profile: expected FRACTION:HOURS, such as 0.75:2000");
        out.push_back(Step(text.substr(0, colon), text.substr(colon + 1), "--profile '" + text + "'"));
    }
    if (a.profileFile.empty()) return out;
    const std::vector<sLoadPoint> file = ReadProfile(a.profileFile);
    out.insert(out.end(), file.begin(), file.end());
    return out;
}

// Turns the typed texts into the service's request. An optional number is assigned only when its
// text is not empty; otherwise the request keeps its initial state and the service can tell that
// nothing was given.
sEnergyRequest Request(const EnergyArgs& a) {
    sEnergyRequest r;
    r.name = a.name;
    r.duty = a.duty.Request();
    r.staticHead = a.staticHead->Optional();
    r.profile = Profile(a);
    if (!a.hours.empty()) r.hours = ParseNumber(a.hours, "--hours");
    r.tariff = ParseNumber(a.tariff, "--tariff");
    r.motorClass = a.motorClass;
    if (!a.motorKw.empty()) r.motorKw = ParseNumber(a.motorKw, "--motor-kw");
    if (!a.motorEfficiency.empty()) r.motorEfficiency = ParseNumber(a.motorEfficiency, "--motor-efficiency");
    if (!a.driveEfficiency.empty()) r.driveEfficiency = ParseNumber(a.driveEfficiency, "--drive-efficiency");
    r.area = a.area;
    r.drive = a.speed.Request();
    return r;
}

void RunEnergy(Context& ctx, const EnergyArgs& a) {
    // The arguments and the profile file are read before the catalogue is opened, so a malformed
    // step ends the command without touching it.
    const sEnergyRequest request = Request(a);
    ctx.OpenCatalogue();
    const sEnergyAnswer answer = EnergyService::Compare(request);
    // Returns before any text is printed, so that standard output holds the JSON document alone.
    if (a.json) {
        PrintJson(EnergyService::ToJson(answer));
        return;
    }
    const sEnergyComparison& e = answer.comparison;
    const sEnergyQuery& q = answer.query;
    double hours = 0;
    for (const auto& s : q.Profile) hours += s.Hours;
    std::cout << "Energy of " << answer.name << " for " << FormatFloat(answer.duty.Q) << " m3/h at "
              << FormatFloat(answer.duty.H) << " m, " << FormatNumber(hours, 0) << " h a year in "
              << Counted(q.Profile.size(), "load step") << ", static head " << FormatFloat(q.StaticHead) << " m\n";
    // Stays empty without variable speed, which drops the drive from the line below. The drive
    // efficiency is a fraction, so 0.96 prints as 96.0 %, while the motor efficiency is printed
    // unscaled as a percentage.
    std::string drive;
    if (answer.variableSpeed)
        drive = q.bDriveTable ? "; drive by load from the part-load table"
                              : "; drive " + FormatNumber(q.DriveEfficiency * 100.0, 1) + " %";
    std::cout << "Motor " << FormatFloat(e.MotorRating) << " kW (" << answer.motor << "), "
              << FormatNumber(e.MotorEfficiency, 1) << " % at rated load" << drive << "; tariff "
              << FormatFloat(q.Tariff) << " per kWh\n";
    // This one list sets the rows of the first table and the method columns of the second, so both
    // show the same methods in the same order.
    const std::vector<ControlMethod> methods = EnergyService::Methods(answer);
    // Entry 0 is the throttled pump, against which savings are measured: with a base of 50000 kWh,
    // a method using 40000 saves 100 * 10000 / 50000 = 20.0 %.
    const float base = e.Methods[0].Energy;
    TextTable t({"method", "kWh/year", "cost/year", "saving", "note"}, {false, true, true, true, false});
    for (const ControlMethod m : methods) {
        // e.Methods is indexed by the value of ControlMethod, not by the position in `methods`,
        // which may leave some out.
        const auto& r = e.Methods[static_cast<std::size_t>(m)];
        // The saving stays blank for throttling itself, and for a base that is zero or not a
        // number, which would spoil the division.
        t.Add({EnergyService::MethodName(r.Method), FormatNumber(r.Energy, 0), FormatNumber(r.Cost, 2),
               m == ControlMethod::Throttle || !(base > 0) ? ""
                                                           : FormatNumber(100.0 * (base - r.Energy) / base, 1) + " %",
               r.bReached ? "" : "misses a load step"});
    }
    t.Print(std::cout);
    if (!e.Methods[1].bApplies)
        std::cout << "No trim: " << answer.name
                  << " has one impeller curve, so its impeller is throttled or driven as it is.\n";
    std::cout << "\nElectrical input per load step, kW:\n";
    std::vector<std::string> headers{"flow", "hours", "Q m3/h", "system m"};
    for (const ControlMethod m : methods)
        headers.push_back(m == ControlMethod::VariableSpeed ? "variable" : EnergyService::MethodName(m));
    // These two headers and the two cells added per row further down hang on the same condition;
    // change them together or the columns no longer line up.
    if (answer.variableSpeed) headers.insert(headers.end(), {"rpm", "drive %"});
    headers.emplace_back("flags");
    // Sized from the finished header list, so it must come after the last header is added. Only
    // the flags, being text, are aligned left.
    std::vector<bool> right(headers.size(), true);
    right.back() = false;
    TextTable steps(headers, right);
    bool belowMinFlow = false;
    for (std::size_t i = 0; i < q.Profile.size(); ++i) {
        // Flow, hours and system head are taken from the throttle entry and shown once per step,
        // ahead of the methods' own columns.
        const auto& p0 = e.Methods[0].Points[i];
        std::vector<std::string> row{FormatNumber(p0.FlowFraction * 100.0, 0) + " %", FormatNumber(p0.Hours, 0),
                                     FormatNumber(p0.Q, 1), FormatNumber(p0.SystemHead, 1)};
        // A flag of any method marks the step; the JSON says which method it belongs to.
        std::vector<std::string> flags;
        for (const ControlMethod m : methods) {
            const auto& p = e.Methods[static_cast<std::size_t>(m)].Points[i];
            // A method that misses the step shows a dash instead of a power. InputPower is in
            // watts and the table in kW: 18500 prints as 18.50.
            row.push_back(p.bReached ? FormatNumber(p.InputPower / 1000.0, 2) : "-");
            for (const auto& f : EnergyService::Flags(p))
                if (std::find(flags.begin(), flags.end(), f) == flags.end()) flags.push_back(f);
        }
        if (answer.variableSpeed) {
            const auto& p = e.Methods[2].Points[i];
            row.push_back(std::to_string(p.Speed));
            row.push_back(FormatNumber(p.DriveEfficiency * 100.0, 1));
        }
        std::string text;
        for (const auto& f : flags) text += (text.empty() ? "" : " ") + f;
        // Remembered across all steps, so that the explanation is printed once below the table and
        // only when the flag appears in it.
        belowMinFlow = belowMinFlow || text.find("below-min-flow") != std::string::npos;
        row.push_back(text);
        steps.Add(row);
    }
    steps.Print(std::cout);
    if (belowMinFlow)
        std::cout << "below-min-flow: the step's flow lies below the pump's allowable minimum (30 % of its "
                     "best-efficiency flow as it runs there).\n";
    if (e.bViscosityRange) std::cout << "viscosity-range: " << kViscosityRangeNote << "; the figures are uncertain.\n";
}

}  // namespace

void AddEnergyCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("energy", "yearly energy and cost of a pump: throttle, trim or variable speed");
    auto a = std::make_shared<EnergyArgs>();
    AddParameter(*cmd, "energy", "name", a->name);
    a->duty.Add(*cmd, "energy");
    a->staticHead = AddQuantity(*cmd, "energy", "static-head");
    // A list option would otherwise go on taking the words after it, the pump name included. This
    // way each --profile takes one step and is repeated for more.
    AddParameter(*cmd, "energy", "profile", a->profile)->allow_extra_args(false);
    cmd->add_option("--profile-file", a->profileFile,
                    "load steps from a CSV file of fraction and hours (- reads standard input)");
    AddParameter(*cmd, "energy", "hours", a->hours);
    AddParameter(*cmd, "energy", "tariff", a->tariff);
    a->speed.Add(*cmd, "energy");
    // Each pair joins a described parameter to the text field it fills; all the fields are
    // strings, which lets one loop add them.
    for (auto [name, target] : {std::pair{"motor-class", &a->motorClass},
                                {"motor-kw", &a->motorKw},
                                {"motor-efficiency", &a->motorEfficiency},
                                {"area", &a->area},
                                {"drive-efficiency", &a->driveEfficiency}})
        AddParameter(*cmd, "energy", name, *target);
    AddJson(*cmd, a->json);
    // The lambda holds a share of the arguments, since the options write into them during parsing,
    // after this function has returned.
    OnRun(*cmd, ctx, [a, &ctx] { RunEnergy(ctx, *a); });
}

}  // namespace korvane::cli
