// Checks on sets of identical pumps away from their duty point.
#include "korvane/hydraulics/PumpSet.hpp"

#include <algorithm>

#include "korvane/hydraulics/Maths.hpp"

namespace korvane {

namespace {

float F(double v) {
    return static_cast<float>(v);
}

// Motor power for a shaft power P (W) as the motor sizing asks for it at 20 C and sea level.
float MotorPower(float P) {
    return F(static_cast<double>(P) / static_cast<double>(0.97f) * sPump::GetFS(P));
}

}  // namespace

sPumpSetCheck PumpSet::Check(const sPump& pump, const sPumpSelector& share, const sSystemCurve& system,
                             std::int32_t parallel, std::int32_t series, float Density) {
    sPumpSetCheck r;
    const std::int32_t n = std::max(parallel, series);
    if (parallel < 1 || series < 1 || n < 2) return r;
    const sPumpSpec spec = pump.GetPumpSpec(share);
    const float viscosity = share.bViscosity ? share.viscosity : 1.0f;

    // A pump whose head at shut-off does not exceed the static head it works against never opens its check
    // valve: in parallel each pump faces the whole static head, in series each lifts its share of it.
    r.ShutOffHead = spec.ShutOffHead;
    r.StaticHead = F(static_cast<double>(system.StaticHead) / series);
    r.DefectShutOff = spec.ShutOffHead <= r.StaticHead;

    // With fewer of the pumps at work the system asks less head at their flow: each pump moves out along its
    // curve, and past the end of it where the system still asks less than the curve gives there.
    for (std::int32_t k = 1; k < n && !r.DefectRunOut; ++k) {
        const sOperatingPoint op = SystemCurve::GetOperatingPoint(spec.Coeff, spec.Qmin, spec.Qmax, system,
                                                                  parallel > 1 ? k : 1, series > 1 ? k : 1);
        if (op.Status != OperatingPointStatus::BeyondCurveEnd) continue;
        r.DefectRunOut = true;
        r.RunOutRunning = k;
    }
    if (r.DefectRunOut) {
        // The pump runs at least as far out as the end of its curve, the last point the model knows: the
        // motor and the NPSH are checked there.
        sPumpSelector end = share;
        end.Q = spec.Qmax;
        end.H = Maths::ComputeNominal(spec.Coeff, spec.Qmax);
        r.RunOutQ = end.Q;
        r.RunOutH = end.H;
        const sPumpSpec atEnd = pump.GetPumpSpec(end);
        r.RunOutNPSH = atEnd.NPSH;
        r.DefectRunOutNPSH = atEnd.DefectNPSH;
        r.RunOutPower = pump.GetPower(end.Q, end.H, viscosity, Density);
        r.DutyMotorPower = MotorPower(pump.GetPower(share.Q, share.H, viscosity, Density));
        r.RunOutMotorPower = MotorPower(r.RunOutPower);
        r.DefectRunOutMotor = F(static_cast<double>(r.RunOutPower) / static_cast<double>(0.97f)) > r.DutyMotorPower;
    }
    r.bRed = r.DefectRunOut || r.DefectShutOff;
    return r;
}

}  // namespace korvane
