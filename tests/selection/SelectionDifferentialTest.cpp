// The streamed selection against the plain one: read every pump, then test, rate and rank them. Over a grid of
// duty points, liquids, NPSH tests and filters, both must give the same candidates in the same order with
// every field equal to the bit.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/catalogue/PumpRows.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"
#include "korvane/catalogue/TechnicalSEW.hpp"
#include "korvane/catalogue/detail/PumpEnvelopes.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/SpeedChange.hpp"
#include "korvane/selection/CandidateRanking.hpp"
#include "korvane/selection/PumpSelector.hpp"
#include "korvane/selection/VariableSpeedSelector.hpp"
#include "support/CatalogueFixture.hpp"
#include "support/TempDir.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;
namespace {

// ---------------------------------------------------------------- the reference

bool ListsImpellerType(std::string_view list, std::string_view wanted) {
    for (;;) {
        const auto comma = list.find(',');
        std::string_view part = list.substr(0, comma);
        const auto first = part.find_first_not_of(" \t");
        part = first == std::string_view::npos ? std::string_view() : part.substr(first);
        part = part.substr(0, part.find_last_not_of(" \t") + 1);
        if (part == wanted) return true;
        if (comma == std::string_view::npos) return false;
        list.remove_prefix(comma + 1);
    }
}

bool PassesImpellerFilter(const sPump& pump, const sPumpSelector& s, float density) {
    if (pump.type != "SEW" || s.ImpellerType == "All") return true;
    try {
        const float power = pump.GetPower(s.Q, s.H, s.viscosity, density);
        const sTechnicalSEW row = TechnicalSEW::GetDetailsBySEWModel(pump.GetModel(), pump.speed, power);
        return row.Model.empty() || ListsImpellerType(row.ImpellerType, s.ImpellerType);
    } catch (const Error&) {
        return true;
    }
}

// Every pump of the types and speeds read into memory, each tested and rated, ranked by exchanging records.
std::vector<sSelectedPump> ReadAllThenRate(const sPumpSelector& s, float density) {
    std::vector<sSelectedPump> selected;
    for (const sPump& pump : Pumps::GetAllDetails(s.types, s.speeds)) {
        if (!pump.IsInside(s) || !PassesImpellerFilter(pump, s, density)) continue;
        sSelectedPump& c = selected.emplace_back();
        c.pump = pump;
        c.spec = pump.GetPumpSpec(s);
        c.value = c.spec.value;
        c.bRed = c.spec.bRed;
        c.bViscosityRange = c.spec.DefectViscosityRange;
    }
    for (std::size_t i = 0; i < selected.size(); ++i)
        for (std::size_t j = i + 1; j < selected.size(); ++j)
            if (selected[j].value > selected[i].value) std::swap(selected[i], selected[j]);
    return selected;
}

// ---------------------------------------------------------------- bitwise comparison

std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

template <std::size_t N>
std::vector<std::uint32_t> Bits(const std::array<float, N>& values) {
    std::vector<std::uint32_t> bits;
    for (float v : values) bits.push_back(Bits(v));
    return bits;
}

void ExpectSameSpec(const sPumpSpec& p, const sPumpSpec& q) {
    for (auto field :
         {&sPumpSpec::tx, &sPumpSpec::ty, &sPumpSpec::value, &sPumpSpec::QBEP, &sPumpSpec::BEP, &sPumpSpec::ImpSize,
          &sPumpSpec::NPSH, &sPumpSpec::Efficiency, &sPumpSpec::Qmin, &sPumpSpec::Qmax, &sPumpSpec::ShutOffHead,
          &sPumpSpec::HEnd, &sPumpSpec::NPSH_BEP, &sPumpSpec::HBEP, &sPumpSpec::HMax, &sPumpSpec::Power})
        EXPECT_EQ(Bits(p.*field), Bits(q.*field));
    EXPECT_EQ(Bits(p.Coeff), Bits(q.Coeff));
    EXPECT_EQ(Bits(p.Pcoeff), Bits(q.Pcoeff));
    for (auto flag :
         {&sPumpSpec::bRed, &sPumpSpec::DefectNPSH, &sPumpSpec::DefectAllowableRegion, &sPumpSpec::DefectPreferedRegion,
          &sPumpSpec::DefectFreelanceQH, &sPumpSpec::DefectNotHExcessive5, &sPumpSpec::DefectViscosityRange})
        EXPECT_EQ(p.*flag, q.*flag);
}

void ExpectSame(const sSelectedPump& a, const sSelectedPump& b, const std::string& where) {
    SCOPED_TRACE(where + " " + b.pump.GetPumpName());
    EXPECT_EQ(a.pump.GetPumpName(), b.pump.GetPumpName());
    EXPECT_EQ(a.pump.size1, b.pump.size1);
    EXPECT_EQ(a.pump.size2, b.pump.size2);
    for (std::size_t i = 0; i < 5; ++i) {
        const sPumpCurve& x = a.pump.pumpCurves[i];
        const sPumpCurve& y = b.pump.pumpCurves[i];
        EXPECT_EQ(Bits(x.ImpSize), Bits(y.ImpSize));
        EXPECT_EQ(Bits(x.ImpSizeNPSH), Bits(y.ImpSizeNPSH));
        EXPECT_EQ(Bits(x.QBEP), Bits(y.QBEP));
        EXPECT_EQ(Bits(x.HBEP), Bits(y.HBEP));
        EXPECT_EQ(Bits(x.BEP), Bits(y.BEP));
        for (auto field : {&sPumpCurve::Q, &sPumpCurve::H, &sPumpCurve::Coeff, &sPumpCurve::QPower, &sPumpCurve::Power,
                           &sPumpCurve::CoeffPower})
            EXPECT_EQ(Bits(x.*field), Bits(y.*field));
        for (auto field : {&sPumpCurve::QNPSH, &sPumpCurve::NPSH, &sPumpCurve::NPSHCoeff})
            EXPECT_EQ(Bits(x.*field), Bits(y.*field));
        EXPECT_EQ(y.Parent, &b.pump);
    }
    EXPECT_EQ(a.bRed, b.bRed);
    EXPECT_EQ(a.bViscosityRange, b.bViscosityRange);
    EXPECT_EQ(Bits(a.value), Bits(b.value));
    ExpectSameSpec(a.spec, b.spec);
}

// A ranked list that names its candidates against the first places of the plain ranking.
void ExpectSameRanked(const std::vector<sRankedCandidate>& ranked, const std::vector<sSelectedPump>& expected,
                      std::size_t limit, const sPumpSelector& s, float density, const std::string& where) {
    ASSERT_EQ(ranked.size(), std::min(limit, expected.size())) << where << " limit " << limit;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const sRankedCandidate& a = ranked[i];
        const sSelectedPump& b = expected[i];
        SCOPED_TRACE(where + " limit " + std::to_string(limit) + " " + b.pump.GetPumpName());
        EXPECT_EQ(a.name, b.pump.GetPumpName());
        EXPECT_EQ(a.type, b.pump.type);
        EXPECT_EQ(a.speed, b.pump.speed);
        EXPECT_EQ(a.bRed, b.bRed);
        EXPECT_EQ(a.bViscosityRange, b.bViscosityRange);
        EXPECT_EQ(Bits(a.value), Bits(b.value));
        EXPECT_EQ(Bits(a.PowerRated), Bits(b.pump.GetPowerRated(s, density)));
        ExpectSameSpec(a.spec, b.spec);
    }
}

// ---------------------------------------------------------------- the grid

// Duty points on, between and just beyond the curves of every few pumps, and a few fixed ones.
std::vector<std::pair<float, float>> DutyPoints(const std::vector<sPump>& pumps) {
    std::vector<std::pair<float, float>> points = {
        {100, 50}, {test::kDutyFlow, test::kDutyHead}, {0, 30}, {-1, 40}, {5000, 10}};
    for (std::size_t n = 0; n < pumps.size(); n += std::max<std::size_t>(1, pumps.size() / 4)) {
        const sPumpCurve& big = pumps[n].pumpCurves[0];
        const sPumpCurve& small = pumps[n].pumpCurves[4];
        points.emplace_back(big.Q[2], big.H[2]);                                              // on the largest impeller
        points.emplace_back(small.Q[1], small.H[1]);                                          // on the smallest
        points.emplace_back(big.Q[4], big.H[4]);                                              // the end of the largest
        points.emplace_back(0.5f * (big.Q[2] + small.Q[2]), 0.5f * (big.H[2] + small.H[2]));  // between
        points.emplace_back(1.02f * big.Q[4], small.H[4]);                                    // beyond the ends
        points.emplace_back(big.Q[1], 1.1f * big.H[1]);                                       // above the largest
        points.emplace_back(big.QBEP, 0.97f * big.HBEP);                                      // near its best point
    }
    return points;
}

struct Filter {
    std::vector<std::string> types;
    std::vector<std::int32_t> speeds;
    std::string impellerType;
};

void CompareOverGrid(const std::vector<sPump>& pumps) {
    const Filter filters[] = {
        {{"OH1", "OH2", "OH3", "VS4", "SEW"}, {960, 1450, 2900}, "All"},
        {{"SEW", "OH2"}, {2900}, "Vortex"},
        {{"VS4", "OH1", "SEW"}, {1450, 960}, "Channel"},
    };
    const float viscosities[] = {1, 20, 100, 1000};
    std::size_t compared = 0;
    std::vector<sPumpSelector> queries;
    std::vector<std::vector<sSelectedPump>> expectations;
    for (const auto& [q, h] : DutyPoints(pumps)) {
        for (float viscosity : viscosities) {
            for (bool npsh : {false, true}) {
                for (const Filter& f : filters) {
                    sPumpSelector s;
                    s.Q = q;
                    s.H = h;
                    s.types = f.types;
                    s.speeds = f.speeds;
                    s.ImpellerType = f.impellerType;
                    s.bViscosity = viscosity != 1;
                    s.viscosity = viscosity;
                    s.bNPSH = npsh;
                    s.npsh = 3;
                    const auto expected = ReadAllThenRate(s, 870);
                    const auto streamed = PumpSelector::SelectPumps(s, 870);
                    const std::string where = std::to_string(q) + " m3/h " + std::to_string(h) + " m " +
                                              std::to_string(viscosity) + " cSt npsh " + std::to_string(npsh) + " " +
                                              f.impellerType;
                    ASSERT_EQ(streamed.size(), expected.size()) << where;
                    for (std::size_t i = 0; i < expected.size(); ++i) ExpectSame(streamed[i], expected[i], where);
                    // Keeping only the best few while reading gives the first places of the whole ranking.
                    for (std::size_t limit :
                         {std::size_t{1}, std::size_t{3}, std::size_t{10}, CandidateRanking::kAll}) {
                        ExpectSameRanked(PumpSelector::SelectRanked(s, 870, limit), expected, limit, s, 870, where);
                        const auto first = PumpSelector::SelectPumps(s, 870, limit);
                        ASSERT_EQ(first.size(), std::min(limit, expected.size())) << where;
                        for (std::size_t i = 0; i < first.size(); ++i) ExpectSame(first[i], expected[i], where);
                    }
                    queries.push_back(s);
                    expectations.push_back(expected);
                    compared += expected.size();
                }
            }
        }
    }
    // The grid must reach into the envelopes, or it proves nothing.
    EXPECT_GT(compared, 500u);
    // All the queries at once in one pass, as a batch rates them: each gets the list it gets alone.
    const std::vector<float> densities(queries.size(), 870.0f);
    for (std::size_t limit : {std::size_t{2}, CandidateRanking::kAll}) {
        const auto together = PumpSelector::SelectRanked(queries, densities, limit);
        ASSERT_EQ(together.size(), queries.size());
        for (std::size_t i = 0; i < queries.size(); ++i)
            ExpectSameRanked(together[i], expectations[i], limit, queries[i], 870, "query " + std::to_string(i));
    }
}

// Every pump read in full, in the order the rows were added, and searched for its speed, the filter applied
// after, ranked as the selector ranks.
std::vector<sSpeedSelectedPump> SearchEveryPump(const sPumpSelector& s, float density, const sVariableSpeedQuery& q) {
    std::vector<sPump> pumps;
    PumpRows::ForEach(s.types, s.speeds, PumpFields::All, [&pumps](PumpRow& row) { pumps.push_back(row.Pump()); });
    std::vector<sSpeedSelectedPump> selected;
    for (const sPump& pump : pumps) {
        sSpeedRating rating =
            SpeedChange::RateAtSpeed(pump, s, q.Impeller, q.MinSpeed, q.MaxSpeed > 0 ? q.MaxSpeed : pump.speed);
        if (rating.Status != SpeedStatus::Found || !PassesImpellerFilter(pump, s, density)) continue;
        sSpeedSelectedPump& c = selected.emplace_back();
        c.bRed = rating.spec.bRed;
        c.rating = std::move(rating);
        c.pump = pump;
    }
    VariableSpeedSelector::Rank(selected);
    return selected;
}

// The ranking against a stable sort of the records themselves by the order it documents, over lists of few
// distinct figures, with ties and figures that are no number: the same order, record for record.
TEST(VariableSpeedRanking, EqualsAStableSortOfTheRecords) {
    const auto before = [](const sSpeedSelectedPump& a, const sSpeedSelectedPump& b) {
        if (a.bRed != b.bRed) return !a.bRed;
        if (a.rating.spec.Efficiency != b.rating.spec.Efficiency)
            return a.rating.spec.Efficiency > b.rating.spec.Efficiency;
        return a.rating.spec.Power < b.rating.spec.Power;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float efficiencies[] = {60, 70, 70, 80, nan};
    const float powers[] = {5, 7, 7, nan};
    std::mt19937 random(5);
    for (std::size_t size : {0, 1, 2, 7, 40, 300}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<sSpeedSelectedPump> list(size);
            for (std::size_t i = 0; i < size; ++i) {
                list[i].rating.Speed = static_cast<std::int32_t>(i);  // its place before ranking
                list[i].bRed = random() % 3 == 0;
                list[i].rating.spec.Efficiency = efficiencies[random() % 5 == 0 && round % 2 ? 4 : random() % 4];
                list[i].rating.spec.Power = powers[random() % 7 == 0 && round % 3 ? 3 : random() % 3];
            }
            std::vector<sSpeedSelectedPump> expected = list;
            std::stable_sort(expected.begin(), expected.end(), before);
            VariableSpeedSelector::Rank(list);
            ASSERT_EQ(list.size(), expected.size());
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(list[i].rating.Speed, expected[i].rating.Speed) << size << " candidates, place " << i;
        }
    }
}

// The step of the speed search against the impeller's reach on the whole pump scaled to that speed.
bool ReachesOnScaledPump(const sPump& pump, const sPumpSelector& s, const sIndexSelector& impeller, std::int32_t n) {
    const sPump scaled = SpeedChange::ScalePump(pump, n);
    const float head = SpeedChange::GetImpellerHead(scaled, s, impeller);
    const float qa = scaled.pumpCurves[static_cast<std::size_t>(impeller.Imin)].ConvertToViscosQ(s, 4);
    const float qb = scaled.pumpCurves[static_cast<std::size_t>(impeller.Imax)].ConvertToViscosQ(s, 4);
    const double t = impeller.t;
    const auto end = static_cast<float>(static_cast<double>(qa) * (1.0 - t) + static_cast<double>(qb) * t);
    const bool meets = n == pump.speed ? SpeedChange::MeetsHead(head, s.H) : head >= s.H;
    return meets && s.Q <= end;
}

void CompareVariableSpeedOverGrid(const std::vector<sPump>& pumps) {
    const sVariableSpeedQuery queries[] = {
        {SpeedImpeller::Largest, 0, 0},
        {SpeedImpeller::Largest, 400, 3600},
        {SpeedImpeller::Trimmed, 0, 3000},
    };
    std::size_t compared = 0, steps = 0;
    for (const auto& [q, h] : DutyPoints(pumps)) {
        for (float viscosity : {1.0f, 100.0f}) {
            for (const sVariableSpeedQuery& query : queries) {
                sPumpSelector s;
                s.Q = q;
                s.H = h;
                s.types = {"OH1", "OH2", "OH3", "VS4", "SEW"};
                s.speeds = {960, 1450, 2900};
                s.ImpellerType = query.Impeller == SpeedImpeller::Trimmed ? "Vortex" : "All";
                s.bViscosity = viscosity != 1;
                s.viscosity = viscosity;
                const auto expected = SearchEveryPump(s, 870, query);
                const std::string where = std::to_string(q) + " m3/h " + std::to_string(h) + " m " +
                                          std::to_string(viscosity) + " cSt, impeller " +
                                          std::to_string(static_cast<int>(query.Impeller)) + " up to " +
                                          std::to_string(query.MaxSpeed) + " rpm";
                // Whole, and with only the best few kept while reading: the first places of the whole list.
                for (std::size_t limit : {std::size_t{1}, std::size_t{3}, std::size_t{10}, CandidateRanking::kAll}) {
                    const auto streamed = VariableSpeedSelector::SelectPumps(s, 870, query, limit);
                    ASSERT_EQ(streamed.size(), std::min(limit, expected.size())) << where << " limit " << limit;
                    for (std::size_t i = 0; i < streamed.size(); ++i) {
                        const sSpeedSelectedPump& a = streamed[i];
                        const sSpeedSelectedPump& b = expected[i];
                        SCOPED_TRACE(where + " " + b.pump.GetPumpName() + " limit " + std::to_string(limit));
                        EXPECT_EQ(a.pump.GetPumpName(), b.pump.GetPumpName());
                        EXPECT_EQ(a.pump.suffix, b.pump.suffix);
                        EXPECT_EQ(a.rating.Speed, b.rating.Speed);
                        EXPECT_EQ(Bits(a.rating.SpeedRatio), Bits(b.rating.SpeedRatio));
                        EXPECT_EQ(a.bRed, b.bRed);
                        ExpectSameSpec(a.rating.spec, b.rating.spec);
                    }
                }
                compared += expected.size();
            }
            // Every few pumps, the search's step at speeds across the range, for both impellers.
            sPumpSelector s;
            s.Q = q;
            s.H = h;
            s.bViscosity = viscosity != 1;
            s.viscosity = viscosity;
            for (std::size_t n = 0; n < pumps.size(); n += 7) {
                const sPump& pump = pumps[n];
                for (SpeedImpeller impeller : {SpeedImpeller::Largest, SpeedImpeller::Trimmed}) {
                    const sIndexSelector i = SpeedChange::GetImpeller(pump, s, impeller);
                    if (i.Imin < 0 || i.Imin > 4 || i.Imax < 0 || i.Imax > 4) continue;
                    for (std::int32_t speed : {1, 500, 959, pump.speed - 1, pump.speed, pump.speed + 1, 1777, 3600}) {
                        ASSERT_EQ(SpeedChange::ReachesAtSpeed(pump, s, i, speed),
                                  ReachesOnScaledPump(pump, s, i, speed))
                            << pump.GetPumpName() << " at " << speed << " rpm, " << q << " m3/h " << h << " m";
                        ++steps;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 100u);
    EXPECT_GT(steps, 1000u);
}

// The grid through the envelope index, then, the index taken away, through every row; both against the
// reference. With `variableSpeed`, the variable-speed grid too, both ways.
void CompareBothWays(const std::vector<sPump>& pumps, bool variableSpeed = false) {
    ASSERT_TRUE(Pumps::HasEnvelopeIndex());
    CompareOverGrid(pumps);
    if (variableSpeed) CompareVariableSpeedOverGrid(pumps);
    SqlQuery::ExecuteNonQuery("DROP TABLE PumpEnvelopes");
    ASSERT_FALSE(Pumps::HasEnvelopeIndex());
    CompareOverGrid(pumps);
    if (variableSpeed) CompareVariableSpeedOverGrid(pumps);
}

// ---------------------------------------------------------------- catalogues

TEST(SelectionDifferential, DemoCatalogue) {
    test::TempDir dir;
    const std::string file = dir.File("demo.db");
    std::filesystem::copy_file(KORVANE_DEMO_CATALOGUE, file);
    SqlQuery::dataBaseName = file;
    CompareBothWays(Pumps::GetAllDetails(), true);
    SqlQuery::dataBaseName.clear();
}

// The demo pumps scaled into more sizes with new model numbers, among the sample catalogue's awkward ones
// (submersible pumps with readable, missing and unreadable technical rows), stored in shuffled order, with
// pumps that differ only by suffix, pumps stored twice under one name and equal ratings, pumps with empty
// curve slots, in a file without the key index.
class GeneratedCatalogue : public test::SampleCatalogueFixture {
protected:
    static sPumpCurve EmptyCurve(sPump& pump, std::int32_t i) {
        sPumpCurve empty;
        empty.Parent = &pump;
        empty.NumCurve = i;
        return empty;
    }
};

TEST_F(GeneratedCatalogue, StreamedSelectionEqualsReadAllThenRate) {
    std::vector<sPump> demo;
    {
        const std::string saved = SqlQuery::dataBaseName;
        SqlQuery::dataBaseName = KORVANE_DEMO_CATALOGUE;
        demo = Pumps::GetAllDetails();
        SqlQuery::dataBaseName = saved;
    }
    std::vector<sPump> pumps;
    const float scales[][2] = {{1, 1}, {0.8f, 1.1f}, {1.3f, 0.7f}, {0.6f, 0.6f}};
    for (std::size_t n = 0; n < demo.size(); ++n) {
        for (const auto& [fq, fh] : scales) {
            sPump p = demo[n];
            p.model2 += static_cast<std::int32_t>(1000 * fq + 100 * fh);
            for (sPumpCurve& c : p.pumpCurves) {
                for (float& q : c.Q) q *= fq;
                for (float& q : c.QPower) q *= fq;
                for (float& hd : c.H) hd *= fh;
                c.QBEP *= fq;
                c.HBEP *= fh;
            }
            p.ComputeCoeff();
            // Empty slots move the envelope to other curves: the smallest, or the largest, is missing.
            if (n % 4 == 1) p.pumpCurves[4] = EmptyCurve(p, 4);
            if (n % 9 == 2) p.pumpCurves[0] = EmptyCurve(p, 0);
            // One impeller alone, the largest or another: it encloses nothing, yet a drive runs it.
            for (std::int32_t i = 0; i < 5; ++i)
                if ((n % 11 == 3 && i != 0) || (n % 13 == 4 && i != 2))
                    p.pumpCurves[static_cast<std::size_t>(i)] = EmptyCurve(p, i);
            pumps.push_back(p);
            if (n % 5 == 0) {
                p.suffix = "B";  // the same four key columns, another suffix
                pumps.push_back(p);
            }
            if (n % 7 == 0) pumps.push_back(p);  // one name stored twice: equal values
        }
    }
    std::shuffle(pumps.begin(), pumps.end(), std::mt19937(11));
    {
        SqlTransaction transaction;
        for (const sPump& p : pumps) Pumps::Add(p);
        transaction.Commit();
    }
    SqlQuery::ExecuteNonQuery("DROP INDEX PumpsKey");
    CompareBothWays(pumps, true);
}

// Pumps of the demo catalogue scaled into many sizes, some with empty curve slots.
std::vector<sPump> ScaledDemoPumps() {
    const std::string saved = SqlQuery::dataBaseName;
    SqlQuery::dataBaseName = KORVANE_DEMO_CATALOGUE;
    const std::vector<sPump> demo = Pumps::GetAllDetails();
    SqlQuery::dataBaseName = saved;
    std::vector<sPump> pumps;
    for (std::size_t n = 0; n < demo.size(); ++n) {
        for (const float f : {1.0f, 0.37f, 3.1f}) {
            sPump p = demo[n];
            for (sPumpCurve& c : p.pumpCurves) {
                for (float& q : c.Q) q *= f;
                for (float& hd : c.H) hd *= 1.0f / f;
            }
            p.ComputeCoeff();
            if (n % 3 == 1) p.pumpCurves[4].Coeff = {};
            if (n % 5 == 2) p.pumpCurves[0].Coeff = {};
            pumps.push_back(p);
        }
    }
    return pumps;
}

// Every water duty point the envelope test accepts lies in one of the pump's boxes, down to the last bit:
// points on the curves, on the line joining their ends and at the end flow, each nudged by a few floats
// either way, and a grid across the envelope.
TEST(EnvelopeBoxes, HoldEveryPointTheEnvelopeTestAccepts) {
    std::size_t inside = 0;
    for (const sPump& pump : ScaledDemoPumps()) {
        SCOPED_TRACE(pump.GetPumpName());
        const std::vector<envelopes::Box> boxes = envelopes::WaterBoxes(pump);
        const sPumpCurve& big = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
        const sPumpCurve& small = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
        std::vector<float> flows = {0.0f, big.Q[4], small.Q[4]};
        for (int k = 1; k < 97; ++k) flows.push_back(big.Q[4] * static_cast<float>(k) / 97.0f);
        for (float q : big.Q) flows.push_back(q);
        for (float q : small.Q) flows.push_back(q);
        const float k = (big.H[4] - small.H[4]) / (big.Q[4] - small.Q[4]);
        for (float q0 : flows) {
            std::vector<float> heads = {Maths::ComputeNominal(big.Coeff, q0), Maths::ComputeNominal(small.Coeff, q0),
                                        big.H[4] + k * (q0 - big.Q[4])};
            for (int j = 1; j < 17; ++j) heads.push_back(0.5f * big.H[0] * static_cast<float>(j) / 8.0f);
            for (float h0 : heads) {
                float q = q0;
                for (int dq = 0; dq < 7; ++dq, q = std::nextafter(q, dq < 4 ? 1e30f : -1e30f)) {
                    if (dq == 4) q = std::nextafter(q0, -1e30f);
                    float h = h0;
                    for (int dh = 0; dh < 7; ++dh, h = std::nextafter(h, dh < 4 ? 1e30f : -1e30f)) {
                        if (dh == 4) h = std::nextafter(h0, -1e30f);
                        sPumpSelector s;
                        s.Q = q;
                        s.H = h;
                        if (!pump.IsInside(s)) continue;
                        ++inside;
                        const bool held = std::any_of(boxes.begin(), boxes.end(), [q, h](const envelopes::Box& b) {
                            return b.qMin <= q && q <= b.qMax && b.hMin <= h && h <= b.hMax;
                        });
                        ASSERT_TRUE(held) << q << " m3/h " << h << " m";
                    }
                }
            }
        }
    }
    EXPECT_GT(inside, 10000u);
}

// Every speed at which the variable-speed search rates a pump's largest impeller at water maps the duty point
// back, by the affinity laws, into one of the pump's reach boxes: duty points on, under and beside the curves
// at speeds across the drive's range, each nudged by a few floats, among pumps with one impeller curve.
TEST(ReachBoxes, HoldEveryPointTheSpeedSearchAccepts) {
    std::vector<sPump> pumps = ScaledDemoPumps();
    for (std::size_t n = 0; n < pumps.size(); n += 4) {
        sPump alone = pumps[n];
        for (std::size_t i = 1; i < 5; ++i) alone.pumpCurves[i].Coeff = {};
        pumps.push_back(alone);
    }
    std::size_t rated = 0;
    for (const sPump& pump : pumps) {
        SCOPED_TRACE(pump.GetPumpName());
        const std::vector<envelopes::Box> boxes = envelopes::ReachBoxes(pump);
        const sPumpCurve& big = pump.pumpCurves[static_cast<std::size_t>(pump.GetLargestCurve())];
        const sPumpCurve& small = pump.pumpCurves[static_cast<std::size_t>(pump.GetSmallestCurve())];
        std::vector<std::pair<float, float>> points;
        for (std::size_t k = 0; k < 5; ++k) {
            points.emplace_back(big.Q[k], big.H[k]);
            points.emplace_back(small.Q[k], small.H[k]);
            points.emplace_back(big.Q[k], 0.5f * (big.H[k] + small.H[k]));
        }
        points.emplace_back(big.Q[4], 0.2f * big.H[4]);
        for (const float ratio : {0.31f, 0.62f, 0.9f, 1.0f, 1.17f}) {
            for (const auto& [q0, h0] : points) {
                float q = q0 * ratio;
                for (int dq = 0; dq < 3; ++dq, q = std::nextafter(q, dq == 1 ? 1e30f : -1e30f)) {
                    float h = h0 * ratio * ratio;
                    for (int dh = 0; dh < 3; ++dh, h = std::nextafter(h, dh == 1 ? 1e30f : -1e30f)) {
                        sPumpSelector s;
                        s.Q = q;
                        s.H = h;
                        const sSpeedRating rating = SpeedChange::RateAtSpeed(pump, s, SpeedImpeller::Largest, 0, 3600);
                        if (rating.Status != SpeedStatus::Found) continue;
                        ++rated;
                        const double r = static_cast<double>(pump.speed) / rating.Speed;
                        const double qc = q * r, hc = h * r * r;
                        const bool held = std::any_of(boxes.begin(), boxes.end(), [qc, hc](const envelopes::Box& b) {
                            return b.qMin <= qc && qc <= b.qMax && hc <= b.hMax;
                        });
                        ASSERT_TRUE(held) << q << " m3/h " << h << " m at " << rating.Speed << " rpm";
                    }
                }
            }
        }
    }
    EXPECT_GT(rated, 5000u);
}

// An index drawn before the reach boxes serves the fixed-speed selection still, not the variable-speed one,
// which reads every row and finds what it finds without an index; the next pump write draws the index anew.
TEST_F(GeneratedCatalogue, IndexWithoutReachBoxesIsNotUsedForVariableSpeed) {
    std::vector<sPump> pumps = ScaledDemoPumps();
    for (const sPump& p : pumps) Pumps::Add(p);
    SqlQuery::ExecuteNonQuery("DROP TABLE PumpReaches");
    SqlQuery::ExecuteNonQuery("UPDATE PumpEnvelopeState SET Layout = 1");
    EXPECT_FALSE(Pumps::HasEnvelopeIndex());
    sPumpSelector s;
    s.types = {"OH1", "OH2", "OH3", "VS4", "SEW"};
    s.speeds = {960, 1450, 2900};
    s.ImpellerType = "All";
    s.Q = 0.5f * pumps[4].pumpCurves[0].Q[2];
    s.H = 0.25f * pumps[4].pumpCurves[0].H[2];
    const auto expected = SearchEveryPump(s, 870, {});
    ASSERT_FALSE(expected.empty());
    const auto found = VariableSpeedSelector::SelectPumps(s, 870, {});
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].pump.GetPumpName(), expected[i].pump.GetPumpName());
        EXPECT_EQ(found[i].rating.Speed, expected[i].rating.Speed);
    }
    const auto plain = PumpSelector::SelectPumps(s, 870);
    const auto reference = ReadAllThenRate(s, 870);
    ASSERT_EQ(plain.size(), reference.size());
    for (std::size_t i = 0; i < plain.size(); ++i) ExpectSame(plain[i], reference[i], "layout 1");
    Pumps::Delete(pumps[0].type, pumps[0].speed, pumps[0].model1, pumps[0].model2, pumps[0].suffix);
    EXPECT_TRUE(Pumps::HasEnvelopeIndex());
}

// Updates and deletes through the library mend the index row by row: it stays up to date, and selection
// through it finds a pump where an update moved it and no longer finds a deleted one.
TEST_F(GeneratedCatalogue, WritesKeepTheIndexUpToDate) {
    std::vector<sPump> pumps = ScaledDemoPumps();
    {
        SqlTransaction transaction;
        for (const sPump& p : pumps) Pumps::Add(p);
        transaction.Commit();
    }
    sPump& moved = pumps[7];
    const sPump before = moved;
    for (sPumpCurve& c : moved.pumpCurves) {
        for (float& q : c.Q) q *= 2.5f;
        for (float& h : c.H) h *= 1.7f;
    }
    moved.model2 += 1;  // the update also renames it
    Pumps::Update(before.type, before.speed, before.model1, before.model2, before.suffix, moved);
    const sPump gone = pumps[11];
    Pumps::Delete(gone.type, gone.speed, gone.model1, gone.model2, gone.suffix);
    pumps.erase(pumps.begin() + 11);
    ASSERT_TRUE(Pumps::HasEnvelopeIndex());
    std::vector<sPump> sample = {moved, before, gone};
    for (std::size_t n = 0; n < pumps.size(); n += 9) sample.push_back(pumps[n]);
    CompareBothWays(sample, true);
}

// A pump row changed by a program that knows nothing of the index (here plain SQL) makes it stale: the
// selection reads every row and finds the moved pump; the next pump write rebuilds the index.
TEST_F(GeneratedCatalogue, IndexMadeStaleByAnotherWriterIsNotUsed) {
    const std::vector<sPump> pumps = ScaledDemoPumps();
    for (const sPump& p : pumps) Pumps::Add(p);
    ASSERT_TRUE(Pumps::HasEnvelopeIndex());
    sPumpSelector s;
    s.types = {"OH1", "OH2", "OH3", "VS4", "SEW"};
    s.speeds = {960, 1450, 2900};
    s.ImpellerType = "All";
    const sPump& moved = pumps[3];
    s.Q = 40.0f * moved.pumpCurves[0].Q[2];
    s.H = 40.0f * moved.pumpCurves[0].H[2];
    EXPECT_TRUE(PumpSelector::SelectPumps(s, 1000).empty());
    // Forty times the flow and head: the pump's envelope now holds the duty point, its boxes do not.
    std::string sql = "UPDATE Pumps SET ";
    for (int c = 0; c < 5; ++c) {
        const std::string p = "Curve" + std::to_string(c) + "_";
        for (int i = 0; i < 5; ++i) {
            const std::string n = std::to_string(i);
            sql += (c + i == 0 ? "" : ", ") + p + "Q" + n + " = 40 * " + p + "Q" + n + ", " + p + "H" + n + " = 40 * " +
                   p + "H" + n;
        }
        const std::string c0 = p + "Coeff";
        sql += ", " + c0 + "0 = " + c0 + "0 * 40 / 2560000, " + c0 + "1 = " + c0 + "1 * 40 / 64000, " + c0 +
               "2 = " + c0 + "2 * 40 / 1600, " + c0 + "3 = " + c0 + "3, " + c0 + "4 = " + c0 + "4 * 40";
    }
    SqlQuery::ExecuteNonQuery(sql + " WHERE Type = ? AND Model1 = ? AND Model2 = ? AND Speed = ? AND sufix = ?",
                              {moved.type, moved.model1, moved.model2, moved.speed, moved.suffix});
    EXPECT_FALSE(Pumps::HasEnvelopeIndex());
    const auto found = PumpSelector::SelectPumps(s, 1000);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().pump.GetPumpName(), moved.GetPumpName());
    const auto ranked = PumpSelector::SelectRanked(s, 1000, 1);
    ASSERT_EQ(ranked.size(), 1u);
    EXPECT_EQ(ranked.front().name, moved.GetPumpName());
    // The next write through the library brings the index up to date, and the selection agrees with it.
    Pumps::Delete(pumps[0].type, pumps[0].speed, pumps[0].model1, pumps[0].model2, pumps[0].suffix);
    EXPECT_TRUE(Pumps::HasEnvelopeIndex());
    const auto again = PumpSelector::SelectPumps(s, 1000);
    ASSERT_EQ(again.size(), found.size());
    for (std::size_t i = 0; i < found.size(); ++i) ExpectSame(again[i], found[i], "rebuilt");
}

}  // namespace
}  // namespace korvane
