#include <gtest/gtest.h>

#include <limits>

#include "korvane/Error.hpp"
#include "korvane/hydraulics/NpshAvailable.hpp"
#include "korvane/hydraulics/Water.hpp"

namespace korvane {
namespace {

// The check values published with the formulation, given to nine significant digits: a few units of the
// last digit are rounding, a wrong coefficient shows far above it.
TEST(WaterTest, SaturationPressureMeetsPublishedCheckValues) {
    const struct { double T, p; } cases[] = {{300, 0.353658941e-2}, {500, 0.263889776e1}, {600, 0.123443146e2}};
    for (const auto& c : cases) EXPECT_NEAR(Water::SaturationPressure(c.T), c.p, c.p * 1e-8) << c.T << " K";
}

TEST(WaterTest, RegionOneVolumeMeetsPublishedCheckValues) {
    const struct {
        double T, p, v;
    } cases[] = {{300, 3, 0.100215168e-2}, {300, 80, 0.971180894e-3}, {500, 3, 0.120241800e-2}};
    for (const auto& c : cases)
        EXPECT_NEAR(Water::SpecificVolume(c.p, c.T), c.v, c.v * 5e-8) << c.T << " K, " << c.p << " MPa";
}

TEST(WaterTest, HotWaterHasTheTabulatedDensityAndVapourPressure) {
    const struct {
        float C, density, vapourKPa;
    } cases[] = {{20, 998.2f, 2.339f}, {60, 983.2f, 19.95f}, {80, 971.8f, 47.41f}, {120, 943.1f, 198.7f}};
    for (const auto& c : cases) {
        const sLiquidState s = Water::AtTemperature(c.C);
        EXPECT_NEAR(s.Density, c.density, 0.06f) << c.C << " C";
        EXPECT_NEAR(s.VapourPressure, c.vapourKPa, c.vapourKPa * 2e-3f) << c.C << " C";
    }
}

TEST(WaterTest, TemperaturesOutsideTheLiquidRangeAreRefused) {
    for (const float c : {-5.0f, 351.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_THROW(Water::AtTemperature(c), Error) << c;
}

// Worked by hand: (p - pv) / (rho g) + z - hL.
TEST(NpshAvailableTest, AddsUpPressureLevelVapourAndLosses) {
    const struct {
        sSuction suction;
        float npsha;
    } cases[] = {
        // a pressurised vessel of hot water above the pump: (200 - 47.39) kPa / (971.8 * 9.80665) + 2 - 0.8
        {{200, 2, 0.8f, 47.39f, 971.8f}, 17.21347f},
        // cold water lifted 3 m from an open sump: (101.325 - 2.339) / (998.2 * 9.80665) - 3 - 0.5
        {{101.325f, -3, 0.5f, 2.339f, 998.2f}, 6.611964f},
    };
    for (const auto& c : cases) {
        const sNpshAvailable a = NpshAvailable::Compute(c.suction);
        EXPECT_NEAR(a.NPSHa, c.npsha, 1e-4f);
        EXPECT_FLOAT_EQ(a.PressureHead - a.VapourHead + a.Level - a.Losses, a.NPSHa);
    }
}

TEST(NpshAvailableTest, RatioTestComparesAvailableWithRequiredTimesTheRatio) {
    EXPECT_TRUE(NpshAvailable::MeetsRatio(6.0f, 4.0f, 1.5f));
    EXPECT_FALSE(NpshAvailable::MeetsRatio(5.9f, 4.0f, 1.5f));
    EXPECT_FALSE(NpshAvailable::MeetsRatio(10.0f, std::numeric_limits<float>::quiet_NaN(), 1.1f));
}

}  // namespace
}  // namespace korvane
