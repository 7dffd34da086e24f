#include <gtest/gtest.h>

#include <limits>

#include "korvane/hydraulics/sPump.hpp"

namespace korvane {
namespace {

TEST(Derating, PowerMarginStepsAtTheBandLimits) {
    const struct {
        float power;  // W
        float margin;
    } cases[] = {
        {0, 1.25f},     {21999, 1.25f}, {22000, 1.15f},
        {54999, 1.15f}, {55000, 1.10f}, {std::numeric_limits<float>::quiet_NaN(), 1.10f},
    };
    for (const auto& c : cases) EXPECT_EQ(sPump::GetFS(c.power), c.margin) << c.power;
}

TEST(Derating, TemperatureAndAltitudeFactorsFollowTheirLines) {
    // Exact single-precision results of the stepwise computation.
    EXPECT_EQ(sPump::GetFT(-20), 1.0f);
    EXPECT_EQ(sPump::GetFT(39.9f), 1.0f);
    EXPECT_EQ(sPump::GetFT(40), 1.0f);
    EXPECT_EQ(sPump::GetFT(50), 0.925f);
    EXPECT_EQ(sPump::GetFT(60), 0.85f);
    // Arithmetic in single precision would end one unit higher here.
    EXPECT_EQ(static_cast<double>(sPump::GetFT(53)), 0.9024999737739563);
    EXPECT_EQ(sPump::GetFT(200), -0.2f);  // no lower bound

    EXPECT_EQ(sPump::GetFA(0), 1.0f);
    EXPECT_EQ(sPump::GetFA(999), 1.0f);
    EXPECT_EQ(sPump::GetFA(1000), 1.0f);
    EXPECT_EQ(static_cast<double>(sPump::GetFA(2000)), 0.9233332872390747);
    // Arithmetic in single precision would end one unit lower here.
    EXPECT_EQ(static_cast<double>(sPump::GetFA(1200)), 0.984666645526886);
    EXPECT_EQ(sPump::GetFA(4000), 0.77f);
}

}  // namespace
}  // namespace korvane
