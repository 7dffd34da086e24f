#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "korvane/selection/NearMiss.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// The example pump's largest impeller at 2900 rpm, H = 64 + 0.02 Q - 0.0045 Q^2, and its smallest by the trim laws.
double Largest(double q) {
    return 64 + 0.02 * q - 0.0045 * q * q;
}
double Smallest(double q) {
    const double r = 179.0 / 219.0;
    return r * r * Largest(q / r);
}

sPumpSelector Query(float Q, float H, std::vector<std::string> types = {"OH1"},
                    std::vector<std::int32_t> speeds = {2900}) {
    sPumpSelector s;
    s.Q = Q;
    s.H = H;
    s.types = std::move(types);
    s.speeds = std::move(speeds);
    s.ImpellerType = "All";
    return s;
}

const sMiss* Find(const sNearMiss& n, MissKind kind) {
    for (const auto& m : n.Misses)
        if (m.Kind == kind) return &m;
    return nullptr;
}

TEST(NearMiss, EachConstraintIsNamedWithItsAmount) {
    const sPump pump = test::ExamplePump();
    struct Case {
        sPumpSelector query;
        MissKind kind;
        double amount;
    };
    const std::vector<Case> cases = {
        {Query(40, static_cast<float>(Largest(40) + 1)), MissKind::HeadShort, 1.0},
        {Query(40, static_cast<float>(Smallest(40) - 2)), MissKind::BelowSmallest, 2.0},
        {Query(90, 30), MissKind::BeyondCurveEnd, 10.0},
        {Query(40, 50, {"OH2"}), MissKind::TypeFilter, 0},
        {Query(40, 50, {"OH1"}, {1450}), MissKind::SpeedFilter, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(NearMiss::Name(c.kind));
        const sNearMiss n = NearMiss::Explain(pump, c.query, 1000);
        const sMiss* m = Find(n, c.kind);
        ASSERT_NE(m, nullptr);
        EXPECT_NEAR(m->Amount, c.amount, 0.02);
        EXPECT_GT(n.Distance, 0);
    }
    // Inside the curves with no defect: nothing to say.
    EXPECT_TRUE(NearMiss::Explain(pump, Query(50, 45), 1000).Misses.empty());
}

TEST(NearMiss, DefectsOfTheRatingCarryTheirAmounts) {
    const sPump pump = test::ExamplePump();
    // Far left of the best-efficiency flow: outside the allowable region by the flow ratio's distance from 0.3.
    const sNearMiss left = NearMiss::Explain(pump, Query(10, 50), 1000);
    const sMiss* region = Find(left, MissKind::AllowableRegion);
    ASSERT_NE(region, nullptr);
    EXPECT_NEAR(region->Amount, 100 * (0.3 - 10 / left.spec.QBEP), 1e-3);
    EXPECT_EQ(Find(left, MissKind::PreferredRegion), nullptr);  // the allowable one says more

    // NPSH: the fixed margin, then a ratio.
    sPumpSelector s = Query(50, 45);
    s.bNPSH = true;
    s.npsh = 2.5f;
    const sNearMiss fixed = NearMiss::Explain(pump, s, 1000);
    const sMargins m = NearMiss::Margins(pump, fixed.spec, s);
    EXPECT_NEAR(m.NPSHMargin, 2.5 - fixed.spec.NPSH, 1e-5);
    EXPECT_NEAR(m.NPSHNeeded, fixed.spec.NPSH + 0.6, 1e-5);
    ASSERT_EQ(fixed.spec.DefectNPSH, m.NPSHNeeded >= 2.5f);
    if (fixed.spec.DefectNPSH) {
        ASSERT_NE(Find(fixed, MissKind::NPSHShort), nullptr);
        EXPECT_NEAR(Find(fixed, MissKind::NPSHShort)->Amount, m.NPSHNeeded - 2.5, 1e-5);
    }
    s.npshRatio = 2.5f / fixed.spec.NPSH + 0.1f;  // just more than the pump gets
    const sNearMiss ratio = NearMiss::Explain(pump, s, 1000);
    EXPECT_TRUE(ratio.spec.DefectNPSH);
    ASSERT_NE(Find(ratio, MissKind::NPSHShort), nullptr);
    EXPECT_NEAR(Find(ratio, MissKind::NPSHShort)->Amount, s.npshRatio * ratio.spec.NPSH - 2.5, 1e-4);
    s.npshRatio = 1.0f;
    EXPECT_FALSE(NearMiss::Explain(pump, s, 1000).spec.DefectNPSH);

    // A submersible pump is not NPSH-checked.
    sPump sew = pump;
    sew.type = "SEW";
    s.types = {"SEW"};
    s.npshRatio = 0;
    EXPECT_FALSE(NearMiss::Margins(sew, sew.GetPumpSpec(s), s).bNPSHChecked);
    EXPECT_TRUE(NearMiss::Margins(sew, sew.GetPumpSpec(s), s).bNPSHTested);
}

}  // namespace
}  // namespace korvane
