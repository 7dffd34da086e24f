/*
 * Ties the unit fields of a project item to the quantity each one measures, and writes figures as
 * text in the units a project's basis asks for. The quantity lookup and the check of typed units
 * walk the same table, so a row added there reaches both. For display, callers pass metric values;
 * the formatters work out the US figure beside the metric one, and two flags set at construction
 * decide between metric, US, or US with metric in brackets.
 */
#include "korvane/project/ItemUnits.hpp"

#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/units/Conversion.hpp"
#include "korvane/units/UnitNames.hpp"

namespace korvane {

namespace {

// Each unit field with its quantity and how to reach it.
template <class F>
void ForEachField(const sProjectItem& item, F&& f) {
    // The path on each row must name the member passed beside it, since lookups match on the path
    // and checks report it.
    const auto& d = item.ProcessData;
    const auto& s = item.SiteConditions;
    f("ProcessData.UnitRatedFlow", Quantity::Flow, d.UnitRatedFlow);
    f("ProcessData.UnitDiffHead", Quantity::Head, d.UnitDiffHead);
    f("ProcessData.UnitDensity", Quantity::Density, d.UnitDensity);
    f("ProcessData.UnitViscosity", Quantity::Viscosity, d.UnitViscosity);
    f("ProcessData.UnitNPSHa", Quantity::Head, d.UnitNPSHa);
    f("ProcessData.UnitFluidTemp", Quantity::Temperature, d.UnitFluidTemp);
    f("ProcessData.UnitPumpLength", Quantity::Length, d.UnitPumpLength);
    f("ProcessData.UnitSuctionPressureMax", Quantity::Pressure, d.UnitSuctionPressureMax);
    f("ProcessData.UnitDischargePressure", Quantity::Pressure, d.UnitDischargePressure);
    f("SiteConditions.UnitAmbTemperature", Quantity::Temperature, s.UnitAmbTemperature);
    f("SiteConditions.UnitAltitude", Quantity::Length, s.UnitAltitude);
    f("Arrangement.UnitStaticHead", Quantity::Head, item.Arrangement.UnitStaticHead);
    f("Liquid.UnitVapourPressure", Quantity::Pressure, item.Liquid.UnitVapourPressure);
    f("Suction.UnitPressure", Quantity::Pressure, item.Suction.UnitPressure);
    f("Suction.UnitLevel", Quantity::Head, item.Suction.UnitLevel);
    f("Suction.UnitLosses", Quantity::Head, item.Suction.UnitLosses);
}

// NaN and infinity become a dash; the callers still add the unit after it.
std::string N(float v, std::int32_t decimals) {
    return std::isfinite(v) ? Maths::FormatedString(v, decimals) : "-";
}

}  // namespace

// The default item only gives the walk something to read, as the lookup ignores the unit text. The
// match is on the whole path, and a path outside the table gives an empty optional.
std::optional<Quantity> ItemUnits::QuantityOf(std::string_view path) {
    std::optional<Quantity> found;
    ForEachField(sProjectItem(), [&](std::string_view field, Quantity quantity, const std::string&) {
        if (field == path) found = quantity;
    });
    return found;
}

void ItemUnits::Check(const sProjectItem& item, const std::string& prefix) {
    ForEachField(item, [&](std::string_view field, Quantity quantity, const std::string& unit) {
        // An empty unit passes unchecked, so a field left blank is no error.
        if (!unit.empty()) UnitNames::Check(quantity, unit, prefix + std::string(field));
    });
}

// Only the exact text "US" turns US units on; with anything else both_ has no effect and figures
// stay metric.
ShownUnits::ShownUnits(const sProjectBasis& basis) : us_(basis.Units == "US"), both_(basis.bBothUnits) {}

std::string ShownUnits::Flow(float v, std::int32_t d) const {
    return Two(v, "m3/h", d, Conversion::FromWorking(v, "USgpm"), "USgpm");
}

std::string ShownUnits::Head(float v, std::int32_t d) const {
    return Two(v, "m", d, Conversion::FromWorking(v, "ft"), "ft");
}

// Takes kW, while the shaft powers of a rating are in W, so those need dividing by 1000 first.
std::string ShownUnits::Power(float v, std::int32_t d) const {
    return Two(v, "kW", d, Conversion::FromWorking(v, "hp"), "hp");
}

std::string ShownUnits::Millimetres(float v, std::int32_t d) const {
    return Two(v, "mm", d, v / 25.4, "in", d + 1);
}

std::string ShownUnits::Mass(float v, std::int32_t d) const {
    return Two(v, "kg", d, v / 0.45359237, "lb");
}

// Writes the unit once, after the second value. Inches get two more decimals than millimetres: 110
// and 250 with d = 0 and " - " between give "4.33 - 9.84 in (110 - 250 mm)" when both systems are
// shown.
std::string ShownUnits::Millimetres(float a, float b, const char* between, std::int32_t d) const {
    const std::string metric = N(a, d) + between + N(b, d) + " mm";
    if (!us_) return metric;
    const std::string imperial = N(a / 25.4f, d + 2) + between + N(b / 25.4f, d + 2) + " in";
    return both_ ? imperial + " (" + metric + ")" : imperial;
}

std::string ShownUnits::Temperature(float v, std::int32_t d) const {
    return Two(v, "C", d, Conversion::FromWorking(v, "F"), "F");
}

// The value is divided by 100, from kPa to bar, before the conversion: 250 kPa goes in as 2.5.
std::string ShownUnits::Pressure(float v, std::int32_t d) const {
    return Two(v, "kPa", d, Conversion::FromWorking(v / 100.0, "psia"), "psia", d + 1);
}

std::string ShownUnits::Density(float v, std::int32_t d) const {
    // 1 lb/ft3 = 0.45359237 kg / (0.3048 m)^3
    return Two(v, "kg/m3", d, v / 16.01846337, "lb/ft3", d + 1);
}

std::string ShownUnits::Torque(float v, std::int32_t d) const {
    // 1 lbf ft = 0.45359237 kg x 9.80665 m/s2 x 0.3048 m
    return Two(v, "Nm", d, v / 1.3558179483314004, "lbf ft");
}

// A unit not listed here, such as rpm, is written unconverted even when US units are on.
std::string ShownUnits::Figure(float v, std::string_view siUnit, std::int32_t d) const {
    if (siUnit == "m3/h") return Flow(v, d);
    if (siUnit == "m") return Head(v, d);
    if (siUnit == "kW") return Power(v, d);
    if (siUnit == "mm") return Millimetres(v, d);
    if (siUnit == "kg") return Mass(v, d);
    if (siUnit == "C") return Temperature(v, d);
    if (siUnit == "kPa") return Pressure(v, d);
    if (siUnit == "kg/m3") return Density(v, d);
    if (siUnit == "Nm") return Torque(v, d);
    return N(v, d) + " " + std::string(siUnit);
}

std::string ShownUnits::Two(float si, const char* siUnit, std::int32_t d, double us, const char* usUnit,
                            std::int32_t usDecimals) const {
    const std::string metric = N(si, d) + " " + siUnit;
    if (!us_) return metric;
    const std::string imperial = N(static_cast<float>(us), usDecimals < 0 ? d : usDecimals) + " " + usUnit;
    return both_ ? imperial + " (" + metric + ")" : imperial;
}

}  // namespace korvane
