#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "korvane/charts/sLabTestPoint.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {
namespace {

// Head falling from 50 m at shut-off to 30 m at 100 m3/h: H = 50 - 0.002 q^2.
const std::vector<PointF> kHead = {{0, 50}, {25, 48.75f}, {50, 45}, {75, 38.75f}, {100, 30}};
// Power rising linearly with flow: 10 kW plus 0.1 kW per m3/h.
const std::vector<PointF> kPower = {{0, 10}, {25, 12.5f}, {50, 15}, {75, 17.5f}, {100, 20}};

sLabTestPoint Box(float q, float h, float qTol, float hTol) {
    return {{q, h}, qTol, qTol, hTol, hTol};
}

TEST(LabHeadTest, ToleranceBoxes) {
    struct Case {
        const char* what;
        std::vector<sLabTestPoint> tests;
        bool accepted;
    };
    const Case cases[] = {
        {"no test points", {}, true},
        {"on the curve", {Box(50, 45, 1, 1)}, true},
        {"all must pass", {Box(50, 45, 1, 1), Box(50, 40, 1, 1)}, false},
        {"3 m below the curve, 5 % box", {Box(50, 42, 2, 5)}, false},
        {"3 m below the curve, 8 % box", {Box(50, 42, 2, 8)}, true},
        {"bounds included", {sLabTestPoint{{25, 48.75f}, 0, 0, 0, 0}}, true},  // a measured point itself
        {"beyond the last point", {Box(120, 20, 5, 5)}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(sPump::IsLabCurveAcceptable(kHead, 0.5f, c.tests), c.accepted) << c.what;
}

TEST(LabHeadTest, DecidedOnTheSamplesOnly) {
    // With c = 1 the middle segment of these points is the straight line y = x from 998 to 1996, sampled at
    // every second flow.
    const std::vector<PointF> line = {{0, 0}, {998, 998}, {1996, 1996}, {2994, 2994}};
    // A box the line crosses between the samples at 1000 and 1002 fails; one holding a sample passes.
    EXPECT_FALSE(sPump::IsLabCurveAcceptable(line, 1, {sLabTestPoint{{1001, 1001}, 0.04f, 0.04f, 0.04f, 0.04f}}));
    EXPECT_TRUE(sPump::IsLabCurveAcceptable(line, 1, {sLabTestPoint{{1002, 1002}, 0.01f, 0.01f, 0.01f, 0.01f}}));
}

TEST(LabHeadTest, FewerThanThreePointsAreNeverAccepted) {
    const std::vector<PointF> two = {{0, 50}, {100, 30}};
    EXPECT_FALSE(sPump::IsLabCurveAcceptable(two, 0.5f, {}));
    EXPECT_FALSE(sPump::IsLabPowerCurveAcceptable(two, 0.5f, {}, kHead, {50, 45}));
    EXPECT_FALSE(sPump::IsLabPowerCurveAcceptable(kPower, 0.5f, {}, two, {50, 45}));
}

TEST(LabCrossing, FoundOnEitherSideOfTheGuaranteedPoint) {
    // The line through the origin and PG meets H = 50 - 0.002 q^2 where 0.002 q^2 + k q - 50 = 0.
    auto exact = [](PointF PG) {
        const double k = PG.Y / PG.X;
        return (-k + std::sqrt(k * k + 4 * 0.002 * 50)) / (2 * 0.002);
    };
    struct Case {
        PointF PG;
        const char* where;
    };
    const Case cases[] = {
        {{50, 45}, "on the curve"},
        {{50, 40}, "below the curve: the crossing lies at a larger flow"},
        {{50, 48}, "above the curve: the crossing lies at a smaller flow"},
        {{80, 30}, "below, far out"},
        {{30, 49.5f}, "above, near shut-off"},
    };
    for (const Case& c : cases) {
        const float q = sPump::LabFindIntersectionPointToHQ(kHead, c.PG);
        EXPECT_NEAR(q, exact(c.PG), 0.05) << c.where;
    }
    EXPECT_EQ(sPump::LabFindIntersectionPointToHQ(kHead, {50, 45}), 50.0f);
}

TEST(LabPowerTest, PowerAtTheCrossingAgainstItsTolerances) {
    // With c = 1 the inner segments of the linear power points stay linear.
    // PG (50, 40) lies below the head curve; the crossing is at 54.95 m3/h, where the power is 15.495 kW.
    const PointF PG{50, 40};
    auto test = [](float kW, float below, float above) { return sLabTestPoint{{50, kW}, 0, 0, below, above}; };
    struct Case {
        const char* what;
        std::vector<sLabTestPoint> tests;
        bool accepted;
    };
    const Case cases[] = {
        {"no power test points", {}, true},
        {"within 5 % of 16 kW", {test(16, 5, 5)}, true},
        {"read at the crossing, not at the guaranteed flow", {test(15, 0, 2)}, false},
        {"over the upper limit", {test(14.5f, 0, 5)}, false},
        {"under the lower limit", {test(17, 5, 0)}, false},
        {"limits of 0 are not tested", {test(100, 0, 0), test(1, 0, 0)}, true},
        {"every test point counts", {test(16, 5, 5), test(14.5f, 0, 5)}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sPump::IsLabPowerCurveAcceptable(kPower, 1, c.tests, kHead, PG), c.accepted) << c.what;

    // PG (50, 48) lies above the head curve: the crossing is at the smaller flow 47.40 m3/h, 14.74 kW.
    EXPECT_TRUE(sPump::IsLabPowerCurveAcceptable(kPower, 1, {test(14.74f, 0.5f, 0.5f)}, kHead, {50, 48}));
    EXPECT_FALSE(sPump::IsLabPowerCurveAcceptable(kPower, 1, {test(15, 0.5f, 0.5f)}, kHead, {50, 48}));
}

TEST(LabPowerTest, CrossingOutsideTheMeasuredPowerIsNotAccepted) {
    const std::vector<PointF> lowFlows = {{0, 10}, {10, 11}, {20, 12}};
    EXPECT_FALSE(sPump::IsLabPowerCurveAcceptable(lowFlows, 0.5f, {}, kHead, {50, 40}));
}

}  // namespace
}  // namespace korvane
