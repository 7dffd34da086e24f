/*
 * Gives a new site record the temperature and length units current at construction.
 */
#include "korvane/project/sProjectSiteConditions.hpp"

#include "korvane/units/DefaultUnits.hpp"

namespace korvane {

sProjectSiteConditions::sProjectSiteConditions()
    : UnitAmbTemperature(DefaultUnits::Temperature), UnitAltitude(DefaultUnits::Length) {}

}  // namespace korvane
