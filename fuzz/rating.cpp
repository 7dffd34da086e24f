// The rating of a fuzzed pump at a fuzzed duty point: every operation returns, without a crash, a
// sanitizer report, a hang or an exception; non-finite values are simply passed on.

#include <cstdint>

#include "FuzzPump.hpp"

using namespace korvane;
using korvane::fuzz::FuzzInput;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    const sPump pump = fuzz::MakePump(in);
    const sPumpSelector s = fuzz::MakeSelector(in);
    const float density = in.Float();
    const std::int32_t iMin = in.Int(-2, 6);
    const std::int32_t iMax = in.Int(-2, 6);
    try {
        volatile float sink = 0;
        volatile bool inside = pump.IsInside(s);
        (void)inside;
        const sPumpSpec spec = pump.GetPumpSpec(s);
        sink = spec.value + spec.Power;
        // Any bracketing pair the callers may pass, also out of range ones.
        if (iMin >= 0 && iMin < 5 && iMax >= 0 && iMax < 5) sink = pump.GetPumpSpec(s, iMin, iMax).value;
        sink = pump.GetPumpValue(s.Q, s.H, s.viscosity, s.bNPSH ? s.npsh : -1).value;
        sink = pump.GetPower(s.Q, s.H, s.viscosity, density);
        sink = pump.GetEfficiency(s.Q, s.H, s.viscosity);
        sink = pump.GetNPSH(s.Q, s.H, s.viscosity);
        sink = pump.GetViscosityFactors(s.Q, s.H, s.bViscosity, s.viscosity).CH;
        sink = pump.GetPowerRated(s, density);
        sink = pump.GetMinPowerRated(s.viscosity, density) + pump.GetMaxPowerRated(s.viscosity, density);
        (void)sink;
    } catch (...) {
        fuzz::Fail("the rating threw");
    }
    return 0;
}
