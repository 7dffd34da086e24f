#pragma once

#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Dates of a project's documents in the calendar the project chooses: "Persian" as the records are dated
// ("1405/10/12", years before 1400 with two digits) or "Gregorian" as ISO 8601 ("2027-01-02").
class KORVANE_EXPORT ProjectDate {
public:
    // The calendar's name as a project keeps it ("Persian" or "Gregorian") from any case of it; empty is
    // "Persian"; Error for another name.
    static std::string Calendar(const std::string& name);
    // Today in the calendar, from FarsiDate's clock.
    static std::string Today(const std::string& calendar);
    // A date written in either calendar, shown in `calendar`; a text that is no such date stays as it is.
    static std::string Show(const std::string& date, const std::string& calendar);
};

}  // namespace korvane
