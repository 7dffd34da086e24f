/*
 * Both builders draw from one FuzzInput cursor, so the order of their reads decides what each
 * input byte means; moving a read reshapes stored inputs. A caller makes the pump first, then the
 * selector from the bytes that follow. The curves are filled before the pump's coefficients are
 * computed.
 */
#pragma once

// A pump and a duty-point query built from fuzz input: sometimes shaped like catalogue data (ascending
// flows, falling heads, shrinking impellers), sometimes any floats at all.

#include <array>
#include <cstdint>
#include <string>

#include "FuzzInput.hpp"
#include "korvane/hydraulics/sPump.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"

namespace korvane::fuzz {

inline sPump MakePump(FuzzInput& in) {
    static const std::array<const char*, 6> types = {"OH1", "OH2", "OH3", "VS4", "SEW", ""};
    sPump pump;
    pump.type = types[in.Byte() % types.size()];
    pump.speed = in.Flag() ? in.Int(INT32_MIN, INT32_MAX) : in.Int(0, 4000);
    pump.model1 = in.Int(0, 500);
    pump.model2 = in.Int(0, 500);
    const bool shaped = in.Flag();
    float imp = in.Float();
    for (auto& c : pump.pumpCurves) {
        // An exhausted input reads zero here, so the remaining slots stay empty.
        const bool empty = in.Byte() < 24;  // an empty slot, as catalogues have
        if (empty) continue;
        // The running value carries over to later slots, so shaped impellers never grow; a NaN,
        // once drawn, stays for the rest.
        c.ImpSize = shaped ? (imp -= std::abs(in.Float())) : in.Float();
        float q = shaped ? 0.0f : in.Float();
        float h = in.Float();
        for (std::size_t i = 0; i < c.Q.size(); ++i) {
            c.Q[i] = shaped ? (q += std::abs(in.Float())) : in.Float();
            c.H[i] = shaped ? (h -= std::abs(in.Float()) / 4) : in.Float();
        }
        for (std::size_t i = 0; i < c.QPower.size(); ++i) {
            c.QPower[i] = shaped ? c.Q[i] : in.Float();
            c.Power[i] = in.Float();
        }
        const std::size_t npsh = in.Byte() % (c.QNPSH.size() + 1);
        for (std::size_t i = 0; i < npsh; ++i) {
            // The modulo keeps the index inside Q when QNPSH is longer.
            c.QNPSH[i] = shaped ? c.Q[i % c.Q.size()] + static_cast<float>(i) : in.Float();
            c.NPSH[i] = in.Float();
        }
        c.ImpSizeNPSH = in.Flag() ? c.ImpSize : in.Float();
        c.QBEP = shaped ? c.Q[2] : in.Float();
        c.HBEP = shaped ? c.H[2] : in.Float();
        c.BEP = in.Float();
    }
    // Must follow the loop, since it works on the finished points.
    pump.ComputeCoeff();
    return pump;
}

inline sPumpSelector MakeSelector(FuzzInput& in) {
    sPumpSelector s;
    s.Q = in.Float();
    s.H = in.Float();
    s.bNPSH = in.Flag();
    s.npsh = in.Float();
    s.bViscosity = in.Flag();
    s.viscosity = in.Flag() ? 1.0f : in.Float();
    s.ImpellerType = in.Flag() ? "All" : in.Text(8);
    return s;
}

}  // namespace korvane::fuzz
