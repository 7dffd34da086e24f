#include "korvane/project/ItemUnits.hpp"

#include "korvane/units/UnitNames.hpp"

namespace korvane {

namespace {

// Each unit field with its quantity and how to reach it.
template <class F>
void ForEachField(const sProjectItem& item, F&& f) {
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

}  // namespace

std::optional<Quantity> ItemUnits::QuantityOf(std::string_view path) {
    std::optional<Quantity> found;
    ForEachField(sProjectItem(), [&](std::string_view field, Quantity quantity, const std::string&) {
        if (field == path) found = quantity;
    });
    return found;
}

void ItemUnits::Check(const sProjectItem& item, const std::string& prefix) {
    ForEachField(item, [&](std::string_view field, Quantity quantity, const std::string& unit) {
        if (!unit.empty()) UnitNames::Check(quantity, unit, prefix + std::string(field));
    });
}

}  // namespace korvane
