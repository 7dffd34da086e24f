#include "korvane/project/FarsiDate.hpp"

#include <ctime>
#include <memory>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "korvane/Error.hpp"

namespace korvane {

FarsiDate::Clock FarsiDate::clock_;

namespace {

struct PersianDay {
    std::int32_t Year;
    std::int32_t Month;  // 1 to 12
    std::int32_t Day;    // 1 to 31
};

PersianDay ToPersian(std::chrono::local_seconds local) {
    // The wall-clock time is handed to the calendar as if it were GMT, so the
    // conversion itself never applies a zone a second time.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(
        icu::Calendar::createInstance(*icu::TimeZone::getGMT(), icu::Locale("@calendar=persian"), status));
    if (U_FAILURE(status) || !calendar)
        throw Error(std::string("The Persian calendar is not available: ") + u_errorName(status));
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(local.time_since_epoch()).count();
    calendar->setTime(static_cast<UDate>(millis), status);
    // ICU counts months from 0, hence the + 1: the fifth month comes back as 4 and is stored as 5.
    // A failure in setTime or in a get stays in status, so the single check below covers all of
    // them.
    PersianDay day{calendar->get(UCAL_YEAR, status), calendar->get(UCAL_MONTH, status) + 1,
                   calendar->get(UCAL_DATE, status)};
    if (U_FAILURE(status))
        throw Error(std::string("The date could not be converted to the Persian calendar: ") + u_errorName(status));
    return day;
}

std::string TwoDigits(std::int32_t value) {
    std::string text = std::to_string(value);
    return value < 10 ? "0" + text : text;
}

// Year, month and day texts of today's Persian date.
struct DateTexts {
    std::string Year, Month, Day;
};

// Takes one clock reading for all three texts, so they cannot come from different days around
// midnight.
DateTexts Today(const FarsiDate::Clock& clock) {
    const PersianDay day = ToPersian(clock ? clock() : FarsiDate::MachineLocalTime());
    std::string year = std::to_string(day.Year);
    if (day.Year < 1400) year.erase(0, 2);
    return {year, TwoDigits(day.Month), TwoDigits(day.Day)};
}

}  // namespace

std::string FarsiDate::GetCurrentFarsiDate() {
    const DateTexts t = Today(clock_);
    return t.Year + "/" + t.Month + "/" + t.Day;
}

std::string FarsiDate::GetCurrentFarsiDateCascaded() {
    const DateTexts t = Today(clock_);
    return t.Year + t.Month + t.Day;
}

void FarsiDate::SetClock(Clock clock) {
    clock_ = std::move(clock);
}

std::chrono::local_seconds FarsiDate::Now() {
    return clock_ ? clock_() : MachineLocalTime();
}

std::chrono::local_seconds FarsiDate::MachineLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    using namespace std::chrono;
    // tm counts years from 1900 and months from 0: 124 and 2 become 2024 and March.
    const local_days date{year{tm.tm_year + 1900} / month{static_cast<unsigned>(tm.tm_mon + 1)} /
                          day{static_cast<unsigned>(tm.tm_mday)}};
    return date + hours{tm.tm_hour} + minutes{tm.tm_min} + seconds{tm.tm_sec};
}

}  // namespace korvane
