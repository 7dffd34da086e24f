#include "korvane/project/ItemRating.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "korvane/Error.hpp"
#include "korvane/NumberText.hpp"
#include "korvane/catalogue/BasePlateOH2.hpp"
#include "korvane/catalogue/MaterialClass.hpp"
#include "korvane/catalogue/MaterialClassSEW.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/equipment/AreaClass.hpp"
#include "korvane/equipment/PowerRating.hpp"
#include "korvane/equipment/detail/Transmission.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/units/Conversion.hpp"
#include "korvane/units/Speeds.hpp"
#include "korvane/units/UnitNames.hpp"
#include "korvane/units/Units.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A number typed into an item field, written with a decimal point whatever the user's locale.
std::optional<float> Number(const std::string& text, const std::string& field) {
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        throw Error(field + ": '" + text + "' is not a number (project files write numbers with a decimal point)");
    return static_cast<float>(value);
}

// A typed value in the working unit of its quantity; the unit field is named after the value's field
// ("ProcessData.RatedFlow" has "ProcessData.UnitRatedFlow"), and an empty one means the working unit.
float Working(float value, Quantity quantity, const std::string& unit, const std::string& field) {
    if (unit.empty()) return value;
    const auto dot = field.find('.') + 1;
    UnitNames::Check(quantity, unit, field.substr(0, dot) + "Unit" + field.substr(dot));
    return static_cast<float>(Conversion::ToWorking(value, unit));
}

float Positive(const std::string& text, Quantity quantity, const std::string& unit, const std::string& field) {
    const auto v = Number(text, field);
    if (!v) throw Error(field + ": the value is missing");
    const float working = Working(*v, quantity, unit, field);
    if (!(working > 0)) throw Error(field + ": the value must be above 0");
    return working;
}

// Kinematic viscosity, cSt, from the typed value and its unit; centipoise are taken at the item's density.
float Viscosity(const sProjectItem& item, float density) {
    const auto& d = item.ProcessData;
    const auto v = Number(d.Viscosity, "ProcessData.Viscosity");
    if (!v) return 1.0f;
    if (!(*v > 0)) throw Error("ProcessData.Viscosity: the value must be above 0");
    if (!d.UnitViscosity.empty()) UnitNames::Check(Quantity::Viscosity, d.UnitViscosity, "ProcessData.UnitViscosity");
    if (d.UnitViscosity == "cp") return static_cast<float>(*v * 1000.0 / density);
    if (d.UnitViscosity == "m2/s") return static_cast<float>(*v * 1.0e6);
    return *v;
}

// "All", nothing (any speed) or speeds in rpm separated by commas.
std::vector<std::int32_t> ReadSpeeds(const std::string& text) {
    const std::string speed = Trim(text);
    if (speed.empty() || speed == "All") return Speeds::GetSpeeds();
    std::vector<std::int32_t> speeds;
    for (std::size_t pos = 0; pos <= speed.size();) {
        const auto comma = speed.find(',', pos);
        const std::string piece = Trim(speed.substr(pos, comma == std::string::npos ? comma : comma - pos));
        std::int32_t rpm = 0;
        const auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), rpm);
        if (piece.empty() || ec != std::errc() || end != piece.data() + piece.size() || rpm <= 0)
            throw Error("ProcessData.Speed: '" + text + "' is not \"All\" or a list of speeds in rpm");
        speeds.push_back(rpm);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return speeds;
}

// The unit names a unit field of the kind may hold: those the library converts. An empty unit is the
// working unit of a record made before the default units were loaded.
void CheckUnit(const std::string& unit, Quantity kind, const std::string& field) {
    if (!unit.empty()) UnitNames::Check(kind, unit, field);
}

}  // namespace

void ItemRating::CheckField(const sProjectItem& item, const std::string& path) {
    const auto& d = item.ProcessData;
    const auto& site = item.SiteConditions;
    // Each value with its unit: a change of either is checked as the pair is read.
    const struct {
        const char* field;
        const std::string& value;
        const char* unitField;
        const std::string& unit;
        Quantity kind;
    } pairs[] = {
        {"ProcessData.RatedFlow", d.RatedFlow, "ProcessData.UnitRatedFlow", d.UnitRatedFlow, Quantity::Flow},
        {"ProcessData.DiffHead", d.DiffHead, "ProcessData.UnitDiffHead", d.UnitDiffHead, Quantity::Head},
        {"ProcessData.NPSHa", d.NPSHa, "ProcessData.UnitNPSHa", d.UnitNPSHa, Quantity::Head},
        {"ProcessData.Density", d.Density, "ProcessData.UnitDensity", d.UnitDensity, Quantity::Density},
        {"ProcessData.Viscosity", d.Viscosity, "ProcessData.UnitViscosity", d.UnitViscosity, Quantity::Viscosity},
        {"ProcessData.FluidTemp", d.FluidTemp, "ProcessData.UnitFluidTemp", d.UnitFluidTemp, Quantity::Temperature},
        {"ProcessData.PumpLength", d.PumpLength, "ProcessData.UnitPumpLength", d.UnitPumpLength, Quantity::Length},
        {"ProcessData.SuctionPressureMax", d.SuctionPressureMax, "ProcessData.UnitSuctionPressureMax",
         d.UnitSuctionPressureMax, Quantity::Pressure},
        {"ProcessData.DischargePressure", d.DischargePressure, "ProcessData.UnitDischargePressure",
         d.UnitDischargePressure, Quantity::Pressure},
        {"SiteConditions.AmbTemperature", site.AmbTemperature, "SiteConditions.UnitAmbTemperature",
         site.UnitAmbTemperature, Quantity::Temperature},
        {"SiteConditions.Altitude", site.Altitude, "SiteConditions.UnitAltitude", site.UnitAltitude, Quantity::Length},
    };
    for (const auto& p : pairs) {
        if (path != p.field && path != p.unitField) continue;
        CheckUnit(p.unit, p.kind, p.unitField);
        Number(p.value, p.field);
    }
    // The duty's values must be there and above 0, as a rating reads them.
    const auto is = [&path](const char* field, const char* unit) { return path == field || path == unit; };
    if (is("ProcessData.RatedFlow", "ProcessData.UnitRatedFlow"))
        Positive(d.RatedFlow, Quantity::Flow, d.UnitRatedFlow, "ProcessData.RatedFlow");
    if (is("ProcessData.DiffHead", "ProcessData.UnitDiffHead"))
        Positive(d.DiffHead, Quantity::Head, d.UnitDiffHead, "ProcessData.DiffHead");
    if (is("ProcessData.NPSHa", "ProcessData.UnitNPSHa") && !Trim(d.NPSHa).empty())
        Positive(d.NPSHa, Quantity::Head, d.UnitNPSHa, "ProcessData.NPSHa");
    if (is("ProcessData.Density", "ProcessData.UnitDensity")) ReadDensity(item);
    if (is("ProcessData.Viscosity", "ProcessData.UnitViscosity")) Viscosity(item, ReadDensity(item));
    if (path == "ProcessData.Speed") ReadSpeeds(d.Speed);
    if (path == "SiteConditions.Humidity") Number(site.Humidity, path);
    if (path == "MotorData.DeratingFactor") {
        const auto factor = Number(item.MotorData.DeratingFactor, path);
        if (factor && !(*factor > 0)) throw Error(path + ": the factor must be above 0");
    }
    if (path == "PumpType.QTY" && !Trim(item.PumpType.QTY).empty()) {
        const std::string qty = Trim(item.PumpType.QTY);
        std::int32_t n = 0;
        const auto [end, ec] = std::from_chars(qty.data(), qty.data() + qty.size(), n);
        if (ec != std::errc() || end != qty.data() + qty.size() || n < 1)
            throw Error(path + ": '" + item.PumpType.QTY + "' is not a count from 1");
    }
}

float ItemRating::ReadDensity(const sProjectItem& item) {
    const auto d = Number(item.ProcessData.Density, "ProcessData.Density");
    if (!d) return 1000.0f;
    if (!(*d > 0)) throw Error("ProcessData.Density: the value must be above 0");
    return *d;
}

sPumpSelector ItemRating::ReadDuty(const sProjectItem& item) {
    const auto& d = item.ProcessData;
    sPumpSelector s;
    s.Q = Positive(d.RatedFlow, Quantity::Flow, d.UnitRatedFlow, "ProcessData.RatedFlow");
    s.H = Positive(d.DiffHead, Quantity::Head, d.UnitDiffHead, "ProcessData.DiffHead");
    if (!Trim(d.NPSHa).empty()) {
        s.bNPSH = true;
        s.npsh = Positive(d.NPSHa, Quantity::Head, d.UnitNPSHa, "ProcessData.NPSHa");
    }
    s.viscosity = Viscosity(item, ReadDensity(item));
    s.bViscosity = s.viscosity != 1.0f;
    s.types = {item.PumpType.PumpType};
    s.speeds = ReadSpeeds(d.Speed);
    s.ImpellerType = Trim(item.PumpType.ImpellerType).empty() ? "All" : item.PumpType.ImpellerType;
    return s;
}

sMotorSelector ItemRating::MotorRequest(const sProjectItem& item) {
    const sPumpSelector duty = ReadDuty(item);
    const auto& site = item.SiteConditions;
    const auto& m = item.MotorData;
    sMotorSelector r;
    r.AreaClassification = m.AreaClassification.empty() ? AreaClass::SafeArea : m.AreaClassification;
    r.type = item.PumpType.PumpType;
    r.Q = duty.Q;
    r.H = duty.H;
    r.bViscosity = duty.bViscosity;
    r.viscosity = duty.viscosity;
    r.Density = ReadDensity(item);
    const auto t = Number(site.AmbTemperature, "SiteConditions.AmbTemperature");
    r.Temperature =
        t ? Working(*t, Quantity::Temperature, site.UnitAmbTemperature, "SiteConditions.AmbTemperature") : 20.0f;
    const auto a = Number(site.Altitude, "SiteConditions.Altitude");
    r.Altitude = a ? Working(*a, Quantity::Length, site.UnitAltitude, "SiteConditions.Altitude") : 0.0f;
    r.DeratingFactor = m.DeratingFactor;
    r.RecommendedPower = PowerRating::InKiloWatts(m.RecommendedPower);
    r.bMotorSizingBasedOnEndCurve = m.bMotorSizingBasedOnEndCurve;
    return r;
}

sItemRating ItemRating::Rate(const sProjectItem& item) {
    const std::string& name = item.Selector.SelectedPumpName;
    if (name.empty()) throw NotFoundError("The item has no pump chosen yet.");
    auto pump = Pumps::GetDetails(name);
    if (!pump) throw NotFoundError("The catalogue has no pump '" + name + "'.");
    sItemRating r;
    r.Pump = std::move(*pump);
    r.Selector = ReadDuty(item);
    const sMotorSelector request = MotorRequest(item);
    r.Density = request.Density;
    r.Temperature = request.Temperature;
    r.Altitude = request.Altitude;
    r.bInside = r.Pump.IsInside(r.Selector);
    r.Spec = r.Pump.GetPumpSpec(r.Selector);
    r.ShaftPower = r.Pump.GetPower(r.Selector.Q, r.Selector.H, r.Selector.viscosity, r.Density);
    r.FT = sPump::GetFT(r.Temperature);
    r.FA = sPump::GetFA(r.Altitude);
    r.FS = sPump::GetFS(r.ShaftPower);
    // Far outside, the extrapolation gives impellers, efficiencies and powers no pump has.
    r.bFiguresUsable = r.bInside || (r.Spec.ImpSize > 0 && r.Spec.Efficiency > 0 && r.Spec.Efficiency <= 100 &&
                                     std::isfinite(r.ShaftPower) && r.ShaftPower > 0);

    // Outside its curves a pump's figures are extrapolations: a motor sized on them would be sized on
    // nothing the pump can do.
    if (r.Spec.DefectOverLargest) {
        r.MotorNote = "not sized: the rated impeller, Ø " + Maths::FormatedString(r.Spec.ImpSize, 1) +
                      " mm, is larger than the pump's largest, Ø " +
                      Maths::FormatedString(r.Pump.GetLargestImpSize(), 1) + " mm";
    } else if (!r.bInside) {
        r.MotorNote = "not sized: the duty point lies outside the pump's curves";
    } else if (!(std::isfinite(r.ShaftPower) && r.ShaftPower > 0)) {
        r.MotorNote = "not sized: the pump has no shaft power at the duty point";
    } else if (!(r.FT > 0 && r.FA > 0)) {
        r.MotorNote = "not sized: the temperature and altitude deratings leave no motor power";
    } else {
        try {
            r.Motor = r.Pump.SelectMotor(request);
        } catch (const DatabaseError&) {
            throw;
        } catch (const Error& e) {
            // No motor large enough, or a refusal of the sizing itself: the item keeps no motor.
            r.MotorNote = std::string("not sized: ") + e.what();
        }
    }

    // The figures the sizing works with, so that a sheet prints the arithmetic it really did.
    r.Transmission = kTransmission;
    if (r.bFiguresUsable) {
        const float qEnd = r.Pump.GetQEnd(r.Selector.Q, r.Selector.H, r.Selector.viscosity);
        const float hEnd = r.Pump.GetHEnd(r.Selector.Q, r.Selector.H, r.Selector.viscosity);
        r.EndPower = r.Pump.GetPower(qEnd, hEnd, r.Selector.viscosity, r.Density);
        const sPumpCurve& largest = r.Pump.pumpCurves[static_cast<std::size_t>(r.Pump.GetLargestCurve())];
        r.LargestPower = r.Pump.GetPower(largest.Q[4], largest.H[4], r.Selector.viscosity, r.Density);
    }
    r.SizingPower = request.bMotorSizingBasedOnEndCurve ? r.EndPower : r.ShaftPower;
    r.SizingMargin = sPump::GetFS(r.SizingPower);
    if (!request.bMotorSizingBasedOnEndCurve)
        if (const auto margin = NumberText::Read(request.DeratingFactor, NumberSource::CatalogueText);
            margin && *margin > 0 && std::isfinite(*margin))
            r.SizingMargin = static_cast<float>(*margin);
    // A material typed in place of a class ("Bronze") is printed as typed, with no parts list.
    const auto isClass = [&item](std::initializer_list<const char*> classes) {
        std::string typed;
        for (unsigned char c : item.Materials.PumpMaterial) typed += static_cast<char>(std::toupper(c));
        for (const char* c : classes)
            if (typed == c) return true;
        return false;
    };
    const bool sew = r.Pump.type == "SEW";
    if (sew ? isClass({"G", "D", "B", "N", "NAB", "S"})
            : isClass(
                  {"I1", "I2", "S1", "S3", "S4", "S5", "S6", "S8", "C6", "A7", "A8", "D1", "R1", "P1", "P2", "T1"})) {
        if (sew) {
            const sPartsSEW p = MaterialClassSEW::GetParts(item.Materials.PumpMaterial);
            r.PumpMaterials = {{"Casing and seal chamber", p.CasingAndSealChamber},
                               {"Impeller", p.Impeller},
                               {"Suction bush", p.SuctionBush},
                               {"Shaft", p.Shaft},
                               {"Motor frame", p.MotorFrame},
                               {"Studs and wetted fasteners", p.CaseAndGlandStudAndWettedFasteners}};
        } else {
            const sParts p = MaterialClass::GetParts(item.Materials.PumpMaterial);
            r.PumpMaterials = {{"Casing and seal chamber", p.CaseAndSealChamber},
                               {"Impeller", p.Impeller},
                               {"Case wear rings", p.CaseWearRings},
                               {"Impeller wear rings", p.ImpellerWearRings},
                               {"Shaft", p.Shaft},
                               {"Throat bushing", p.ThroatBushing},
                               {"Shaft sleeve", p.ShaftSleeve},
                               {"Case and gland studs", p.CaseAndGlandStuds},
                               {"Case gasket", p.CaseGasket},
                               {"Wetted fasteners", p.WettedFasteners}};
            if (r.Pump.type == "VS4") r.PumpMaterials.push_back({"Vertical pump parts", p.OnlyForVS4Pumps});
        }
        std::erase_if(r.PumpMaterials, [](const auto& part) { return part.second.empty(); });
    }

    const bool overhung = r.Pump.type == "OH1" || r.Pump.type == "OH2";
    if (overhung) {
        r.Dimensions = r.Pump.GetPumpDimensionOH();
        r.Bearings = r.Pump.GetTechnicalOH();
    }
    if (r.Motor && overhung && r.Dimensions.d > 0 && r.Motor->PhiD > 0) {
        const auto motorShaft = static_cast<std::int32_t>(std::lround(r.Motor->PhiD));
        const auto pumpShaft = static_cast<std::int32_t>(std::lround(r.Dimensions.d));
        r.Coupling = Couplings::SelectCoupling(motorShaft, pumpShaft);
        r.bCouplingFits =
            r.Coupling && r.Coupling->MotorSideBoreDia >= motorShaft && r.Coupling->PumpSideBoreDia >= pumpShaft;
        // The set stands on one plate: pump, the gap between the shaft ends and the motor in a row.
        if (r.Coupling) {
            const float length = r.Dimensions.f + static_cast<float>(r.Coupling->SpacerBetweenShaft) + r.Motor->k;
            if (r.Pump.type == "OH1") {
                r.BasePlate = BasePlateOH1::SelectBasePlate(length, 0);
            } else if (const auto b = BasePlateOH2::SelectBasePlate(length, 0)) {
                r.BasePlate = sBasePlateOH1{
                    b->BasePlateNumber, b->NumberOfHolesPerSide, b->l1, b->l2, b->l3, b->l4, b->l5, b->l6, b->Weight};
            }
        }
    }
    if (r.Pump.type == "VS4") {
        const auto length = Number(item.ProcessData.PumpLength, "ProcessData.PumpLength");
        if (length && *length > 0) {
            // mm and ft convert to metres, the unit of the weight table.
            r.WeightVS4 = r.Pump.GetWeightVS4(
                Working(*length, Quantity::Length, item.ProcessData.UnitPumpLength, "ProcessData.PumpLength"));
        }
    }
    return r;
}

}  // namespace korvane
