// Affinity scaling of a pump to another speed, and the speed at which an impeller meets a duty point.
#include "korvane/hydraulics/SpeedChange.hpp"

#include <algorithm>
#include <cmath>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

float F(double v) {
    return static_cast<float>(v);
}

// The powers r^k of a speed ratio that the polynomials' elements are scaled by, those from r^lowest to
// r^highest each computed once: a whole pump asks for a hundred of them, eleven distinct. Each is std::pow's,
// as if asked for where it is used.
class RatioPowers {
public:
    RatioPowers(double r, int lowest, int highest)
        : r_(r), lowest_(lowest), highest_(std::min(highest, lowest + static_cast<int>(kMost) - 1)) {
        for (int k = lowest_; k <= highest_; ++k) powers_[static_cast<std::size_t>(k - lowest_)] = std::pow(r, k);
    }
    double Ratio() const { return r_; }
    double operator()(int k) const {
        return k >= lowest_ && k <= highest_ ? powers_[static_cast<std::size_t>(k - lowest_)] : std::pow(r_, k);
    }

private:
    double r_;
    int lowest_, highest_;
    static constexpr std::size_t kMost = 11;
    std::array<double, kMost> powers_{};
};

// Multiplies each element of a polynomial, highest power first, so that p'(x) = k * p(x / r): the element of
// x^j gains r^(e - j), e being the exponent of k = r^e.
template <std::size_t N>
void ScalePolynomial(std::array<float, N>& c, const RatioPowers& r, int e) {
    for (std::size_t i = 0; i < N; ++i) {
        const int power = static_cast<int>(N - 1 - i);
        c[i] = F(c[i] * r(e - power));
    }
}

template <std::size_t N>
void ScalePoints(std::array<float, N>& values, double factor) {
    for (auto& v : values) v = F(v * factor);
}

// The head at the duty flow and the end flow of an impeller of a pump, for the selector's liquid.
struct ImpellerReach {
    float head = 0;     // m
    float endFlow = 0;  // m3/h
};

ImpellerReach Reach(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller) {
    const auto& small = pump.pumpCurves[static_cast<std::size_t>(impeller.Imin)];
    const auto& large = pump.pumpCurves[static_cast<std::size_t>(impeller.Imax)];
    const double t = impeller.t;
    const auto cMin = small.GetCoeffWithViscosityApplied(selector);
    const auto cMax = large.GetCoeffWithViscosityApplied(selector);
    std::array<float, 5> c{};
    for (std::size_t k = 0; k < 5; ++k) c[k] = F(cMin[k] + (static_cast<double>(cMax[k]) - cMin[k]) * t);
    const float qa = small.ConvertToViscosQ(selector, 4), qb = large.ConvertToViscosQ(selector, 4);
    return {Maths::ComputeNominal(c, selector.Q), PumpModel::Interpolate(qa, qb, impeller.t)};
}

bool ValidImpeller(const sIndexSelector& impeller) {
    return impeller.Imin >= 0 && impeller.Imin <= 4 && impeller.Imax >= 0 && impeller.Imax <= 4;
}

// A driven pump keeps its head in reserve in the speed it has left: the largest impeller at the highest
// speed is what the duty head is weighed against, and the ranking value and red mark follow.
void HeadReserveAtSpeed(sPumpSpec& spec, const sPump& atMaxSpeed, const sPumpSelector& selector) {
    const bool before = spec.DefectNotHExcessive5;
    const std::int32_t largest = atMaxSpeed.GetLargestCurve();
    spec.HMax = Reach(atMaxSpeed, selector, {largest, largest, 1.0f}).head;
    spec.DefectNotHExcessive5 = spec.HMax < F(1.1f * static_cast<double>(selector.H));
    spec.value = F(spec.value + 100.0 * (before ? 1 : 0) - 100.0 * (spec.DefectNotHExcessive5 ? 1 : 0));
    spec.bRed = PumpModel::AnyDefect(spec);
}

// Scales what the reach of an impeller reads of a curve: its flows, heads, best point and head polynomial.
// The fitted polynomials are scaled as they stand rather than refitted, so that a pump at its own speed keeps
// its coefficients bit for bit.
void ScaleHeadFields(sPumpCurve& c, const RatioPowers& powers) {
    const double r = powers.Ratio();
    const double r2 = r * r;
    ScalePoints(c.Q, r);
    ScalePoints(c.H, r2);
    c.QBEP = F(c.QBEP * r);
    c.HBEP = F(c.HBEP * r2);
    ScalePolynomial(c.Coeff, powers, 2);
}

double SpeedRatio(const sPump& pump, std::int32_t speed) {
    return static_cast<double>(speed) / pump.speed;
}

// A pump whose impeller is scaled to one speed after another, for the search: only the curves of the
// impeller and only what its reach reads of them, so that a step costs a few products and not a whole pump.
// The other curves stay as they are and must not be read.
class ImpellerAtSpeed {
public:
    ImpellerAtSpeed(const sPump& pump, const sIndexSelector& impeller)
        : pump_(pump), impeller_(impeller), scaled_(pump) {}

    const sPump& At(std::int32_t speed) {
        const RatioPowers r(SpeedRatio(pump_, speed), -2, 2);  // those of a head quartic
        Scale(impeller_.Imin, r);
        if (impeller_.Imax != impeller_.Imin) Scale(impeller_.Imax, r);  // one curve (the largest) once
        scaled_.speed = speed;
        return scaled_;
    }

private:
    void Scale(std::int32_t i, const RatioPowers& r) {
        const auto k = static_cast<std::size_t>(i);
        sPumpCurve& c = scaled_.pumpCurves[k];
        const sPumpCurve& from = pump_.pumpCurves[k];
        c.Q = from.Q;
        c.H = from.H;
        c.QBEP = from.QBEP;
        c.HBEP = from.HBEP;
        c.Coeff = from.Coeff;
        ScaleHeadFields(c, r);
    }

    const sPump& pump_;
    sIndexSelector impeller_;
    sPump scaled_;
};

// Whether the impeller of a pump, scaled to its speed, reaches the duty point: off the catalogue speed the
// comparison of heads stays strict, so that every speed found there is as it was.
bool Reaches(const sPump& atSpeed, std::int32_t catalogueSpeed, const sPumpSelector& selector,
             const sIndexSelector& impeller) {
    const ImpellerReach r = Reach(atSpeed, selector, impeller);
    const bool head =
        atSpeed.speed == catalogueSpeed ? SpeedChange::MeetsHead(r.head, selector.H) : r.head >= selector.H;
    return head && selector.Q <= r.endFlow;
}

}  // namespace

sPump SpeedChange::ScalePump(const sPump& pump, std::int32_t speed) {
    sPump scaled = pump;
    if (pump.speed <= 0 || speed <= 0) return scaled;
    const double r = SpeedRatio(pump, speed);
    const double r2 = r * r, r3 = r2 * r;
    const RatioPowers powers(r, -7, 3);  // those of the head and power quartics and the NPSH polynomial
    for (auto& c : scaled.pumpCurves) {
        ScaleHeadFields(c, powers);
        ScalePoints(c.QPower, r);
        ScalePoints(c.Power, r3);
        ScalePoints(c.QNPSH, r);
        ScalePoints(c.NPSH, r2);
        ScalePolynomial(c.CoeffPower, powers, 3);
        ScalePolynomial(c.NPSHCoeff, powers, 2);
    }
    scaled.speed = speed;
    return scaled;
}

bool SpeedChange::ReachesAtSpeed(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller,
                                 std::int32_t speed) {
    if (pump.speed <= 0 || speed <= 0 || !ValidImpeller(impeller)) return false;
    ImpellerAtSpeed scaled(pump, impeller);
    return Reaches(scaled.At(speed), pump.speed, selector, impeller);
}

sIndexSelector SpeedChange::GetImpeller(const sPump& pump, const sPumpSelector& selector, SpeedImpeller impeller) {
    if (impeller == SpeedImpeller::Largest) {
        const std::int32_t largest = pump.GetLargestCurve();
        return {largest, largest, 1.0f};
    }
    return pump.GetIndexSelectorQH(selector.Q, selector.H, PumpModel::LiquidViscosity(selector));
}

bool SpeedChange::MeetsHead(float head, float dutyHead) {
    return head >= dutyHead || static_cast<double>(head) >= dutyHead * (1.0 - kHeadTolerance);
}

float SpeedChange::GetImpellerHead(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller) {
    return ValidImpeller(impeller) ? Reach(pump, selector, impeller).head : 0.0f;
}

sSpeedRating SpeedChange::RateAtSpeed(const sPump& pump, const sPumpSelector& selector, SpeedImpeller impeller,
                                      std::int32_t minSpeed, std::int32_t maxSpeed) {
    // The trim is the fixed-speed rating's, so it needs the duty point inside the catalogue curves.
    if (impeller == SpeedImpeller::Trimmed && !pump.IsInside(selector)) return {};
    return RateAtSpeed(pump, selector, GetImpeller(pump, selector, impeller), minSpeed, maxSpeed);
}

sSpeedRating SpeedChange::RateAtSpeed(const sPump& pump, const sPumpSelector& selector, const sIndexSelector& impeller,
                                      std::int32_t minSpeed, std::int32_t maxSpeed) {
    sSpeedRating result;
    if (pump.speed <= 0 || maxSpeed < 1 || !ValidImpeller(impeller) ||
        Maths::IsZeroArray(pump.pumpCurves[static_cast<std::size_t>(impeller.Imax)].Coeff))
        return result;
    ImpellerAtSpeed scaled(pump, impeller);
    const auto reaches = [&](std::int32_t n) { return Reaches(scaled.At(n), pump.speed, selector, impeller); };
    const std::int32_t lo = std::max(minSpeed, 1);
    if (lo > maxSpeed) return result;
    if (!reaches(maxSpeed)) {
        result.Status = SpeedStatus::AboveMaxSpeed;
        return result;
    }
    if (minSpeed > 1 && reaches(lo)) {
        result.Status = SpeedStatus::BelowMinSpeed;
        return result;
    }
    // Head at a fixed flow rises with speed, and so does the end of the curve: the lowest speed that
    // reaches the point is found by halving the range.
    std::int32_t below = lo, at = maxSpeed;
    while (at - below > 1) {
        const std::int32_t mid = below + (at - below) / 2;
        (reaches(mid) ? at : below) = mid;
    }
    if (reaches(below)) at = below;
    // Rounding can leave the point a hair outside the envelope's other edges; a few rpm more settle it. One
    // curve encloses nothing: it meets the point where it reaches it.
    const bool oneCurve = pump.GetLargestCurve() == pump.GetSmallestCurve();
    // The head reserve reads only what the reach reads, of the largest curve the scaled pump has.
    sPump atMaxSpeed = pump;
    {
        const RatioPowers powers(SpeedRatio(pump, maxSpeed), -2, 2);
        for (sPumpCurve& c : atMaxSpeed.pumpCurves) ScaleHeadFields(c, powers);
        atMaxSpeed.speed = maxSpeed;
    }
    for (std::int32_t n = at; n <= std::min(maxSpeed, at + 3); ++n) {
        sPump scaled = ScalePump(pump, n);
        if (!oneCurve && !scaled.IsInside(selector)) continue;
        result.Status = SpeedStatus::Found;
        result.Speed = n;
        result.SpeedRatio = F(static_cast<double>(n) / pump.speed);
        result.bOverspeed = n > pump.speed;
        result.spec = scaled.GetPumpSpec(selector);
        HeadReserveAtSpeed(result.spec, atMaxSpeed, selector);
        result.pump = std::move(scaled);
        return result;
    }
    return result;
}

}  // namespace korvane
