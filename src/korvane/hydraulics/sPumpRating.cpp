// Rating of a pump at a duty point: envelope test, rating record, light rating, pump factors, rated power.
#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/detail/FactorScope.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

using Quartic = std::array<float, 5>;

float F(double v) {
    return static_cast<float>(v);
}

float Slope(const Quartic& c, float Q) {
    const double q = Q;
    return F(4.0 * c[0] * q * q * q + 3.0 * c[1] * q * q + 2.0 * c[2] * q + c[3]);
}

std::int32_t SpeedBonus(std::int32_t speed) {
    switch (speed) {
        case 480:
            return 0;
        case 580:
            return 10;
        case 725:
            return 20;
        case 960:
            return 30;
        case 1450:
            return 40;
        case 2900:
            return 50;
        default:
            return 0;
    }
}

struct Defects {
    bool npsh = false;
    bool allowable = false;
    bool prefered = false;
    bool freelance = false;
    bool headReserve = false;
    bool viscosityRange = false;
    bool overLargest = false;
    // Copies the flags and the red mark into a rating record.
    template <typename Rating>
    void MarkOn(Rating& r) const {
        r.DefectNPSH = npsh;
        r.DefectAllowableRegion = allowable;
        r.DefectPreferedRegion = prefered;
        r.DefectFreelanceQH = freelance;
        r.DefectNotHExcessive5 = headReserve;
        r.DefectViscosityRange = viscosityRange;
        r.DefectOverLargest = overLargest;
        r.bRed = PumpModel::AnyDefect(r);
    }
};

// Region, slope and head-reserve flags; the NPSH flag is the caller's.
Defects RateDuty(float Q, float H, float QB, float slope, float headOfLargest) {
    Defects d;
    const double q = Q;
    d.prefered = q < F(0.7f * static_cast<double>(QB)) || q > F(1.1f * static_cast<double>(QB));
    d.allowable = q < F(0.3f * static_cast<double>(QB)) || q > F(1.2f * static_cast<double>(QB));
    d.freelance = std::fabs(slope) < 0.01f;
    d.headReserve = headOfLargest < F(1.1f * static_cast<double>(H));
    return d;
}

bool NPSHDefect(float required, float available, float ratio = 0) {
    // A ratio rule asks the available NPSH to be that many times the required one.
    if (ratio > 0) return available < F(static_cast<double>(ratio) * required);
    const float margin = available < 1.0f ? F(0.15f * static_cast<double>(available)) : 0.6f;
    return F(static_cast<double>(required) + margin) >= available;
}

float Value(float Q, float QB, float ty, std::int32_t speed, const Defects& d) {
    const double dy = static_cast<double>(ty) - 0.5;
    const double dq = static_cast<double>(Q) / QB - 1.0;
    float value = F(-1000.0 * dy * dy - 500.0 * dq * dq);
    value = F(static_cast<double>(value) + SpeedBonus(speed));
    if (Q < QB) value = F(static_cast<double>(value) + 30.0);
    if (d.npsh) value = F(static_cast<double>(value) - 1100.0);
    if (d.allowable) value = F(static_cast<double>(value) - 1000.0);
    if (d.prefered) value = F(static_cast<double>(value) - 200.0);
    if (d.headReserve) value = F(static_cast<double>(value) - 100.0);
    if (d.freelance) value = F(static_cast<double>(value) - 40.0);
    // Figures from a correction outside its range are not to be trusted, as little as a point outside
    // the allowable region.
    if (d.viscosityRange) value = F(static_cast<double>(value) - 1000.0);
    return value;
}

// Rating on the pair (iMin, iMax), with the model of the query's liquid.
sPumpSpec Rate(const sPump& pump, const PumpModel& model, const sPumpSelector& selector, std::int32_t iMin,
               std::int32_t iMax) {
    sPumpSpec spec;
    if (iMin < 0 || iMin > 4 || iMax < 0 || iMax > 4) return spec;  // no such curves: nothing to rate
    const float Q = selector.Q;
    const float H = selector.H;
    const auto& pumpCurves = pump.pumpCurves;
    std::array<Quartic, 5> c;
    for (std::size_t i = 0; i < 5; ++i) c[i] = model.Liquid(i);
    const sPumpCurve& lo = pumpCurves[static_cast<std::size_t>(iMin)];
    const sPumpCurve& hi = pumpCurves[static_cast<std::size_t>(iMax)];

    const Quartic& cMin = c[static_cast<std::size_t>(iMin)];
    const Quartic& cMax = c[static_cast<std::size_t>(iMax)];
    // A single curve is the rated impeller itself.
    const float t = iMin == iMax ? 0.0f : Maths::GetT(Q, H, cMin, cMax);
    for (std::size_t k = 0; k < 5; ++k) spec.Coeff[k] = F(cMin[k] + (static_cast<double>(cMax[k]) - cMin[k]) * t);

    // Power: the largest impeller with power data against the first smaller one at or below the duty head.
    bool found = false;
    for (std::size_t i = 0; i < 5 && !found; ++i) {
        if (Maths::IsZeroArray(pumpCurves[i].CoeffPower)) continue;
        for (std::size_t j = i + 1; j < 5; ++j) {
            if (Maths::IsZeroArray(pumpCurves[j].CoeffPower)) continue;
            const float tp = Maths::GetT(Q, H, c[j], c[i]);
            if (!PumpModel::InBand(tp)) continue;
            const Quartic& Pi = pumpCurves[i].CoeffPower;
            const Quartic& Pj = pumpCurves[j].CoeffPower;
            for (std::size_t k = 0; k < 5; ++k) spec.Pcoeff[k] = F(Pj[k] + (static_cast<double>(Pi[k]) - Pj[k]) * tp);
            found = true;
            break;
        }
    }
    // Above the largest or below the smallest impeller no pair holds the point: the quartic is the
    // extrapolated one the shaft power is taken from, so that the two describe the same curve.
    if (!found) spec.Pcoeff = model.PowerQuartic(Q, H);

    spec.Qmin = PumpModel::Interpolate(lo.ConvertToViscosQ(selector, 0), hi.ConvertToViscosQ(selector, 0), t);
    spec.Qmax = PumpModel::Interpolate(lo.ConvertToViscosQ(selector, 4), hi.ConvertToViscosQ(selector, 4), t);
    spec.ShutOffHead = PumpModel::Interpolate(lo.ConvertToViscosH(selector, 0), hi.ConvertToViscosH(selector, 0), t);
    spec.HEnd = PumpModel::Interpolate(lo.ConvertToViscosH(selector, 4), hi.ConvertToViscosH(selector, 4), t);
    spec.ImpSize = PumpModel::Interpolate(lo.ImpSize, hi.ImpSize, t);

    spec.tx = F((static_cast<double>(Q) - spec.Qmin) / (static_cast<double>(spec.Qmax) - spec.Qmin));
    spec.ty = model.TY(Q, H);

    spec.QBEP = model.QBEP(Q, H);
    spec.BEP = model.BEP(Q, H);
    spec.HBEP = Maths::ComputeNominal(spec.Coeff, spec.QBEP);
    spec.HMax = Maths::ComputeNominal(model.Largest(), Q);

    spec.NPSH = model.NPSH(Q, H);
    spec.NPSH_BEP = model.NPSH_BEP(Q, H);
    spec.Power = model.Power(Q, H, 1000.0f);
    spec.Efficiency = model.Efficiency(Q, H);

    Defects d = RateDuty(Q, H, spec.QBEP, Slope(spec.Coeff, Q), spec.HMax);
    d.npsh = pump.type != "SEW" && selector.bNPSH && NPSHDefect(spec.NPSH, selector.npsh, selector.npshRatio);
    d.viscosityRange = model.OutsideViscosityRange(Q, H);
    // Above the largest impeller the trim is an extrapolation to a diameter the pump cannot take.
    d.overLargest = spec.ImpSize > pump.GetLargestImpSize();
    d.MarkOn(spec);
    spec.value = Value(Q, spec.QBEP, spec.ty, pump.speed, d);
    return spec;
}

}  // namespace

bool sPump::IsInside(const sPumpSelector& selector) const {
    // The envelope runs between the largest and the smallest curve with data; empty trailing slots do not
    // stretch it down to zero head, and a single curve encloses nothing.
    const std::int32_t hi = GetLargestCurve();
    const std::int32_t lo = GetSmallestCurve();
    if (hi >= lo) return false;
    const FactorScope scope;
    const sPumpCurve& largest = pumpCurves[static_cast<std::size_t>(hi)];
    const sPumpCurve& smallest = pumpCurves[static_cast<std::size_t>(lo)];
    const float Q = selector.Q;
    const float H = selector.H;
    // The tests must all pass and have no side effects, so the cheap ones go first: most pumps of a
    // catalogue fail on the flows alone, before a quartic is fitted for the liquid.
    if (Q < 0.0f) return false;
    const float Q0e = largest.ConvertToViscosQ(selector, 4);
    if (Q > Q0e) return false;
    const float H0e = largest.ConvertToViscosH(selector, 4);
    const float Q4e = smallest.ConvertToViscosQ(selector, 4);
    const float H4e = smallest.ConvertToViscosH(selector, 4);
    const float k = F((static_cast<double>(H0e) - H4e) / (static_cast<double>(Q0e) - Q4e));
    const float b = F(H0e - static_cast<double>(k) * Q0e);
    if (H < F(static_cast<double>(k) * Q + b)) return false;
    const Quartic cLo = smallest.GetCoeffWithViscosityApplied(selector);
    const Quartic cHi = largest.GetCoeffWithViscosityApplied(selector);
    return PumpModel::InBand(Maths::GetT(Q, H, cLo, cHi));
}

bool sPump::HasTrimmedImpeller(const sPumpSelector& selector) const {
    const sIndexSelector s = PumpModel(*this, PumpModel::LiquidViscosity(selector)).BracketQH(selector.Q, selector.H);
    return s.Imin != s.Imax && PumpModel::InBand(s.t);
}

sPumpSpec sPump::GetPumpSpec(const sPumpSelector& selector) const {
    // The quartics for the query's liquid are fitted once and shared by the bracket and every rating step.
    const FactorScope scope;
    const PumpModel model(*this, PumpModel::LiquidViscosity(selector));
    const sIndexSelector s = model.BracketQH(selector.Q, selector.H);
    return Rate(*this, model, selector, s.Imin, s.Imax);
}

sPumpSpec sPump::GetPumpSpec(const sPumpSelector& selector, std::int32_t iMin, std::int32_t iMax) const {
    const FactorScope scope;
    return Rate(*this, PumpModel(*this, PumpModel::LiquidViscosity(selector)), selector, iMin, iMax);
}

sPumpValue sPump::GetPumpValue(float Q, float H, float viscosity, float npsh) const {
    const FactorScope scope;
    const PumpModel model(*this, viscosity);
    const float QB = model.QBEP(Q, H);
    Defects d = RateDuty(Q, H, QB, Slope(model.WaterCoeff(Q, H), Q), Maths::ComputeNominal(model.Largest(), Q));
    d.npsh = type != "SEW" && npsh != -1.0f && NPSHDefect(model.NPSH(Q, H), npsh);
    d.viscosityRange = model.OutsideViscosityRange(Q, H);
    d.overLargest = model.ImpellerSize(Q, H) > GetLargestImpSize();
    sPumpValue v;
    d.MarkOn(v);
    v.value = Value(Q, QB, model.TY(Q, H), speed, d);
    return v;
}

sViscosityFactors sPump::GetViscosityFactors(float Q, float H, bool bViscosity, float viscosity) const {
    if (!bViscosity) return sViscosityFactors{false, false, 1.0f, 1.0f, 1.0f, 1.0f};
    sPumpSelector water;
    water.Q = Q;
    water.H = H;
    const sPumpSpec spec = GetPumpSpec(water);
    return sPumpCurve::ComputeViscosityFactors(viscosity, spec.QBEP, spec.HBEP, F(spec.BEP / 100.0), Q,
                                               static_cast<float>(speed), spec.NPSH_BEP, GetA());
}

float sPump::GetPowerRated(const sPumpSelector& selector, float Density) const {
    const sPumpSpec spec = GetPumpSpec(selector);
    return ShaftPower::GetPBHP(selector.Q, selector.H, Density, F(spec.Efficiency / 100.0));
}

}  // namespace korvane
