#include "korvane/project/ItemDataSheet.hpp"

#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/RatingFigures.hpp"
#include "korvane/project/ItemUnits.hpp"
#include "korvane/project/ProjectDate.hpp"

namespace korvane {

namespace {

// NaN and infinity become "-", so a figure that could not be calculated never reaches the number
// formatting.
std::string N(float v, std::int32_t decimals) {
    return std::isfinite(v) ? Maths::FormatedString(v, decimals) : "-";
}

// A typed value with its unit, or "-" when the item leaves it empty.
std::string Typed(const std::string& value, const std::string& unit) {
    if (value.empty()) return "-";
    return unit.empty() ? value : value + " " + unit;
}

// The fallback is copied into the returned string, so a caller may pass the c_str() of a string
// that only has to live until the call ends.
std::string Or(const std::string& text, const char* fallback = "-") {
    return text.empty() ? std::string(fallback) : text;
}

std::string Join(const std::vector<std::string>& words) {
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : "; ") + w;
    return out;
}

std::string Defects(const sPumpSpec& s) {
    std::vector<std::string> words;
    if (s.DefectNPSH) words.push_back("NPSH margin not met");
    if (s.DefectAllowableRegion) words.push_back("flow outside the allowable region (0.3 to 1.2 x BEP flow)");
    if (s.DefectPreferedRegion) words.push_back("flow outside the preferred region (0.7 to 1.1 x BEP flow)");
    if (s.DefectFreelanceQH) words.push_back("head curve too flat at the duty flow");
    if (s.DefectNotHExcessive5) words.push_back("too little head reserve");
    if (s.DefectViscosityRange) words.push_back("viscosity correction outside the method's range");
    if (s.DefectOverLargest) words.push_back("rated impeller larger than the pump's largest");
    if (words.empty()) return "none";
    return Join(words);
}

// The same findings as a customer reads them.
std::string Notes(const sPumpSpec& s, float ratio = 0) {
    std::vector<std::string> words;
    if (s.DefectNPSH)
        words.push_back(ratio > 0 ? "the NPSH available is less than " + Maths::FormatedString(ratio, 2) +
                                        " times the NPSH required"
                                  : "the NPSH available leaves less than the usual margin over the NPSH required");
    if (s.DefectAllowableRegion) words.push_back("the duty lies outside the pump's allowable operating range");
    if (s.DefectPreferedRegion)
        words.push_back("the duty lies outside the preferred operating range (70 to 110 % of best-efficiency flow)");
    if (s.DefectFreelanceQH) words.push_back("the head curve is flat at the duty flow");
    if (s.DefectNotHExcessive5) words.push_back("the largest impeller gives little head above the duty");
    if (s.DefectViscosityRange) words.push_back("the viscous performance is estimated beyond the usual method's range");
    if (s.DefectOverLargest) words.push_back("the impeller needed is larger than the pump's largest");
    if (words.empty()) return "none";
    return Join(words);
}

using Rows = std::vector<std::vector<std::string>>;

std::string Counted(std::int32_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The set, the drive, the system, the further duty points and the year's energy, where the item has them.
void AddArrangement(sDataSheet& sheet, const sProjectItem& item, const sItemRating& r, const ShownUnits& u) {
    const sPump& run = r.Running.speed > 0 ? r.Running : r.Pump;
    Rows set;
    if (r.Working > 1 || r.Standby > 0)
        set.push_back({"Pumps", Counted(r.Working, "pump", "pumps") + " at work" +
                                    (r.Working > 1 ? (r.bSeries ? " in series" : " in parallel") : "") +
                                    (r.Standby > 0 ? ", " + std::to_string(r.Standby) + " on standby" : "")});
    if (r.Frequency != 50)
        set.push_back({"Speed at " + std::to_string(r.Frequency) + " Hz",
                       std::to_string(r.Pump.speed) + " rpm of the catalogue runs at " +
                           std::to_string(ItemRating::SpeedAt(r.Pump.speed, r.Frequency)) + " rpm (affinity laws)"});
    if (r.bVariableSpeed) {
        const auto& a = item.Arrangement;
        std::string drive =
            "variable speed, " + std::string(a.Impeller == "trimmed" ? "trimmed" : "largest") + " impeller";
        if (r.Speed == SpeedStatus::Found)
            drive += ", " + std::to_string(run.speed) + " rpm at the rated point";
        else
            drive += r.Speed == SpeedStatus::AboveMaxSpeed   ? ": the rated point lies above the highest speed"
                     : r.Speed == SpeedStatus::BelowMinSpeed ? ": the rated point lies below the lowest speed"
                                                             : ": no speed meets the rated point";
        set.push_back({"Drive", drive});
        if (!a.MinSpeed.empty() || !a.MaxSpeed.empty())
            set.push_back({"Speed range", Or(a.MinSpeed, "0") + " to " + Or(a.MaxSpeed, "pump speed") + " rpm"});
    }
    if (r.System)
        set.push_back({"System curve", u.Head(r.System->StaticHead, 2) + " static head, through the rated point"});
    const sPumpSetCheck& c = r.Set;
    if (c.DefectRunOut)
        set.push_back({"Run-out", "with " + Counted(c.RunOutRunning, "pump", "pumps") + " at work each runs out " +
                                      "beyond the end of its curve, " + u.Flow(c.RunOutQ, 1) + " at " +
                                      u.Head(c.RunOutH, 1)});
    if (c.DefectShutOff) set.push_back({"Shut-off", "the static head reaches the pumps' shut-off head"});
    if (c.DefectRunOutNPSH) set.push_back({"Run-out NPSH", "the NPSH margin is not met at the run-out point"});
    if (c.DefectRunOutMotor)
        set.push_back({"Run-out power", u.Power(c.RunOutPower / 1000.0f, 2) + " at the run-out point is more than " +
                                            "the motor sized for the duty gives"});
    if (!set.empty()) sheet.Sections.push_back({"Arrangement", {}, set});

    if (!r.Points.empty()) {
        Rows points;
        const auto row = [&](const std::string& name, float Q, float H, float given, std::int32_t speed,
                             const sPumpSpec& spec, float power, bool reached) {
            const auto npshr = RatingFigures::NPSHRequired(r.Pump.type, spec);
            std::string note = !reached ? "not reached" : spec.bRed ? Notes(spec, r.NPSHRatio) : "";
            if (reached && given > H * 1.0001f)
                note = "valve takes " + u.Head(given - H, 1) + (note.empty() ? "" : "; " + note);
            points.push_back({name, u.Flow(Q, 1), u.Head(H, 1), reached ? std::to_string(speed) : "-",
                              reached ? N(spec.Efficiency, 1) : "-", reached ? u.Power(power / 1000.0f, 2) : "-",
                              reached && npshr ? u.Head(*npshr, 2) : "-", note.empty() ? "-" : note});
        };
        row("Rated", r.Selector.Q, r.Selector.H, r.Selector.H, run.speed, r.Spec, r.ShaftPower, true);
        for (const auto& p : r.Points) row(p.Name, p.Q, p.H, p.HGiven, p.Speed, p.Spec, p.ShaftPower, p.bReached);
        sheet.Sections.push_back({"Duty points",
                                  {"Point", "Flow", "Head", "rpm", "Eff. %", "Power", "NPSHr", "Notes"},
                                  points,
                                  true,
                                  0,
                                  {1.0f, 1.1f, 1.0f, 0.6f, 0.6f, 0.9f, 0.8f, 2.4f}});
    }

    if (r.Energy || !r.EnergyNote.empty()) {
        Rows energy;
        if (r.Energy) {
            static const char* names[] = {"Throttled", "Trimmed impeller", "Variable speed"};
            for (const auto& m : r.Energy->Methods) {
                if (!m.bApplies) continue;
                // A fixed-speed item shows the drive as the choice it could make; a driven one the valve.
                energy.push_back(
                    {names[static_cast<std::size_t>(m.Method)],
                     (m.bReached ? N(m.Energy, 0) + " kWh a year" : std::string("a load step is not delivered")) +
                         (r.Tariff > 0 && m.bReached ? ", " + N(m.Cost, 0) + " a year" : "")});
            }
            energy.push_back({"Motor", u.Power(r.Energy->MotorRating, 2) + ", " + N(r.Energy->MotorEfficiency, 1) +
                                           " % at rated load"});
            if (r.Working > 1)
                energy.push_back({"Each pump at work", "figures of one pump; the set takes " +
                                                           std::to_string(r.Working) + " times as much"});
        } else {
            energy.push_back({"Energy", r.EnergyNote});
        }
        sheet.Sections.push_back({"Energy over the load profile", {}, energy});
    }
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Build picks entries by index: inserting or moving a heading here means changing the
// h[...] numbers there too.
const std::vector<std::string>& ItemDataSheet::Headings() {
    static const std::vector<std::string> headings = {"Process data",
                                                      "Site conditions",
                                                      "Rating",
                                                      "Motor",
                                                      "Coupling and baseplate",
                                                      "Dimensions, bearings and weight",
                                                      "Shaft seal",
                                                      "Materials",
                                                      "Spare parts",
                                                      "Scope of supply"};
    return headings;
}

std::int32_t ItemDataSheet::Frequency(std::int32_t speed) {
    // A motor runs a few percent below its synchronous speed 120 f / poles.
    for (const std::int32_t f : {50, 60})
        for (const std::int32_t poles : {2, 4, 6, 8}) {
            const double sync = 120.0 * f / poles;
            if (speed <= sync && speed >= 0.93 * sync) return f;
        }
    return 0;
}

sDataSheet ItemDataSheet::Build(const sProject& project, std::size_t index, const sItemRating& r, bool bInternal) {
    const sProjectItem& item = project.ProjectItems.at(index);
    const auto& info = project.ProjectInformation;
    const auto& d = item.ProcessData;
    const auto& h = Headings();
    const std::string date = ProjectDate::Show(info.OrderDate, project.Offer.Calendar);
    const ShownUnits u(project.Basis);
    // A rating made by hand (a host's, a test's) may leave the running pump out: it is the catalogue's.
    const sPump& run = r.Running.speed > 0 ? r.Running : r.Pump;
    sDataSheet sheet;
    if (bInternal) sheet.Title = "Pump data sheet (internal)";
    sheet.Subtitle = r.Pump.GetPumpName();
    sheet.TitleBlock = {
        {"Project no.", Or(info.ProjectNo)},
        {"Project", Or(info.ProjectName)},
        {"Client",
         Or(info.Client, project.CustomerInformation.Name.empty() ? "-" : project.CustomerInformation.Name.c_str())},
        {"Revision", Or(info.RevNo)},
        {"Date", Or(date)},
        {"Item", std::to_string(index + 1) + " of " + std::to_string(project.ProjectItems.size()) +
                     (item.PumpType.PumpSubject.empty() ? "" : ": " + item.PumpType.PumpSubject)}};

    Rows process{
        {"Liquid", Or(d.FluidName, "water")},
        {"Rated flow", Typed(d.RatedFlow, d.UnitRatedFlow)},
        {"Differential head", Typed(d.DiffHead, d.UnitDiffHead)},
        {"NPSH available", d.NPSHa.empty() && r.Suction ? u.Head(r.Suction->NPSHa, 2) + " (from the suction side)"
                                                        : Typed(d.NPSHa, d.UnitNPSHa)},
        {"Density", r.bWater             ? u.Density(r.Density, 1) + " (water at its temperature, IAPWS-IF97)"
                    : !d.Density.empty() ? Typed(d.Density, d.UnitDensity)
                    : u.US()             ? u.Density(r.Density, 1)
                                         : Typed("1000", d.UnitDensity)}};
    if (r.VapourPressure) process.push_back({"Vapour pressure", u.Pressure(*r.VapourPressure, 2) + " absolute"});
    sheet.Sections.push_back(
        {h[0],
         {},
         Rows{process[0],
              process[1],
              process[2],
              process[3],
              process[4],
              {"Viscosity", Typed(d.Viscosity, d.UnitViscosity)},
              {"Liquid temperature", Typed(d.FluidTemp, d.UnitFluidTemp)},
              {"Suction pressure, max.", Typed(d.SuctionPressureMax, d.UnitSuctionPressureMax)},
              {"Discharge pressure", Typed(d.DischargePressure, d.UnitDischargePressure)},
              // The record starts every item "Intermittent"; the customer sees
              // only a duty somebody chose.
              {"Duty", bInternal                                          ? Or(d.Continuity)
                       : d.Continuity == sProjectProcessData().Continuity ? std::string()
                                                                          : d.Continuity},
              {"Quantity", Or(item.PumpType.QTY,
                              r.Working + r.Standby > 1 ? std::to_string(r.Working + r.Standby).c_str() : "1")}}});
    if (r.VapourPressure) sheet.Sections.back().Rows.insert(sheet.Sections.back().Rows.begin() + 5, process[5]);
    if (r.Suction) {
        const auto& a = *r.Suction;
        sheet.Sections.back().Rows.push_back(
            {"Suction side",
             u.Head(a.PressureHead, 2) + " pressure - " + u.Head(a.VapourHead, 2) + " vapour " +
                 (a.Level < 0 ? "- " + u.Head(-a.Level, 2) + " lift" : "+ " + u.Head(a.Level, 2) + " level") + " - " +
                 u.Head(a.Losses, 2) + " losses"});
    }
    const auto& site = item.SiteConditions;
    sheet.Sections.push_back(
        {h[1],
         {},
         // The figures the motor derating uses, typed or assumed.
         Rows{
             {"Ambient temperature", site.AmbTemperature.empty() ? u.Temperature(r.Temperature, 1)
                                                                 : Typed(site.AmbTemperature, site.UnitAmbTemperature)},
             {"Altitude", site.Altitude.empty() ? u.Head(r.Altitude, 0) : Typed(site.Altitude, site.UnitAltitude)},
             {"Humidity", Typed(site.Humidity, "%")},
             {"Installation", Or(item.PumpType.Installation)}}});

    const sPumpSpec& s = r.Spec;
    Rows rating = {
        {"Pump", r.Pump.GetPumpName()},
        {"Duty point",
         u.Flow(r.Selector.Q, 2) + " at " + u.Head(r.Selector.H, 2) + (r.Working > 1 ? " each pump" : "")},
        {"Speed", std::to_string(run.speed) + " rpm" + (r.bVariableSpeed ? ", set by the drive" : "")},
        {"Frequency", r.Frequency != 50         ? std::to_string(r.Frequency) + " Hz"
                      : Frequency(r.Pump.speed) ? std::to_string(Frequency(r.Pump.speed)) + " Hz"
                                                : std::string("-")},
        {"Rated impeller", "Ø " + u.Millimetres(s.ImpSize, 1)},
        {"Impellers, largest / smallest",
         "Ø " + u.Millimetres(r.Pump.pumpCurves[static_cast<std::size_t>(r.Pump.GetLargestCurve())].ImpSize,
                              r.Pump.pumpCurves[static_cast<std::size_t>(r.Pump.GetSmallestCurve())].ImpSize, " / ",
                              1)},
        {"Efficiency", N(s.Efficiency, 1) + " %"},
        {"Shaft power",
         r.ShaftPower > 0 ? u.Power(r.ShaftPower / 1000.0f, 2) + " at " + u.Density(r.Density, 1) : std::string("-")}};
    if (r.Working > 1)
        rating.insert(rating.begin() + 2, {"Duty of the set", u.Flow(r.Whole.Q, 2) + " at " + u.Head(r.Whole.H, 2)});
    const auto npshRequired = RatingFigures::NPSHRequired(r.Pump.type, s);
    rating.push_back(
        {"NPSH required", (npshRequired ? u.Head(*npshRequired, 2) : std::string("-")) +
                              (r.Selector.bNPSH ? " (available " + u.Head(r.Selector.npsh, 2) + ")" : "")});
    // The margin as the project's NPSH test reads it; items of one fixed rule print as they always did.
    if ((r.Suction || r.NPSHRatio > 0) && r.Selector.bNPSH && npshRequired && *npshRequired > 0)
        rating.push_back({"NPSH margin", u.Head(r.Selector.npsh - *npshRequired, 2) + ", ratio NPSHa / NPSHr " +
                                             N(r.Selector.npsh / *npshRequired, 2) +
                                             (r.NPSHRatio > 0 ? " (at least " + N(r.NPSHRatio, 2) + " asked)"
                                                              : " (the rating's fixed margin asked)")});
    rating.push_back(
        {"Best-efficiency point", u.Flow(s.QBEP, 1) + ", " + u.Head(s.HBEP, 1) + ", " + N(s.BEP, 1) + " %"});
    // The allowable region and the ends of the rated curve are different flows; both are shown, by name.
    const sFlowRange allowable = RatingFigures::AllowableFlow(s);
    rating.push_back({"Minimum allowable flow", u.Flow(allowable.Min, 1)});
    rating.push_back({"Maximum allowable flow", u.Flow(allowable.Max, 1)});
    rating.push_back({"Rated curve", u.US() ? u.Flow(s.Qmin, 1) + " to " + u.Flow(s.Qmax, 1)
                                            : N(s.Qmin, 1) + " to " + N(s.Qmax, 1) + " m3/h"});
    rating.push_back({"Shut-off head", u.Head(s.ShutOffHead, 1)});
    if (r.EndPower > 0) rating.push_back({"Power, end of rated curve", u.Power(r.EndPower / 1000.0f, 2)});
    if (r.LargestPower > 0) rating.push_back({"Largest power, largest impeller", u.Power(r.LargestPower / 1000.0f, 2)});
    rating.push_back({"Performance test", Or(project.Offer.TestStandard)});
    if (bInternal) {
        rating.push_back({"Ranking value", N(s.value, 3)});
        rating.push_back({"Position tx / ty", N(s.tx, 3) + " / " + N(s.ty, 3)});
        rating.push_back({"Head at duty flow, largest impeller", u.Head(s.HMax, 2)});
        rating.push_back({"NPSH required at BEP", u.Head(s.NPSH_BEP, 2)});
        rating.push_back({"Power at " + u.Density(1000, 0), u.Power(s.Power / 1000.0f, 3)});
    }
    if (r.Selector.bViscosity) rating.push_back({"Viscosity correction", N(r.Selector.viscosity, 1) + " cSt"});
    if (bInternal)
        rating.push_back({"Defects", Defects(s)});
    else
        rating.push_back({"Operating notes", Notes(s, r.NPSHRatio)});
    if (!r.bInside) rating.push_back({"The duty point lies outside the pump's curves; the figures are extrapolated."});
    sheet.Sections.push_back({h[2], {}, rating});
    AddArrangement(sheet, item, r, u);

    const auto& md = item.MotorData;
    Rows motor = {{"Area classification", Or(md.AreaClassification, "Safe Area")}};
    if (r.Motor) {
        const auto& m = *r.Motor;
        motor.insert(motor.end(), {{"Rating", u.Power(m.KW, 2)},
                                   {"Frame", Or(m.Frame)},
                                   {"Speed", std::to_string(m.Speed) + " rpm"},
                                   {"Rated current", N(m.IN, 1) + " A"},
                                   {"Starting current", N(m.IS_IN, 1) + " x IN"},
                                   {"Weight", u.Mass(m.Weight, 0)}});
        if (!r.SizingPoint.empty())
            motor.push_back({"Sized for", "the " + r.SizingPoint + " duty point, of the largest shaft power"});
    } else {
        motor.push_back({"Motor", r.MotorNote});
    }
    for (const auto& [label, value] : {std::pair<const char*, const std::string&>{"Voltage", md.VoltageOption},
                                       {"Connection", md.Connection},
                                       {"Enclosure", md.IngressProtection},
                                       {"Insulation class", md.InsulationClass},
                                       {"Mounting", md.Mounting},
                                       {"Protection", md.MotorProtection},
                                       {"Motor maker", md.Manufacturer}})
        if (!value.empty()) motor.push_back({label, value});
    if (r.Motor) {
        // The sizing as plain arithmetic, with every factor it applies, so the figures add up on paper.
        const bool asked = !md.RecommendedPower.empty() && !md.bMotorSizingBasedOnEndCurve;
        std::string sizing = u.Power(r.SizingPower / 1000.0f, 2) +
                             (md.bMotorSizingBasedOnEndCurve ? " at the end of the curve" : " shaft power") + " x " +
                             N(r.SizingMargin, 2) + " margin / " + N(r.Transmission, 2) + " transmission";
        if (r.FT != 1.0f || r.FA != 1.0f)
            sizing += " / (" + N(r.FT, 3) + " temperature x " + N(r.FA, 3) + " altitude derating)";
        const double required = static_cast<double>(r.SizingPower) * r.SizingMargin / r.Transmission /
                                (static_cast<double>(r.FT) * r.FA) / 1000.0;
        sizing += " = " + u.Power(static_cast<float>(required), 2) + " required";
        motor.push_back({"Sizing", sizing});
        if (asked) motor.push_back({"Rating asked for", md.RecommendedPower});
        motor.push_back({"Motor chosen", u.Power(r.Motor->KW, 2) + ", the smallest listed of at least " +
                                             u.Power(r.Motor->PNmin / 1000.0f, 2)});
    }
    motor.push_back({"Temperature derating", N(r.FT, 3) + " at " + u.Temperature(r.Temperature, 1)});
    motor.push_back({"Altitude derating", N(r.FA, 3) + " at " + u.Head(r.Altitude, 0)});
    motor.push_back({"Supplied by", Or(md.DriverSuppliedBy)});
    sheet.Sections.push_back({h[3], {}, motor});

    Rows set;
    if (r.Coupling) {
        const auto& c = *r.Coupling;
        set.push_back(
            {"Coupling size", std::to_string(c.size) + (r.bCouplingFits ? "" : " (no coupling takes both shafts)")});
        // The bores read against the shaft ends they take.
        set.push_back(
            {"Shaft ends, motor / pump", u.Millimetres(r.Motor ? r.Motor->PhiD : 0.0f, r.Dimensions.d, " / ", 0)});
        set.push_back({"Bores, motor / pump", u.US() ? u.Millimetres(static_cast<float>(c.MotorSideBoreDia),
                                                                     static_cast<float>(c.PumpSideBoreDia), " / ", 0)
                                                     : std::to_string(c.MotorSideBoreDia) + " / " +
                                                           std::to_string(c.PumpSideBoreDia) + " mm"});
        set.push_back({"Nominal torque", u.Torque(static_cast<float>(c.TkN), 0)});
        set.push_back({"Coupling weight", u.Mass(c.Weight, 1)});
    } else {
        const bool overhung = r.Pump.type == "OH1" || r.Pump.type == "OH2";
        set.push_back({"Coupling", !overhung
                                       ? (r.Pump.type == "SEW" ? "none: the motor is built in" : "part of the pump")
                                   : r.Motor ? "to be confirmed with the shaft sizes"
                                             : "chosen with the motor"});
    }
    set.push_back({"Coupling maker", Or(item.Materials.CouplingManufacturer)});
    if (r.BasePlate) {
        const auto& b = *r.BasePlate;
        set.push_back({"Baseplate", "No. " + N(b.BasePlateNumber, 1) + ", " + u.Millimetres(b.l1, b.l2, " x ", 0)});
        set.push_back({"Holes per side", std::to_string(b.NumberOfHolesPerSide)});
        set.push_back({"Baseplate weight", u.Mass(b.Weight, 1)});
    }
    set.push_back({"Baseplate material", Or(item.Materials.BaseplateMaterial)});
    sheet.Sections.push_back({h[4], {}, set});

    Rows dims;
    const auto& dm = r.Dimensions;
    if (dm.PhiInlet > 0 || dm.PhiOutlet > 0)
        dims.push_back({"Nozzles, suction / discharge",
                        "DN " + std::to_string(dm.PhiInlet) + " / DN " + std::to_string(dm.PhiOutlet)});
    if (dm.d > 0) dims.push_back({"Shaft end d", u.Millimetres(dm.d, 0)});
    if (dm.a > 0 || dm.f > 0) dims.push_back({"a / f", u.Millimetres(dm.a, dm.f, " / ", 0)});
    if (dm.h1 > 0 || dm.h2 > 0) dims.push_back({"h1 / h2", u.Millimetres(dm.h1, dm.h2, " / ", 0)});
    if (!r.Bearings.BearingSizePumpSide.empty() || !r.Bearings.BearingSizeMotorSide.empty()) {
        dims.push_back({"Bearing, pump side", Or(r.Bearings.BearingSizePumpSide)});
        dims.push_back({"Bearing, motor side", Or(r.Bearings.BearingSizeMotorSide)});
    }
    dims.push_back({"Bearing lubrication", Or(item.Materials.BearingLubrication)});
    if (dm.Weight > 0) dims.push_back({"Pump weight", u.Mass(dm.Weight, 0)});
    if (r.WeightVS4)
        dims.push_back({"Pump weight", u.Mass(*r.WeightVS4, 0) + " at " + Typed(d.PumpLength, d.UnitPumpLength)});
    if (r.Motor && (dm.Weight > 0 || r.WeightVS4))
        dims.push_back({"Pump and motor", u.Mass((r.WeightVS4 ? *r.WeightVS4 : dm.Weight) + r.Motor->Weight, 0)});
    sheet.Sections.push_back({h[5], {}, dims});

    const auto& seal = item.ShaftSealingSystem;
    sheet.Sections.push_back({h[6],
                              {},
                              Rows{{"Type", Or(seal.type)},
                                   {"API plan", Or(seal.APIPlan)},
                                   {"Designation", Or(seal.DesignationCode)},
                                   {"Maker", Or(seal.SealManufacturer)}}});

    Rows materials = {{"Pump", "Material class", Or(item.Materials.PumpMaterial)}};
    for (const auto& [part, material] : r.PumpMaterials) materials.push_back({"Pump", part, material});
    const auto group = [&materials](const char* name, const std::vector<sProjectMaterial>& lines) {
        for (const auto& l : lines) materials.push_back({name, l.Part, Or(l.Material)});
    };
    group("Seal", item.Materials.SealMaterial);
    group("Coupling", item.Materials.CouplingMaterial);
    group("Motor", item.Materials.MotorMaterial);
    sheet.Sections.push_back({h[7], {"Part", "Item", "Material"}, materials, true, 0, {0.8f, 1.6f, 1.6f}});

    Rows spares;
    for (const auto& p : item.SpareParts.SparePart)
        spares.push_back({p.PartName, p.PartNo, Or(p.StartUp), Or(p.FiveYears), Or(p.Price)});
    sheet.Sections.push_back({h[8], {"Part", "Part no.", "Start-up", "5 years", "Price"}, spares, true});

    std::string chosen;
    for (std::size_t i = 0; i < item.ScopeOfSupply.items.size(); ++i)
        if (item.ScopeOfSupply.items[i]) chosen += (chosen.empty() ? "" : ", ") + std::to_string(i + 1);
    sheet.Sections.push_back({h[9],
                              {},
                              Rows{{"Items of the scope list", item.ScopeOfSupply.SelectAll ? "all"
                                                               : chosen.empty()             ? "none chosen"
                                                                                            : chosen},
                                   {"Pump supplied by", "Dorvik"},
                                   {"Driver supplied by", Or(md.DriverSuppliedBy)}},
                              true});
    sheet.Footer = "Ratings for the liquid as given; shaft power at the liquid's density. Issued " + Or(date) +
                   ", revision " + Or(info.RevNo) + ".";
    return sheet;
}

}  // namespace korvane
