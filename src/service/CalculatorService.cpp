/*
 * Answers the calculations that need no pump from the catalogue and shapes their results as JSON.
 * Convert and Viscosity take a plain request, refuse unusable values with a RequestError naming
 * the parameter, and leave the arithmetic to the library. The ToJson overloads and LabTestJson
 * then put finished figures into a document, narrowed to single precision where they are doubles.
 */
#include "service/CalculatorService.hpp"

#include "service/RequestError.hpp"

#include <cmath>
#include <limits>
#include <map>
#include <vector>

namespace korvane {

namespace {

// The working unit a unit name converts to: the first of its quantity's names, except for the viscosity
// names, which are left as they are (converting centipoise needs the density).
std::map<std::string, std::string> WorkingUnits() {
    std::map<std::string, std::string> out;
    // The loop ends at Pressure, so a kind numbered after it would be left out of the conversion.
    for (std::int32_t q = 0; q <= static_cast<std::int32_t>(Quantity::Pressure); ++q) {
        const auto quantity = static_cast<Quantity>(q);
        const auto& names = UnitNames::Known(quantity);
        // emplace keeps the first entry of a repeated name. "m" and "ft" stand in two lists, both
        // led by "m", so the outcome is the same. "kw" maps to "kW", while "cp" maps to itself.
        for (const auto& n : names) out.emplace(n, quantity == Quantity::Viscosity ? n : names.front());
    }
    return out;
}

}  // namespace

sConvertResult CalculatorService::Convert(const sConvertRequest& r) {
    const auto units = WorkingUnits();
    const auto it = units.find(r.unit);
    if (it == units.end()) {
        std::string list;
        for (const auto& [name, working] : units) list += (list.empty() ? "" : ", ") + name;
        throw RequestError("unit", "unknown unit " + QuoteText(r.unit) + " (known units: " + list + ")");
    }
    sConvertResult out;
    // The value is narrowed before converting, so the value echoed in the answer is exactly the
    // one converted.
    out.value = static_cast<float>(r.value);
    const double result =
        r.bBack ? Conversion::FromWorking(out.value, r.unit) : Conversion::ToWorking(out.value, r.unit);
    // ToJson writes the result as a float, so a result that is infinite, not a number or beyond
    // the float range is refused here.
    if (!std::isfinite(result) || std::fabs(result) > std::numeric_limits<float>::max())
        throw RequestError("value", "the result is too large");
    out.result = result;
    // The two units swap with the direction. For USgpm, the forward answer goes from USgpm to
    // m3/h; with bBack, it goes from m3/h to USgpm.
    out.unit = r.bBack ? it->second : r.unit;
    out.resultUnit = r.bBack ? r.unit : it->second;
    return out;
}

Json CalculatorService::ToJson(const sConvertResult& r) {
    Json doc = JsonDocument::New(Json{{"value", r.unit}, {"result", r.resultUnit}});
    doc["value"] = JsonFloat(r.value);
    doc["result"] = JsonFloat(static_cast<float>(r.result));
    return doc;
}

sViscosityFactors CalculatorService::Viscosity(const sViscosityRequest& r) {
    const double qbep = Quantities::Working(r.qbep, Quantity::Flow, "qbep");
    const double hbep = Quantities::Working(r.hbep, Quantity::Head, "hbep");
    const double q = Quantities::Working(r.flow, Quantity::Flow, "flow");
    const double npshBep = r.npshBep ? Quantities::Working(*r.npshBep, Quantity::Head, "npsh-bep") : 0.0;
    // The limits apply to the converted values. The negated form also refuses NaN, which a plain
    // "<= 0" would let through.
    if (!(qbep > 0)) throw RequestError("qbep", "the best-efficiency flow must be above 0");
    if (!(hbep > 0)) throw RequestError("hbep", "the best-efficiency head must be above 0");
    if (!(q >= 0)) throw RequestError("flow", "the flow must be at least 0");
    if (!(npshBep >= 0)) throw RequestError("npsh-bep", "the NPSH must be at least 0");
    if (r.speed <= 0) throw RequestError("speed", "the speed must be above 0");
    if (!(r.viscosity > 0)) throw RequestError("viscosity", "the viscosity must be above 0 cSt");
    // Catches a percentage given as a fraction: 75 is refused, 0.75 passes.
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
    // An absent verdict becomes null, so it stays distinct from a test that was made and failed,
    // which is false.
    doc["headAcceptable"] = headAcceptable ? Json(*headAcceptable) : Json(nullptr);
    doc["powerAcceptable"] = powerAcceptable ? Json(*powerAcceptable) : Json(nullptr);
    doc["crossingFlow"] = crossingFlow ? JsonFloat(*crossingFlow) : Json(nullptr);
    doc["chart"] = chart;
    return doc;
}

}  // namespace korvane
