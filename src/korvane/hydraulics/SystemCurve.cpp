// System curves and the operating points of pumps on them.
#include "korvane/hydraulics/SystemCurve.hpp"

#include <cmath>

#include "korvane/hydraulics/Maths.hpp"

namespace korvane {

namespace {

double Quartic(const std::array<float, 5>& c, double q) {
    return (((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4];
}

double SystemHead(const sSystemCurve& system, double q) {
    return system.StaticHead + system.Friction * q * q;
}

}  // namespace

// Solves the curve equation for Friction, so Q must not be zero: static head 10, Q 50 and H 35
// give 25 / 2500 = 0.01.
sSystemCurve SystemCurve::FromDutyPoint(float StaticHead, float Q, float H) {
    const double q = Q;
    return {StaticHead, static_cast<float>((static_cast<double>(H) - StaticHead) / (q * q))};
}

float SystemCurve::GetHead(const sSystemCurve& system, float Q) {
    return static_cast<float>(SystemHead(system, Q));
}

sOperatingPoint SystemCurve::GetOperatingPoint(const std::array<float, 5>& coeff, float q1, float q2,
                                               const sSystemCurve& system, std::int32_t parallel, std::int32_t series) {
    sOperatingPoint result;
    // Written as !(q2 > q1) so that a NaN limit is refused along with an empty or reversed range;
    // the result then keeps NoCurve and zeros.
    if (Maths::IsZeroArray(coeff) || parallel < 1 || series < 1 || !(q2 > q1) || !std::isfinite(q1) ||
        !std::isfinite(q2))
        return result;
    const double np = parallel, ns = series;
    // Surplus head of the set over the system at the set's total flow q.
    const auto surplus = [&](double q) { return ns * Quartic(coeff, q / np) - SystemHead(system, q); };
    // Limits in total flow: two pumps in parallel, each covering 10 to 60, are searched from 20 to
    // 120.
    const double a = np * q1, b = np * q2;
    // This settles the outcome before the walk, even if the curves also cross at a smaller flow.
    if (surplus(b) > 0) {
        result.Status = OperatingPointStatus::BeyondCurveEnd;
        return result;
    }
    // Walk back from the end of the curve to the last sample where the set still has head to spare: the
    // stable crossing lies between it and the next one.
    constexpr int kSteps = 256;
    // With a surplus of exactly zero at the end, lo and hi both stay at b, so walk and bisection
    // are skipped and b is the answer.
    double hi = b, lo = b;
    bool found = surplus(b) == 0;
    for (int i = kSteps - 1; i >= 0 && !found; --i) {
        lo = a + (b - a) * i / kSteps;
        if (surplus(lo) >= 0) {
            found = true;
            break;
        }
        // hi trails one sample above lo, so on a hit the surplus is negative at hi and not at lo,
        // as the bisection needs.
        hi = lo;
    }
    if (!found) {
        result.Status = OperatingPointStatus::BelowSystem;
        return result;
    }
    // The gap can settle at two neighbouring doubles and never reach zero, so the count guarantees
    // an end.
    for (int i = 0; i < 80 && hi - lo > 0; ++i) {
        const double mid = (lo + hi) / 2;
        (surplus(mid) >= 0 ? lo : hi) = mid;
    }
    result.Status = OperatingPointStatus::Found;
    result.Q = static_cast<float>(lo);
    // Taken from the system curve at the rounded Q, so the reported point fits GetHead exactly.
    result.H = GetHead(system, result.Q);
    return result;
}

sOperatingPoint SystemCurve::GetOperatingPoint(const sPump& pump, const sPumpSelector& selector,
                                               const sSystemCurve& system, std::int32_t impeller, std::int32_t parallel,
                                               std::int32_t series) {
    if (impeller == RatedImpeller) {
        const sPumpSpec spec = pump.GetPumpSpec(selector);
        return GetOperatingPoint(spec.Coeff, spec.Qmin, spec.Qmax, system, parallel, series);
    }
    if (impeller < 0 || impeller > 4) return {};
    const sPumpCurve& curve = pump.pumpCurves[static_cast<std::size_t>(impeller)];
    // The flow limits are converted for the same liquid as the quartic, so both share one flow
    // scale.
    return GetOperatingPoint(curve.GetCoeffWithViscosityApplied(selector), curve.ConvertToViscosQ(selector, 0),
                             curve.ConvertToViscosQ(selector, 4), system, parallel, series);
}

}  // namespace korvane
