#include "korvane/project/ItemDataSheet.hpp"

#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/RatingFigures.hpp"
#include "korvane/project/ProjectDate.hpp"

namespace korvane {

namespace {

std::string N(float v, std::int32_t decimals) {
    return std::isfinite(v) ? Maths::FormatedString(v, decimals) : "-";
}

// A typed value with its unit, or "-" when the item leaves it empty.
std::string Typed(const std::string& value, const std::string& unit) {
    if (value.empty()) return "-";
    return unit.empty() ? value : value + " " + unit;
}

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
std::string Notes(const sPumpSpec& s) {
    std::vector<std::string> words;
    if (s.DefectNPSH) words.push_back("the NPSH available leaves less than the usual margin over the NPSH required");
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

}  // namespace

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

    sheet.Sections.push_back({h[0],
                              {},
                              Rows{{"Liquid", Or(d.FluidName, "water")},
                                   {"Rated flow", Typed(d.RatedFlow, d.UnitRatedFlow)},
                                   {"Differential head", Typed(d.DiffHead, d.UnitDiffHead)},
                                   {"NPSH available", Typed(d.NPSHa, d.UnitNPSHa)},
                                   {"Density", Typed(d.Density.empty() ? "1000" : d.Density, d.UnitDensity)},
                                   {"Viscosity", Typed(d.Viscosity, d.UnitViscosity)},
                                   {"Liquid temperature", Typed(d.FluidTemp, d.UnitFluidTemp)},
                                   {"Suction pressure, max.", Typed(d.SuctionPressureMax, d.UnitSuctionPressureMax)},
                                   {"Discharge pressure", Typed(d.DischargePressure, d.UnitDischargePressure)},
                                   // The record starts every item "Intermittent"; the customer sees
                                   // only a duty somebody chose.
                                   {"Duty", bInternal                                          ? Or(d.Continuity)
                                            : d.Continuity == sProjectProcessData().Continuity ? std::string()
                                                                                               : d.Continuity},
                                   {"Quantity", Or(item.PumpType.QTY, "1")}}});
    const auto& site = item.SiteConditions;
    sheet.Sections.push_back(
        {h[1],
         {},
         // The figures the motor derating uses, typed or assumed.
         Rows{
             {"Ambient temperature", site.AmbTemperature.empty() ? N(r.Temperature, 1) + " C"
                                                                 : Typed(site.AmbTemperature, site.UnitAmbTemperature)},
             {"Altitude", site.Altitude.empty() ? N(r.Altitude, 0) + " m" : Typed(site.Altitude, site.UnitAltitude)},
             {"Humidity", Typed(site.Humidity, "%")},
             {"Installation", Or(item.PumpType.Installation)}}});

    const sPumpSpec& s = r.Spec;
    Rows rating = {
        {"Pump", r.Pump.GetPumpName()},
        {"Duty point", N(r.Selector.Q, 2) + " m3/h at " + N(r.Selector.H, 2) + " m"},
        {"Speed", std::to_string(r.Pump.speed) + " rpm"},
        {"Frequency", Frequency(r.Pump.speed) ? std::to_string(Frequency(r.Pump.speed)) + " Hz" : std::string("-")},
        {"Rated impeller", "Ø " + N(s.ImpSize, 1) + " mm"},
        {"Impellers, largest / smallest",
         "Ø " + N(r.Pump.pumpCurves[static_cast<std::size_t>(r.Pump.GetLargestCurve())].ImpSize, 1) + " / " +
             N(r.Pump.pumpCurves[static_cast<std::size_t>(r.Pump.GetSmallestCurve())].ImpSize, 1) + " mm"},
        {"Efficiency", N(s.Efficiency, 1) + " %"},
        {"Shaft power",
         r.ShaftPower > 0 ? N(r.ShaftPower / 1000.0f, 2) + " kW at " + N(r.Density, 1) + " kg/m3" : std::string("-")}};
    const auto npshRequired = RatingFigures::NPSHRequired(r.Pump.type, s);
    rating.push_back({"NPSH required", (npshRequired ? N(*npshRequired, 2) + " m" : std::string("-")) +
                                           (r.Selector.bNPSH ? " (available " + N(r.Selector.npsh, 2) + " m)" : "")});
    rating.push_back({"Best-efficiency point", N(s.QBEP, 1) + " m3/h, " + N(s.HBEP, 1) + " m, " + N(s.BEP, 1) + " %"});
    // The allowable region and the ends of the rated curve are different flows; both are shown, by name.
    const sFlowRange allowable = RatingFigures::AllowableFlow(s);
    rating.push_back({"Minimum allowable flow", N(allowable.Min, 1) + " m3/h"});
    rating.push_back({"Maximum allowable flow", N(allowable.Max, 1) + " m3/h"});
    rating.push_back({"Rated curve", N(s.Qmin, 1) + " to " + N(s.Qmax, 1) + " m3/h"});
    rating.push_back({"Shut-off head", N(s.ShutOffHead, 1) + " m"});
    if (r.EndPower > 0) rating.push_back({"Power, end of rated curve", N(r.EndPower / 1000.0f, 2) + " kW"});
    if (r.LargestPower > 0)
        rating.push_back({"Largest power, largest impeller", N(r.LargestPower / 1000.0f, 2) + " kW"});
    rating.push_back({"Performance test", Or(project.Offer.TestStandard)});
    if (bInternal) {
        rating.push_back({"Ranking value", N(s.value, 3)});
        rating.push_back({"Position tx / ty", N(s.tx, 3) + " / " + N(s.ty, 3)});
        rating.push_back({"Head at duty flow, largest impeller", N(s.HMax, 2) + " m"});
        rating.push_back({"NPSH required at BEP", N(s.NPSH_BEP, 2) + " m"});
        rating.push_back({"Power at 1000 kg/m3", N(s.Power / 1000.0f, 3) + " kW"});
    }
    if (r.Selector.bViscosity) rating.push_back({"Viscosity correction", N(r.Selector.viscosity, 1) + " cSt"});
    if (bInternal)
        rating.push_back({"Defects", Defects(s)});
    else
        rating.push_back({"Operating notes", Notes(s)});
    if (!r.bInside) rating.push_back({"The duty point lies outside the pump's curves; the figures are extrapolated."});
    sheet.Sections.push_back({h[2], {}, rating});

    const auto& md = item.MotorData;
    Rows motor = {{"Area classification", Or(md.AreaClassification, "Safe Area")}};
    if (r.Motor) {
        const auto& m = *r.Motor;
        motor.insert(motor.end(), {{"Rating", N(m.KW, 2) + " kW"},
                                   {"Frame", Or(m.Frame)},
                                   {"Speed", std::to_string(m.Speed) + " rpm"},
                                   {"Rated current", N(m.IN, 1) + " A"},
                                   {"Starting current", N(m.IS_IN, 1) + " x IN"},
                                   {"Weight", N(m.Weight, 0) + " kg"}});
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
        std::string sizing = N(r.SizingPower / 1000.0f, 2) + " kW" +
                             (md.bMotorSizingBasedOnEndCurve ? " at the end of the curve" : " shaft power") + " x " +
                             N(r.SizingMargin, 2) + " margin / " + N(r.Transmission, 2) + " transmission";
        if (r.FT != 1.0f || r.FA != 1.0f)
            sizing += " / (" + N(r.FT, 3) + " temperature x " + N(r.FA, 3) + " altitude derating)";
        const double required = static_cast<double>(r.SizingPower) * r.SizingMargin / r.Transmission /
                                (static_cast<double>(r.FT) * r.FA) / 1000.0;
        sizing += " = " + N(static_cast<float>(required), 2) + " kW required";
        motor.push_back({"Sizing", sizing});
        if (asked) motor.push_back({"Rating asked for", md.RecommendedPower});
        motor.push_back({"Motor chosen", N(r.Motor->KW, 2) + " kW, the smallest listed of at least " +
                                             N(r.Motor->PNmin / 1000.0f, 2) + " kW"});
    }
    motor.push_back({"Temperature derating", N(r.FT, 3) + " at " + N(r.Temperature, 1) + " C"});
    motor.push_back({"Altitude derating", N(r.FA, 3) + " at " + N(r.Altitude, 0) + " m"});
    motor.push_back({"Supplied by", Or(md.DriverSuppliedBy)});
    sheet.Sections.push_back({h[3], {}, motor});

    Rows set;
    if (r.Coupling) {
        const auto& c = *r.Coupling;
        set.push_back(
            {"Coupling size", std::to_string(c.size) + (r.bCouplingFits ? "" : " (no coupling takes both shafts)")});
        // The bores read against the shaft ends they take.
        set.push_back(
            {"Shaft ends, motor / pump", N(r.Motor ? r.Motor->PhiD : 0.0f, 0) + " / " + N(r.Dimensions.d, 0) + " mm"});
        set.push_back({"Bores, motor / pump",
                       std::to_string(c.MotorSideBoreDia) + " / " + std::to_string(c.PumpSideBoreDia) + " mm"});
        set.push_back({"Nominal torque", std::to_string(c.TkN) + " Nm"});
        set.push_back({"Coupling weight", N(c.Weight, 1) + " kg"});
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
        set.push_back({"Baseplate", "No. " + N(b.BasePlateNumber, 1) + ", " + N(b.l1, 0) + " x " + N(b.l2, 0) + " mm"});
        set.push_back({"Holes per side", std::to_string(b.NumberOfHolesPerSide)});
        set.push_back({"Baseplate weight", N(b.Weight, 1) + " kg"});
    }
    set.push_back({"Baseplate material", Or(item.Materials.BaseplateMaterial)});
    sheet.Sections.push_back({h[4], {}, set});

    Rows dims;
    const auto& dm = r.Dimensions;
    if (dm.PhiInlet > 0 || dm.PhiOutlet > 0)
        dims.push_back({"Nozzles, suction / discharge",
                        "DN " + std::to_string(dm.PhiInlet) + " / DN " + std::to_string(dm.PhiOutlet)});
    if (dm.d > 0) dims.push_back({"Shaft end d", N(dm.d, 0) + " mm"});
    if (dm.a > 0 || dm.f > 0) dims.push_back({"a / f", N(dm.a, 0) + " / " + N(dm.f, 0) + " mm"});
    if (dm.h1 > 0 || dm.h2 > 0) dims.push_back({"h1 / h2", N(dm.h1, 0) + " / " + N(dm.h2, 0) + " mm"});
    if (!r.Bearings.BearingSizePumpSide.empty() || !r.Bearings.BearingSizeMotorSide.empty()) {
        dims.push_back({"Bearing, pump side", Or(r.Bearings.BearingSizePumpSide)});
        dims.push_back({"Bearing, motor side", Or(r.Bearings.BearingSizeMotorSide)});
    }
    dims.push_back({"Bearing lubrication", Or(item.Materials.BearingLubrication)});
    if (dm.Weight > 0) dims.push_back({"Pump weight", N(dm.Weight, 0) + " kg"});
    if (r.WeightVS4)
        dims.push_back({"Pump weight", N(*r.WeightVS4, 0) + " kg at " + Typed(d.PumpLength, d.UnitPumpLength)});
    if (r.Motor && (dm.Weight > 0 || r.WeightVS4))
        dims.push_back({"Pump and motor", N((r.WeightVS4 ? *r.WeightVS4 : dm.Weight) + r.Motor->Weight, 0) + " kg"});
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
