/*
 * Stamps both date fields of a new project heading with the current Farsi date.
 */
#include "korvane/project/sProjectInformation.hpp"

#include "korvane/project/FarsiDate.hpp"

namespace korvane {

sProjectInformation::sProjectInformation()
    : OrderDate(FarsiDate::GetCurrentFarsiDate()), ArrangementTime(FarsiDate::GetCurrentFarsiDate()) {}

}  // namespace korvane
