/*
 * Times pump selection at one duty point over a generated catalogue, once for water and once for a
 * viscous liquid. Both benchmarks go through SelectPumps, which builds the catalogue on its first
 * call, outside the timed loop, and reuses it afterwards.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "korvane/selection/PumpSelector.hpp"
#include "support/SampleCatalogue.hpp"

namespace {

// A catalogue of 320 pumps of four families at two speeds, in a temporary file for the whole run.
class BenchCatalogue {
public:
    // The process id in the file name keeps runs going on at the same time apart.
    BenchCatalogue()
        : path_(std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(::getpid()) + ".sdf")) {
        korvane::test::CreateCatalogue(path_.string());
        const char* types[] = {"OH1", "OH2", "VS4", "SEW"};
        // Pump 100, for example, is an OH1 at 2900 with qEnd 30 + 2.5 * 20 = 80 and shutOff 25 +
        // 0.5 * 36 = 43. The lower speed falls on i % 8 of 6 and 7, so only VS4 and SEW pumps get
        // it.
        for (int i = 0; i < 320; ++i) {
            const float qEnd = 30.0f + 2.5f * static_cast<float>(i % 80);
            const float shutOff = 25.0f + 0.5f * static_cast<float>(i % 64);
            korvane::Pumps::Add(korvane::test::MakePump(types[i % 4], 25 + i, 100 + 5 * (i % 40),
                                                        i % 8 < 6 ? 2900 : 1450, qEnd, shutOff));
        }
        korvane::test::AddTechnicalSEW();
    }
    ~BenchCatalogue() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

private:
    std::filesystem::path path_;
};

void SelectPumps(benchmark::State& state, bool viscous) {
    // Static because the library may call a benchmark several times while it settles the iteration
    // count.
    static BenchCatalogue catalogue;
    korvane::sPumpSelector query;
    query.Q = korvane::test::kDutyFlow;
    query.H = korvane::test::kDutyHead;
    query.types = {"OH1", "OH2", "VS4", "SEW"};
    query.speeds = {1450, 2900};
    query.ImpellerType = "Channel";
    query.bViscosity = viscous;
    query.viscosity = viscous ? 50.0f : 1.0f;
    std::size_t candidates = 0;
    for (auto _ : state) {
        const auto selected = korvane::PumpSelector::SelectPumps(query, 1000);
        candidates = selected.size();
        benchmark::DoNotOptimize(selected.data());
    }
    state.counters["candidates"] = static_cast<double>(candidates);
}

void BM_SelectPumpsWater(benchmark::State& state) {
    SelectPumps(state, false);
}
void BM_SelectPumpsViscous(benchmark::State& state) {
    SelectPumps(state, true);
}

}  // namespace

BENCHMARK(BM_SelectPumpsWater)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectPumpsViscous)->Unit(benchmark::kMillisecond);
