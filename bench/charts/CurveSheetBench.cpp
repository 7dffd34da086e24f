#include <benchmark/benchmark.h>

#include "korvane/charts/CurveSheetPage.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace {

korvane::sPumpSelector Duty() {
    korvane::sPumpSelector s;
    s.Q = 50;
    s.H = 50;
    return s;
}

// The chart arithmetic alone: every call recorded, nothing rasterised.
void BM_CurveSheetRecorded(benchmark::State& state) {
    const korvane::sPump pump = korvane::test::ExamplePump();
    for (auto _ : state) {
        korvane::RecordingGraphics g;
        korvane::CurveSheetPage::Draw(g, pump, Duty(), 1000);
        benchmark::DoNotOptimize(g.Calls().size());
    }
}
BENCHMARK(BM_CurveSheetRecorded);

// A whole page rasterised with anti-aliased text, as the command line writes a PNG.
void BM_CurveSheetImage(benchmark::State& state) {
    const korvane::sPump pump = korvane::test::ExamplePump();
    const std::int32_t w = korvane::CurveSheetPage::DefaultWidth;
    korvane::CairoBitmap bmp(w, korvane::CurveSheetPage::PageHeight(w));
    for (auto _ : state) {
        korvane::CairoGraphics g(bmp);
        korvane::CurveSheetPage::Draw(g, pump, Duty(), 1000, w);
        g.Finish();
    }
}
BENCHMARK(BM_CurveSheetImage)->Unit(benchmark::kMillisecond);

}  // namespace
