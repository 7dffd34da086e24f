// The driving motor and the parts of a pump set: coupling, baseplate, dimensions, bearings, weight.

#include "Cli.hpp"
#include "Table.hpp"

#include "korvane/korvane.hpp"

#include <iostream>

namespace korvane::cli {

namespace {

struct MotorArgs {
    std::string name, area, derating, recommended, powerUnit = "kw";
    DutyOptions duty;
    std::shared_ptr<QuantityOption> temperature, altitude;
    bool openValve = false, endOfCurve = false, json = false;
};

void RunMotor(Context& ctx, const MotorArgs& a) {
    sMotorSelector s;
    s.AreaClassification = a.area;
    s.Q = a.duty.Q();
    s.H = a.duty.H();
    s.viscosity = a.duty.Viscosity();
    s.bViscosity = s.viscosity != 1.0f;
    s.Density = a.duty.Density();
    s.Temperature = a.temperature->Given() ? static_cast<float>(a.temperature->Value()) : 20.0f;
    s.Altitude = a.altitude->Given() ? static_cast<float>(a.altitude->Value()) : 0.0f;
    // The deratings fall linearly and reach nothing at about 173 C and 14 km; beyond, the sizing would
    // pick the smallest motor for a negative need.
    if (!(sPump::GetFT(s.Temperature) > 0))
        throw UserError("--temperature: at " + FormatFloat(s.Temperature) +
                        " C the temperature derating leaves no motor power");
    if (!(sPump::GetFA(s.Altitude) > 0))
        throw UserError("--altitude: at " + FormatNumber(s.Altitude, 0) +
                        " m the altitude derating leaves no motor power");
    s.bOpenValved = a.openValve;
    s.bMotorSizingBasedOnEndCurve = a.endOfCurve;
    // The library quietly ignores texts it cannot read; a typing mistake here is better reported.
    if (!a.derating.empty()) {
        if (!(ParseNumber(a.derating, "--derating") > 0)) throw UserError("--derating: the factor must be above 0");
        s.DeratingFactor = a.derating;
    }
    if (!a.recommended.empty()) {
        const auto space = a.recommended.find(' ');
        if (space == std::string::npos)
            throw UserError("--recommended: expected a rating and a unit, such as \"15 kw\" or \"20 hp\"");
        ParseNumber(a.recommended.substr(0, space), "--recommended");
        CheckUnit(Quantity::Power, a.recommended.substr(space + 1), "--recommended");
        s.RecommendedPower = a.recommended;
    }
    CheckUnit(Quantity::Power, a.powerUnit, "--power-unit");

    const sPump pump = FindPump(ctx, a.name);
    s.type = pump.type;
    s.Speed = pump.speed;
    const sMotorSelected m = pump.SelectMotor(s);

    // The ratings offered instead: every motor at least as large as the shaft power.
    float shaft = pump.GetPower(s.Q, s.H, s.viscosity, s.Density);
    if (s.bOpenValved || s.bMotorSizingBasedOnEndCurve) {
        const float qe = pump.GetQEnd(s.Q, s.H, s.viscosity), he = pump.GetHEnd(s.Q, s.H, s.viscosity);
        shaft = pump.GetPower(qe, he, s.viscosity, s.Density);
    }
    DefaultUnits::Reset();
    DefaultUnits::Power = a.powerUnit;
    MemoryComboBox options;
    Motor::SetPowerOptions(options, a.area, pump.speed, shaft);

    if (a.json) {
        std::cout << Json{{"pump", pump.GetPumpName()},
                          {"ShaftPower", JsonFloat(shaft)},
                          {"PNmin", JsonFloat(m.PNmin)},
                          {"KW", JsonFloat(m.KW)},
                          {"rpm", m.rpm},
                          {"Speed", m.Speed},
                          {"Frame", m.Frame},
                          {"IN", JsonFloat(m.IN)},
                          {"IS_IN", JsonFloat(m.IS_IN)},
                          {"Weight", JsonFloat(m.Weight)},
                          {"PhiD", JsonFloat(m.PhiD)},
                          {"k", JsonFloat(m.k)},
                          {"PowerOptions", options.Items}}
                         .dump(2)
                  << '\n';
        return;
    }
    std::cout << "Motor for " << pump.GetPumpName() << " (" << a.area << ") at " << FormatFloat(s.Q) << " m3/h, "
              << FormatFloat(s.H) << " m\n";
    TextTable t({"field", "value", "unit"}, {false, true, false});
    t.Add({"shaft power", FormatNumber(shaft / 1000.0, 2), "kW"});
    t.Add({"PNmin", FormatNumber(m.PNmin / 1000.0, 2), "kW required"});
    t.Add({"KW", FormatFloat(m.KW), "kW rated"});
    t.Add({"Frame", m.Frame, ""});
    t.Add({"rpm", std::to_string(m.rpm), "speed class"});
    t.Add({"Speed", std::to_string(m.Speed), "rpm rated"});
    t.Add({"IN", FormatFloat(m.IN), "A"});
    t.Add({"IS_IN", FormatFloat(m.IS_IN), "x IN"});
    t.Add({"Weight", FormatFloat(m.Weight), "kg"});
    t.Add({"PhiD", FormatFloat(m.PhiD), "shaft diameter"});
    t.Add({"k", FormatFloat(m.k), "length"});
    t.Print(std::cout);
    std::cout << "Ratings on offer:";
    for (const auto& item : options.Items) std::cout << "  " << item;
    std::cout << (options.Items.empty() ? "  none\n" : "\n");
}

struct EquipmentArgs {
    std::string name, shafts, baseplate;
    std::shared_ptr<QuantityOption> length;
    bool json = false;
};

std::pair<double, double> Pair(const std::string& text, const std::string& option) {
    const auto parts = SplitList(text);
    if (parts.size() != 2) throw UserError(option + ": expected two numbers separated by a comma");
    return {ParseNumber(parts[0], option), ParseNumber(parts[1], option)};
}

void RunEquipment(Context& ctx, const EquipmentArgs& a) {
    std::optional<std::pair<std::int32_t, std::int32_t>> shafts;
    if (!a.shafts.empty()) {
        const auto parts = SplitList(a.shafts);
        if (parts.size() != 2) throw UserError("--shafts: expected the motor and pump shaft diameters, e.g. 42,32");
        shafts.emplace(ParseInt(parts[0], "--shafts"), ParseInt(parts[1], "--shafts"));
        if (shafts->first <= 0 || shafts->second <= 0) throw UserError("--shafts: the diameters must be above 0");
    }
    std::optional<std::pair<double, double>> plate;
    if (!a.baseplate.empty()) {
        plate = Pair(a.baseplate, "--baseplate");
        if (!(plate->first > 0 && plate->second > 0)) throw UserError("--baseplate: the dimensions must be above 0");
    }
    std::optional<double> length;
    if (a.length->Given()) {
        length = a.length->Value();
        if (!(*length > 0)) throw UserError("--length: the pump length must be above 0");
    }

    const sPump pump = FindPump(ctx, a.name);
    const bool overhung = pump.type == "OH1" || pump.type == "OH2";
    if (plate && !overhung) throw UserError("--baseplate: baseplates are chosen for OH1 and OH2 pumps only");
    if (length && pump.type != "VS4") throw UserError("--length: the weight by length is for VS4 pumps only");

    Json out{{"pump", pump.GetPumpName()}, {"model", pump.GetModel()}};
    if (overhung) {
        const sPumpDimensionOH d = pump.GetPumpDimensionOH();
        out["dimensions"] = Json{{"PhiInlet", d.PhiInlet}, {"PhiOutlet", d.PhiOutlet}, {"Weight", JsonFloat(d.Weight)},
                                 {"d", JsonFloat(d.d)},    {"f", JsonFloat(d.f)},      {"a", JsonFloat(d.a)},
                                 {"L5", JsonFloat(d.L5)},  {"h1", JsonFloat(d.h1)},    {"h2", JsonFloat(d.h2)}};
        const sTechnicalOH t = pump.GetTechnicalOH();
        out["bearings"] =
            Json{{"BearingSizeMotorSide", t.BearingSizeMotorSide}, {"BearingSizePumpSide", t.BearingSizePumpSide}};
    }
    if (shafts) {
        const auto c = Couplings::SelectCoupling(shafts->first, shafts->second);
        out["coupling"] = c ? Json{{"size", c->size},
                                   {"TkN", c->TkN},
                                   {"MotorSideBoreDia", c->MotorSideBoreDia},
                                   {"PumpSideBoreDia", c->PumpSideBoreDia},
                                   {"SpacerLZ", c->SpacerLZ},
                                   {"SpacerBetweenShaft", c->SpacerBetweenShaft},
                                   {"Weight", JsonFloat(c->Weight)}}
                            : Json(nullptr);
    }
    if (plate) {
        const auto toJson = [](const auto& b) {
            return Json{{"BasePlateNumber", JsonFloat(b.BasePlateNumber)},
                        {"NumberOfHolesPerSide", b.NumberOfHolesPerSide},
                        {"l1", JsonFloat(b.l1)},
                        {"l2", JsonFloat(b.l2)},
                        {"l3", JsonFloat(b.l3)},
                        {"l4", JsonFloat(b.l4)},
                        {"l5", JsonFloat(b.l5)},
                        {"l6", JsonFloat(b.l6)},
                        {"Weight", JsonFloat(b.Weight)}};
        };
        const auto L1 = static_cast<float>(plate->first), L2 = static_cast<float>(plate->second);
        if (pump.type == "OH1") {
            const auto b = BasePlateOH1::SelectBasePlate(L1, L2);
            out["baseplate"] = b ? toJson(*b) : Json(nullptr);
        } else {
            const auto b = BasePlateOH2::SelectBasePlate(L1, L2);
            out["baseplate"] = b ? toJson(*b) : Json(nullptr);
        }
    }
    if (length) out["weightVS4"] = JsonFloat(pump.GetWeightVS4(static_cast<float>(*length)));

    if (a.json) {
        std::cout << out.dump(2) << '\n';
        return;
    }
    std::cout << pump.GetPumpName() << "  (model " << pump.GetModel() << ")\n";
    const auto section = [](const std::string& title, const Json& j) {
        std::cout << '\n' << title << '\n';
        if (j.is_null()) {
            std::cout << "  none in the catalogue\n";
            return;
        }
        TextTable t({"field", "value"}, {false, true});
        for (const auto& [k, v] : j.items())
            t.Add({k, v.is_string()         ? v.get<std::string>()
                      : v.is_number_float() ? FormatFloat(static_cast<float>(v.get<double>()))
                                            : v.dump()});
        t.Print(std::cout);
    };
    if (out.contains("dimensions")) section("Dimensions", out["dimensions"]);
    if (out.contains("bearings")) section("Bearings", out["bearings"]);
    if (out.contains("coupling")) section("Coupling", out["coupling"]);
    if (out.contains("baseplate")) section("Baseplate", out["baseplate"]);
    if (out.contains("weightVS4"))
        std::cout << "\nWeight at a pump length of " << FormatNumber(*length, 2)
                  << " m: " << FormatFloat(static_cast<float>(out["weightVS4"].get<double>())) << '\n';
    if (!overhung && !shafts && !length)
        std::cout << "Dimensions and bearings are tabulated for OH1 and OH2 pumps; give --shafts for a coupling"
                  << (pump.type == "VS4" ? " or --length for the weight" : "") << ".\n";
}

}  // namespace

void AddEquipmentCommands(CLI::App& app, Context& ctx) {
    {
        auto* cmd = app.add_subcommand("motor", "size the driving motor of a pump at a duty point");
        auto a = std::make_shared<MotorArgs>();
        cmd->add_option("NAME", a->name, "pump name, e.g. OH1-65-200-2900")->required();
        a->duty.Add(*cmd, true);
        cmd->add_option("--area", a->area, "\"Safe Area\" or a hazardous-area class, e.g. \"EExd II T4\"")->required();
        a->temperature = AddQuantity(*cmd, "temperature", Quantity::Temperature,
                                     "temperature for the derating (default 20 C)", false);
        a->altitude = AddQuantity(*cmd, "altitude", Quantity::Length, "site altitude (default 0 m)", false);
        cmd->add_flag("--open-valve", a->openValve, "size at the end of the curve");
        cmd->add_flag("--end-of-curve", a->endOfCurve,
                      "size at the end of the curve, ignoring --derating and --recommended");
        cmd->add_option("--derating", a->derating, "a factor that replaces the power margin, e.g. 1.1");
        cmd->add_option("--recommended", a->recommended, "a rating chosen instead, e.g. \"15 kw\"");
        cmd->add_option("--power-unit", a->powerUnit, "unit of the ratings on offer: kw or hp")->capture_default_str();
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a, &ctx] { RunMotor(ctx, *a); });
    }
    {
        auto* cmd =
            app.add_subcommand("equipment", "coupling, baseplate, dimensions, bearings and VS4 weight of a pump");
        auto a = std::make_shared<EquipmentArgs>();
        cmd->add_option("NAME", a->name, "pump name, e.g. OH1-65-200-2900")->required();
        cmd->add_option("--shafts", a->shafts, "motor and pump shaft diameters for the coupling, e.g. 42,32");
        cmd->add_option("--baseplate", a->baseplate, "required baseplate dimensions L1,L2 (OH1, OH2)");
        a->length = AddQuantity(*cmd, "length", Quantity::Length, "pump length for the VS4 weight", false);
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a, &ctx] { RunEquipment(ctx, *a); });
    }
}

}  // namespace korvane::cli
