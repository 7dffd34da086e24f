// Performance of a pump between its measured impellers: bracketing, trimmed impeller, BEP, NPSH, power.
#include <algorithm>
#include <cmath>
#include <limits>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

namespace {

using Quartic = std::array<float, 5>;
using Quartics = std::array<Quartic, 5>;

float F(double v) {
    return static_cast<float>(v);
}

float Lerp(float a, float b, float t) {
    return F(static_cast<double>(a) * (1.0 - static_cast<double>(t)) + static_cast<double>(b) * t);
}

bool InRange(std::int32_t i) {
    return i >= 0 && i < 5;
}

bool InUnit(float t) {
    return t >= 0.0f && t <= 1.0f;
}  // false for NaN

Quartics LiquidQuartics(const sPump& pump, float viscosity) {
    Quartics c;
    for (std::size_t i = 0; i < 5; ++i) c[i] = pump.pumpCurves[i].GetCoeff(viscosity);
    return c;
}

// Pairs from the smallest impellers upward; `usable` tells which curves take part.
template <typename Usable>
sIndexSelector Bracket(float Q, float H, const Quartics& c, Usable usable) {
    for (std::int32_t i = 4; i >= 1; --i) {
        if (!usable(i)) continue;
        std::int32_t j = i - 1;
        while (j >= 0 && !usable(j)) --j;
        if (j < 0) continue;
        const float t = Maths::GetT(Q, H, c[static_cast<std::size_t>(i)], c[static_cast<std::size_t>(j)]);
        if (InUnit(t)) return sIndexSelector{i, j, t};
    }
    return sIndexSelector{4, 0, Maths::GetT(Q, H, c[4], c[0])};
}

struct BestEfficiency {
    float QB = 0;
    float HB = 0;
    float EB = 0;
    sViscosityFactors f;
};

BestEfficiency TrimmedBest(const sPump& pump, float Q, float H, float viscosity) {
    const sIndexSelector s = pump.GetIndexSelectorQH(Q, H, viscosity);
    const sPumpCurve& a = pump.pumpCurves[static_cast<std::size_t>(s.Imin)];
    const sPumpCurve& b = pump.pumpCurves[static_cast<std::size_t>(s.Imax)];
    BestEfficiency r;
    r.QB = Lerp(a.QBEP, b.QBEP, s.t);
    r.HB = Lerp(a.HBEP, b.HBEP, s.t);
    r.EB = Lerp(a.BEP, b.BEP, s.t);
    // Only CQ, CH and Ceff are used, so the NPSH input does not matter.
    r.f = sPumpCurve::ComputeViscosityFactors(viscosity, r.QB, r.HB, F(r.EB / 100.0), r.QB,
                                              static_cast<float>(pump.speed), 0.0f, sPump::GetA());
    return r;
}

// End flow and head of one measured curve for the liquid.
PointF CurveEnd(const sPump& pump, const sPumpCurve& curve, float viscosity) {
    const sViscosityFactors f =
        sPumpCurve::ComputeViscosityFactors(viscosity, curve.QBEP, curve.HBEP, F(curve.BEP / 100.0), curve.Q[4],
                                            static_cast<float>(pump.speed), 0.0f, sPump::GetA());
    return PointF{F(static_cast<double>(curve.Q[4]) * f.CQ), F(static_cast<double>(curve.H[4]) * f.CH)};
}

PointF TrimmedEnd(const sPump& pump, float Q, float H, float viscosity) {
    const sIndexSelector s = pump.GetIndexSelectorQH(Q, H, viscosity);
    const PointF a = CurveEnd(pump, pump.pumpCurves[static_cast<std::size_t>(s.Imin)], viscosity);
    const PointF b = CurveEnd(pump, pump.pumpCurves[static_cast<std::size_t>(s.Imax)], viscosity);
    return PointF{Lerp(a.X, b.X, s.t), Lerp(a.Y, b.Y, s.t)};
}

// Index of the last NPSH point before the first zero NPSH value; -1 when the first value is zero.
std::int32_t LastNPSHPoint(const sPumpCurve& curve) {
    for (std::int32_t k = 0; k < 10; ++k)
        if (curve.NPSH[static_cast<std::size_t>(k)] == 0.0f) return k - 1;
    return 9;
}

// The last NPSH point of a curve corrected for the liquid.
PointF CorrectedNPSHEnd(const sPumpCurve& curve, std::int32_t k, float viscosity) {
    const float q = curve.QNPSH[static_cast<std::size_t>(k)];
    const sViscosityFactors f = curve.ComputeViscosityFactors(viscosity, q);
    return PointF{F(static_cast<double>(q) * f.CQ),
                  F(static_cast<double>(curve.NPSH[static_cast<std::size_t>(k)]) * f.CNPSH)};
}

}  // namespace

sIndexSelector sPump::GetIndexSelectorQH(float Q, float H, float viscosity) const {
    const Quartics c = LiquidQuartics(*this, viscosity);
    return Bracket(Q, H, c, [&](std::int32_t i) { return !Maths::IsZeroArray(c[static_cast<std::size_t>(i)]); });
}

sIndexSelector sPump::GetIndexSelectorPower(float Q, float H, float viscosity) const {
    const Quartics c = LiquidQuartics(*this, viscosity);
    return Bracket(Q, H, c, [&](std::int32_t i) {
        const auto k = static_cast<std::size_t>(i);
        return !Maths::IsZeroArray(c[k]) && !Maths::IsZeroArray(pumpCurves[k].CoeffPower);
    });
}

sIndexSelector sPump::GetIndexSelectorNPSH(float Q, float H, float viscosity) const {
    const float D = GetImpellerSize(Q, H, viscosity);
    auto hasData = [&](std::int32_t i) {
        const sPumpCurve& c = pumpCurves[static_cast<std::size_t>(i)];
        return !Maths::IsZeroArray(c.NPSHCoeff) && c.ImpSize != 0.0f;
    };
    for (std::int32_t i = 4; i >= 0; --i) {
        if (!hasData(i)) continue;
        std::int32_t j = i - 1;
        while (j >= 0 && !hasData(j)) --j;
        if (j < 0) return sIndexSelector{i, i, 0.0f};
        const float di = pumpCurves[static_cast<std::size_t>(i)].ImpSize;
        const float dj = pumpCurves[static_cast<std::size_t>(j)].ImpSize;
        if (di <= D && D <= dj) {
            // Two NPSH curves of one diameter: take the smaller curve rather than divide by zero.
            const float t = dj == di ? 0.0f : F((static_cast<double>(D) - di) / (static_cast<double>(dj) - di));
            return sIndexSelector{i, j, t};
        }
    }
    return sIndexSelector{4, 0, 0.0f};
}

float sPump::GetTY(float Q, float H, float viscosity) const {
    return Maths::GetT(Q, H, pumpCurves[4].GetCoeff(viscosity), pumpCurves[0].GetCoeff(viscosity));
}

float sPump::GetTX(const sPumpSelector& selector, std::int32_t iMin, std::int32_t iMax, std::int32_t i1,
                   std::int32_t i2, float t) const {
    if (!InRange(iMin) || !InRange(iMax)) return std::numeric_limits<float>::quiet_NaN();
    const sPumpCurve& a = pumpCurves[static_cast<std::size_t>(iMin)];
    const sPumpCurve& b = pumpCurves[static_cast<std::size_t>(iMax)];
    const float qa = Lerp(a.ConvertToViscosQ(selector, i1), b.ConvertToViscosQ(selector, i1), t);
    const float qb = Lerp(a.ConvertToViscosQ(selector, i2), b.ConvertToViscosQ(selector, i2), t);
    return F((static_cast<double>(selector.Q) - qa) / (static_cast<double>(qb) - qa));
}

float sPump::GetImpellerSize(float Q, float H, float viscosity) const {
    const Quartics c = LiquidQuartics(*this, viscosity);
    const sIndexSelector s =
        Bracket(Q, H, c, [&](std::int32_t i) { return !Maths::IsZeroArray(c[static_cast<std::size_t>(i)]); });
    const auto a = static_cast<std::size_t>(s.Imin);
    const auto b = static_cast<std::size_t>(s.Imax);
    const float t = Maths::GetT(Q, H, c[a], c[b]);
    return Lerp(pumpCurves[a].ImpSize, pumpCurves[b].ImpSize, t);
}

std::array<float, 5> sPump::GetCoeff(float Q, float H, float viscosity) const {
    const sIndexSelector s = GetIndexSelectorQH(Q, H, viscosity);
    const Quartic& a = pumpCurves[static_cast<std::size_t>(s.Imin)].Coeff;
    const Quartic& b = pumpCurves[static_cast<std::size_t>(s.Imax)].Coeff;
    Quartic out{};
    for (std::size_t k = 0; k < 5; ++k) out[k] = Lerp(a[k], b[k], s.t);
    return out;
}

std::array<float, 5> sPump::GetCoeffPower(float Qw, float Hw) const {
    const sIndexSelector s = GetIndexSelectorPower(Qw, Hw, 1.0f);
    const Quartic& a = pumpCurves[static_cast<std::size_t>(s.Imin)].CoeffPower;
    const Quartic& b = pumpCurves[static_cast<std::size_t>(s.Imax)].CoeffPower;
    Quartic out{};
    for (std::size_t k = 0; k < 5; ++k) out[k] = Lerp(a[k], b[k], s.t);
    return out;
}

float sPump::GetH2(float Q1, float H1, float viscosity, float Q2) const {
    return Maths::ComputeNominal(GetCoeff(Q1, H1, viscosity), Q2);
}

float sPump::GetShutoffHead(float Q, float H, float viscosity) const {
    return GetCoeff(Q, H, viscosity)[4];
}

float sPump::GetHeadRiseToShutOff(float Q, float /*H*/, float viscosity) const {
    return Maths::ComputeNominal(pumpCurves[0].GetCoeff(viscosity), Q);
}

float sPump::GetQBEP(float Q, float H, float viscosity) const {
    const BestEfficiency b = TrimmedBest(*this, Q, H, viscosity);
    return F(static_cast<double>(b.QB) * b.f.CQ);
}

float sPump::GetHBEP(float Q, float H, float viscosity) const {
    const BestEfficiency b = TrimmedBest(*this, Q, H, viscosity);
    return F(static_cast<double>(b.HB) * b.f.CH);
}

float sPump::GetBEP(float Q, float H, float viscosity) const {
    const BestEfficiency b = TrimmedBest(*this, Q, H, viscosity);
    return F(static_cast<double>(b.EB) * b.f.Ceff);
}

float sPump::GetQEnd(float Q, float H, float viscosity) const {
    return TrimmedEnd(*this, Q, H, viscosity).X;
}

float sPump::GetHEnd(float Q, float H, float viscosity) const {
    return TrimmedEnd(*this, Q, H, viscosity).Y;
}

float sPump::GetNPSH(float Q, float H, float viscosity) const {
    if (type == "SEW") return 1.0f;
    const sIndexSelector s = GetIndexSelectorNPSH(Q, H, viscosity);
    const sPumpCurve& a = pumpCurves[static_cast<std::size_t>(s.Imin)];
    const sPumpCurve& b = pumpCurves[static_cast<std::size_t>(s.Imax)];
    float N = Lerp(a.GetNPSH(Q, viscosity), b.GetNPSH(Q, viscosity), s.t);
    const std::int32_t ka = LastNPSHPoint(a);
    if (ka < 0) return 0.0f;
    const std::int32_t kb = LastNPSHPoint(b);
    if (kb < 0) return N;  // the second curve has no end point to draw the cap through
    const PointF ea = CorrectedNPSHEnd(a, ka, viscosity);
    const PointF eb = CorrectedNPSHEnd(b, kb, viscosity);
    // The line through the two curve ends limits the polynomial only where it extrapolates, beyond the
    // trimmed impeller's last NPSH point; inside the measured range it would cut the NPSH required
    // below the measured values (down to negative values at part load).
    const float endFlow = Lerp(ea.X, eb.X, s.t);
    if (ea.X != eb.X && Q > endFlow) {
        const float L = F(ea.Y + (static_cast<double>(eb.Y) - ea.Y) * (static_cast<double>(Q) - ea.X) /
                                     (static_cast<double>(eb.X) - ea.X));
        if (N > L) N = L;
    }
    return N;
}

float sPump::GetNPSH_BEP(float Q, float H, float viscosity) const {
    return GetNPSH(GetQBEP(Q, H, viscosity), GetHBEP(Q, H, viscosity), viscosity);
}

float sPump::GetPower(float Q, float H, float viscosity, float Density) const {
    sViscosityFactors f{false, true, 1.0f, 1.0f, 1.0f, 1.0f};
    if (viscosity != 1.0f) {
        // The NPSH at the best-efficiency point only feeds CNPSH, which the power does not use.
        const float QB = GetQBEP(Q, H, 1.0f);
        const float HB = GetHBEP(Q, H, 1.0f);
        const float EB = GetBEP(Q, H, 1.0f);
        f = sPumpCurve::ComputeViscosityFactors(viscosity, QB, HB, F(EB / 100.0), Q, static_cast<float>(speed), 0.0f,
                                                GetA());
    }
    const float Qw = F(static_cast<double>(Q) / f.CQ);
    const float Hw = F(static_cast<double>(H) / f.CH);
    const float P = F(static_cast<double>(Maths::ComputeNominal(GetCoeffPower(Qw, Hw), Qw)) * Density / 1000.0);
    const float Pv = F(static_cast<double>(P) * f.CQ * f.CH / f.Ceff);
    return F(static_cast<double>(Pv) * 1000.0);
}

float sPump::GetEfficiency(float Q, float H, float viscosity) const {
    const float P = GetPower(Q, H, viscosity, 1000.0f);
    float E = F(1000.0 * static_cast<double>(9.81f) * (static_cast<double>(Q) / 3600.0) * H / P * 100.0);
    const float B = GetBEP(Q, H, viscosity);
    if (E >= B) E = std::min(F(static_cast<double>(0.999f) * E), B);
    return E;
}

float sPump::GetMinPower(float Q, float H, float viscosity, float Density) const {
    return GetPower(0.0f, GetShutoffHead(Q, H, viscosity), viscosity, Density);
}

float sPump::GetMaxPower(float Q, float H, float viscosity, float Density) const {
    const PointF end = TrimmedEnd(*this, Q, H, viscosity);
    return GetPower(end.X, end.Y, viscosity, Density);
}

float sPump::GetMinPowerRated(float Q, float H, float viscosity, float Density) const {
    return GetMinPower(Q, H, viscosity, Density);
}

float sPump::GetMaxPowerRated(float Q, float H, float viscosity, float Density) const {
    return GetMaxPower(Q, H, viscosity, Density);
}

float sPump::GetMinPowerRated(float viscosity, float Density) const {
    sPumpSelector liquid;
    liquid.bViscosity = true;
    liquid.viscosity = viscosity;
    for (std::size_t i = 5; i-- > 0;) {
        const sPumpCurve& c = pumpCurves[i];
        if (c.Power[0] == 0.0f) continue;
        const float a = F(static_cast<double>(c.CoeffPower[4]) * Density);
        const float b =
            F(static_cast<double>(Maths::ComputeNominal(c.CoeffPower, c.ConvertToViscosQ(liquid, 4))) * Density);
        return std::min(a, b);
    }
    return 0.0f;
}

float sPump::GetMaxPowerRated(float viscosity, float Density) const {
    const sPumpCurve& c = pumpCurves[0];
    const float x = c.QPower[4];
    const float h = c.GetH(x, 1.0f);
    const float e = c.GetEfficiency(x, 1.0f);
    const sViscosityFactors f = sPumpCurve::ComputeViscosityFactors(viscosity, c.QBEP, c.HBEP, F(c.BEP / 100.0), x,
                                                                    static_cast<float>(speed), 0.0f, GetA());
    return ShaftPower::GetPBHP(F(static_cast<double>(x) * f.CQ), F(static_cast<double>(h) * f.CH), Density,
                               F(static_cast<double>(e) * f.Ceff / 100.0));
}

}  // namespace korvane
