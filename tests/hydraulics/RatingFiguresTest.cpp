#include <gtest/gtest.h>

#include "korvane/hydraulics/RatingFigures.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

TEST(RatingFiguresTest, TheAllowableRegionIsNotTheRatedCurve) {
    sPumpSpec s;
    s.QBEP = 100;
    s.Qmin = 0;
    s.Qmax = 140;
    const sFlowRange region = RatingFigures::AllowableFlow(s);
    EXPECT_FLOAT_EQ(region.Min, 30);
    EXPECT_FLOAT_EQ(region.Max, 120);
    s.Qmax = 110;  // a curve that ends before 1.2 x QBEP ends the region there
    EXPECT_FLOAT_EQ(RatingFigures::AllowableFlow(s).Max, 110);

    // The same figures on the example pump: the region lies inside the rated curve and around QBEP.
    const sPump pump = test::ExamplePump();
    sPumpSelector duty;
    duty.Q = 50;
    duty.H = 50;
    const sPumpSpec rated = pump.GetPumpSpec(duty);
    const sFlowRange r = RatingFigures::AllowableFlow(rated);
    EXPECT_GT(r.Min, rated.Qmin);
    EXPECT_LE(r.Max, rated.Qmax);
    EXPECT_LT(r.Min, rated.QBEP);
    EXPECT_GT(r.Max, rated.QBEP);
}

TEST(RatingFiguresTest, NoNPSHRequirementForSubmersiblePumpsAndPumpsWithoutAnNPSHCurve) {
    const struct {
        const char* type;
        float npsh;
        bool required;
    } cases[] = {{"OH1", 2.5f, true}, {"SEW", 1.0f, false}, {"OH2", 0, false}, {"VS4", -0.0f, false}};
    for (const auto& c : cases) {
        sPumpSpec s;
        s.NPSH = c.npsh;
        const auto npsh = RatingFigures::NPSHRequired(c.type, s);
        EXPECT_EQ(npsh.has_value(), c.required) << c.type;
        if (npsh) {
            EXPECT_EQ(*npsh, c.npsh);
        }
    }
}

}  // namespace
}  // namespace korvane
