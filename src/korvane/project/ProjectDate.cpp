/*
 * Shows project dates in the Persian or the Gregorian calendar. Show recognises a date by its
 * separator, "-" for ISO and "/" for Persian, checks it, and converts it only if the other
 * calendar is wanted. Conversions pass through sys_days, a plain day count, with ICU doing the
 * Persian side. Calendar reduces the name first, so an unknown calendar is an Error even when the
 * date is unreadable.
 */
#include "korvane/project/ProjectDate.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include "korvane/Error.hpp"
#include "korvane/project/FarsiDate.hpp"

namespace korvane {

namespace {

using namespace std::chrono;

struct Ymd {
    int y, m, d;
};

// Fixed to GMT because both conversions treat a day as midnight UTC; another zone could shift the
// result by a day.
std::unique_ptr<icu::Calendar> PersianCalendar() {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> c(
        icu::Calendar::createInstance(*icu::TimeZone::getGMT(), icu::Locale("@calendar=persian"), status));
    if (U_FAILURE(status) || !c)
        throw Error(std::string("The Persian calendar is not available: ") + u_errorName(status));
    return c;
}

Ymd PersianOf(sys_days day) {
    auto c = PersianCalendar();
    UErrorCode status = U_ZERO_ERROR;
    c->setTime(static_cast<UDate>(duration_cast<milliseconds>(day.time_since_epoch()).count()), status);
    // ICU counts months from 0, hence the + 1 here and the - 1 on the way back.
    const Ymd out{c->get(UCAL_YEAR, status), c->get(UCAL_MONTH, status) + 1, c->get(UCAL_DATE, status)};
    if (U_FAILURE(status)) throw Error(std::string("The date cannot be converted: ") + u_errorName(status));
    return out;
}

sys_days GregorianOfPersian(Ymd p) {
    auto c = PersianCalendar();
    UErrorCode status = U_ZERO_ERROR;
    // A new calendar holds the current time; clearing it leaves the instant to the three fields
    // set next.
    c->clear();
    c->set(p.y, p.m - 1, p.d);
    const UDate ms = c->getTime(status);
    if (U_FAILURE(status)) throw Error(std::string("The date cannot be converted: ") + u_errorName(status));
    return floor<days>(sys_time<milliseconds>(milliseconds(static_cast<long long>(ms))));
}

std::string Two(int v) {
    return v < 10 ? "0" + std::to_string(v) : std::to_string(v);
}

std::string PersianText(Ymd p) {
    std::string year = std::to_string(p.y);
    // 1399 becomes "99" while 1400 stays whole; Show adds the 1300 back when it reads such a year.
    if (p.y < 1400) year.erase(0, 2);
    return year + "/" + Two(p.m) + "/" + Two(p.d);
}

std::string IsoText(sys_days day) {
    const year_month_day ymd{day};
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

// Digits, separator, digits, separator, digits, and nothing else.
std::optional<Ymd> Split(const std::string& t, char sep) {
    int y = 0, m = 0, d = 0, n = 0;
    char a = 0, b = 0;
    // %n is not counted in the result, so 5 means a full match, and n exposes trailing text. The
    // character test is needed because %d skips leading spaces and takes a plus sign.
    if (std::sscanf(t.c_str(), "%d%c%d%c%d%n", &y, &a, &m, &b, &d, &n) != 5 || a != sep || b != sep ||
        static_cast<std::size_t>(n) != t.size() ||
        t.find_first_not_of(std::string("0123456789") + sep) != std::string::npos)
        return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    return Ymd{y, m, d};
}

}  // namespace

std::string ProjectDate::Calendar(const std::string& name) {
    std::string n;
    for (unsigned char c : name) n += static_cast<char>(std::tolower(c));
    if (n.empty() || n == "persian") return "Persian";
    if (n == "gregorian") return "Gregorian";
    throw Error("calendar '" + name + "': expected Persian or Gregorian");
}

std::string ProjectDate::Today(const std::string& calendar) {
    if (Calendar(calendar) == "Persian") return FarsiDate::GetCurrentFarsiDate();
    return IsoText(sys_days{floor<days>(FarsiDate::Now()).time_since_epoch()});
}

std::string ProjectDate::Show(const std::string& date, const std::string& calendar) {
    const bool persian = Calendar(calendar) == "Persian";
    if (const auto iso = Split(date, '-'); iso && date.size() == 10) {
        const year_month_day ymd{year{iso->y}, month{static_cast<unsigned>(iso->m)},
                                 day{static_cast<unsigned>(iso->d)}};
        if (!ymd.ok()) return date;
        return persian ? PersianText(PersianOf(sys_days{ymd})) : date;
    }
    if (auto p = Split(date, '/')) {
        // Two-digit years are those before 1400, as the records write them.
        if (p->y < 100) p->y += 1300;
        // Persian months 1 to 6 have 31 days, the later ones at most 30.
        if (p->y < 1300 || p->y > 1600 || (p->m <= 6 ? p->d > 31 : p->d > 30)) return date;
        return persian ? PersianText(*p) : IsoText(GregorianOfPersian(*p));
    }
    return date;
}

}  // namespace korvane
