// Selections and curve sheets on several threads at once: each thread reads the catalogue through a handle
// of its own and draws on chart scales of its own, so nothing process-wide is set or read.
//
//   korvane_context_example CATALOGUE Q H THREADS
//
// Q in m3/h, H in m. Each thread selects for the duty point and draws the best pump's sheet into
// sheet-N.png; every thread must find the same best pump.
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "korvane/korvane.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 5) {
        std::cerr << "usage: korvane_context_example CATALOGUE Q H THREADS\n";
        return 1;
    }
    const std::string file = argv[1];
    const int count = std::atoi(argv[4]);
    std::vector<std::string> best(static_cast<std::size_t>(count));
    std::vector<std::string> failures(static_cast<std::size_t>(count));
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t)
        threads.emplace_back([&, t] {
            try {
                sPumpSelector duty;
                duty.Q = std::strtof(argv[2], nullptr);  // m3/h
                duty.H = std::strtof(argv[3], nullptr);  // m
                duty.types = {"OH1", "OH2", "VS4"};
                duty.speeds = Speeds::GetSpeeds();  // 960, 1450 and 2900 rpm
                duty.ImpellerType = "All";
                const Catalogue catalogue(file);  // this thread's own, read-only
                const std::vector<sSelectedPump> pumps =
                    catalogue.Read([&] { return PumpSelector::SelectPumps(duty, 1000 /* kg/m3 */); });
                if (pumps.empty()) return;
                const sPump& pump = pumps.front().pump;
                best[t] = pump.GetPumpName();

                const std::int32_t width = CurveSheetPage::DefaultWidth;  // px
                CairoBitmap page(width, CurveSheetPage::PageHeight(width));
                CairoGraphics g(page);
                sChartScales scales;  // this drawing's chart scales
                CurveSheetPage::Draw(g, scales, pump, duty, 1000 /* kg/m3 */, width);
                g.Finish();
                page.SavePng("sheet-" + std::to_string(t) + ".png");
            } catch (const Error& e) {
                failures[t] = e.what();
            }
        });
    for (auto& t : threads) t.join();
    for (int t = 0; t < count; ++t) {
        if (!failures[t].empty()) {
            std::cerr << "korvane_context_example: " << failures[t] << '\n';
            return 1;
        }
        if (best[t] != best[0]) {
            std::cerr << "korvane_context_example: thread " << t << " found " << best[t] << ", not " << best[0] << '\n';
            return 1;
        }
    }
    std::cout << count << " threads, best pump " << (best[0].empty() ? "none" : best[0]) << '\n';
    return 0;
}
