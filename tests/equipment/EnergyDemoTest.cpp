// Over the demo catalogue: a duty point inside a pump's curves is one its trimmed impeller meets, at the
// catalogue speed and in the energy comparison, however the single-precision arithmetic rounds it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/equipment/Energy.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

class EnergyDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "demo.db");
        SqlQuery::dataBaseName = dir.File("demo.db");
    }
    void TearDown() override { SqlQuery::dataBaseName.clear(); }
    test::TempDir dir;
};

sPumpSelector Duty(float Q, float H) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    return s;
}

float HeadOf(const sPumpCurve& c, float Q) {
    return Maths::ComputeNominal(c.GetCoeff(1.0f), Q);
}

// Duty points between the smallest and the largest impeller, at flows around the best-efficiency point: heads
// the trims land on in single precision, some of them just off the value the trimmed curve gives back.
std::vector<sPumpSelector> PointsInside(const sPump& pump) {
    std::vector<sPumpSelector> out;
    const sPumpCurve& large = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
    const sPumpCurve& small = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
    for (const double f : {0.45, 0.6, 0.75, 0.9, 1.0, 1.05}) {
        const auto Q = static_cast<float>(f * small.QBEP);
        for (const double t : {0.13, 0.29, 0.5, 0.71, 0.87}) {
            const double hs = HeadOf(small, Q), hl = HeadOf(large, Q);
            const sPumpSelector s = Duty(Q, static_cast<float>(hs + t * (hl - hs)));
            if (pump.IsInside(s)) out.push_back(s);
        }
    }
    return out;
}

TEST_F(EnergyDemoTest, NoDutyPointInsideTheCurvesIsMissedByItsTrim) {
    const std::vector<sPump> pumps = Pumps::GetAllDetails();
    ASSERT_GT(pumps.size(), 30u);
    std::size_t tried = 0;
    sEnergyQuery query;
    query.Profile = {{1, 6000}};
    query.Tariff = 0.15f;
    for (const sPump& pump : pumps) {
        for (const sPumpSelector& duty : PointsInside(pump)) {
            ++tried;
            const std::string where =
                pump.GetPumpName() + " at " + std::to_string(duty.Q) + " m3/h, " + std::to_string(duty.H) + " m";
            const sSpeedRating r = SpeedChange::RateAtSpeed(pump, duty, SpeedImpeller::Trimmed, 0, pump.speed);
            EXPECT_EQ(r.Status, SpeedStatus::Found) << where;
            EXPECT_EQ(r.Speed, pump.speed) << where;

            query.StaticHead = duty.H / 3;
            query.Impeller = SpeedImpeller::Trimmed;
            const sEnergyComparison e = Energy::Compare(pump, duty, 1000, query);
            for (const auto& m : e.Methods) {
                ASSERT_EQ(m.Points.size(), 1u) << where;
                EXPECT_TRUE(m.bReached) << where;
                EXPECT_GT(m.Energy, 0) << where;
            }
            EXPECT_EQ(e.Methods[1].Points[0].Speed, pump.speed) << where;
            EXPECT_EQ(e.Methods[2].Points[0].Speed, pump.speed) << where;
        }
    }
    EXPECT_GT(tried, 500u);
}

}  // namespace
}  // namespace korvane
