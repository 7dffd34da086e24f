#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "korvane/catalogue/DataBase.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/catalogue/SqlQuery.hpp"

namespace {

// A catalogue of `count` pumps with full curves in a fresh temporary file.
class BenchCatalogue {
public:
    explicit BenchCatalogue(int count) {
        std::random_device rd;
        path_ = (std::filesystem::temp_directory_path() / ("korvane-bench-" + std::to_string(rd()) + ".sdf")).string();
        korvane::DataBase::CreateNewDataBase(path_);
        korvane::SqlQuery::dataBaseName = path_;
        korvane::SqlTransaction transaction;
        for (int n = 0; n < count; ++n) {
            korvane::sPump pump;
            pump.type = n % 2 == 0 ? "OH1" : "OH2";
            pump.speed = n % 3 == 0 ? 1450 : 2900;
            pump.model1 = 25 + n % 40;
            pump.model2 = 125 + n;
            for (auto& curve : pump.pumpCurves) {
                curve.ImpSize = 160.5f;
                for (int k = 0; k < 5; ++k) {
                    curve.Q[k] = 10.0f * static_cast<float>(k);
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
            korvane::Pumps::Add(pump);
        }
        transaction.Commit();
    }
    void Use() const { korvane::SqlQuery::dataBaseName = path_; }
    ~BenchCatalogue() {
        korvane::SqlQuery::dataBaseName.clear();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }

private:
    std::string path_;
};

// One catalogue per size, made once for every run of the benchmarks.
void UseCatalogue(int count) {
    static std::map<int, std::unique_ptr<BenchCatalogue>> catalogues;
    auto& catalogue = catalogues[count];
    if (!catalogue) catalogue = std::make_unique<BenchCatalogue>(count);
    catalogue->Use();
}

void BM_PumpsGetAllDetails(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto pumps = korvane::Pumps::GetAllDetails();
        benchmark::DoNotOptimize(pumps.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PumpsGetAllDetails)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_PumpsGetAllDetailsOfTypesAndSpeed(benchmark::State& state) {
    UseCatalogue(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto pumps = korvane::Pumps::GetAllDetails(std::vector<std::string>{"OH2"}, std::vector<std::int32_t>{2900});
        benchmark::DoNotOptimize(pumps.data());
    }
}
BENCHMARK(BM_PumpsGetAllDetailsOfTypesAndSpeed)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
