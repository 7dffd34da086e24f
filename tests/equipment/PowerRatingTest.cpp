#include <gtest/gtest.h>

#include "korvane/equipment/PowerRating.hpp"

namespace korvane {
namespace {

TEST(PowerRatingTest, RatingsAreRestatedInKilowattsByTheExactDefinitions) {
    const struct {
        const char* given;
        const char* restated;
    } cases[] = {
        {"20 hp", "14.913998 kw"},  // 20 x 745.69987 W
        {"15 kw", "15 kw"},
        {"18.5 KW", "18.5 kw"},
        {"7.5 kW", "7.5 kw"},
        // What does not read as a rating goes to the sizing as it was.
        {"15", "15"},
        {"fifteen kw", "fifteen kw"},
        {"15 gpm", "15 gpm"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PowerRating::InKiloWatts(c.given), c.restated) << c.given;
}

}  // namespace
}  // namespace korvane
