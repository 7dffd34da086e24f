#include "korvane/hydraulics/detail/PumpModel.hpp"

#include <algorithm>

#include "korvane/hydraulics/Maths.hpp"

namespace korvane::detail {

namespace {

float F(double v) {
    return static_cast<float>(v);
}

// Factors for a best-efficiency point where only CQ, CH and Ceff are used (the NPSH input does not matter).
sViscosityFactors FlowHeadFactors(const sPump& pump, float viscosity, float QB, float HB, float EB, float Q) {
    return sPumpCurve::ComputeViscosityFactors(viscosity, QB, HB, F(EB / 100.0), Q, static_cast<float>(pump.speed),
                                               0.0f, sPump::GetA());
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

float PumpModel::Interpolate(float a, float b, float t) {
    return F(static_cast<double>(a) * (1.0 - static_cast<double>(t)) + static_cast<double>(b) * t);
}

PumpModel::PumpModel(const sPump& pump, float viscosity) : pump_(pump), viscosity_(viscosity) {
    for (std::size_t i = 0; i < 5; ++i) liquid_[i] = pump.pumpCurves[i].GetCoeff(viscosity);
    largest_ = pump.GetLargestCurve();
    smallest_ = pump.GetSmallestCurve();
}

// Pairs from the smallest impellers upward; `usable` tells which curves take part. A point no pair holds
// is placed against the smallest and the largest usable curve, never against a slot without data.
template <typename Usable>
sIndexSelector PumpModel::Bracket(float Q, float H, Usable usable) const {
    for (std::int32_t i = 4; i >= 1; --i) {
        if (!usable(static_cast<std::size_t>(i))) continue;
        std::int32_t j = i - 1;
        while (j >= 0 && !usable(static_cast<std::size_t>(j))) --j;
        if (j < 0) continue;
        const float t = Maths::GetT(Q, H, liquid_[static_cast<std::size_t>(i)], liquid_[static_cast<std::size_t>(j)]);
        if (InBand(t)) return sIndexSelector{i, j, t};
    }
    std::int32_t lo = 4;
    while (lo >= 0 && !usable(static_cast<std::size_t>(lo))) --lo;
    std::int32_t hi = 0;
    while (hi <= 4 && !usable(static_cast<std::size_t>(hi))) ++hi;
    if (lo < 0) return sIndexSelector{4, 0, Maths::GetT(Q, H, liquid_[4], liquid_[0])};
    // A single curve is the trimmed impeller itself.
    if (lo == hi) return sIndexSelector{lo, hi, 0.0f};
    return sIndexSelector{
        lo, hi, Maths::GetT(Q, H, liquid_[static_cast<std::size_t>(lo)], liquid_[static_cast<std::size_t>(hi)])};
}

sIndexSelector PumpModel::BracketQH(float Q, float H) const {
    return Bracket(Q, H, [&](std::size_t i) { return !Maths::IsZeroArray(liquid_[i]); });
}

sIndexSelector PumpModel::BracketPower(float Q, float H) const {
    return Bracket(Q, H, [&](std::size_t i) {
        return !Maths::IsZeroArray(liquid_[i]) && !Maths::IsZeroArray(pump_.pumpCurves[i].CoeffPower);
    });
}

sIndexSelector PumpModel::BracketNPSH(float Q, float H) const {
    const float D = ImpellerSize(Q, H);
    auto hasData = [&](std::int32_t i) {
        const sPumpCurve& c = pump_.pumpCurves[static_cast<std::size_t>(i)];
        return !Maths::IsZeroArray(c.NPSHCoeff) && c.ImpSize != 0.0f;
    };
    for (std::int32_t i = 4; i >= 0; --i) {
        if (!hasData(i)) continue;
        std::int32_t j = i - 1;
        while (j >= 0 && !hasData(j)) --j;
        if (j < 0) return sIndexSelector{i, i, 0.0f};
        const float di = pump_.pumpCurves[static_cast<std::size_t>(i)].ImpSize;
        const float dj = pump_.pumpCurves[static_cast<std::size_t>(j)].ImpSize;
        if (di <= D && D <= dj) {
            // Two NPSH curves of one diameter: take the smaller curve rather than divide by zero.
            const float t = dj == di ? 0.0f : F((static_cast<double>(D) - di) / (static_cast<double>(dj) - di));
            return sIndexSelector{i, j, t};
        }
    }
    // No NPSH data: the outermost head curves, which give no NPSH either.
    return sIndexSelector{smallest_, largest_, 0.0f};
}

float PumpModel::TY(float Q, float H) const {
    // One curve spans no range to place a point in: it is the rated impeller itself, as in the bracket.
    if (smallest_ == largest_) return 0.0f;
    return Maths::GetT(Q, H, Smallest(), Largest());
}

float PumpModel::ImpellerSize(float Q, float H) const {
    const sIndexSelector s = BracketQH(Q, H);
    return Interpolate(pump_.pumpCurves[static_cast<std::size_t>(s.Imin)].ImpSize,
                       pump_.pumpCurves[static_cast<std::size_t>(s.Imax)].ImpSize, s.t);
}

PumpModel::Quartic PumpModel::Blend(const sIndexSelector& s, const Quartic sPumpCurve::*quartic) const {
    const Quartic& a = pump_.pumpCurves[static_cast<std::size_t>(s.Imin)].*quartic;
    const Quartic& b = pump_.pumpCurves[static_cast<std::size_t>(s.Imax)].*quartic;
    Quartic out{};
    for (std::size_t k = 0; k < 5; ++k) out[k] = Interpolate(a[k], b[k], s.t);
    return out;
}

PumpModel::Quartic PumpModel::WaterCoeff(float Q, float H) const {
    return Blend(BracketQH(Q, H), &sPumpCurve::Coeff);
}

PumpModel::Quartic PumpModel::WaterCoeffPower(float Q, float H) const {
    return Blend(BracketPower(Q, H), &sPumpCurve::CoeffPower);
}

PumpModel::Best PumpModel::TrimmedBest(float Q, float H) const {
    const sIndexSelector s = BracketQH(Q, H);
    const sPumpCurve& a = pump_.pumpCurves[static_cast<std::size_t>(s.Imin)];
    const sPumpCurve& b = pump_.pumpCurves[static_cast<std::size_t>(s.Imax)];
    Best r;
    r.QB = Interpolate(a.QBEP, b.QBEP, s.t);
    r.HB = Interpolate(a.HBEP, b.HBEP, s.t);
    r.EB = Interpolate(a.BEP, b.BEP, s.t);
    r.f = FlowHeadFactors(pump_, viscosity_, r.QB, r.HB, r.EB, r.QB);
    return r;
}

float PumpModel::QBEP(float Q, float H) const {
    const Best b = TrimmedBest(Q, H);
    return F(static_cast<double>(b.QB) * b.f.CQ);
}

float PumpModel::HBEP(float Q, float H) const {
    const Best b = TrimmedBest(Q, H);
    return F(static_cast<double>(b.HB) * b.f.CH);
}

float PumpModel::BEP(float Q, float H) const {
    const Best b = TrimmedBest(Q, H);
    return F(static_cast<double>(b.EB) * b.f.Ceff);
}

PointF PumpModel::End(float Q, float H) const {
    const sIndexSelector s = BracketQH(Q, H);
    auto end = [&](const sPumpCurve& c) {
        const sViscosityFactors f = FlowHeadFactors(pump_, viscosity_, c.QBEP, c.HBEP, c.BEP, c.Q[4]);
        return PointF{F(static_cast<double>(c.Q[4]) * f.CQ), F(static_cast<double>(c.H[4]) * f.CH)};
    };
    const PointF a = end(pump_.pumpCurves[static_cast<std::size_t>(s.Imin)]);
    const PointF b = end(pump_.pumpCurves[static_cast<std::size_t>(s.Imax)]);
    return PointF{Interpolate(a.X, b.X, s.t), Interpolate(a.Y, b.Y, s.t)};
}

float PumpModel::NPSH(float Q, float H) const {
    if (pump_.type == "SEW") return 1.0f;
    const sIndexSelector s = BracketNPSH(Q, H);
    const sPumpCurve& a = pump_.pumpCurves[static_cast<std::size_t>(s.Imin)];
    const sPumpCurve& b = pump_.pumpCurves[static_cast<std::size_t>(s.Imax)];
    float N = Interpolate(a.GetNPSH(Q, viscosity_), b.GetNPSH(Q, viscosity_), s.t);
    const std::int32_t ka = LastNPSHPoint(a);
    if (ka < 0) return 0.0f;
    const std::int32_t kb = LastNPSHPoint(b);
    if (kb < 0) return N;  // the second curve has no end point to draw the line through
    const PointF ea = CorrectedNPSHEnd(a, ka, viscosity_);
    const PointF eb = CorrectedNPSHEnd(b, kb, viscosity_);
    // The line through the two curve ends limits the polynomial only where it extrapolates, beyond the
    // trimmed impeller's last NPSH point; inside the measured range it would cut the NPSH required
    // below the measured values (down to negative values at part load).
    const float endFlow = Interpolate(ea.X, eb.X, s.t);
    if (ea.X != eb.X && Q > endFlow) {
        const float L = F(ea.Y + (static_cast<double>(eb.Y) - ea.Y) * (static_cast<double>(Q) - ea.X) /
                                     (static_cast<double>(eb.X) - ea.X));
        if (N > L) N = L;
    }
    return N;
}

float PumpModel::NPSH_BEP(float Q, float H) const {
    return NPSH(QBEP(Q, H), HBEP(Q, H));
}

sViscosityFactors PumpModel::WaterBestFactors(const PumpModel& water, float Q, float H) const {
    // The NPSH at the best-efficiency point only feeds CNPSH, which the power does not use.
    return FlowHeadFactors(pump_, viscosity_, water.QBEP(Q, H), water.HBEP(Q, H), water.BEP(Q, H), Q);
}

sViscosityFactors PumpModel::PowerFactors(const PumpModel& water, float Q, float H) const {
    return viscosity_ != 1.0f ? WaterBestFactors(water, Q, H) : sViscosityFactors{false, true, 1.0f, 1.0f, 1.0f, 1.0f};
}

PumpModel::Quartic PumpModel::PowerQuartic(float Q, float H) const {
    const PumpModel water(pump_, 1.0f);
    const sViscosityFactors f = PowerFactors(water, Q, H);
    return water.WaterCoeffPower(F(static_cast<double>(Q) / f.CQ), F(static_cast<double>(H) / f.CH));
}

float PumpModel::Power(float Q, float H, float Density) const {
    const PumpModel water(pump_, 1.0f);
    const sViscosityFactors f = PowerFactors(water, Q, H);
    const float Qw = F(static_cast<double>(Q) / f.CQ);
    const float Hw = F(static_cast<double>(H) / f.CH);
    const float P = F(static_cast<double>(Maths::ComputeNominal(water.WaterCoeffPower(Qw, Hw), Qw)) * Density / 1000.0);
    const float Pv = F(static_cast<double>(P) * f.CQ * f.CH / f.Ceff);
    return F(static_cast<double>(Pv) * 1000.0);
}

bool PumpModel::OutsideViscosityRange(float Q, float H) const {
    if (viscosity_ == 1.0f) return false;
    for (const sPumpCurve& c : pump_.pumpCurves)
        if (!Maths::IsZeroArray(c.Coeff) && c.ComputeViscosityFactors(viscosity_, c.QBEP).bUncertainity) return true;
    if (TrimmedBest(Q, H).f.bUncertainity) return true;
    return WaterBestFactors(PumpModel(pump_, 1.0f), Q, H).bUncertainity;
}

float PumpModel::Efficiency(float Q, float H) const {
    const float P = Power(Q, H, 1000.0f);
    float E = F(1000.0 * static_cast<double>(9.81f) * (static_cast<double>(Q) / 3600.0) * H / P * 100.0);
    const float B = BEP(Q, H);
    if (E >= B) E = std::min(F(static_cast<double>(0.999f) * E), B);
    return E;
}

}  // namespace korvane::detail
