/*
 * Turns a request for a pump's yearly energy into a checked query, runs the comparison and writes
 * the answer as JSON. Compare fills one sEnergyAnswer step by step; the duty, load profile,
 * system, tariff, motor and drive are settled before the pump is looked up, and a value it rejects
 * ends the call with a RequestError naming the parameter. The answer keeps the query beside the
 * results, because ToJson needs it to tell how the drive losses were assumed. Methods decides
 * which results are written.
 */
#include "service/EnergyService.hpp"

#include "service/RequestError.hpp"

#include <algorithm>
#include <cmath>

namespace korvane {

namespace {

// The negated test also refuses NaN, for which both comparisons are false; 0 and 100 themselves
// are refused too. The result is still a percentage, so a caller that needs a fraction divides it.
float Percent(double v, const char* parameter) {
    if (!(v > 0 && v < 100)) throw RequestError(parameter, "expected a percentage above 0 and below 100");
    return static_cast<float>(v);
}

// A catalogue motor of the area class for the peak shaft power (W): its rating (kW) and efficiency (%).
std::pair<float, float> CatalogueMotor(const sPump& pump, const std::string& area, float peak) {
    // In W like the peak; the message below turns it into whole kW rounded up, so 11200 W reads as
    // 12 kW.
    const auto need = static_cast<float>(Energy::GetRequiredPower(peak));
    // Both stay 0 when no motor is found, and the rating test below relies on that.
    float kw = 0, etta = 0;
    if (area == AreaClass::SafeArea) {
        // The comma keeps both assignments under the if; a semicolon there would read m without a
        // motor.
        if (const auto m = MotorSafeArea::SelectMotor(pump.speed, need)) kw = m->KW, etta = m->Etta;
    } else if (const auto m = Motor::SelectMotor(area, pump.speed, need)) {
        kw = m->KW, etta = m->Etta;
    }
    if (!(kw > 0))
        throw NotFoundError("the catalogue holds no " + area + " motor at " + std::to_string(pump.speed) + " rpm of " +
                            std::to_string(static_cast<int>(std::ceil(need / 1000))) + " kW or more");
    if (!(etta > 0 && etta < 100))
        throw RequestError("motor-efficiency", "the catalogue motor has no efficiency; give one");
    return {kw, etta};
}

}  // namespace

// Needs a finished comparison, since trimming is offered by its result. The fixed index 1 has to
// agree with the value of ControlMethod::Trim, because ToJson finds the same entries by casting
// the enum.
std::vector<ControlMethod> EnergyService::Methods(const sEnergyAnswer& a) {
    std::vector<ControlMethod> out{ControlMethod::Throttle};
    if (a.comparison.Methods[1].bApplies) out.push_back(ControlMethod::Trim);
    if (a.variableSpeed) out.push_back(ControlMethod::VariableSpeed);
    return out;
}

// Both flags can be set for one step; a step without flags gives an empty list.
std::vector<std::string> EnergyService::Flags(const sLoadResult& p) {
    std::vector<std::string> out;
    if (p.bBelowMinFlow) out.emplace_back("below-min-flow");
    if (p.bViscosityRange) out.emplace_back("viscosity-range");
    return out;
}

std::string EnergyService::MethodName(ControlMethod method) {
    switch (method) {
        case ControlMethod::Throttle:
            return "throttle";
        case ControlMethod::Trim:
            return "trim";
        case ControlMethod::VariableSpeed:
            return "variable speed";
    }
    // Reached only by a value outside the enumerators above. With no default label, a compiler
    // that checks switches can point out a newly added method.
    return "";
}

// The order matters: the static head is checked against the resolved duty head, and the motor
// source is set first from the class and then overwritten by a stronger choice.
sEnergyAnswer EnergyService::Compare(const sEnergyRequest& r) {
    sEnergyAnswer a;
    a.duty = Duty::Resolve(r.duty);
    a.variableSpeed = r.drive.variableSpeed;
    sEnergyQuery& q = a.query;
    q.Profile = r.profile;
    for (std::size_t i = 0; i < q.Profile.size(); ++i) {
        const sLoadPoint& step = q.Profile[i];
        // Counted from 1 for the reader, so the first element is "load step 1".
        const std::string name = "load step " + std::to_string(i + 1);
        if (!(step.FlowFraction > 0 && step.FlowFraction <= 1))
            throw RequestError("profile",
                               "a flow fraction must be above 0 and at most 1 (0.75 for 75 % of the duty), "
                               "as " +
                                   name + " is not");
        // Comes after the range test, so 0 or a negative fraction gets the general message and
        // only a small positive one, such as 0.005, gets this one.
        if (step.FlowFraction < kMinFlowFraction)
            throw RequestError("profile", name +
                                              ": a flow below 1 % of the duty flow is a pump at shut-off, not a "
                                              "duty; leave the step out");
        // Zero hours are allowed. An infinite figure passes here but fails the test on the sum.
        if (!(step.Hours >= 0)) throw RequestError("profile", name + ": the hours must be 0 or more");
    }
    if (q.Profile.empty()) {
        if (!r.hours) throw RequestError("hours", "give the hours a year at the duty point, or a load profile");
        if (!(*r.hours >= 0 && *r.hours <= 8784)) throw RequestError("hours", "expected 0 to 8784 hours a year");
        // Hours without a profile become a single step at full duty flow: 8000 hours give {1,
        // 8000}, so the comparison has at least one step in either case.
        q.Profile.push_back({1, static_cast<float>(*r.hours)});
    } else if (r.hours) {
        throw RequestError("hours", "the load profile already gives the hours");
    }
    // The limit holds for the sum as well as for a single step: 6000 and 3000 hours pass one by
    // one, but their 9000 are refused.
    double hours = 0;
    for (const auto& step : q.Profile) hours += step.Hours;
    if (hours > 8784) throw RequestError("profile", "the load steps add up to more hours than a year has");
    if (r.staticHead) {
        q.StaticHead = static_cast<float>(Quantities::Working(*r.staticHead, Quantity::Head, "static-head"));
        // Strictly below the duty head, so that some head is left for friction: a 50 m duty with
        // 20 m static leaves 30 m at the duty flow.
        if (!(q.StaticHead >= 0 && q.StaticHead < a.duty.H))
            throw RequestError("static-head", "the static head must be 0 or more and below the duty head");
    }
    // An infinite price would pass the first comparison, so it needs the second; NaN fails the
    // first.
    if (!(r.tariff >= 0 && std::isfinite(r.tariff)))
        throw RequestError("tariff", "the price of a kWh must be 0 or more");
    q.Tariff = static_cast<float>(r.tariff);
    // The match is exact, so "ie3" is refused, and the class must be valid even when a rating and
    // an efficiency are given.
    if (r.motorClass == "IE2")
        q.Class = MotorClass::IE2;
    else if (r.motorClass == "IE3")
        q.Class = MotorClass::IE3;
    else if (r.motorClass == "IE4")
        q.Class = MotorClass::IE4;
    else
        throw RequestError("motor-class", "expected IE2, IE3 or IE4, not '" + r.motorClass + "'");
    a.motor = r.motorClass + " class";
    if (r.motorKw) {
        if (!(*r.motorKw > 0 && *r.motorKw < 1e6)) throw RequestError("motor-kw", "the rating must be above 0");
        q.MotorRating = static_cast<float>(*r.motorKw);
        a.motor = "given";
    }
    // Stays a percentage, while the drive efficiency below is stored as a fraction: 96 becomes
    // 0.96. An efficiency without a rating leaves the class as the motor's source.
    if (r.motorEfficiency) q.MotorEfficiency = Percent(*r.motorEfficiency, "motor-efficiency");
    if (r.driveEfficiency)
        q.DriveEfficiency = Percent(*r.driveEfficiency, "drive-efficiency") / 100.0f;
    else
        q.bDriveTable = true;
    const sVariableSpeedQuery drive = SystemService::Resolve(r.drive);
    // Only the impeller and the least speed go into the query, so a top speed is refused rather
    // than silently dropped.
    if (drive.MaxSpeed > 0) throw RequestError("max-speed", "the drive runs at most at the catalogue speed here");
    q.Impeller = drive.Impeller;
    q.MinSpeed = drive.MinSpeed;

    const sPump pump = SelectService::FindPump(r.name);
    // The answer carries the name the found pump reports, not the text of the request.
    a.name = pump.GetPumpName();
    const sPumpSelector duty = a.duty.Selector();
    if (!Energy::HoldsDuty(pump, duty))
        throw RequestError("flow", "the duty point lies outside the curves of " + a.name +
                                       " (see 'korvane select' for pumps that reach it)");
    a.comparison = Energy::Compare(pump, duty, a.duty.density, q);
    // A given rating takes precedence over the area class, and no catalogue motor is then looked
    // up.
    if (!r.area.empty() && !r.motorKw) {
        // The catalogue motor is chosen for the largest shaft power, as a sized one would be.
        const auto [kw, etta] = CatalogueMotor(pump, r.area, a.comparison.PeakShaftPower);
        q.MotorRating = kw;
        if (!r.motorEfficiency) q.MotorEfficiency = etta;
        a.motor = "catalogue";
        // The first run supplied the peak shaft power but assumed another motor. The second run
        // replaces all its figures with those for the catalogue rating, keeping an efficiency the
        // request gave.
        a.comparison = Energy::Compare(pump, duty, a.duty.density, q);
    }
    return a;
}

Json EnergyService::ToJson(const sEnergyAnswer& a) {
    Json units = Duty::Units();
    for (const char* key : {"Q"}) units[key] = "m3/h";
    for (const char* key : {"StaticHead", "SystemHead", "H"}) units[key] = "m";
    for (const char* key : {"ShaftPower", "InputPower"}) units[key] = "W";
    for (const char* key : {"MotorEfficiency", "DriveEfficiency"}) units[key] = "%";
    units["MotorRating"] = "kW";
    units["Energy"] = "kWh/year";
    units["Cost"] = "money/year";
    units["Tariff"] = "money/kWh";
    units["Hours"] = "h/year";
    units["Speed"] = "rpm";
    // The units are moved into the document here, so a new key's unit must be added above this
    // line.
    Json doc = JsonDocument::New(std::move(units));
    const sEnergyComparison& e = a.comparison;
    doc["name"] = a.name;
    doc["duty"] = Duty::ToJson(a.duty);
    doc["system"] = Json{{"StaticHead", JsonFloat(e.System.StaticHead)}, {"Friction", JsonFloat(e.System.Friction)}};
    doc["motor"] = Json{{"source", a.motor},
                        {"MotorRating", JsonFloat(e.MotorRating)},
                        {"MotorEfficiency", JsonFloat(e.MotorEfficiency)}};
    // Without a drive there are no drive losses; with the part-load table there is no one figure.
    if (!a.variableSpeed)
        doc["DriveEfficiency"] = JsonFloat(100.0f);
    else if (a.query.bDriveTable)
        doc["DriveEfficiency"] = nullptr;
    else
        doc["DriveEfficiency"] = JsonFloat(a.query.DriveEfficiency * 100);
    // Follows the same three cases as the efficiency above, so a null efficiency goes with
    // "part-load table".
    doc["driveSource"] = !a.variableSpeed ? "none" : a.query.bDriveTable ? "part-load table" : "given";
    doc["Tariff"] = JsonFloat(a.query.Tariff);
    // This flag belongs to the whole comparison; the load steps carry their own. Both branches
    // build a vector, so the key holds an array even when nothing is flagged.
    doc["flags"] = e.bViscosityRange ? std::vector<std::string>{"viscosity-range"} : std::vector<std::string>{};
    Json methods = Json::array();
    for (const ControlMethod m : Methods(a)) {
        // The enum value is the index, so the results must be stored in the enum's order.
        const sEnergyResult& r = e.Methods[static_cast<std::size_t>(m)];
        Json points = Json::array();
        for (const auto& p : r.Points)
            points.push_back(Json{{"FlowFraction", JsonFloat(p.FlowFraction)},
                                  {"Hours", JsonFloat(p.Hours)},
                                  {"Q", JsonFloat(p.Q)},
                                  {"SystemHead", JsonFloat(p.SystemHead)},
                                  {"bReached", p.bReached},
                                  {"H", JsonFloat(p.H)},
                                  {"Speed", p.Speed},
                                  {"ShaftPower", JsonFloat(p.ShaftPower)},
                                  {"MotorLoad", JsonFloat(p.MotorLoad)},
                                  {"MotorEfficiency", JsonFloat(p.MotorEfficiency)},
                                  {"DriveEfficiency", JsonFloat(p.DriveEfficiency * 100)},
                                  {"InputPower", JsonFloat(p.InputPower)},
                                  {"Energy", JsonFloat(p.Energy)},
                                  {"flags", Flags(p)}});
        // The points can be moved out because each pass of the loop builds a new array.
        methods.push_back(Json{{"method", MethodName(r.Method)},
                               {"Energy", JsonFloat(r.Energy)},
                               {"Cost", JsonFloat(r.Cost)},
                               {"bReached", r.bReached},
                               {"points", std::move(points)}});
    }
    doc["methods"] = std::move(methods);
    return doc;
}

}  // namespace korvane
