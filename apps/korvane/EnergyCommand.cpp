// korvane energy: the yearly energy and cost of a pump under throttling, impeller trim and variable speed.

#include "Arrangement.hpp"
#include "Table.hpp"

#include <fstream>
#include <iostream>

namespace korvane::cli {

namespace {

struct EnergyArgs {
    std::string name;
    DutyOptions duty;
    std::shared_ptr<QuantityOption> staticHead;
    std::vector<std::string> profile;
    std::string profileFile, hours, tariff, motorClass = "IE3", motorKw, motorEfficiency, driveEfficiency = "97", area;
    SpeedArgs speed;
    bool variable = false, json = false;
};

sLoadPoint Step(const std::string& fraction, const std::string& hours, const std::string& where) {
    sLoadPoint p;
    p.FlowFraction = static_cast<float>(ParseNumber(fraction, where));
    p.Hours = static_cast<float>(ParseNumber(hours, where));
    if (!(p.FlowFraction > 0 && p.FlowFraction <= 1))
        throw UserError(where + ": the flow fraction must be above 0 and at most 1 (0.75 for 75 % of the duty flow)");
    if (!(p.Hours >= 0)) throw UserError(where + ": the hours must be 0 or more");
    return p;
}

// "0.75:2000" steps, then the lines of a profile file: fraction and hours separated by a comma, semicolon
// or tab; blank lines, # comments and a first line of words are skipped.
std::vector<sLoadPoint> Profile(const EnergyArgs& a) {
    std::vector<sLoadPoint> out;
    for (const auto& text : a.profile) {
        const auto colon = text.find(':');
        if (colon == std::string::npos) throw UserError("--profile: expected FRACTION:HOURS, such as 0.75:2000");
        out.push_back(Step(text.substr(0, colon), text.substr(colon + 1), "--profile '" + text + "'"));
    }
    if (!a.profileFile.empty()) {
        RefuseFolder(a.profileFile);
        std::ifstream in(a.profileFile);
        if (!in) throw UserError(a.profileFile + ": cannot open the file");
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            const auto first = line.find_first_not_of(" \t");
            if (first == std::string::npos || line[first] == '#') continue;
            const auto sep = line.find_first_of(",;\t", first);
            const std::string where = a.profileFile + " line " + std::to_string(number);
            if (sep == std::string::npos) throw UserError(where + ": expected a flow fraction and hours");
            if (number == 1 && std::isalpha(static_cast<unsigned char>(line[first]))) continue;
            out.push_back(Step(line.substr(first, sep - first), line.substr(sep + 1), where));
        }
    }
    if (out.empty()) {
        if (a.hours.empty())
            throw UserError("give --hours at the duty point, or a load profile (--profile, --profile-file)");
        out.push_back(Step("1", a.hours, "--hours"));
    } else if (!a.hours.empty()) {
        throw UserError("--hours: the load profile already gives the hours");
    }
    return out;
}

float Percent(const std::string& text, const std::string& name) {
    const auto v = static_cast<float>(ParseNumber(text, name));
    if (!(v > 0 && v < 100)) throw UserError(name + ": expected a percentage above 0 and below 100");
    return v;
}

const char* MethodName(ControlMethod m) {
    switch (m) {
        case ControlMethod::Throttle:
            return "throttle";
        case ControlMethod::Trim:
            return "trim";
        case ControlMethod::VariableSpeed:
            return "variable speed";
    }
    return "";
}

// A catalogue motor of the area class for the peak shaft power: its rating and efficiency.
std::pair<float, float> CatalogueMotor(const sPump& pump, const std::string& area, float peak) {
    const float need = static_cast<float>(peak / Energy::TransmissionEfficiency * sPump::GetFS(peak));
    float kw = 0, etta = 0;
    if (area == "Safe Area") {
        if (const auto m = MotorSafeArea::SelectMotor(pump.speed, need)) kw = m->KW, etta = m->Etta;
    } else if (const auto m = Motor::SelectMotor(area, pump.speed, need)) {
        kw = m->KW, etta = m->Etta;
    }
    if (!(kw > 0))
        throw UserError("--area: the catalogue holds no " + area + " motor at " + std::to_string(pump.speed) +
                        " rpm of " + FormatNumber(need / 1000.0, 2) + " kW or more");
    if (!(etta > 0 && etta < 100))
        throw UserError("--area: the catalogue motor of " + FormatFloat(kw) +
                        " kW has no efficiency; give --motor-efficiency");
    return {kw, etta};
}

void RunEnergy(Context& ctx, const EnergyArgs& a) {
    const sPumpSelector duty = a.duty.Selector();
    const float density = a.duty.Density();
    sEnergyQuery q;
    q.Profile = Profile(a);
    if (a.staticHead->Given()) q.StaticHead = static_cast<float>(a.staticHead->Value());
    if (!(q.StaticHead >= 0 && q.StaticHead < duty.H))
        throw UserError("--static-head: the static head must be 0 or more and below the duty head");
    q.Tariff = static_cast<float>(ParseNumber(a.tariff, "--tariff"));
    if (!(q.Tariff >= 0)) throw UserError("--tariff: the price of a kWh must be 0 or more");
    if (a.motorClass == "IE2")
        q.Class = MotorClass::IE2;
    else if (a.motorClass == "IE3")
        q.Class = MotorClass::IE3;
    else if (a.motorClass == "IE4")
        q.Class = MotorClass::IE4;
    else
        throw UserError("--motor-class: expected IE2, IE3 or IE4, not '" + a.motorClass + "'");
    if (!a.motorKw.empty()) {
        q.MotorRating = static_cast<float>(ParseNumber(a.motorKw, "--motor-kw"));
        if (!(q.MotorRating > 0)) throw UserError("--motor-kw: the rating must be above 0");
    }
    if (!a.motorEfficiency.empty()) q.MotorEfficiency = Percent(a.motorEfficiency, "--motor-efficiency");
    q.DriveEfficiency = Percent(a.driveEfficiency, "--drive-efficiency") / 100.0f;
    if (!a.variable) a.speed.CheckUsed();
    const sVariableSpeedQuery drive = a.speed.Query();
    if (drive.MaxSpeed > 0) throw UserError("--max-speed: the drive runs at most at the catalogue speed here");
    q.Impeller = drive.Impeller;
    q.MinSpeed = drive.MinSpeed;

    const sPump pump = FindPump(ctx, a.name);
    if (!pump.IsInside(duty))
        throw UserError("the duty point lies outside the curves of " + pump.GetPumpName() +
                        " (see 'korvane select' for pumps that reach it)");
    sEnergyComparison e = Energy::Compare(pump, duty, density, q);
    if (!a.area.empty() && q.MotorRating == 0) {
        float peak = 0;
        for (const auto& m : e.Methods)
            for (const auto& p : m.Points) peak = std::max(peak, p.ShaftPower);
        std::tie(q.MotorRating, q.MotorEfficiency) = CatalogueMotor(pump, a.area, peak);
        if (!a.motorEfficiency.empty()) q.MotorEfficiency = Percent(a.motorEfficiency, "--motor-efficiency");
        e = Energy::Compare(pump, duty, density, q);
    }
    const std::size_t methods = a.variable ? 3 : 2;

    if (a.json) {
        Json out{{"pump", pump.GetPumpName()},
                 {"system",
                  Json{{"StaticHead", JsonFloat(e.System.StaticHead)}, {"Friction", JsonFloat(e.System.Friction)}}},
                 {"MotorRating", JsonFloat(e.MotorRating)},
                 {"MotorEfficiency", JsonFloat(e.MotorEfficiency)},
                 {"Tariff", JsonFloat(q.Tariff)}};
        Json list = Json::array();
        for (std::size_t m = 0; m < methods; ++m) {
            const auto& r = e.Methods[m];
            Json points = Json::array();
            for (const auto& p : r.Points)
                points.push_back(Json{{"FlowFraction", JsonFloat(p.FlowFraction)},
                                      {"Hours", JsonFloat(p.Hours)},
                                      {"Q", JsonFloat(p.Q)},
                                      {"SystemHead", JsonFloat(p.SystemHead)},
                                      {"H", JsonFloat(p.H)},
                                      {"Speed", p.Speed},
                                      {"ShaftPower", JsonFloat(p.ShaftPower)},
                                      {"MotorLoad", JsonFloat(p.MotorLoad)},
                                      {"MotorEfficiency", JsonFloat(p.MotorEfficiency)},
                                      {"InputPower", JsonFloat(p.InputPower)},
                                      {"Energy", JsonFloat(p.Energy)},
                                      {"bReached", p.bReached}});
            list.push_back(Json{{"method", MethodName(r.Method)},
                                {"Energy", JsonFloat(r.Energy)},
                                {"Cost", JsonFloat(r.Cost)},
                                {"bReached", r.bReached},
                                {"points", points}});
        }
        out["methods"] = list;
        std::cout << out.dump(2) << '\n';
        return;
    }

    double hours = 0;
    for (const auto& s : q.Profile) hours += s.Hours;
    std::cout << "Energy of " << pump.GetPumpName() << " for " << FormatFloat(duty.Q) << " m3/h at "
              << FormatFloat(duty.H) << " m, " << FormatNumber(hours, 0) << " h a year in "
              << Counted(q.Profile.size(), "load step") << ", static head " << FormatFloat(q.StaticHead) << " m\n";
    std::cout << "Motor " << FormatFloat(e.MotorRating) << " kW, "
              << (a.area.empty() && a.motorEfficiency.empty() ? a.motorClass + " " : std::string())
              << FormatNumber(e.MotorEfficiency, 1) << " % at rated load"
              << (a.variable ? "; drive " + FormatNumber(q.DriveEfficiency * 100.0, 1) + " %" : std::string())
              << "; tariff " << FormatFloat(q.Tariff) << " per kWh\n";
    const float base = e.Methods[0].Energy;
    TextTable t({"method", "kWh/year", "cost/year", "saving", "note"}, {false, true, true, true, false});
    for (std::size_t m = 0; m < methods; ++m) {
        const auto& r = e.Methods[m];
        t.Add({MethodName(r.Method), FormatNumber(r.Energy, 0), FormatNumber(r.Cost, 2),
               m == 0 || !(base > 0) ? "" : FormatNumber(100.0 * (base - r.Energy) / base, 1) + " %",
               r.bReached ? "" : "misses a load step"});
    }
    t.Print(std::cout);
    std::cout << "\nElectrical input per load step, kW:\n";
    std::vector<std::string> headers{"flow", "hours", "Q m3/h", "system m", "throttle", "trim"};
    std::vector<bool> right(headers.size() + (a.variable ? 2 : 0), true);
    if (a.variable) headers.insert(headers.end(), {"variable", "rpm"});
    TextTable steps(headers, right);
    for (std::size_t i = 0; i < q.Profile.size(); ++i) {
        const auto& p0 = e.Methods[0].Points[i];
        std::vector<std::string> row{FormatNumber(p0.FlowFraction * 100.0, 0) + " %", FormatNumber(p0.Hours, 0),
                                     FormatNumber(p0.Q, 1), FormatNumber(p0.SystemHead, 1)};
        for (std::size_t m = 0; m < methods; ++m) {
            const auto& p = e.Methods[m].Points[i];
            row.push_back(p.bReached ? FormatNumber(p.InputPower / 1000.0, 2) : "-");
        }
        if (a.variable) row.push_back(std::to_string(e.Methods[2].Points[i].Speed));
        steps.Add(row);
    }
    steps.Print(std::cout);
}

}  // namespace

void AddEnergyCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("energy", "yearly energy and cost of a pump: throttle, trim or variable speed");
    auto a = std::make_shared<EnergyArgs>();
    cmd->add_option("NAME", a->name, "pump name, e.g. OH1-65-200-2900")->required();
    a->duty.Add(*cmd, true);
    a->staticHead = AddQuantity(*cmd, "static-head", Quantity::Head,
                                "static head of the system (default 0: all friction); the system curve runs "
                                "through the duty point",
                                false);
    cmd->add_option("--profile", a->profile, "a load step FRACTION:HOURS of the duty flow, e.g. 0.75:3000 (repeat)");
    cmd->add_option("--profile-file", a->profileFile, "load steps from a CSV file of fraction and hours");
    cmd->add_option("--hours", a->hours, "hours a year at the duty point, without a profile");
    cmd->add_option("--tariff", a->tariff, "price of a kWh")->required();
    cmd->add_flag("--variable-speed", a->variable, "compare a variable-speed drive too");
    a->speed.Add(*cmd, false);
    cmd->add_option("--motor-class", a->motorClass, "motor efficiency class: IE2, IE3 or IE4")->capture_default_str();
    cmd->add_option("--motor-kw", a->motorKw, "rated motor power, kW (default: sized for the largest shaft power)");
    cmd->add_option("--motor-efficiency", a->motorEfficiency, "motor efficiency at rated load, % (default: the class)");
    cmd->add_option("--area", a->area, "take the motor from the catalogue for this area class, e.g. \"Safe Area\"");
    cmd->add_option("--drive-efficiency", a->driveEfficiency, "efficiency of the drive, %")->capture_default_str();
    AddJson(*cmd, a->json);
    OnRun(*cmd, ctx, [a, &ctx] { RunEnergy(ctx, *a); });
}

}  // namespace korvane::cli
