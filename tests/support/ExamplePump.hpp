#pragma once

#include <array>
#include <cstdint>

#include "korvane/hydraulics/sPump.hpp"

namespace korvane::test {

// An end-suction pump OH1 50-200 with five impellers (219 down to 179 mm) whose curves follow the
// affinity laws from the largest one: heads falling with flow, power rising, NPSH rising, catalogue
// best-efficiency points at 55.5 m3/h on the largest impeller at 2900 rpm. Other speeds scale flow
// with n, head and NPSH with n^2 and power with n^3.
inline sPump ExamplePump(std::int32_t speed = 2900) {
    constexpr std::array<float, 5> diameters{219, 209, 199, 189, 179};
    // Largest impeller at 2900 rpm: H = 64 + 0.02 Q - 0.0045 Q^2.
    constexpr std::array<float, 5> flows{0, 20, 40, 60, 80};
    constexpr std::array<float, 5> heads{64.0f, 62.6f, 57.6f, 49.0f, 36.8f};
    constexpr std::array<float, 5> powers{4.5f, 7.0f, 9.3f, 11.3f, 12.9f};  // kW
    constexpr std::array<float, 6> npshFlows{10, 25, 40, 55, 70, 80};
    constexpr std::array<float, 6> npsh{1.5f, 1.7f, 2.1f, 2.7f, 3.6f, 4.4f};
    // Trimming costs efficiency: the power of a trimmed impeller is raised by 1/trim over the affinity value.
    constexpr std::array<double, 5> trim{1.0, 0.995, 0.988, 0.98, 0.97};

    sPump pump;
    pump.type = "OH1";
    pump.model1 = 50;
    pump.model2 = 200;
    pump.size1 = 50;
    pump.size2 = 32;
    pump.speed = speed;
    const double n = speed / 2900.0;
    for (std::size_t c = 0; c < 5; ++c) {
        sPumpCurve& curve = pump.pumpCurves[c];
        const double r = diameters[c] / diameters[0];
        const double q = r * n;            // flow scale
        const double h = r * r * n * n;    // head and NPSH scale
        const double p = q * h / trim[c];  // power scale
        curve.ImpSize = diameters[c];
        curve.ImpSizeNPSH = diameters[c];
        for (std::size_t i = 0; i < 5; ++i) {
            curve.Q[i] = static_cast<float>(flows[i] * q);
            curve.H[i] = static_cast<float>(heads[i] * h);
            curve.QPower[i] = static_cast<float>(flows[i] * q);
            curve.Power[i] = static_cast<float>(powers[i] * p);
        }
        for (std::size_t i = 0; i < npsh.size(); ++i) {
            curve.QNPSH[i] = static_cast<float>(npshFlows[i] * q);
            curve.NPSH[i] = static_cast<float>(npsh[i] * h);
        }
        // The catalogue best-efficiency point is the peak of the efficiency derived from head and power.
        curve.QBEP = static_cast<float>(55.5 * q);
        curve.HBEP = static_cast<float>((64.0 + 0.02 * 55.5 - 0.0045 * 55.5 * 55.5) * h);
        curve.BEP = static_cast<float>(71.2 * trim[c]);
    }
    pump.ComputeCoeff();
    return pump;
}

// The same pump measured with its three largest impellers only (219, 209 and 199 mm): slots 3 and 4 are
// empty, as a pump file may leave them.
inline sPump ThreeCurvePump() {
    sPump pump = ExamplePump();
    for (std::size_t c : {3u, 4u}) {
        pump.pumpCurves[c] = sPumpCurve{};
        pump.pumpCurves[c].Parent = &pump;
        pump.pumpCurves[c].NumCurve = static_cast<std::int32_t>(c);
    }
    return pump;
}

// The same pump measured with its largest impeller only: slots 1 to 4 are empty, so there is nothing to trim
// between.
inline sPump OneCurvePump() {
    sPump pump = ExamplePump();
    for (std::size_t c = 1; c < 5; ++c) {
        pump.pumpCurves[c] = sPumpCurve{};
        pump.pumpCurves[c].Parent = &pump;
        pump.pumpCurves[c].NumCurve = static_cast<std::int32_t>(c);
    }
    return pump;
}

// The same pump without its largest impeller: slot 0 is empty and the 209 mm impeller in slot 1 is the
// largest.
inline sPump WithoutLargestImpellerPump() {
    sPump pump = ExamplePump();
    pump.pumpCurves[0] = sPumpCurve{};
    pump.pumpCurves[0].Parent = &pump;
    return pump;
}

}  // namespace korvane::test
