#include "korvane/project/FarsiDate.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace korvane {
namespace {

using namespace std::chrono;

class FarsiDateTest : public ::testing::Test {
protected:
    void TearDown() override { FarsiDate::SetClock({}); }
    static void Today(year_month_day date, seconds timeOfDay) {
        FarsiDate::SetClock([=] { return local_days{date} + timeOfDay; });
    }
};

TEST_F(FarsiDateTest, BothFormsAcrossTheFourDigitYearSwitch) {
    struct Case {
        year_month_day Gregorian;
        const char* Slashed;
        const char* Cascaded;
    };
    const Case cases[] = {
        {2011y / March / 21, "90/01/01", "900101"},      // Nowruz 1390
        {2010y / August / 1, "89/05/10", "890510"},      // padded month and day
        {2021y / March / 20, "99/12/30", "991230"},      // last day of 1399, month 12
        {2021y / March / 21, "1400/01/01", "14000101"},  // first day of 1400: four digits
        {2021y / April / 20, "1400/01/31", "14000131"},  // last day of a 31-day month
        {2024y / January / 23, "1402/11/03", "14021103"},
    };
    for (const Case& c : cases) {
        // Just after midnight and just before: the wall-clock date decides, not any zone.
        for (seconds timeOfDay : {seconds{1}, hours{23} + minutes{59} + seconds{59}}) {
            Today(c.Gregorian, timeOfDay);
            EXPECT_EQ(FarsiDate::GetCurrentFarsiDate(), c.Slashed) << c.Slashed;
            EXPECT_EQ(FarsiDate::GetCurrentFarsiDateCascaded(), c.Cascaded) << c.Cascaded;
        }
    }
}

TEST_F(FarsiDateTest, MachineClockGivesAPlausibleDate) {
    const std::string today = FarsiDate::GetCurrentFarsiDate();
    ASSERT_EQ(today.size(), 10u) << today;  // four-digit years from 1400 on
    EXPECT_EQ(today.substr(0, 2), "14");
    EXPECT_EQ(today[4], '/');
    EXPECT_EQ(today[7], '/');
}

}  // namespace
}  // namespace korvane
