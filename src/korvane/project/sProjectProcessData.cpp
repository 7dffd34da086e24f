#include "korvane/project/sProjectProcessData.hpp"

#include "korvane/units/DefaultUnits.hpp"

namespace korvane {

sProjectProcessData::sProjectProcessData()
    : UnitRatedFlow(DefaultUnits::FlowRate),
      UnitDiffHead(DefaultUnits::Length),
      UnitDensity(DefaultUnits::Density),
      UnitViscosity(DefaultUnits::Viscosity),
      UnitNPSHa(DefaultUnits::Length),
      UnitFluidTemp(DefaultUnits::Temperature),
      // Pump lengths in metres read badly; millimetres go with a metric head unit.
      UnitPumpLength(DefaultUnits::Length == "m" ? std::string("mm") : DefaultUnits::Length),
      UnitSuctionPressureMax(DefaultUnits::Pressure),
      UnitDischargePressure(DefaultUnits::Pressure) {}

}  // namespace korvane
