// Cost of rating one catalogue pump at a duty point, the unit of work of a selection.
#include <benchmark/benchmark.h>

#include "korvane/hydraulics/SpeedChange.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "support/ExamplePump.hpp"

namespace {

korvane::sPumpSelector Duty(float viscosity) {
    korvane::sPumpSelector s;
    s.Q = 45;
    s.H = 45;
    s.bNPSH = true;
    s.npsh = 4;
    s.bViscosity = viscosity != 1.0f;
    s.viscosity = viscosity;
    return s;
}

void GetPumpSpec(benchmark::State& state, float viscosity) {
    const korvane::sPump pump = korvane::test::ExamplePump();
    const korvane::sPumpSelector duty = Duty(viscosity);
    for (auto _ : state) benchmark::DoNotOptimize(pump.GetPumpSpec(duty));
}

void IsInside(benchmark::State& state, float viscosity) {
    const korvane::sPump pump = korvane::test::ExamplePump();
    const korvane::sPumpSelector duty = Duty(viscosity);
    for (auto _ : state) benchmark::DoNotOptimize(pump.IsInside(duty));
}

// A variable-speed rating: the speed search and the rating at the speed found, per candidate pump.
void RateAtSpeed(benchmark::State& state, float viscosity) {
    const korvane::sPump pump = korvane::test::ExamplePump();
    const korvane::sPumpSelector duty = Duty(viscosity);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            korvane::SpeedChange::RateAtSpeed(pump, duty, korvane::SpeedImpeller::Largest, 0, pump.speed));
}

}  // namespace

BENCHMARK_CAPTURE(GetPumpSpec, water, 1.0f);
BENCHMARK_CAPTURE(GetPumpSpec, viscous_100cSt, 100.0f);
BENCHMARK_CAPTURE(IsInside, water, 1.0f);
BENCHMARK_CAPTURE(IsInside, viscous_100cSt, 100.0f);
BENCHMARK_CAPTURE(RateAtSpeed, water, 1.0f);
BENCHMARK_CAPTURE(RateAtSpeed, viscous_100cSt, 100.0f);
