#include "korvane/selection/PumpSelector.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/host/ListView.hpp"
#include "support/CatalogueFixture.hpp"

namespace korvane {
namespace {

std::vector<std::string> Names(const std::vector<sSelectedPump>& selected) {
    std::vector<std::string> names;
    for (const auto& s : selected) names.push_back(s.pump.GetPumpName());
    return names;
}

sSelectedPump Candidate(std::int32_t model1, float value) {
    sSelectedPump candidate;
    candidate.pump.type = "OH2";
    candidate.pump.model1 = model1;
    candidate.pump.model2 = 200;
    candidate.pump.speed = 2900;
    candidate.value = value;
    return candidate;
}

TEST(PumpSelectorRank, ExchangesPairwiseSoEqualValuesMayTurnRound) {
    const struct {
        std::vector<float> values;
        std::vector<std::int32_t> order;  // model1 of the candidates, best first
    } cases[] = {
        {{5, 5, 7}, {3, 2, 1}},  // c, b, a: the exchange of a and c moves a behind b
        {{7, 5, 5}, {1, 2, 3}},  // already in order: equal values are never exchanged
        {{1, 2, 3, 4}, {4, 3, 2, 1}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        std::vector<sSelectedPump> candidates;
        for (std::size_t i = 0; i < c.values.size(); ++i)
            candidates.push_back(Candidate(static_cast<std::int32_t>(i + 1), c.values[i]));
        PumpSelector::Rank(candidates);
        std::vector<std::int32_t> order;
        for (const auto& s : candidates) order.push_back(s.pump.model1);
        EXPECT_EQ(order, c.order);
        // The swapped pumps still own their curves.
        for (const auto& s : candidates) EXPECT_EQ(s.pump.pumpCurves[2].Parent, &s.pump);
    }
}

class PumpSelectorTest : public test::SampleCatalogueFixture {
protected:
    static sPumpSelector Query(std::string impellerType) {
        sPumpSelector query;
        query.Q = test::kDutyFlow;
        query.H = test::kDutyHead;
        query.types = {"OH1", "OH2", "VS4", "SEW"};
        query.speeds = {2900};
        query.ImpellerType = std::move(impellerType);
        return query;
    }
};

TEST_F(PumpSelectorTest, RatesEveryPumpHoldingTheDutyPointBestFirst) {
    const sPumpSelector query = Query("All");
    const auto selected = PumpSelector::SelectPumps(query, 1000);

    auto names = Names(selected);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OH1-32-160-2900", "OH2-40-250-2900", "SEW-50-160-2900",
                                               "SEW-65-200-2900", "SEW-80-250-2900", "VS4-50-315-2900"}));
    for (std::size_t i = 1; i < selected.size(); ++i) EXPECT_GE(selected[i - 1].value, selected[i].value);
    for (const auto& s : selected) {
        const sPumpSpec expected = s.pump.GetPumpSpec(query);
        EXPECT_EQ(s.spec.value, expected.value) << s.pump.GetPumpName();
        EXPECT_EQ(s.spec.ImpSize, expected.ImpSize);
        EXPECT_EQ(s.value, s.spec.value);
        EXPECT_EQ(s.bRed, s.spec.bRed);
    }
    // The far-off best flow of the OH2 pump is a defect; the others run near their best flow.
    const auto oh2 =
        std::find_if(selected.begin(), selected.end(), [](const sSelectedPump& s) { return s.pump.type == "OH2"; });
    ASSERT_NE(oh2, selected.end());
    EXPECT_TRUE(oh2->bRed);
    EXPECT_EQ(selected.back().pump.type, "OH2");
}

TEST_F(PumpSelectorTest, NothingQualifiesGivesAnEmptyResult) {
    sPumpSelector query = Query("All");
    query.H = 500;  // above every curve
    EXPECT_TRUE(PumpSelector::SelectPumps(query, 1000).empty());
    query = Query("All");
    query.speeds = {960};
    EXPECT_TRUE(PumpSelector::SelectPumps(query, 1000).empty());
}

TEST_F(PumpSelectorTest, AFailedCatalogueReadReachesTheCaller) {
    SqlQuery::dataBaseName = dir.File("missing.sdf");
    EXPECT_THROW(PumpSelector::SelectPumps(Query("All"), 1000), DatabaseError);
    MemoryListView list;
    list.AddItem("kept", Colors::Black);
    EXPECT_THROW(PumpSelector::FillListBox(list, Query("All"), 1000), DatabaseError);
    EXPECT_EQ(list.Items.size(), 1u);  // nothing shown from a failed read
}

TEST_F(PumpSelectorTest, SubmersiblePumpsNeedTheImpellerTypeOfTheirTechnicalRow) {
    // SEW 50-160 takes about 8.7 kW at density 1000 (row "Vortex, Channel") and twice that at 2000 (row "Cutter");
    // SEW 65-200 has no row and the row of SEW 80-250 cannot be read, so both always pass.
    const struct {
        const char* impellerType;
        float density;
        bool withSew50;
    } cases[] = {
        {"All", 1000, true},      {"Channel", 1000, true}, {"Vortex", 1000, true},
        {"channel", 1000, false},  // case counts
        {"Cutter", 1000, false},  {"Cutter", 2000, true},  {"Channel", 2000, false},
    };
    for (const auto& c : cases) {
        sPumpSelector query = Query(c.impellerType);
        query.types = {"SEW"};
        const auto names = Names(PumpSelector::SelectPumps(query, c.density));
        const bool withSew50 = std::find(names.begin(), names.end(), "SEW-50-160-2900") != names.end();
        EXPECT_EQ(withSew50, c.withSew50) << c.impellerType << " at " << c.density;
        EXPECT_EQ(names.size(), c.withSew50 ? 3u : 2u) << c.impellerType << " at " << c.density;
        sSelectedPump candidate;
        EXPECT_EQ(PumpSelector::RateCandidate(*Pumps::GetDetails("SEW-50-160-2900"), query, c.density, candidate),
                  c.withSew50);
    }
}

TEST_F(PumpSelectorTest, TheImpellerTypeFilterRatesAWaterQueryAsWater) {
    sPumpSelector query = Query("Channel");
    query.types = {"SEW"};
    query.viscosity = 800;  // left in the query, but the correction is off
    const auto sew50 = Pumps::GetDetails("SEW-50-160-2900");
    ASSERT_TRUE(sew50);
    // Rated for that viscosity the pump would take the power of the "Cutter" row.
    ASSERT_GT(sew50->GetPower(query.Q, query.H, query.viscosity, 1000), 12000);
    const auto names = Names(PumpSelector::SelectPumps(query, 1000));
    EXPECT_NE(std::find(names.begin(), names.end(), "SEW-50-160-2900"), names.end());
}

TEST_F(PumpSelectorTest, CandidatesSayWhenTheViscosityCorrectionIsOutOfRange) {
    for (const float viscosity : {100.0f, 4000.0f}) {
        sPumpSelector query = Query("All");
        query.bViscosity = true;
        query.viscosity = viscosity;
        const auto selected = PumpSelector::SelectPumps(query, 1000);
        ASSERT_FALSE(selected.empty());
        for (const auto& c : selected) {
            EXPECT_EQ(c.bViscosityRange, viscosity >= 4000) << c.pump.GetPumpName();
            EXPECT_EQ(c.bViscosityRange, c.spec.DefectViscosityRange);
            EXPECT_TRUE(c.bRed || !c.bViscosityRange);
            // A pump rated alone as a candidate is rated as the selection rated it.
            sSelectedPump alone;
            ASSERT_TRUE(PumpSelector::RateCandidate(c.pump, query, 1000, alone));
            EXPECT_EQ(alone.value, c.value);
            EXPECT_EQ(alone.bRed, c.bRed);
            EXPECT_EQ(alone.bViscosityRange, c.bViscosityRange);
            EXPECT_EQ(alone.spec.ImpSize, c.spec.ImpSize);
        }
    }
}

TEST_F(PumpSelectorTest, TheOtherFamiliesIgnoreTheImpellerType) {
    sPumpSelector query = Query("Cutter");
    query.types = {"OH1", "OH2", "VS4"};
    EXPECT_EQ(PumpSelector::SelectPumps(query, 1000).size(), 3u);
}

TEST_F(PumpSelectorTest, FillListBoxShowsOneItemPerCandidateInRankOrder) {
    const sPumpSelector query = Query("Cutter");  // leaves five candidates
    const auto selected = PumpSelector::SelectPumps(query, 1000);
    ASSERT_EQ(selected.size(), 5u);
    for (std::size_t before : {0u, 3u, 7u}) {
        MemoryListView list;
        for (std::size_t i = 0; i < before; ++i) list.AddItem("old " + std::to_string(i), Colors::Red);
        PumpSelector::FillListBox(list, query, 1000);
        ASSERT_EQ(list.Items.size(), 5u) << before;
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(list.Items[i].Text, selected[i].pump.GetPumpName());
            EXPECT_EQ(list.Items[i].TextColor, selected[i].bRed ? Color::FromRgb(140, 0, 0) : Color::FromRgb(0, 0, 0));
        }
        // A second fill finds every text in place and replaces none.
        const std::int32_t writes = list.TextWrites;
        PumpSelector::FillListBox(list, query, 1000);
        EXPECT_EQ(list.TextWrites, writes) << before;
    }
    MemoryListView list;
    list.AddItem("old", Colors::Black);
    sPumpSelector none = query;
    none.H = 500;
    PumpSelector::FillListBox(list, none, 1000);
    EXPECT_TRUE(list.Items.empty());
}

TEST_F(PumpSelectorTest, OverlappingRangesSpanEveryHeadPoint) {
    const auto none = PumpSelector::GetOverlappingCurvesMinMax({"OH3"}, {1450}, 1);
    EXPECT_EQ(none.qMin, 1000000);
    EXPECT_EQ(none.qMax, 0);
    EXPECT_EQ(none.hMin, 1000000);
    EXPECT_EQ(none.hMax, 0);

    // The one OH1 pump at 1450 rpm runs to 100 m3/h from 50 m.
    const auto water = PumpSelector::GetOverlappingCurvesMinMax({"OH1"}, {1450}, 1);
    EXPECT_EQ(water.qMin, 0);
    EXPECT_EQ(water.qMax, 100);
    EXPECT_EQ(water.hMax, 50);
    const auto stored = Pumps::GetAllDetails({"OH1"}, {1450});
    ASSERT_EQ(stored.size(), 1u);
    const sPump& pump = stored.front();
    EXPECT_EQ(water.hMin, pump.pumpCurves[4].H[4]);  // the smallest impeller's end

    // A viscous liquid lowers the end of the smallest impeller, and only that point is converted.
    const float viscosity = 200;
    const auto viscous = PumpSelector::GetOverlappingCurvesMinMax({"OH1"}, {1450}, viscosity);
    const sPumpCurve& smallest = pump.pumpCurves[4];
    const float converted = smallest.ConvertToViscos(PointF{smallest.Q[4], smallest.H[4]}, viscosity).Y;
    ASSERT_LT(converted, water.hMin);
    EXPECT_EQ(viscous.hMin, converted);
    EXPECT_EQ(viscous.qMax, water.qMax);
    EXPECT_EQ(viscous.hMax, water.hMax);
}

}  // namespace
}  // namespace korvane
