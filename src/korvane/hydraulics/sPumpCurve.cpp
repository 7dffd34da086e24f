/*
 * Fits polynomials through the measured points of a pump curve and evaluates head, power,
 * efficiency and NPSH from them, corrected for viscosity. ComputeCoeff has to run after the point
 * arrays change, because the evaluators read the fitted coefficients. The correction has two
 * stages: ComputeAtBestPoint derives what depends on the best-efficiency point and speed, then
 * AtFlow adds the head factor for one flow. While a FactorScope is open, first-stage results are
 * kept in a per-thread memo. A viscosity of exactly 1 means water and skips the correction, and
 * point conversions return the water values when the factors are flagged uncertain.
 */
#include "korvane/hydraulics/sPumpCurve.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/FactorScope.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Formulas run in double and are rounded to float once, at the end, through this helper.
float F(double v) {
    return static_cast<float>(v);
}

bool ValidIndex(std::int32_t index) {
    return index >= 0 && index < 5;
}

// The method's efficiency factor for a viscosity parameter B.
float MethodEfficiencyFactor(float B) {
    // At B = 1 the factor is 1, so it joins smoothly onto the range where nothing is corrected. At
    // B = 10 the exponent is -0.0547 * 4.90 = -0.268 and the factor is about 0.54.
    return F(std::pow(static_cast<double>(B), -static_cast<double>(0.0547f) * std::pow(static_cast<double>(B), 0.69f)));
}

// Five points determine a quartic. The copy needs at least five coefficients back from
// SolveEquation.
std::array<float, 5> Fit5(const std::array<float, 5>& x, const std::array<float, 5>& y) {
    std::array<PointF, 5> points;
    for (std::size_t i = 0; i < 5; ++i) points[i] = PointF{x[i], y[i]};
    const std::vector<float> c = Maths::SolveEquation(points);
    std::array<float, 5> out{};
    std::copy_n(c.begin(), 5, out.begin());
    return out;
}

}  // namespace

void sPumpCurve::ComputeCoeff() {
    Coeff = Fit5(Q, H);
    CoeffPower = Fit5(QPower, Power);

    // k counts the used pairs wherever they stand, but the fit takes the first k slots, so used
    // points must be packed at the front with (0, 0) pairs after them. GetNumNPSHPoints gives the
    // same number under that condition.
    std::size_t k = 0;
    for (std::size_t i = 0; i < 10; ++i)
        if (QNPSH[i] != 0.0f || NPSH[i] != 0.0f) ++k;
    NPSHCoeff.fill(0.0f);
    if (k > 0) {
        std::vector<PointF> points(k);
        for (std::size_t i = 0; i < k; ++i) points[i] = PointF{QNPSH[i], NPSH[i]};
        const std::vector<float> c = Maths::SolveEquation(points);
        // Right-aligned, so that the unused high powers stay zero and ComputeNominal can take the
        // array whole. With k = 4 the coefficients start at index 6.
        std::copy(c.begin(), c.end(), NPSHCoeff.begin() + static_cast<std::ptrdiff_t>(10 - k));
    }
}

float sPumpCurve::GetNPSH(float Q) const {
    if (Parent != nullptr && Parent->type == "SEW") return 1.0f;
    return Maths::ComputeNominal(NPSHCoeff, Q);
}

std::int32_t sPumpCurve::GetNumNPSHPoints() const {
    for (std::int32_t i = 0; i < 10; ++i)
        if (QNPSH[static_cast<std::size_t>(i)] == 0.0f && NPSH[static_cast<std::size_t>(i)] == 0.0f) return i;
    return 10;
}

// Dividing by 3600 turns m3/h into m3/s. For QBEP 3600, HBEP 16 and N 1450 the result is 1450 * 1
// / 8 = 181.25.
float sPumpCurve::GetSpecificSpeed(float QBEP, float HBEP, float N) {
    return F(static_cast<double>(N) * std::sqrt(static_cast<double>(QBEP) / 3600.0) /
             std::pow(static_cast<double>(HBEP), 0.75));
}

float sPumpCurve::GetViscosityParameter(float viscosity, float QBEP, float HBEP, float N) {
    return F(16.5 * std::sqrt(static_cast<double>(viscosity)) * std::pow(static_cast<double>(HBEP), 0.0625) /
             (std::pow(static_cast<double>(QBEP), 0.375) * std::pow(static_cast<double>(N), 0.25)));
}

namespace {

// The part of the factors of one best-efficiency point that is the same at every flow: a curve converts its
// five points with one of these, and every value equals that of the whole computation at each flow.
struct BestPointFactors {
    sViscosityFactors f;         // CQ, Ceff and the flags; CH and CNPSH 1
    bool flowDependent = false;  // B within (1, 40): CH depends on the flow
    double qb = 0;               // QBEP
    double npshScale = 0;        // QBEP^0.667 N^1.33, the divisor of the NPSH factor
};

BestPointFactors ComputeAtBestPoint(float viscosity, float QBEP, float HBEP, float Beff, float N) {
    BestPointFactors b;
    sViscosityFactors& f = b.f;
    f.bUncertainity = false;
    f.bNormalCondition = true;
    f.CH = f.CQ = f.Ceff = f.CNPSH = 1.0f;
    // For water qb and npshScale stay 0, so a caller must not divide by them.
    if (viscosity == 1.0f) return b;

    const double n = N;
    b.qb = QBEP;
    // A high specific speed only clears the flag; the factors below are computed the same way.
    if (sPumpCurve::GetSpecificSpeed(QBEP, HBEP, N) > 60.0f) f.bNormalCondition = false;
    const float B = sPumpCurve::GetViscosityParameter(viscosity, QBEP, HBEP, N);
    f.bUncertainity = B >= 40.0f || viscosity < 1.0f || viscosity >= 4000.0f;
    if (B > 1.0f && B < 40.0f) {
        b.flowDependent = true;
        // At B = 10 the logarithm is 1, so CQ = exp(-0.165), about 0.848. CH stays 1 here and is
        // set per flow by AtFlow.
        f.CQ = F(std::exp(-static_cast<double>(0.165f) * std::pow(std::log10(static_cast<double>(B)), 3.15f)));
        f.Ceff = MethodEfficiencyFactor(B);
    } else {
        // Scales the losses 1 - Beff by viscosity^0.07. With Beff 0.4 and viscosity 4000 the power
        // is about 1.79, which gives (1 - 0.6 * 1.79) / 0.4, about -0.18; at B = 40 the floor
        // below lifts that to about 0.076.
        f.Ceff = F((1.0 - (1.0 - Beff) * std::pow(viscosity / 1.0, 0.07f)) / Beff);
        // The rough rule of this branch reaches zero and below for poor pumps in thick liquids, which would
        // make the power negative. Past the method's range its own efficiency curve is carried on as a floor;
        // below it (B at most 1) the method corrects nothing. An empty slot (B not a number) keeps the rule.
        if (B >= 40.0f) {
            f.Ceff = std::max(f.Ceff, MethodEfficiencyFactor(B));
        } else if (B <= 1.0f && !(f.Ceff > 0.0f && std::isfinite(f.Ceff))) {
            // Reached, for example, with Beff 0, where the division gives no finite value. The
            // flag makes the conversions fall back to the water figures.
            f.Ceff = 1.0f;
            f.bUncertainity = true;
        }
    }
    b.npshScale = std::pow(b.qb, 0.667f) * std::pow(n, 1.33f);
    return b;
}

// The best points of the open scope on this thread; their inputs are compared bit for bit.
struct FactorMemo {
    struct Entry {
        std::array<std::uint32_t, 5> key;
        BestPointFactors factors;
    };
    static constexpr std::size_t kSize = 16;
    std::array<Entry, kSize> entries;
    std::size_t count = 0;
    bool open = false;
};

// One memo per thread needs no locking, but a FactorScope must then be destroyed on the thread
// that created it.
thread_local FactorMemo factorMemo;

// The result depends on these five inputs alone, so a remembered entry equals a fresh computation.
// Comparing bits lets a NaN input match itself, which a float comparison would not.
BestPointFactors AtBestPoint(float viscosity, float QBEP, float HBEP, float Beff, float N) {
    FactorMemo* memo = &factorMemo;
    if (!memo->open) return ComputeAtBestPoint(viscosity, QBEP, HBEP, Beff, N);
    const std::array<std::uint32_t, 5> key = {std::bit_cast<std::uint32_t>(viscosity),
                                              std::bit_cast<std::uint32_t>(QBEP), std::bit_cast<std::uint32_t>(HBEP),
                                              std::bit_cast<std::uint32_t>(Beff), std::bit_cast<std::uint32_t>(N)};
    const std::size_t held = std::min(memo->count, FactorMemo::kSize);
    for (std::size_t i = 0; i < held; ++i)
        if (memo->entries[i].key == key) return memo->entries[i].factors;
    const BestPointFactors b = ComputeAtBestPoint(viscosity, QBEP, HBEP, Beff, N);
    // count keeps growing and the remainder picks the slot, so the 17th distinct key overwrites
    // the first. The search above looks at no more than the 16 slots that exist.
    memo->entries[memo->count++ % FactorMemo::kSize] = {key, b};
    return b;
}

// The factors at flow Q without the NPSH factor, which a point conversion does not use.
sViscosityFactors AtFlow(const BestPointFactors& b, float Q) {
    sViscosityFactors f = b.f;
    // At zero flow CH is 1 and at QBEP it equals CQ. With CQ 0.848 and half of QBEP, CH = 1 -
    // 0.152 * 0.595, about 0.91.
    if (b.flowDependent) f.CH = F(1.0 - (1.0 - f.CQ) * std::pow(static_cast<double>(Q) / b.qb, 0.75));
    return f;
}

// The factors of a curve's own best-efficiency point at the pump's speed, before the flow is known.
BestPointFactors AtBestPoint(const sPumpCurve& curve, float viscosity) {
    // Without a parent the speed is 0. For a positive best point and viscosity B then becomes
    // infinite, which flags the factors uncertain.
    const float speed = curve.Parent != nullptr ? static_cast<float>(curve.Parent->speed) : 0.0f;
    return AtBestPoint(viscosity, curve.QBEP, curve.HBEP, F(curve.BEP / 100.0), speed);
}

// The flow and head factors (and the flags) of a curve at flow Q: all that converting a point takes.
sViscosityFactors PointFactors(const sPumpCurve& curve, float viscosity, float Q) {
    return AtFlow(AtBestPoint(curve, viscosity), Q);
}

}  // namespace

// Only the outermost scope on a thread opens and closes the memo, so a nested one neither discards
// the entries nor ends the sharing early. Resetting count hides entries left from a previous
// scope.
FactorScope::FactorScope() : outermost_(!factorMemo.open) {
    if (!outermost_) return;
    factorMemo.open = true;
    factorMemo.count = 0;
}

FactorScope::~FactorScope() {
    if (outermost_) factorMemo.open = false;
}

sViscosityFactors sPumpCurve::ComputeViscosityFactors(float viscosity, float QBEP, float HBEP, float Beff, float Q,
                                                      float N, float NPSH_BEP, float A) {
    const BestPointFactors b = AtBestPoint(viscosity, QBEP, HBEP, Beff, N);
    // Must come before the NPSH factor, since npshScale is 0 for water.
    if (viscosity == 1.0f) return b.f;
    sViscosityFactors f = AtFlow(b, Q);
    // Grows with the head loss: where CH is 1 the added term vanishes and CNPSH is 1, provided
    // npshScale is not 0.
    f.CNPSH = F(1.0 + static_cast<double>(A) * (1.0 / f.CH - 1.0) * 274000.0 * NPSH_BEP / b.npshScale);
    return f;
}

sViscosityFactors sPumpCurve::ComputeViscosityFactors(float viscosity, float Q) const {
    const float speed = Parent != nullptr ? static_cast<float>(Parent->speed) : 0.0f;
    // The one-argument GetNPSH supplies the water value. The viscous overload calls this method,
    // so using it here would recurse without end.
    return ComputeViscosityFactors(viscosity, QBEP, HBEP, F(BEP / 100.0), Q, speed, GetNPSH(QBEP), sPump::GetA());
}

// point.X is the water flow and also selects the factors. At the best point with CQ = CH = 0.848,
// (100, 50) becomes (84.8, 42.4).
PointF sPumpCurve::ConvertToViscos(PointF point, float viscosity) const {
    if (viscosity == 1.0f) return point;
    const sViscosityFactors f = PointFactors(*this, viscosity, point.X);
    if (f.bUncertainity) return point;
    return PointF{F(static_cast<double>(point.X) * f.CQ), F(static_cast<double>(point.Y) * f.CH)};
}

float sPumpCurve::ConvertToViscosQ(const sPumpSelector& selector, std::int32_t index) const {
    if (!ValidIndex(index)) return 0.0f;
    const float q = Q[static_cast<std::size_t>(index)];
    if (selector.viscosity == 1.0f || !selector.bViscosity) return q;
    const sViscosityFactors f = PointFactors(*this, selector.viscosity, q);
    return f.bUncertainity ? q : F(static_cast<double>(q) * f.CQ);
}

float sPumpCurve::ConvertToViscosH(const sPumpSelector& selector, std::int32_t index) const {
    if (!ValidIndex(index)) return 0.0f;
    const float h = H[static_cast<std::size_t>(index)];
    if (selector.viscosity == 1.0f || !selector.bViscosity) return h;
    // The factors are taken at the water flow of the same point, so this head pairs with the flow
    // from ConvertToViscosQ.
    const sViscosityFactors f = PointFactors(*this, selector.viscosity, Q[static_cast<std::size_t>(index)]);
    return f.bUncertainity ? h : F(static_cast<double>(h) * f.CH);
}

float sPumpCurve::ConvertToViscosEff(const sPumpSelector& selector) const {
    if (selector.viscosity == 1.0f || !selector.bViscosity) return BEP;
    const sViscosityFactors f = ComputeViscosityFactors(selector.viscosity, QBEP);
    return f.bUncertainity ? BEP : F(static_cast<double>(BEP) * f.Ceff);
}

float sPumpCurve::ConvertToViscosEff(const sPumpSelector& selector, std::int32_t index) const {
    if (!ValidIndex(index)) return 0.0f;
    const float q = Q[static_cast<std::size_t>(index)];
    const float water = GetEfficiency(q, 1.0f);
    if (selector.viscosity == 1.0f || !selector.bViscosity) return water;
    const sViscosityFactors f = ComputeViscosityFactors(selector.viscosity, q);
    return f.bUncertainity ? water : F(static_cast<double>(water) * f.Ceff);
}

// CH differs from point to point, so scaling the stored coefficients would not do; the points are
// converted and the quartic is fitted again.
std::array<float, 5> sPumpCurve::GetCoeffWithViscosityApplied(float viscosity) const {
    if (viscosity == 1.0f) return Coeff;
    // The five points as ConvertToViscos converts each, sharing what their factors have in common.
    const BestPointFactors b = AtBestPoint(*this, viscosity);
    std::array<PointF, 5> points;
    for (std::size_t i = 0; i < 5; ++i) {
        const sViscosityFactors f = AtFlow(b, Q[i]);
        points[i] = f.bUncertainity ? PointF{Q[i], H[i]}
                                    : PointF{F(static_cast<double>(Q[i]) * f.CQ), F(static_cast<double>(H[i]) * f.CH)};
    }
    const std::vector<float> c = Maths::SolveEquation(points);
    std::array<float, 5> out{};
    std::copy_n(c.begin(), 5, out.begin());
    return out;
}

std::array<float, 5> sPumpCurve::GetCoeffWithViscosityApplied(const sPumpSelector& selector) const {
    if (!selector.bViscosity) return Coeff;
    return GetCoeffWithViscosityApplied(selector.viscosity);
}

float sPumpCurve::GetNPSH(float Q, float viscosity) const {
    if (Parent != nullptr && Parent->type == "SEW") return 1.0f;
    const sViscosityFactors f = ComputeViscosityFactors(viscosity, Q);
    // Q is a flow of the viscous liquid. Dividing by CQ gives the matching water flow, at which
    // the NPSH polynomial is read.
    return F(static_cast<double>(GetNPSH(F(static_cast<double>(Q) / f.CQ))) * f.CNPSH);
}

float sPumpCurve::GetNPSH(float Q, const sPumpSelector& selector) const {
    return selector.bViscosity ? GetNPSH(Q, selector.viscosity) : GetNPSH(Q);
}

float sPumpCurve::GetH(float Q, float viscosity) const {
    return Maths::ComputeNominal(GetCoeffWithViscosityApplied(viscosity), Q);
}

std::array<float, 5> sPumpCurve::GetCoeff(float viscosity) const {
    return GetCoeffWithViscosityApplied(viscosity);
}

// Takes head and flow back to water, finds the water efficiency as hydraulic over shaft power,
// then applies Ceff. For water at 360 m3/h, 20 m and 24.525 kW: 9810 * 0.1 * 20 / 24525 = 0.8,
// returned as 80.
float sPumpCurve::GetEfficiency(float Q, float viscosity) const {
    const float Hv = GetH(Q, viscosity);
    const sViscosityFactors f = ComputeViscosityFactors(viscosity, Q);
    const float Qw = F(static_cast<double>(Q) / f.CQ);
    const float Hw = F(static_cast<double>(Hv) / f.CH);
    const float Pw = F(static_cast<double>(Maths::ComputeNominal(CoeffPower, Qw)) * 1000.0 / 1000.0);
    // Avoids dividing by zero where the power polynomial gives nothing, as with all-zero
    // coefficients.
    if (Pw == 0.0f) return 0.0f;
    const float etaW = F(1000.0 * static_cast<double>(9.81f) * (Qw / 3600.0) * Hw / (static_cast<double>(Pw) * 1000.0));
    return F(static_cast<double>(etaW) * f.Ceff * 100.0);
}

float sPumpCurve::GetPower(float Q, float viscosity, float Density) const {
    const sViscosityFactors f = ComputeViscosityFactors(viscosity, Q);
    const float Qw = F(static_cast<double>(Q) / f.CQ);
    const float Pw = F(static_cast<double>(Maths::ComputeNominal(CoeffPower, Qw)) * Density / 1000.0);
    // With Pw 10 kW, CQ = CH = 0.9 and Ceff 0.6, Pv is 10 * 0.81 / 0.6 = 13.5 kW, returned as
    // 13500 W.
    const float Pv = F(static_cast<double>(Pw) * f.CQ * f.CH / f.Ceff);
    return F(static_cast<double>(Pv) * 1000.0);
}

namespace {

float PowerWithEfficiencyOverHead(const sPumpCurve& curve, float viscosity, float x) {
    const sViscosityFactors f = curve.ComputeViscosityFactors(viscosity, x);
    return F(static_cast<double>(Maths::ComputeNominal(curve.CoeffPower, x)) * f.Ceff / f.CH * 1000.0);
}

}  // namespace

float sPumpCurve::GetMaxPower(float viscosity, float /*Density*/) const {
    return PowerWithEfficiencyOverHead(*this, viscosity, QPower[4]);
}

float sPumpCurve::GetMinPower(float viscosity, float /*Density*/) const {
    return PowerWithEfficiencyOverHead(*this, viscosity, QPower[0]);
}

float sPumpCurve::GetRealMaxPower(float viscosity, float Density) const {
    float best = GetMaxPower(viscosity, Density);
    // Stationary points of the power quartic: the single real root of its derivative, or all three
    // when there are three; only those where the curve is measured count.
    const double a = 4.0 * CoeffPower[0];
    const double b = 3.0 * CoeffPower[1];
    const double c = 2.0 * CoeffPower[2];
    const double d = CoeffPower[3];
    std::vector<float> roots;
    const float single = Maths::SolveEquation3(a, b, c, d);
    if (std::isfinite(single)) {
        roots.push_back(single);
    } else if (a != 0.0) {
        // Substituting x = t - b / (3a) removes the square term, and cosines then give the three
        // roots. For roots 1, 2 and 3 (a = 1, b = -6, c = 11, d = -6) p is -1 and q is 0; phi is
        // 30 degrees, and k = 0, 1, 2 yield 3, 2 and 1.
        const double p = (3 * a * c - b * b) / (3 * a * a);
        const double q = (2 * b * b * b - 9 * a * b * c + 27 * a * a * d) / (27 * a * a * a);
        if (p < 0) {
            const double r = 2 * std::sqrt(-p / 3);
            // Rounding can push the argument slightly outside [-1, 1], where acos would return
            // NaN; the clamp prevents that.
            const double phi = std::acos(std::clamp(3 * q / (p * r), -1.0, 1.0)) / 3;
            for (int k = 0; k < 3; ++k)
                roots.push_back(F(r * std::cos(phi - 2 * std::numbers::pi * k / 3) - b / (3 * a)));
        }
    }
    for (float x : roots) {
        // Written as a negation so that a NaN root is skipped too. The test relies on QPower
        // ascending. Minima among the roots do no harm, since only a larger value replaces best.
        if (!(x >= QPower[0] && x <= QPower[4])) continue;
        const float atX = PowerWithEfficiencyOverHead(*this, viscosity, x);
        if (atX > best) best = atX;
    }
    return best;
}

}  // namespace korvane
