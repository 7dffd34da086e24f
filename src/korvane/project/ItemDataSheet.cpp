#include "korvane/project/ItemDataSheet.hpp"

#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/RatingFigures.hpp"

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
    std::string out;
    for (const auto& w : words) out += (out.empty() ? "" : "; ") + w;
    return out;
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

sDataSheet ItemDataSheet::Build(const sProject& project, std::size_t index, const sItemRating& r) {
    const sProjectItem& item = project.ProjectItems.at(index);
    const auto& info = project.ProjectInformation;
    const auto& d = item.ProcessData;
    const auto& h = Headings();
    sDataSheet sheet;
    sheet.Subtitle = r.Pump.GetPumpName();
    sheet.TitleBlock = {
        {"Project no.", Or(info.ProjectNo)},
        {"Project", Or(info.ProjectName)},
        {"Client",
         Or(info.Client, project.CustomerInformation.Name.empty() ? "-" : project.CustomerInformation.Name.c_str())},
        {"Revision", Or(info.RevNo)},
        {"Date", Or(info.OrderDate)},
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
                                   {"Duty", Or(d.Continuity)},
                                   {"Quantity", Or(item.PumpType.QTY, "1")}}});
    const auto& site = item.SiteConditions;
    sheet.Sections.push_back({h[1],
                              {},
                              Rows{{"Ambient temperature", Typed(site.AmbTemperature, site.UnitAmbTemperature)},
                                   {"Altitude", Typed(site.Altitude, site.UnitAltitude)},
                                   {"Humidity", Typed(site.Humidity, "%")},
                                   {"Installation", Or(item.PumpType.Installation)}}});

    const sPumpSpec& s = r.Spec;
    Rows rating = {
        {"Pump", r.Pump.GetPumpName()},
        {"Duty point", N(r.Selector.Q, 2) + " m3/h at " + N(r.Selector.H, 2) + " m"},
        {"Speed", std::to_string(r.Pump.speed) + " rpm"},
        {"Rated impeller", "Ø " + N(s.ImpSize, 1) + " mm"},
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
    if (r.Selector.bViscosity) rating.push_back({"Viscosity correction", N(r.Selector.viscosity, 1) + " cSt"});
    rating.push_back({"Defects", Defects(s)});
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
                                   {"Weight", N(m.Weight, 0) + " kg"},
                                   {"Required power", N(m.PNmin / 1000.0f, 2) + " kW"}});
    } else {
        motor.push_back({"Motor", r.MotorNote});
    }
    if (r.Motor)
        motor.push_back({"Power margin", md.DeratingFactor.empty() || md.bMotorSizingBasedOnEndCurve
                                             ? N(r.FS, 2)
                                             : md.DeratingFactor + " (given)"});
    motor.push_back({"Temperature derating", N(r.FT, 3) + " at " + N(r.Temperature, 1) + " C"});
    motor.push_back({"Altitude derating", N(r.FA, 3) + " at " + N(r.Altitude, 0) + " m"});
    if (md.bMotorSizingBasedOnEndCurve) motor.push_back({"Sized at", "the end of the curve"});
    if (!md.RecommendedPower.empty() && !md.bMotorSizingBasedOnEndCurve)
        motor.push_back({"Rating asked for", md.RecommendedPower});
    motor.push_back({"Supplied by", Or(md.DriverSuppliedBy)});
    sheet.Sections.push_back({h[3], {}, motor});

    Rows set;
    if (r.Coupling) {
        const auto& c = *r.Coupling;
        set.push_back(
            {"Coupling size", std::to_string(c.size) + (r.bCouplingFits ? "" : " (no coupling takes both shafts)")});
        set.push_back({"Bores, motor / pump",
                       std::to_string(c.MotorSideBoreDia) + " / " + std::to_string(c.PumpSideBoreDia) + " mm"});
        set.push_back({"Nominal torque", std::to_string(c.TkN) + " Nm"});
        set.push_back({"Coupling weight", N(c.Weight, 1) + " kg"});
    } else {
        const bool overhung = r.Pump.type == "OH1" || r.Pump.type == "OH2";
        set.push_back({"Coupling", !overhung ? "chosen for OH1 and OH2 pump sets"
                                   : r.Motor ? "the shaft diameters are not in the catalogue"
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
    const auto group = [&materials](const char* name, const std::vector<sProjectMaterial>& lines) {
        for (const auto& l : lines) materials.push_back({name, l.Part, Or(l.Material)});
    };
    group("Seal", item.Materials.SealMaterial);
    group("Coupling", item.Materials.CouplingMaterial);
    group("Motor", item.Materials.MotorMaterial);
    sheet.Sections.push_back({h[7], {"Part", "Item", "Material"}, materials, true});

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
    sheet.Footer = "Ratings for the liquid as given; shaft power at the liquid's density. Prepared " +
                   Or(info.ArrangementTime) + ", revision " + Or(info.RevNo) + ".";
    return sheet;
}

}  // namespace korvane
