#pragma once

#include <string>

#include "korvane/hydraulics/sPump.hpp"

namespace korvane::test {

// A pump whose five impellers are scaled copies of one falling head curve:
// impeller i has flows and heads reduced by 6 % per step, best efficiency 70 % at 70 % of the end flow.
inline sPump CoveragePump(const std::string& type, int model1, int model2, const std::string& suffix, int speed,
                          float qEnd, float shutoff) {
    sPump pump;
    pump.type = type;
    pump.model1 = model1;
    pump.model2 = model2;
    pump.suffix = suffix;
    pump.speed = speed;
    for (int i = 0; i < 5; ++i) {
        const float s = 1.0f - 0.06f * static_cast<float>(i);
        sPumpCurve& c = pump.pumpCurves[static_cast<std::size_t>(i)];
        for (int j = 0; j < 5; ++j) {
            const float f = 0.2f + 0.2f * static_cast<float>(j);  // 20 % to 100 % of the end flow
            c.Q[static_cast<std::size_t>(j)] = s * qEnd * f;
            c.H[static_cast<std::size_t>(j)] = s * s * shutoff * (1.0f - 0.4f * f * f);
        }
        c.ImpSize = 200 * s;
        c.QBEP = s * qEnd * 0.7f;
        c.HBEP = s * s * shutoff * (1.0f - 0.4f * 0.49f);
        c.BEP = 70;
    }
    pump.ComputeCoeff();
    return pump;
}

}  // namespace korvane::test
