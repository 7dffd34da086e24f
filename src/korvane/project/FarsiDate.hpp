#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "korvane/Export.hpp"

namespace korvane {

// Today's date in the Persian (Solar Hijri) calendar, as project records show it.
// Years before 1400 keep their last two digits ("89/05/10"), later years all four ("1402/11/03").
class KORVANE_EXPORT FarsiDate {
public:
    // Gives the local wall-clock date and time; the machine's local clock unless replaced.
    using Clock = std::function<std::chrono::local_seconds()>;

    // Today's date as year/month/day, e.g. "89/05/10" or "1400/01/01".
    static std::string GetCurrentFarsiDate();
    // Today's date without separators, for identifiers such as file names, e.g. "890510".
    static std::string GetCurrentFarsiDateCascaded();

    // Replaces the clock (an empty function restores the machine's local clock).
    static void SetClock(Clock clock);
    // The local date and time of the clock in use (the replaced one, else the machine's).
    static std::chrono::local_seconds Now();
    // The machine's local date and time.
    static std::chrono::local_seconds MachineLocalTime();

private:
    static Clock clock_;
};

}  // namespace korvane
