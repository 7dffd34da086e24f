/*
 * Converts a value between a unit and its working unit, computes viscosity correction factors, and
 * formats these results and lab test verdicts as JSON. Convert and Viscosity check their request
 * first and throw a RequestError naming the parameter at fault; the matching ToJson then takes the
 * struct they return. No state is kept between calls: the table of units is built anew for each
 * conversion.
 */
#include "service/CalculatorService.hpp"

#include "service/RequestError.hpp"

#include <map>
#include <vector>

namespace korvane {

namespace {

// The working unit a unit name converts to: the first of its list, unless the conversion leaves it as it is
// (the viscosity units, "KW"), when it is a working unit of its own.
std::map<std::string, std::string> WorkingUnits() {
    std::vector<std::vector<std::string>> lists;
    // Walks the unit types by number from 0 to Pressure, so a type numbered after Pressure would
    // not be picked up. A type without a list of names is skipped.
    for (std::int32_t t = 0; t <= static_cast<std::int32_t>(UnitType::Pressure); ++t)
        if (const auto names = Units::GetUnits(static_cast<UnitType>(t))) lists.push_back(*names);
    for (const Quantity q : {Quantity::Power, Quantity::Length}) lists.push_back(Quantities::UnitNames(q));
    std::map<std::string, std::string> out;
    // Converting 1 in both directions tells whether a unit is left as it is: if both give exactly
    // 1 the name maps to itself, otherwise to the first name of its list. A name found in several
    // lists keeps the entry of the last one.
    for (const auto& names : lists)
        for (const auto& n : names)
            out[n] = Conversion::Convert(1, n) == 1 && Conversion::BackConvert(1, n) == 1 ? n : names.front();
    return out;
}

}  // namespace

sConvertResult CalculatorService::Convert(const sConvertRequest& r) {
    const auto units = WorkingUnits();
    const auto it = units.find(r.unit);
    if (it == units.end()) {
        std::string list;
        // The map is ordered by name, so the message lists the known units sorted.
        for (const auto& [name, working] : units) list += (list.empty() ? "" : ", ") + name;
        throw RequestError("unit", "unknown unit '" + r.unit + "' (known units: " + list + ")");
    }
    sConvertResult out;
    // Narrowed before converting, so the value reported is the very one that was converted.
    out.value = static_cast<float>(r.value);
    out.result = r.bBack ? Conversion::BackConvert(out.value, r.unit) : Conversion::Convert(out.value, r.unit);
    // The table gives the working unit of r.unit. Forward, r.unit labels the input and the working
    // unit the result; with bBack the two labels swap.
    out.unit = r.bBack ? it->second : r.unit;
    out.resultUnit = r.bBack ? r.unit : it->second;
    return out;
}

Json CalculatorService::ToJson(const sConvertResult& r) {
    Json doc = JsonDocument::New(Json{{"value", r.unit}, {"result", r.resultUnit}});
    doc["value"] = JsonFloat(r.value);
    doc["result"] = JsonFloat(r.result);
    return doc;
}

sViscosityFactors CalculatorService::Viscosity(const sViscosityRequest& r) {
    const double qbep = Quantities::Working(r.qbep, Quantity::Flow, "qbep");
    const double hbep = Quantities::Working(r.hbep, Quantity::Head, "hbep");
    const double q = Quantities::Working(r.flow, Quantity::Flow, "flow");
    const double npshBep = r.npshBep ? Quantities::Working(*r.npshBep, Quantity::Head, "npsh-bep") : 0.0;
    // The limits apply to the converted values. The negated comparisons also refuse NaN, which a
    // plain "qbep <= 0" would let through; the speed is an integer and needs no such form.
    if (!(qbep > 0)) throw RequestError("qbep", "the best-efficiency flow must be above 0");
    if (!(hbep > 0)) throw RequestError("hbep", "the best-efficiency head must be above 0");
    if (!(q >= 0)) throw RequestError("flow", "the flow must be at least 0");
    if (!(npshBep >= 0)) throw RequestError("npsh-bep", "the NPSH must be at least 0");
    if (r.speed <= 0) throw RequestError("speed", "the speed must be above 0");
    if (!(r.viscosity > 0)) throw RequestError("viscosity", "the viscosity must be above 0 cSt");
    // A percentage given by mistake is caught here: 75 is refused, 0.75 passes.
    if (!(r.beff > 0 && r.beff <= 1))
        throw RequestError("beff", "expected a fraction above 0 and at most 1 (0.75 for 75 %)");
    return sPumpCurve::ComputeViscosityFactors(
        static_cast<float>(r.viscosity), static_cast<float>(qbep), static_cast<float>(hbep), static_cast<float>(r.beff),
        static_cast<float>(q), r.speed, static_cast<float>(npshBep), sPump::GetA());
}

Json CalculatorService::ToJson(const sViscosityFactors& f) {
    Json doc = JsonDocument::New();
    doc["bUncertainity"] = f.bUncertainity;
    doc["bNormalCondition"] = f.bNormalCondition;
    doc["CH"] = JsonFloat(f.CH);
    doc["CQ"] = JsonFloat(f.CQ);
    doc["Ceff"] = JsonFloat(f.Ceff);
    doc["CNPSH"] = JsonFloat(f.CNPSH);
    return doc;
}

Json CalculatorService::LabTestJson(std::optional<bool> headAcceptable, std::optional<bool> powerAcceptable,
                                    std::optional<float> crossingFlow, const std::string& chart) {
    Json doc = JsonDocument::New(Json{{"crossingFlow", "m3/h"}});
    // A missing verdict is written as null instead of being left out, so the document has the same
    // keys whichever tests were made.
    doc["headAcceptable"] = headAcceptable ? Json(*headAcceptable) : Json(nullptr);
    doc["powerAcceptable"] = powerAcceptable ? Json(*powerAcceptable) : Json(nullptr);
    doc["crossingFlow"] = crossingFlow ? JsonFloat(*crossingFlow) : Json(nullptr);
    doc["chart"] = chart;
    return doc;
}

}  // namespace korvane
