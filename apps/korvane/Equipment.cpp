// The driving motor and the parts of a pump set: coupling, baseplate, dimensions, bearings, weight.

#include "Cli.hpp"
#include "Table.hpp"

#include "service/EquipmentService.hpp"
#include "service/FieldLabels.hpp"
#include "service/MotorService.hpp"

#include "korvane/korvane.hpp"

#include <iostream>

namespace korvane::cli {

namespace {

// Option values of one `motor` run. The initializers are what a run gets when an option is left
// out: the safe area, kW, false for the switches. The parser writes into these members after
// AddEquipmentCommands has returned, so the object is shared with the run callback.
struct MotorArgs {
    std::string name, area = AreaClass::SafeArea, derating, recommended, powerUnit = "kW";
    DutyOptions duty;
    std::shared_ptr<QuantityOption> temperature, altitude;
    bool openValve = false, endOfCurve = false, json = false;
};

void RunMotor(Context& ctx, const MotorArgs& a) {
    sMotorRequest r;
    r.name = a.name;
    r.duty = a.duty.Request();
    r.area = a.area;
    r.temperature = a.temperature->Optional();
    r.altitude = a.altitude->Optional();
    r.bOpenValve = a.openValve;
    r.bEndOfCurve = a.endOfCurve;
    r.derating = a.derating;
    r.recommended = a.recommended;
    r.powerUnit = a.powerUnit;
    // The request is complete before the catalogue is opened, and Size is called only once it is
    // open.
    ctx.OpenCatalogue();
    const sMotorResult result = MotorService::Size(r);
    if (a.json) {
        PrintJson(MotorService::ToJson(result));
        return;
    }
    const sMotorSelected& m = result.motor;
    const sDuty& d = result.duty;
    const float shaft = result.ShaftPower;
    std::cout << "Motor for " << result.name << " (" << result.area << ") at " << FormatFloat(d.Q) << " m3/h, "
              << FormatFloat(d.H) << " m\n";
    // The fields named as the page names them.
    const auto row = [](const char* field, const std::string& value, const std::string& unit = "") {
        // The field's key gives the label, and the unit too unless the caller passes one.
        // ShaftPower and PNmin pass kW themselves, because their values are converted in the call.
        const sFieldLabel l = FieldLabels::Of(field);
        return std::vector<std::string>{l.label, value, unit.empty() ? l.unit : unit};
    };
    TextTable t({"field", "value", "unit"}, {false, true, false});
    // Both powers arrive in watts and are divided by 1000, so 7350 becomes 7.35 kW. KW further
    // down is a rating in kW already and is printed as it stands.
    t.Add(row("ShaftPower", FormatNumber(shaft / 1000.0, 2), "kW"));
    t.Add(row("PNmin", FormatNumber(m.PNmin / 1000.0, 2), "kW"));
    t.Add(row("KW", FormatFloat(m.KW)));
    t.Add(row("Frame", m.Frame));
    t.Add(row("rpm", std::to_string(m.rpm)));
    t.Add(row("Speed", std::to_string(m.Speed)));
    t.Add(row("IN", FormatFloat(m.IN)));
    t.Add(row("IS_IN", FormatFloat(m.IS_IN)));
    t.Add(row("Weight", FormatFloat(m.Weight)));
    t.Add(row("PhiD", FormatFloat(m.PhiD)));
    t.Add(row("k", FormatFloat(m.k)));
    t.Print(std::cout);
    std::cout << "Ratings on offer:";
    for (const auto& item : result.options) std::cout << "  " << item;
    std::cout << (result.options.empty() ? "  none\n" : "\n");
}

// `shafts` and `baseplate` stay raw text, as each holds a comma-separated pair that RunEquipment
// splits. An empty text means the option was not given.
struct EquipmentArgs {
    std::string name, shafts, baseplate;
    std::shared_ptr<QuantityOption> length;
    bool json = false;
};

// Demands exactly two parts: "800,400" gives {800, 400}, while "800" or "800,400,10" is a usage
// error. `option` is only the name used in the messages.
std::pair<double, double> Pair(const std::string& text, const std::string& option) {
    const auto parts = SplitList(text);
    if (parts.size() != 2) throw UsageError(option + ": expected two numbers separated by a comma");
    return {ParseNumber(parts[0], option), ParseNumber(parts[1], option)};
}

void RunEquipment(Context& ctx, const EquipmentArgs& a) {
    sEquipmentRequest r;
    r.name = a.name;
    if (!a.shafts.empty()) {
        const auto parts = SplitList(a.shafts);
        if (parts.size() != 2) throw UsageError("--shafts: expected the motor and pump shaft diameters, e.g. 42,32");
        // The motor shaft comes first, the pump shaft second: "42,32" is a 42 motor shaft on a 32
        // pump shaft. Without --shafts the optional stays empty, which the closing hint tests.
        r.shafts.emplace(ParseInt(parts[0], "--shafts"), ParseInt(parts[1], "--shafts"));
    }
    if (!a.baseplate.empty()) r.baseplate = Pair(a.baseplate, "--baseplate");
    r.length = a.length->Optional();
    ctx.OpenCatalogue();
    const Json out = EquipmentService::Lookup(r);
    if (a.json) {
        PrintJson(out);
        return;
    }
    const std::string type = out["type"];
    std::cout << out["name"].get<std::string>() << "  (model " << out["model"].get<std::string>() << ")\n";
    // Prints one object of the result as a table. A null value gives the heading with "none in the
    // catalogue"; a key that is absent is a different case, tested by the calls below, and prints
    // no heading at all.
    const auto section = [](const std::string& title, const Json& j) {
        std::cout << '\n' << title << '\n';
        if (j.is_null()) {
            std::cout << "  none in the catalogue\n";
            return;
        }
        TextTable t({"field", "value", "unit"}, {false, true, false});
        for (const auto& [k, v] : j.items()) {
            // `fits` is a verdict on the row and not a field of it, so it stays out of the table
            // and becomes the note underneath.
            if (k == "fits") continue;
            const sFieldLabel l = FieldLabels::Of(k);
            // A float is narrowed again before it is formatted: 0.1f widened to double reads
            // 0.10000000149, and the cast brings back the short form. Strings are taken without
            // their JSON quotes; integers and booleans go through dump().
            t.Add({l.label,
                   v.is_string()         ? v.get<std::string>()
                   : v.is_number_float() ? FormatFloat(static_cast<float>(v.get<double>()))
                                         : v.dump(),
                   l.unit});
        }
        t.Print(std::cout);
        // contains() has to come first, since reading an absent key of a const object is not
        // allowed. A section without the key gets no note.
        if (j.contains("fits") && !j["fits"].get<bool>())
            std::cout << "  nothing in the table is large enough: its first row is shown\n";
    };
    if (out.contains("dimensions")) section("Dimensions", out["dimensions"]);
    if (out.contains("bearings")) section("Bearings", out["bearings"]);
    if (out.contains("coupling")) section("Coupling", out["coupling"]);
    if (out.contains("baseplate")) section("Baseplate", out["baseplate"]);
    // The length shown is taken from the result and not from the option, so the lookup must
    // deliver `length` whenever it delivers `weightVS4`.
    if (out.contains("weightVS4"))
        std::cout << "\nWeight at a pump length of " << FormatNumber(out["length"].get<double>(), 2)
                  << " m: " << FormatFloat(static_cast<float>(out["weightVS4"].get<double>())) << '\n';
    if (!out.contains("dimensions") && !r.shafts && !r.length)
        std::cout << "Dimensions and bearings are tabulated for OH1 and OH2 pumps; give --shafts for a coupling"
                  << (type == "VS4" ? " or --length for the weight" : "") << ".\n";
}

}  // namespace

// Binds the options of both commands to shared argument objects. Each callback captures its
// pointer by value, which keeps the bound strings alive until the run; `ctx` is captured by
// reference and must outlive the parser's run.
void AddEquipmentCommands(CLI::App& app, Context& ctx) {
    {
        auto* cmd = app.add_subcommand("motor", "size the driving motor of a pump at a duty point");
        auto a = std::make_shared<MotorArgs>();
        AddParameter(*cmd, "motor", "name", a->name);
        a->duty.Add(*cmd, "motor");
        // The web's motor, the data sheet and a project item size for the safe area unless told otherwise.
        AddParameter(*cmd, "motor", "area", a->area);
        // The run dereferences this pointer without a test, also when the option was not typed, so
        // it must be assigned here.
        a->temperature = AddQuantity(*cmd, "motor", "temperature");
        a->altitude = AddQuantity(*cmd, "motor", "altitude");
        AddFlag(*cmd, "motor", "open-valve", a->openValve);
        AddFlag(*cmd, "motor", "end-of-curve", a->endOfCurve);
        AddParameter(*cmd, "motor", "derating", a->derating);
        AddParameter(*cmd, "motor", "recommended", a->recommended);
        AddParameter(*cmd, "motor", "power-unit", a->powerUnit);
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a, &ctx] { RunMotor(ctx, *a); });
    }
    {
        auto* cmd =
            app.add_subcommand("equipment", "coupling, baseplate, dimensions, bearings and VS4 weight of a pump");
        auto a = std::make_shared<EquipmentArgs>();
        AddParameter(*cmd, "equipment", "name", a->name);
        AddParameter(*cmd, "equipment", "shafts", a->shafts);
        AddParameter(*cmd, "equipment", "baseplate", a->baseplate);
        a->length = AddQuantity(*cmd, "equipment", "length");
        AddJson(*cmd, a->json);
        OnRun(*cmd, ctx, [a, &ctx] { RunEquipment(ctx, *a); });
    }
}

}  // namespace korvane::cli
