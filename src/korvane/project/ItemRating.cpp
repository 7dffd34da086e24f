/*
 * Turns the texts typed for a pump item into checked numbers and works out from them how the
 * chosen catalogue pump performs. Small readers trim, parse and convert single fields and throw an
 * Error naming the field; ReadDuty and MotorRequest gather their results into selectors. Rate
 * builds on those: it shares the duty between the running pumps, moves the pump to the mains
 * frequency or drive speed, rates the further points, and then sizes motor, energy, materials,
 * coupling and base plate. CheckField and CheckArrangement run the same readers for their
 * exceptions alone, so that an edit can be refused before a rating is asked for. No state is kept
 * between calls; all is read from the item and the project basis passed in.
 */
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
#include "korvane/hydraulics/Water.hpp"
#include "korvane/units/Conversion.hpp"
#include "korvane/units/Speeds.hpp"
#include "korvane/units/UnitNames.hpp"
#include "korvane/units/Units.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Strips spaces and tabs only. A text of nothing else comes back empty, which the readers below
// treat as a field not filled in.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    // Without this return, a blank text would pass npos to substr as the start, which throws
    // std::out_of_range.
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A number typed into an item field, written with a decimal point whatever the user's locale.
std::optional<float> Number(const std::string& text, const std::string& field) {
    // A blank field gives nullopt instead of an error, so that each caller decides whether it
    // means a default or a missing value.
    const std::string t = Trim(text);
    if (t.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be consumed: "1,5" stops at the comma and is refused, not read as 1.
    // from_chars also accepts "inf" and "nan", hence the finite test, and the last test keeps the
    // cast to float within range.
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value) ||
        std::fabs(value) > std::numeric_limits<float>::max())
        throw Error(field + ": '" + text + "' is not a number (project files write numbers with a decimal point)");
    return static_cast<float>(value);
}

// A typed value in the working unit of its quantity; the unit field is named after the value's field
// ("ProcessData.RatedFlow" has "ProcessData.UnitRatedFlow"), and an empty one means the working unit.
float Working(float value, Quantity quantity, const std::string& unit, const std::string& field) {
    if (unit.empty()) return value;
    // For "ProcessData.RatedFlow" the dot is at 11, so the name splits at 12 into "ProcessData."
    // and "RatedFlow" and the error names "ProcessData.UnitRatedFlow". A field without a dot gives
    // npos + 1, which wraps to 0, and the result is simply "Unit" in front of the name.
    const auto dot = field.find('.') + 1;
    UnitNames::Check(quantity, unit, field.substr(0, dot) + "Unit" + field.substr(dot));
    return static_cast<float>(Conversion::ToWorking(value, unit));
}

// Reads a value the rating cannot do without: unlike Number, it throws on a blank field.
float Positive(const std::string& text, Quantity quantity, const std::string& unit, const std::string& field) {
    const auto v = Number(text, field);
    if (!v) throw Error(field + ": the value is missing");
    const float working = Working(*v, quantity, unit, field);
    // The test is made on the converted value, and written as a negation so that a NaN fails it
    // too.
    if (!(working > 0)) throw Error(field + ": the value must be above 0");
    return working;
}

// Kinematic viscosity, cSt, from the typed value and its unit; centipoise are taken at the item's density.
float Viscosity(const sProjectItem& item, float density) {
    const auto& d = item.ProcessData;
    const auto v = Number(d.Viscosity, "ProcessData.Viscosity");
    // A blank viscosity counts as 1 cSt. ReadDuty compares with exactly this value to tell whether
    // a viscosity correction is wanted.
    if (!v) return 1.0f;
    if (!(*v > 0)) throw Error("ProcessData.Viscosity: the value must be above 0");
    if (!d.UnitViscosity.empty()) UnitNames::Check(Quantity::Viscosity, d.UnitViscosity, "ProcessData.UnitViscosity");
    // Dynamic viscosity divided by density: 10 cp at a density of 800 gives 10 * 1000 / 800 = 12.5
    // cSt.
    if (d.UnitViscosity == "cp") return static_cast<float>(*v * 1000.0 / density);
    // One m2/s is a million cSt, so 0.00001 m2/s gives 10.
    if (d.UnitViscosity == "m2/s") return static_cast<float>(*v * 1.0e6);
    return *v;
}

// "All", nothing (any speed) or speeds in rpm separated by commas.
std::vector<std::int32_t> ReadSpeeds(const std::string& text) {
    const std::string speed = Trim(text);
    // "All" is matched with its exact case; "all" goes on to the number reader and is refused.
    if (speed.empty() || speed == "All") return Speeds::GetSpeeds();
    std::vector<std::int32_t> speeds;
    // The condition is <= so that a trailing comma still gives one last, empty piece, which is
    // refused below: "2900," throws, while "2900, 1450" gives 2900 and 1450 in the order typed.
    for (std::size_t pos = 0; pos <= speed.size();) {
        const auto comma = speed.find(',', pos);
        // With no further comma the count is npos, which makes substr take the rest of the text.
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
    // The unit is checked apart from its value, so a wrong unit is found even while the value is
    // still blank.
    if (!unit.empty()) UnitNames::Check(kind, unit, field);
}

}  // namespace

namespace {

// The liquid temperature in degrees C, when typed.
std::optional<float> LiquidTemperature(const sProjectItem& item) {
    const auto& d = item.ProcessData;
    const auto t = Number(d.FluidTemp, "ProcessData.FluidTemp");
    if (!t) return std::nullopt;
    return Working(*t, Quantity::Temperature, d.UnitFluidTemp, "ProcessData.FluidTemp");
}

// Water of the item at its temperature; none for another liquid or water of no temperature.
std::optional<sLiquidState> WaterOf(const sProjectItem& item) {
    // Callers take nullopt as a sign to fall back on the typed density or vapour pressure, so
    // water without a temperature is handled like any other liquid.
    if (!item.Liquid.bWater) return std::nullopt;
    const auto t = LiquidTemperature(item);
    if (!t) return std::nullopt;
    try {
        // The water calculation knows nothing of item fields, so its error is thrown again below
        // with the field's name in front.
        return Water::AtTemperature(*t);
    } catch (const Error& e) {
        throw Error(std::string("ProcessData.FluidTemp: ") + e.what());
    }
}

// A value of a field with a unit field beside it in the same record ("Suction.Level" and "Suction.UnitLevel").
std::optional<float> WithUnit(const std::string& text, const std::string& unit, Quantity kind, const std::string& field,
                              const std::string& unitField) {
    // Both the number and the unit are checked before a blank value returns, so that a wrong unit
    // does not hide behind an empty field.
    const auto v = Number(text, field);
    if (!unit.empty()) UnitNames::Check(kind, unit, unitField);
    if (!v) return std::nullopt;
    return static_cast<float>(Conversion::ToWorking(*v, unit));
}

// Vapour pressure of the item's liquid, kPa absolute: water's at its temperature, or as typed.
std::optional<float> VapourPressureOf(const sProjectItem& item) {
    // Water of a known temperature takes precedence: a typed vapour pressure is then neither used
    // nor checked.
    if (const auto w = WaterOf(item)) return w->VapourPressure;
    const auto& l = item.Liquid;
    const auto bara = WithUnit(l.VapourPressure, l.UnitVapourPressure, Quantity::Pressure, "Liquid.VapourPressure",
                               "Liquid.UnitVapourPressure");
    if (!bara) return std::nullopt;
    // Zero is allowed here, unlike the surface pressure in SuctionOf, which must be above 0.
    if (!(*bara >= 0)) throw Error("Liquid.VapourPressure: the value must be at least 0 (absolute)");
    // The pressure is converted from bar to kPa, the unit the water branch also returns: 0.02 bar
    // becomes 2 kPa.
    return static_cast<float>(static_cast<double>(*bara) * 100.0);
}

// NPSH available from the suction side, when its pressure and level are given.
std::optional<sNpshAvailable> SuctionOf(const sProjectItem& item, float density) {
    // Gives nullopt only when pressure, level and losses are all blank. Once one of them is typed,
    // pressure, level and a vapour pressure are required, and whatever is lacking is an error.
    const auto& s = item.Suction;
    const auto p = WithUnit(s.Pressure, s.UnitPressure, Quantity::Pressure, "Suction.Pressure", "Suction.UnitPressure");
    const auto z = WithUnit(s.Level, s.UnitLevel, Quantity::Head, "Suction.Level", "Suction.UnitLevel");
    const auto h = WithUnit(s.Losses, s.UnitLosses, Quantity::Head, "Suction.Losses", "Suction.UnitLosses");
    if (!p && !z && !h) return std::nullopt;
    if (!p) throw Error("Suction.Pressure: the pressure on the liquid surface is missing");
    if (!(*p > 0)) throw Error("Suction.Pressure: the value must be above 0 (absolute)");
    // Only a missing level is refused. Its sign is not checked, so a liquid surface below the pump
    // can be entered as a negative level.
    if (!z) throw Error("Suction.Level: the liquid level above the pump is missing");
    if (h && !(*h >= 0)) throw Error("Suction.Losses: the value must be at least 0");
    const auto pv = VapourPressureOf(item);
    if (!pv)
        throw Error(
            "Suction: the NPSH available needs the liquid's vapour pressure (Liquid.VapourPressure, or "
            "Liquid.bWater with the liquid temperature)");
    sSuction suction;
    // Bar to kPa again, to match the vapour pressure: 1.013 bar becomes 101.3 kPa.
    suction.Pressure = static_cast<float>(static_cast<double>(*p) * 100.0);
    suction.Level = *z;
    // Blank losses count as none.
    suction.Losses = h ? *h : 0.0f;
    suction.VapourPressure = *pv;
    suction.Density = density;
    return NpshAvailable::Compute(suction);
}

// The NPSH ratio of the item or, when it gives none, of the project; 0 for the fixed margin.
float RatioOf(const sProjectItem& item, const sProjectBasis& basis) {
    const bool own = !Trim(item.NPSHRatio).empty();
    // The field name follows the source of the ratio, so an error points at the record the user
    // has to correct.
    const std::string field = own ? "NPSHRatio" : "Basis.NPSHRatio";
    const auto ratio = Number(own ? item.NPSHRatio : basis.NPSHRatio, field);
    if (!ratio) return 0.0f;
    // Both bounds are allowed. Since a typed ratio is at least 1, the 0 returned for a blank one
    // cannot be mistaken for a real ratio.
    if (!(*ratio >= 1 && *ratio <= 10)) throw Error(field + ": expected a ratio NPSHa / NPSHr from 1 to 10");
    return *ratio;
}

}  // namespace

namespace {

// Reads a whole number of pumps from `least` to 20. The fallback for a blank text is returned as
// it is, and "2.5" is refused because ".5" is left unread.
std::int32_t Count(const std::string& text, const char* field, std::int32_t least, std::int32_t fallback) {
    const std::string t = Trim(text);
    if (t.empty()) return fallback;
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n < least || n > 20)
        throw Error(std::string(field) + ": '" + text + "' is not a count from " + std::to_string(least) + " to 20");
    return n;
}

// Gives 0 for a blank text. A typed 0 is refused, so callers can read 0 as "no limit given"; typed
// speeds run from 1 to 10000 rpm.
std::int32_t DriveSpeed(const std::string& text, const char* field) {
    const std::string t = Trim(text);
    if (t.empty()) return 0;
    std::int32_t n = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
    if (ec != std::errc() || end != t.data() + t.size() || n <= 0 || n > 10000)
        throw Error(std::string(field) + ": '" + text + "' is not a speed in rpm");
    return n;
}

// Copies the selector with another flow and head, so that the viscosity, NPSH and impeller
// settings of the duty carry over to a pump's share or to a further point.
sPumpSelector At(const sPumpSelector& s, float Q, float H) {
    sPumpSelector out = s;
    out.Q = Q;
    out.H = H;
    return out;
}

// "1:2000; 0.75:3000": flow fraction and hours of each load step.
std::vector<sLoadPoint> ReadProfile(const std::string& text) {
    std::vector<sLoadPoint> steps;
    // As in ReadSpeeds, the text is cut at each separator, but blank pieces are skipped here, so a
    // trailing semicolon does no harm.
    for (std::size_t pos = 0; pos <= text.size();) {
        const auto semi = text.find(';', pos);
        const std::string piece = Trim(text.substr(pos, semi == std::string::npos ? semi : semi - pos));
        if (!piece.empty()) {
            const auto colon = piece.find(':');
            // A piece without a colon leaves both values empty and so ends in the same error as
            // one with a blank side, such as "0.75:".
            const auto fraction =
                colon == std::string::npos ? std::nullopt : Number(piece.substr(0, colon), "Arrangement.Profile");
            const auto hours =
                colon == std::string::npos ? std::nullopt : Number(piece.substr(colon + 1), "Arrangement.Profile");
            if (!fraction || !hours)
                throw Error("Arrangement.Profile: '" + piece + "' is not a flow fraction and hours, e.g. 0.75:3000");
            // Only the form is checked here; CheckArrangement tests the ranges of fraction and
            // hours.
            steps.push_back({*fraction, *hours});
        }
        if (semi == std::string::npos) break;
        pos = semi + 1;
    }
    return steps;
}

}  // namespace

// Calls the readers that Rate uses and drops most of their results: what matters is whether they
// throw. Blank fields pass, because an item may be checked while it is still being filled in.
void ItemRating::CheckArrangement(const sProjectItem& item, const sProjectBasis& basis) {
    const auto& a = item.Arrangement;
    ReadFrequency(item, basis);
    RatioOf(item, basis);
    Count(a.Running, "Arrangement.Running", 1, 1);
    Count(a.Standby, "Arrangement.Standby", 0, 0);
    if (const std::string c = Trim(a.Connection); c != "parallel" && c != "series" && !c.empty())
        throw Error("Arrangement.Connection: '" + a.Connection + "' is not parallel or series");
    if (const std::string i = Trim(a.Impeller); i != "largest" && i != "trimmed" && !i.empty())
        throw Error("Arrangement.Impeller: '" + a.Impeller + "' is not largest or trimmed");
    const auto lowest = DriveSpeed(a.MinSpeed, "Arrangement.MinSpeed");
    const auto highest = DriveSpeed(a.MaxSpeed, "Arrangement.MaxSpeed");
    // A blank highest speed reads as 0 and is not compared here. Rate compares the lowest speed
    // with the pump's own speed in that case.
    if (highest > 0 && lowest > highest) throw Error("Arrangement.MinSpeed: the lowest speed lies above the highest");
    if (WithUnit(a.StaticHead, a.UnitStaticHead, Quantity::Head, "Arrangement.StaticHead", "Arrangement.UnitStaticHead")
            .value_or(0.0f) < 0)
        throw Error("Arrangement.StaticHead: the static head must be 0 or more");
    // Example: "1:2000; 0.75:3000" passes, while "1.2:500" is refused because a step cannot ask
    // more than the rated flow.
    for (const auto& step : ReadProfile(a.Profile))
        if (!(step.FlowFraction >= kMinFlowFraction && step.FlowFraction <= 1 && step.Hours >= 0))
            throw Error("Arrangement.Profile: a step takes a flow fraction from 0.01 to 1 and hours of 0 or more");
    if (Number(a.Tariff, "Arrangement.Tariff").value_or(0.0f) < 0)
        throw Error("Arrangement.Tariff: the price must be 0 or more");
    for (std::size_t i = 0; i < item.DutyPoints.size(); ++i) {
        const std::string at = "DutyPoints[" + std::to_string(i) + "].";
        // The pair holds the text by reference, so no copies are made. A blank flow or head passes
        // here, although Rate refuses a further point without both.
        for (const auto& [field, text] : {std::pair<const char*, const std::string&>{"Flow", item.DutyPoints[i].Flow},
                                          {"Head", item.DutyPoints[i].Head}})
            if (const auto v = Number(text, at + field); v && !(*v > 0))
                throw Error(at + field + ": the value must be above 0");
    }
    // Called for its checks alone, since a typed vapour pressure can be wrong while the suction
    // side is still empty.
    VapourPressureOf(item);
    // The suction side is typed a field at a time: each reads alone, and together once all are in.
    const auto& su = item.Suction;
    // SuctionOf throws when pressure or level is missing, which would refuse the first field
    // typed. Losses are not waited for, because SuctionOf takes blank ones as 0.
    if (!Trim(su.Pressure).empty() && !Trim(su.Level).empty()) {
        SuctionOf(item, ReadDensity(item));
    } else {
        WithUnit(su.Pressure, su.UnitPressure, Quantity::Pressure, "Suction.Pressure", "Suction.UnitPressure");
        WithUnit(su.Level, su.UnitLevel, Quantity::Head, "Suction.Level", "Suction.UnitLevel");
        WithUnit(su.Losses, su.UnitLosses, Quantity::Head, "Suction.Losses", "Suction.UnitLosses");
    }
}

// Checks what one edited field touches, named by its path such as "ProcessData.RatedFlow", and
// throws if a rating could not read it. A path that matches none of the tests passes without a
// check.
void ItemRating::CheckField(const sProjectItem& item, const std::string& path) {
    const auto& d = item.ProcessData;
    const auto& site = item.SiteConditions;
    // Each value with its unit: a change of either is checked as the pair is read.
    const struct {
        const char* field;
        // The values and units are references into the item, so the table copies no texts and
        // holds good only during this call.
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
        // The path may name the value or its unit. Either one selects the row, because a new unit
        // can make an existing value unreadable and the other way round.
        if (path != p.field && path != p.unitField) continue;
        CheckUnit(p.unit, p.kind, p.unitField);
        // Only the number's form matters at this stage; a blank text passes, and the tests below
        // add the stricter rules.
        Number(p.value, p.field);
    }
    // The duty's values must be there and above 0, as a rating reads them.
    const auto is = [&path](const char* field, const char* unit) { return path == field || path == unit; };
    if (is("ProcessData.RatedFlow", "ProcessData.UnitRatedFlow"))
        Positive(d.RatedFlow, Quantity::Flow, d.UnitRatedFlow, "ProcessData.RatedFlow");
    if (is("ProcessData.DiffHead", "ProcessData.UnitDiffHead"))
        Positive(d.DiffHead, Quantity::Head, d.UnitDiffHead, "ProcessData.DiffHead");
    // A blank NPSH available is allowed: ReadDuty then looks to the suction side or rates without
    // one.
    if (is("ProcessData.NPSHa", "ProcessData.UnitNPSHa") && !Trim(d.NPSHa).empty())
        Positive(d.NPSHa, Quantity::Head, d.UnitNPSHa, "ProcessData.NPSHa");
    if (is("ProcessData.Density", "ProcessData.UnitDensity")) ReadDensity(item);
    // The density is read as well because a viscosity in centipoise is converted with it, so a
    // wrong density can be reported here too.
    if (is("ProcessData.Viscosity", "ProcessData.UnitViscosity")) Viscosity(item, ReadDensity(item));
    if (path == "ProcessData.Speed") ReadSpeeds(d.Speed);
    if (path == "SiteConditions.Humidity") Number(site.Humidity, path);
    if (path == "MotorData.DeratingFactor") {
        const auto factor = Number(item.MotorData.DeratingFactor, path);
        if (factor && !(*factor > 0)) throw Error(path + ": the factor must be above 0");
    }
    // The fields of sets, drives, further points, the liquid and the suction side read together.
    for (const char* group : {"Arrangement.", "DutyPoints[", "Liquid.", "Suction.", "Frequency", "NPSHRatio"})
        if (path.rfind(group, 0) == 0 || (path == "ProcessData.FluidTemp" && item.Liquid.bWater)) {
            // The whole group is read, so the error may name another field than the edited one.
            // The liquid temperature belongs here for water, whose vapour pressure depends on it.
            // One pass covers every group, hence the break.
            CheckArrangement(item);
            break;
        }
    // A blank quantity passes; a typed one must be a whole number of at least 1, with no upper
    // limit other than that of the integer type.
    if (path == "PumpType.QTY" && !Trim(item.PumpType.QTY).empty()) {
        const std::string qty = Trim(item.PumpType.QTY);
        std::int32_t n = 0;
        const auto [end, ec] = std::from_chars(qty.data(), qty.data() + qty.size(), n);
        if (ec != std::errc() || end != qty.data() + qty.size() || n < 1)
            throw Error(path + ": '" + item.PumpType.QTY + "' is not a count from 1");
    }
}

// Water at a known temperature takes precedence over the typed density, and a blank density counts
// as 1000. Viscosity, suction, motor and shaft power all take the density from here, so they work
// with the same figure.
float ItemRating::ReadDensity(const sProjectItem& item) {
    if (const auto w = WaterOf(item)) return w->Density;
    const auto d = Number(item.ProcessData.Density, "ProcessData.Density");
    if (!d) return 1000.0f;
    if (!(*d > 0)) throw Error("ProcessData.Density: the value must be above 0");
    return *d;
}

// Builds the selector for the whole duty of the item, before it is shared between pumps. Flow and
// head are required; the rest falls back on defaults when blank.
sPumpSelector ItemRating::ReadDuty(const sProjectItem& item, const sProjectBasis& basis) {
    const auto& d = item.ProcessData;
    sPumpSelector s;
    s.Q = Positive(d.RatedFlow, Quantity::Flow, d.UnitRatedFlow, "ProcessData.RatedFlow");
    s.H = Positive(d.DiffHead, Quantity::Head, d.UnitDiffHead, "ProcessData.DiffHead");
    // Without a typed value and without suction data, bNPSH is not set here and the duty carries
    // no NPSH limit from the item.
    if (!Trim(d.NPSHa).empty()) {
        s.bNPSH = true;
        s.npsh = Positive(d.NPSHa, Quantity::Head, d.UnitNPSHa, "ProcessData.NPSHa");
    } else if (const auto suction = SuctionOf(item, ReadDensity(item))) {
        // The NPSH available typed wins over the one the suction side gives.
        if (!(suction->NPSHa > 0))
            throw Error("Suction: the suction side leaves no NPSH available (" +
                        Maths::FormatedString(suction->NPSHa, 2) + " m)");
        s.bNPSH = true;
        s.npsh = suction->NPSHa;
    }
    s.npshRatio = RatioOf(item, basis);
    s.viscosity = Viscosity(item, ReadDensity(item));
    // The exact comparison works because Viscosity returns the literal 1.0f for a blank field; a
    // typed 1 cSt likewise needs no correction.
    s.bViscosity = s.viscosity != 1.0f;
    s.types = {item.PumpType.PumpType};
    s.speeds = ReadSpeeds(d.Speed);
    // A blank impeller type becomes "All", so that it does not narrow the choice.
    s.ImpellerType = Trim(item.PumpType.ImpellerType).empty() ? "All" : item.PumpType.ImpellerType;
    return s;
}

// Describes the motor wanted for the item's whole duty; Rate replaces the flow and head by one
// pump's share afterwards.
sMotorSelector ItemRating::MotorRequest(const sProjectItem& item) {
    // The project basis is not passed on: it only affects the NPSH ratio, and the request takes
    // just flow, head and viscosity from the duty.
    const sPumpSelector duty = ReadDuty(item);
    const auto& site = item.SiteConditions;
    const auto& m = item.MotorData;
    sMotorSelector r;
    // An item with no area classification is sized for a safe area.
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
    // Blank site data mean 20 degrees C and sea level, the values the deratings in Rate are then
    // worked out for.
    r.Altitude = a ? Working(*a, Quantity::Length, site.UnitAltitude, "SiteConditions.Altitude") : 0.0f;
    // Passed on as typed text; Rate reads the same text as a number when it reports the sizing
    // margin.
    r.DeratingFactor = m.DeratingFactor;
    r.RecommendedPower = PowerRating::InKiloWatts(m.RecommendedPower);
    r.bMotorSizingBasedOnEndCurve = m.bMotorSizingBasedOnEndCurve;
    return r;
}

// The item's own frequency comes before the project's, and 50 Hz applies when both are blank. The
// trimmed text is compared as a whole, so "60 Hz" or "50.0" is refused.
std::int32_t ItemRating::ReadFrequency(const sProjectItem& item, const sProjectBasis& basis) {
    const bool own = !Trim(item.Frequency).empty();
    const std::string text = Trim(own ? item.Frequency : basis.Frequency);
    if (text.empty() || text == "50") return 50;
    if (text == "60") return 60;
    throw Error(std::string(own ? "Frequency" : "Basis.Frequency") + ": '" + text + "' is not 50 or 60 (Hz)");
}

// Converts a 50 Hz speed to the one at the given frequency. Anything but 60 Hz, and a speed of 0
// or below, comes back unchanged.
std::int32_t ItemRating::SpeedAt(std::int32_t speed, std::int32_t frequency) {
    if (frequency != 60 || speed <= 0) return speed;
    // Rated speeds of 2, 4, 6 and 8-pole motors at 50 and at 60 Hz.
    constexpr struct {
        double sync, at50, at60;
    } poles[] = {{3000, 2900, 3500}, {1500, 1450, 1750}, {1000, 960, 1160}, {750, 720, 870}};
    // Each band runs from 93 % of the synchronous speed up to it, for example 2790 to 3000 rpm;
    // the bands do not overlap, so their order is free. A speed keeps its relation to the rated
    // one: 2900 gives 3500, and 1480 gives 1480 * 1750 / 1450, rounded to 1786.
    for (const auto& p : poles)
        if (speed <= p.sync && speed >= 0.93 * p.sync)
            return static_cast<std::int32_t>(std::lround(speed * p.at60 / p.at50));
    // A speed outside the bands has no matching pole count and is scaled by 60 / 50: 2000 rpm
    // gives 2400.
    return static_cast<std::int32_t>(std::lround(speed * 1.2));
}

// Works in a fixed order, since each stage uses the one before: duty and share, pump at its speed,
// figures, further points, motor, then system, energy and the parts around the pump. Bad input
// throws, while a motor or energy comparison that cannot be made leaves a note and the rating goes
// on.
sItemRating ItemRating::Rate(const sProjectItem& item, const sProjectBasis& basis) {
    const std::string& name = item.Selector.SelectedPumpName;
    if (name.empty()) throw NotFoundError("The item has no pump chosen yet.");
    auto pump = Pumps::GetDetails(name);
    if (!pump) throw NotFoundError("The catalogue has no pump '" + name + "'.");
    sItemRating r;
    r.Pump = std::move(*pump);
    // Whole keeps the duty of the complete set; Selector, set below, is what a single running pump
    // has to deliver.
    r.Whole = ReadDuty(item, basis);
    r.Frequency = ReadFrequency(item, basis);
    const auto& a = item.Arrangement;
    r.Working = Count(a.Running, "Arrangement.Running", 1, 1);
    r.Standby = Count(a.Standby, "Arrangement.Standby", 0, 0);
    const std::string connection = Trim(a.Connection);
    if (connection != "parallel" && connection != "series" && !connection.empty())
        throw Error("Arrangement.Connection: '" + a.Connection + "' is not parallel or series");
    // A blank connection means parallel. Three pumps for a flow of 300 at a head of 60 each take
    // 100 at 60 in parallel, but 300 at 20 in series. Standby pumps take no share.
    r.bSeries = connection == "series";
    // Each pump at work takes its share of the duty, as a set's rating does.
    r.Selector = r.Working == 1 ? r.Whole
                 : r.bSeries    ? At(r.Whole, r.Whole.Q, r.Whole.H / static_cast<float>(r.Working))
                                : At(r.Whole, r.Whole.Q / static_cast<float>(r.Working), r.Whole.H);
    const sMotorSelector whole = MotorRequest(item);
    sMotorSelector request = whole;
    // Each pump has its own motor, so the request must hold one pump's share and not the duty of
    // the set.
    request.Q = r.Selector.Q;
    request.H = r.Selector.H;
    r.Density = request.Density;
    r.Temperature = request.Temperature;
    r.Altitude = request.Altitude;
    if (const auto w = WaterOf(item)) {
        r.bWater = true;
        r.VapourPressure = w->VapourPressure;
    } else {
        r.VapourPressure = VapourPressureOf(item);
    }
    // The suction result is kept only when no NPSH available was typed, the same precedence as in
    // ReadDuty, so the record shows the source that was really used.
    if (Trim(item.ProcessData.NPSHa).empty()) r.Suction = SuctionOf(item, r.Density);
    r.NPSHRatio = r.Whole.npshRatio;

    // The catalogue's curves are those of 50 Hz; at 60 Hz the same pump runs faster by the affinity laws.
    const sPump atFrequency =
        r.Frequency == 50 ? r.Pump : SpeedChange::ScalePump(r.Pump, SpeedAt(r.Pump.speed, r.Frequency));
    // The pump at mains speed is the starting point; with a variable speed drive it is replaced
    // below once a speed is found.
    r.Running = atFrequency;
    const SpeedImpeller impeller = Trim(a.Impeller) == "trimmed" ? SpeedImpeller::Trimmed : SpeedImpeller::Largest;
    if (!Trim(a.Impeller).empty() && Trim(a.Impeller) != "trimmed" && Trim(a.Impeller) != "largest")
        throw Error("Arrangement.Impeller: '" + a.Impeller + "' is not largest or trimmed");
    const std::int32_t minSpeed = DriveSpeed(a.MinSpeed, "Arrangement.MinSpeed");
    // Without a highest speed, the drive is limited to the pump's speed at the mains frequency. A
    // blank lowest speed is 0 and sets no lower limit.
    const std::int32_t maxSpeed =
        a.MaxSpeed.empty() ? atFrequency.speed : DriveSpeed(a.MaxSpeed, "Arrangement.MaxSpeed");
    if (minSpeed > maxSpeed) throw Error("Arrangement.MinSpeed: the lowest speed lies above the highest");
    // Declared outside the branch because the further duty points must be rated on this same
    // impeller.
    sIndexSelector driven;
    std::optional<sPumpSpec> drivenSpec;
    if (a.bVariableSpeed) {
        r.bVariableSpeed = true;
        driven = SpeedChange::GetImpeller(atFrequency, r.Selector, impeller);
        sSpeedRating sr = SpeedChange::RateAtSpeed(atFrequency, r.Selector, driven, minSpeed, maxSpeed);
        // The status is kept even when no speed is found. The pump then stays at mains speed and
        // the figures below are those of that speed.
        r.Speed = sr.Status;
        if (sr.Status == SpeedStatus::Found) {
            r.Running = std::move(sr.pump);
            // Its head reserve is that of the drive's highest speed, as the variable-speed selection rates it.
            drivenSpec = sr.spec;
        }
    }
    // A reference into the result, used for the rest of the method; r.Running must not be assigned
    // again after this, or later figures would belong to another pump than earlier ones.
    const sPump& run = r.Running;
    // A speed found by the drive counts as inside, even if the curves at that speed do not enclose
    // the duty themselves.
    r.bInside = run.IsInside(r.Selector) || drivenSpec.has_value();
    r.Spec = drivenSpec ? *drivenSpec : run.GetPumpSpec(r.Selector);
    r.ShaftPower = run.GetPower(r.Selector.Q, r.Selector.H, r.Selector.viscosity, r.Density);
    // The temperature and altitude factors are also tested before the motor is sized: if either is
    // not above 0, no motor is chosen.
    r.FT = sPump::GetFT(r.Temperature);
    r.FA = sPump::GetFA(r.Altitude);
    r.FS = sPump::GetFS(r.ShaftPower);
    // Far outside, the extrapolation gives impellers, efficiencies and powers no pump has.
    r.bFiguresUsable = r.bInside || (r.Spec.ImpSize > 0 && r.Spec.Efficiency > 0 && r.Spec.Efficiency <= 100 &&
                                     std::isfinite(r.ShaftPower) && r.ShaftPower > 0);

    // The further duty points run on the impeller chosen for the rated one: at fixed speed the pump gives
    // the head of its rated curve and a valve takes the rest; a drive finds each point's own speed.
    sPump sizedPump = run;
    // Starts at the rated duty; a further point takes over only when it needs more power.
    float sizingPointPower = r.ShaftPower;
    for (std::size_t i = 0; i < item.DutyPoints.size(); ++i) {
        const auto& p = item.DutyPoints[i];
        const auto& d = item.ProcessData;
        const std::string at = "DutyPoints[" + std::to_string(i) + "].";
        sItemPoint pt;
        // Numbering starts at 2, because the rated duty counts as the first point: the entry at
        // index 0 becomes "Point 2".
        pt.Name = Trim(p.Name).empty() ? "Point " + std::to_string(i + 2) : p.Name;
        const auto q = Number(p.Flow, at + "Flow");
        const auto h = Number(p.Head, at + "Head");
        if (!q || !(*q > 0)) throw Error(at + "Flow: the value must be above 0");
        if (!h || !(*h > 0)) throw Error(at + "Head: the value must be above 0");
        // Further points have no units of their own and are read in those of the rated flow and
        // head.
        const auto Q = static_cast<float>(Conversion::ToWorking(*q, d.UnitRatedFlow));
        const auto H = static_cast<float>(Conversion::ToWorking(*h, d.UnitDiffHead));
        const sPumpSelector share = r.Working == 1 ? At(r.Selector, Q, H)
                                    : r.bSeries    ? At(r.Selector, Q, H / static_cast<float>(r.Working))
                                                   : At(r.Selector, Q / static_cast<float>(r.Working), H);
        pt.Q = share.Q;
        pt.H = share.H;
        sPump pointPump = run;
        if (r.bVariableSpeed) {
            const sSpeedRating sr = SpeedChange::RateAtSpeed(atFrequency, share, driven, minSpeed, maxSpeed);
            // Each point gets its own speed between the same limits, on the impeller chosen for
            // the rated duty.
            pt.bReached = sr.Status == SpeedStatus::Found;
            if (pt.bReached) pointPump = sr.pump;
            // A point that the drive cannot reach is given a head of 0.
            pt.HGiven = pt.bReached ? share.H : 0.0f;
        } else {
            // At fixed speed the rated curve sets the head at this flow, whatever head was asked.
            pt.HGiven = Maths::ComputeNominal(r.Spec.Coeff, share.Q);
            // The head must be enough and the flow must not go beyond the end of the rated curve;
            // otherwise the point counts as not reached.
            pt.bReached = SpeedChange::MeetsHead(pt.HGiven, share.H) && share.Q <= r.Spec.Qmax;
        }
        pt.Speed = pointPump.speed;
        if (pt.bReached) {
            // Power is taken at the head the pump really gives, not at the lower one asked: what a
            // valve throttles away still has to be supplied by the motor.
            const sPumpSelector given = At(share, share.Q, pt.HGiven);
            pt.Spec = pointPump.GetPumpSpec(given);
            pt.ShaftPower = pointPump.GetPower(given.Q, given.H, given.viscosity, r.Density);
            // The motor drives every point the item names.
            if (std::isfinite(pt.ShaftPower) && pt.ShaftPower > sizingPointPower) {
                // Power, name, pump and request must change together, so that the motor is sized
                // on one consistent point. The pump is kept too, because with a drive each point
                // can run at another speed.
                sizingPointPower = pt.ShaftPower;
                r.SizingPoint = pt.Name;
                sizedPump = pointPump;
                request.Q = given.Q;
                request.H = given.H;
            }
        }
        // Points not reached are listed as well, with bReached false and no figures worked out.
        r.Points.push_back(pt);
    }

    // Outside its curves a pump's figures are extrapolations: a motor sized on them would be sized on
    // nothing the pump can do.
    if (r.Spec.DefectOverLargest) {
        // An impeller over the largest is tested first, so that the note gives this more exact
        // reason when the duty also lies outside the curves.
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
            // The motor tables list motors by their 50 Hz speed: the pump's own pole count.
            sizedPump.speed = r.Pump.speed;
            // The request holds the flow and head of the point with the greatest power, which may
            // be a further point and not the rated one.
            r.Motor = sizedPump.SelectMotor(request);
            // The motor found by its 50 Hz speed is shown with its speed on the item's mains: 1450
            // becomes 1750 rpm at 60 Hz.
            if (r.Motor) r.Motor->Speed = SpeedAt(r.Motor->Speed, r.Frequency);
        } catch (const DatabaseError&) {
            // This handler must stand before the one for Error. A failing database has to reach
            // the caller and must not be recorded as if no motor suited the item.
            throw;
        } catch (const Error& e) {
            // No motor large enough, or a refusal of the sizing itself: the item keeps no motor.
            r.MotorNote = std::string("not sized: ") + e.what();
        }
    }

    const auto staticText = Number(a.StaticHead, "Arrangement.StaticHead");
    if (staticText) {
        // A static head without its own unit is taken in the unit of the rated head, so that the
        // two can be compared as typed.
        const std::string& unit = a.UnitStaticHead.empty() ? item.ProcessData.UnitDiffHead : a.UnitStaticHead;
        if (!a.UnitStaticHead.empty()) UnitNames::Check(Quantity::Head, a.UnitStaticHead, "Arrangement.UnitStaticHead");
        const auto hs = static_cast<float>(Conversion::ToWorking(*staticText, unit));
        // The static head is compared with the head of the whole set. It must stay below it, since
        // the difference is what the system loses at rated flow: 20 of a head of 50 leaves 30.
        if (!(hs >= 0 && hs < r.Whole.H))
            throw Error("Arrangement.StaticHead: the static head must be 0 or more and below the rated head");
        r.System = SystemCurve::FromDutyPoint(hs, r.Whole.Q, r.Whole.H);
        // The two counts are pumps side by side and pumps in a row: three in parallel pass 3 and
        // 1, three in series pass 1 and 3. A single pump needs no check as a set.
        if (r.Working > 1)
            r.Set = PumpSet::Check(run, r.Selector, *r.System, r.bSeries ? 1 : r.Working, r.bSeries ? r.Working : 1,
                                   r.Density);
    }
    // The comparison is made only when a load profile is typed. It works on one pump's share of
    // the duty.
    if (!Trim(a.Profile).empty()) {
        sEnergyQuery q;
        q.Profile = ReadProfile(a.Profile);
        const auto tariff = Number(a.Tariff, "Arrangement.Tariff");
        if (tariff && !(*tariff >= 0)) throw Error("Arrangement.Tariff: the price must be 0 or more");
        // Without a price the tariff is 0, and the energy can still be compared.
        r.Tariff = tariff ? *tariff : 0.0f;
        q.Tariff = r.Tariff;
        // One pump of the set sees the static head its share of the system asks.
        q.StaticHead = r.System ? r.System->StaticHead / static_cast<float>(r.bSeries ? r.Working : 1) : 0.0f;
        // The comparison starts from the pump at mains speed and uses the same impeller choice and
        // lowest speed as the rating above.
        q.Impeller = impeller;
        q.MinSpeed = minSpeed;
        q.Frequency = r.Frequency;
        // When no motor was sized, the rating is left unset in the query.
        if (r.Motor) q.MotorRating = r.Motor->KW;
        try {
            r.Energy = Energy::Compare(atFrequency, r.Selector, r.Density, q);
        } catch (const DatabaseError&) {
            // As with the motor, a database failure goes to the caller, while any other refusal
            // becomes a note on the item.
            throw;
        } catch (const Error& e) {
            r.EnergyNote = e.what();
        }
    }

    // The figures the sizing works with, so that a sheet prints the arithmetic it really did.
    r.Transmission = kTransmission;
    // Far outside the curves these figures would be extrapolated from an efficiency or impeller
    // size that does not exist, so they are left unset.
    if (r.bFiguresUsable) {
        // Flow and head at the end of the curve belong to the same impeller as the duty, so
        // EndPower is the most this impeller is sized for when the motor covers the whole curve.
        const float qEnd = run.GetQEnd(r.Selector.Q, r.Selector.H, r.Selector.viscosity);
        const float hEnd = run.GetHEnd(r.Selector.Q, r.Selector.H, r.Selector.viscosity);
        r.EndPower = run.GetPower(qEnd, hEnd, r.Selector.viscosity, r.Density);
        const sPumpCurve& largest = run.pumpCurves[static_cast<std::size_t>(run.GetLargestCurve())];
        r.LargestPower = run.GetPower(largest.Q[4], largest.H[4], r.Selector.viscosity, r.Density);
    }
    // The basis follows the item's choice: the end of the curve, or the point with the greatest
    // power among the rated duty and the further points reached.
    r.SizingPower = request.bMotorSizingBasedOnEndCurve ? r.EndPower : sizingPointPower;
    // The margin depends on the power, so it can be found only after the basis is known. A typed
    // factor replaces it below, but only when the motor is not sized on the end of the curve.
    r.SizingMargin = sPump::GetFS(r.SizingPower);
    if (!request.bMotorSizingBasedOnEndCurve)
        if (const auto margin = NumberText::Read(request.DeratingFactor, NumberSource::CatalogueText);
            margin && *margin > 0 && std::isfinite(*margin))
            r.SizingMargin = static_cast<float>(*margin);
    // A material typed in place of a class ("Bronze") is printed as typed, with no parts list.
    const auto isClass = [&item](std::initializer_list<const char*> classes) {
        std::string typed;
        // The loop variable is unsigned because std::toupper is undefined for negative values,
        // which a plain char can hold for letters outside ASCII. The comparison thus ignores case:
        // "nab" matches "NAB".
        for (unsigned char c : item.Materials.PumpMaterial) typed += static_cast<char>(std::toupper(c));
        for (const char* c : classes)
            if (typed == c) return true;
        return false;
    };
    // SEW pumps have their own set of material classes, so a code such as "I1" counts as a class
    // only for the other types.
    const bool sew = r.Pump.type == "SEW";
    if (sew ? isClass({"G", "D", "B", "N", "NAB", "S"})
            : isClass(
                  {"I1", "I2", "S1", "S3", "S4", "S5", "S6", "S8", "C6", "A7", "A8", "D1", "R1", "P1", "P2", "T1"})) {
        // The two tables return different records, so each is turned into the same list of part
        // names and materials, in the order the list is to keep.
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
            // This entry is meant for vertical VS4 pumps and is added to the list for that type
            // only.
            if (r.Pump.type == "VS4") r.PumpMaterials.push_back({"Vertical pump parts", p.OnlyForVS4Pumps});
        }
        // Parts for which the class names no material are dropped, so that no empty rows remain.
        std::erase_if(r.PumpMaterials, [](const auto& part) { return part.second.empty(); });
    }

    // Dimensions and bearings are read for the overhung types only, and the coupling and base
    // plate below depend on them.
    const bool overhung = r.Pump.type == "OH1" || r.Pump.type == "OH2";
    if (overhung) {
        r.Dimensions = r.Pump.GetPumpDimensionOH();
        r.Bearings = r.Pump.GetTechnicalOH();
    }
    // A coupling needs both shaft diameters, so without a sized motor or with a diameter of 0
    // there is none, and no base plate either.
    if (r.Motor && overhung && r.Dimensions.d > 0 && r.Motor->PhiD > 0) {
        // Diameters are rounded, not cut, to whole millimetres: 41.9 is looked up as 42.
        const auto motorShaft = static_cast<std::int32_t>(std::lround(r.Motor->PhiD));
        const auto pumpShaft = static_cast<std::int32_t>(std::lround(r.Dimensions.d));
        r.Coupling = Couplings::SelectCoupling(motorShaft, pumpShaft);
        // A coupling may be returned whose bores are too small, so the fit is tested on its own:
        // both bores must be at least as large as their shafts.
        r.bCouplingFits =
            r.Coupling && r.Coupling->MotorSideBoreDia >= motorShaft && r.Coupling->PumpSideBoreDia >= pumpShaft;
        // The set stands on one plate: pump, the gap between the shaft ends and the motor in a row.
        if (r.Coupling) {
            const float length = r.Dimensions.f + static_cast<float>(r.Coupling->SpacerBetweenShaft) + r.Motor->k;
            if (r.Pump.type == "OH1") {
                r.BasePlate = BasePlateOH1::SelectBasePlate(length, 0);
            } else if (const auto b = BasePlateOH2::SelectBasePlate(length, 0)) {
                // The plate of the other type is copied field by field into the OH1 record, so
                // that the result holds one type of plate. The values are given by position and
                // must follow the order of the members in sBasePlateOH1.
                r.BasePlate = sBasePlateOH1{
                    b->BasePlateNumber, b->NumberOfHolesPerSide, b->l1, b->l2, b->l3, b->l4, b->l5, b->l6, b->Weight};
            }
        }
    }
    if (r.Pump.type == "VS4") {
        const auto length = Number(item.ProcessData.PumpLength, "ProcessData.PumpLength");
        // A blank, zero or negative length is no error here; the weight is simply left out.
        if (length && *length > 0) {
            // mm and ft convert to metres, the unit of the weight table.
            r.WeightVS4 = r.Pump.GetWeightVS4(
                Working(*length, Quantity::Length, item.ProcessData.UnitPumpLength, "ProcessData.PumpLength"));
        }
    }
    return r;
}

}  // namespace korvane
