/*
 * Measures reading, adding and replacing pumps in catalogue files of generated pumps. The
 * catalogue calls take no path and work on the shared SqlQuery::dataBaseName, so each benchmark
 * calls UseCatalogue before it touches the database. The writing benchmarks leave their
 * transaction uncommitted, which keeps the shared catalogues unchanged for the benchmarks that
 * follow.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"

namespace {

// Pump n of a bench catalogue: full curves, types, speeds and models spread over the catalogue.
korvane::sPump MakePump(int n) {
    korvane::sPump pump;
    pump.type = n % 2 == 0 ? "OH1" : "OH2";
    pump.speed = n % 3 == 0 ? 1450 : 2900;
    pump.model1 = 25 + n % 40;
    // Differs for every n, so no two pumps of a catalogue share a name. Pump 45, for example, is
    // an OH2 at speed 1450 with models 30 and 170.
    pump.model2 = 125 + n;
    for (auto& curve : pump.pumpCurves) {
        curve.ImpSize = 160.5f;
        for (int k = 0; k < 5; ++k) {
            curve.Q[k] = 10.0f * static_cast<float>(k);
            // Falls with rising flow: 40, 39, 36, 31 and 24 at flows 0 to 40.
            curve.H[k] = 40.0f - static_cast<float>(k * k);
            curve.QPower[k] = curve.Q[k];
            curve.Power[k] = 3.0f + 0.5f * static_cast<float>(k);
        }
        for (int k = 0; k < 6; ++k) {
            curve.QNPSH[k] = 8.0f * static_cast<float>(k);
            curve.NPSH[k] = 1.5f + 0.2f * static_cast<float>(k);
        }
    }
    pump.ComputeCoeff();
    return pump;
}

// A catalogue of `count` pumps with full curves in a fresh temporary file.
class BenchCatalogue {
public:
    explicit BenchCatalogue(int count) {
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(rd()) + ".sdf")).string();
        korvane::DataBase::CreateNewDataBase(path_);
        // Must come before the transaction and the Add calls, which find the file through this
        // name.
        korvane::SqlQuery::dataBaseName = path_;
        korvane::SqlTransaction transaction;
        for (int n = 0; n < count; ++n) korvane::Pumps::Add(MakePump(n));
        transaction.Commit();
    }
    void Use() const { korvane::SqlQuery::dataBaseName = path_; }
    ~BenchCatalogue() {
        korvane::SqlQuery::dataBaseName.clear();
        // The overload with an error code does not throw when the file cannot be removed, as a
        // destructor must not.
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

private:
    std::string path_;
};

// One catalogue per size, made once for every run of the benchmarks.
void UseCatalogue(int count) {
    static std::map<int, std::unique_ptr<BenchCatalogue>> catalogues;
    // A new size gets a null entry here, filled on the next line. If building the catalogue
    // throws, the entry stays null and the next call tries again.
    auto& catalogue = catalogues[count];
    if (!catalogue) catalogue = std::make_unique<BenchCatalogue>(count);
    // Needed on every call, not just the first, because another benchmark may have pointed the
    // shared name at a different size.
    catalogue->Use();
}

void BM_PumpsGetAllDetails(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto pumps = korvane::Pumps::GetAllDetails();
        benchmark::DoNotOptimize(pumps.data());
    }
    // Counts pumps rather than calls, so the rates of the two sizes can be compared.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PumpsGetAllDetails)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_PumpsGetAllDetailsOfTypesAndSpeed(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Matches the pumps with odd n that is not a multiple of 3: 133 of the 400.
        auto pumps = korvane::Pumps::GetAllDetails(std::vector<std::string>{"OH2"}, std::vector<std::int32_t>{2900});
        benchmark::DoNotOptimize(pumps.data());
    }
}
BENCHMARK(BM_PumpsGetAllDetailsOfTypesAndSpeed)->Arg(400)->Unit(benchmark::kMillisecond);

// Adding pumps in one transaction, as an import does; rolled back so every run starts from the same file.
void BM_PumpsAddInOneTransaction(benchmark::State& state) {
    UseCatalogue(0);
    const int count = static_cast<int>(state.range(0));
    std::vector<korvane::sPump> pumps;
    // Built before the timed loop, so generating the pumps and their coefficients is not measured.
    for (int n = 0; n < count; ++n) pumps.push_back(MakePump(n));
    for (auto _ : state) {
        // Destroyed at the end of each iteration without Commit, so the rollback is part of the
        // measured time.
        korvane::SqlTransaction transaction;
        for (const auto& pump : pumps) korvane::Pumps::Add(pump);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PumpsAddInOneTransaction)->Arg(400)->Unit(benchmark::kMillisecond);

// Replacing every pump of a catalogue by name in one transaction, as a repeated import does; rolled back.
void BM_PumpsReplaceInOneTransaction(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    UseCatalogue(count);
    std::vector<korvane::sPump> pumps;
    // The same numbers as in the catalogue give the same names, so the lookup below finds its pump
    // and the update runs.
    for (int n = 0; n < count; ++n) pumps.push_back(MakePump(n));
    for (auto _ : state) {
        korvane::SqlTransaction transaction;
        for (auto& p : pumps)
            if (korvane::Pumps::IsAvailable(p.type, p.speed, p.model1, p.model2, p.suffix))
                korvane::Pumps::Update(p.type, p.speed, p.model1, p.model2, p.suffix, p);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PumpsReplaceInOneTransaction)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
