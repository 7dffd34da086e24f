#include "korvane/selection/CandidateRanking.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace korvane {
namespace {

// The exchange as written: for i and j > i, entries change places when value j is higher.
std::vector<std::size_t> Exchanged(const std::vector<float>& values) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size(); ++j)
            if (values[order[j]] > values[order[i]]) std::swap(order[i], order[j]);
    return order;
}

// Values from a few levels, so that most of them tie, with now and then a value that is no number, -0 or an
// infinity.
std::vector<float> Values(std::mt19937& random, std::size_t n, int levels, bool odd) {
    std::uniform_int_distribution<int> level(0, levels - 1), oddOne(0, 19);
    std::vector<float> values;
    for (std::size_t i = 0; i < n; ++i) {
        float v = static_cast<float>(level(random));
        if (odd) {
            switch (oddOne(random)) {
                case 0:
                    v = std::numeric_limits<float>::quiet_NaN();
                    break;
                case 1:
                    v = v == 0 ? -0.0f : v;
                    break;
                case 2:
                    v = -std::numeric_limits<float>::infinity();
                    break;
                default:
                    break;
            }
        }
        values.push_back(v);
    }
    return values;
}

TEST(CandidateRanking, OrdersExactlyAsTheExchangeDoes) {
    std::mt19937 random(5);
    std::size_t cases = 0;
    for (std::size_t n : {0u, 1u, 2u, 3u, 5u, 8u, 13u, 40u, 200u}) {
        for (int levels : {1, 2, 3, 7, 1000}) {
            for (bool odd : {false, true}) {
                for (int trial = 0; trial < 30; ++trial, ++cases) {
                    const std::vector<float> values = Values(random, n, levels, odd);
                    const std::vector<std::size_t> expected = Exchanged(values);
                    ASSERT_EQ(CandidateRanking::Order(values), expected) << n << " entries, " << levels << " levels";
                    // The first places of a limited ranking are those of the whole.
                    for (std::size_t limit : {1u, 2u, 5u}) {
                        std::vector<std::size_t> first(expected.begin(),
                                                       expected.begin() + static_cast<long>(std::min(limit, n)));
                        ASSERT_EQ(CandidateRanking::Order(values, limit), first) << n << " entries, limit " << limit;
                    }
                }
            }
        }
    }
    // The worked case: a, b, c valued 5, 5, 7 rank c, b, a.
    EXPECT_EQ(CandidateRanking::Order(std::vector<float>{5, 5, 7}), (std::vector<std::size_t>{2, 1, 0}));
    EXPECT_GT(cases, 2000u);
}

// Candidates offered in shuffled row order keep only the best few, and those are the first places of the
// exchange over the whole list in catalogue order, whatever the limit.
TEST(CandidateRanking, KeepsExactlyTheFirstPlacesOfTheWholeRanking) {
    std::mt19937 random(17);
    for (int trial = 0; trial < 300; ++trial) {
        // The first few lists span several of the blocks the candidates are held in.
        const std::size_t n =
            trial < 4 ? 1100 + 150 * static_cast<std::size_t>(trial) : 1 + static_cast<std::size_t>(trial % 150);
        const std::vector<float> values = Values(random, n, 1 + trial % 9, trial % 3 == 0);
        // Catalogue order: type, speed, model numbers, then the row.
        std::vector<sCatalogueOrder> listed;
        for (std::size_t i = 0; i < n; ++i)
            listed.push_back({i % 4 == 0 ? "OH1" : "VS4", i % 3 == 0 ? 1450 : 2900, static_cast<std::int32_t>(i % 5),
                              200, static_cast<std::int64_t>(i)});
        std::vector<std::size_t> catalogue(n);
        std::iota(catalogue.begin(), catalogue.end(), std::size_t{0});
        std::sort(catalogue.begin(), catalogue.end(),
                  [&](std::size_t a, std::size_t b) { return ListedBefore(listed[a], listed[b]); });
        std::vector<float> inCatalogueOrder;
        for (std::size_t k : catalogue) inCatalogueOrder.push_back(values[k]);
        std::vector<std::string> whole;
        for (std::size_t k : Exchanged(inCatalogueOrder)) whole.push_back(std::to_string(catalogue[k]));

        std::vector<std::size_t> offered(n);
        std::iota(offered.begin(), offered.end(), std::size_t{0});
        std::shuffle(offered.begin(), offered.end(), random);
        for (std::size_t limit :
             {std::size_t{1}, std::size_t{3}, std::size_t{10}, std::size_t{600}, n, CandidateRanking::kAll}) {
            CandidateRanking ranking(limit);
            for (std::size_t i : offered) {
                sRankedCandidate c;
                c.value = values[i];
                if (ranking.MayKeep(c.value)) c.name = std::to_string(i);
                ranking.Add(listed[i], c);
            }
            EXPECT_EQ(ranking.Offered(), n);
            std::vector<std::string> names;
            for (const auto& c : ranking.Take()) names.push_back(c.name);
            const std::vector<std::string> first(whole.begin(), whole.begin() + static_cast<long>(std::min(limit, n)));
            ASSERT_EQ(names, first) << "trial " << trial << " limit " << limit;
        }
    }
}

}  // namespace
}  // namespace korvane
