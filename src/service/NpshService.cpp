/*
 * Works out the NPSH available at a pump's suction from the surface pressure, liquid level, line
 * losses and liquid properties, then lays the figures out as JSON. Compute checks the values one
 * after another and throws at the first that fails, so the order of the checks decides which error
 * is seen. The liquid is either water, described by its temperature, or another liquid with its
 * own density and vapour pressure. Both ways fill the same result fields, from which the suction
 * heads are computed once at the end.
 */
#include "service/NpshService.hpp"

#include "service/RequestError.hpp"

#include <cmath>

namespace korvane {

sNpshaResult NpshService::Compute(const sNpshaRequest& r) {
    sNpshaResult out;
    const double pressure = Quantities::Working(r.pressure, Quantity::Pressure, "pressure");
    // The condition is negated as a whole so that NaN, which fails every comparison, is refused
    // along with 0 and 1000 bara.
    if (!(pressure > 0 && pressure < 1000)) throw RequestError("pressure", "expected an absolute pressure above 0");
    out.pressure = static_cast<float>(pressure);
    const double level = Quantities::Working(r.level, Quantity::Head, "level");
    if (!std::isfinite(level) || std::fabs(level) > 1000) throw RequestError("level", "expected -1000 to 1000 m");
    const double losses = r.losses ? Quantities::Working(*r.losses, Quantity::Head, "losses") : 0.0;
    if (!(losses >= 0 && losses < 1000)) throw RequestError("losses", "the losses must be at least 0");
    // The two ways of describing the liquid exclude each other; tested here, before either branch,
    // so a mixed request is refused instead of one half being ignored.
    if (r.temperature && (r.density || r.vapourPressure))
        throw RequestError("temperature",
                           "give the temperature of water, or the density and vapour pressure of another liquid");
    if (r.temperature) {
        const double t = Quantities::Working(*r.temperature, Quantity::Temperature, "temperature");
        if (!(t >= Water::MinTemperature && t <= Water::MaxTemperature))
            throw RequestError("temperature", "the water properties cover 0 to 350 C");
        const sLiquidState w = Water::AtTemperature(static_cast<float>(t));
        out.bWater = true;
        out.temperature = w.Temperature;
        out.density = w.Density;
        // The water properties give the vapour pressure in kPa while the result holds bara, hence
        // the division by 100.
        out.vapourPressure = static_cast<float>(w.VapourPressure / 100.0);
    } else {
        if (!r.density) throw RequestError("density", "give the liquid's density, or the temperature of water");
        // The density comes as a plain number in kg/m3, so it needs no unit conversion, just the
        // range check.
        if (!(*r.density > 0 && *r.density < 1e5)) throw RequestError("density", "the density must be above 0");
        if (!r.vapourPressure)
            throw RequestError("vapour-pressure", "give the liquid's vapour pressure, or the temperature of water");
        const double pv = Quantities::Working(*r.vapourPressure, Quantity::Pressure, "vapour-pressure");
        // Unlike the surface pressure, 0 is accepted here: a liquid may have a negligible vapour
        // pressure.
        if (!(pv >= 0 && pv < 1000))
            throw RequestError("vapour-pressure", "expected an absolute pressure of 0 or more");
        out.density = static_cast<float>(*r.density);
        out.vapourPressure = static_cast<float>(pv);
    }
    if (r.npshr) {
        const double npshr = Quantities::Working(*r.npshr, Quantity::Head, "npshr");
        // Zero is refused because ToJson divides by this value for the ratio.
        if (!(npshr > 0 && npshr < 1000)) throw RequestError("npshr", "the NPSH required must be above 0");
        out.npshr = static_cast<float>(npshr);
    }
    sSuction s;
    // Both pressures go from bara to kPa for the suction calculation: 1.01325 bara becomes
    // 101.325. Level and losses are already in metres.
    s.Pressure = static_cast<float>(pressure * 100.0);
    s.VapourPressure = static_cast<float>(static_cast<double>(out.vapourPressure) * 100.0);
    s.Level = static_cast<float>(level);
    s.Losses = static_cast<float>(losses);
    s.Density = out.density;
    out.heads = NpshAvailable::Compute(s);
    return out;
}

Json NpshService::ToJson(const sNpshaResult& r) {
    Json units = {
        {"npsha", "m"},       {"pressureHead", "m"},      {"vapourHead", "m"},  {"level", "m"},       {"losses", "m"},
        {"pressure", "bara"}, {"vapourPressure", "bara"}, {"density", "kg/m3"}, {"temperature", "C"}, {"npshr", "m"},
        {"margin", "m"}};
    Json doc = JsonDocument::New(std::move(units));
    doc["npsha"] = JsonFloat(r.heads.NPSHa);
    doc["pressureHead"] = JsonFloat(r.heads.PressureHead);
    doc["vapourHead"] = JsonFloat(r.heads.VapourHead);
    doc["level"] = JsonFloat(r.heads.Level);
    doc["losses"] = JsonFloat(r.heads.Losses);
    doc["liquid"] = r.bWater ? "water" : "as given";
    // A value that was not given is written as null, so the document has the same fields for every
    // request.
    doc["temperature"] = r.temperature ? JsonFloat(*r.temperature) : Json(nullptr);
    doc["pressure"] = JsonFloat(r.pressure);
    doc["vapourPressure"] = JsonFloat(r.vapourPressure);
    doc["density"] = JsonFloat(r.density);
    doc["npshr"] = r.npshr ? JsonFloat(*r.npshr) : Json(nullptr);
    // Margin and ratio need the NPSH required. With 6 m available and 4 m required the margin is 2
    // m and the ratio 1.5; the ratio has no unit, so the units above do not list it.
    doc["margin"] = r.npshr ? JsonFloat(r.heads.NPSHa - *r.npshr) : Json(nullptr);
    doc["ratio"] = r.npshr ? JsonFloat(r.heads.NPSHa / *r.npshr) : Json(nullptr);
    return doc;
}

}  // namespace korvane
