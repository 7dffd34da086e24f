#pragma once

#include <array>
#include <cstdint>

#include "korvane/PointF.hpp"
#include "korvane/hydraulics/sIndexSelector.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane::detail {

// One evaluation of a pump for one liquid. The head quartics for the liquid are fitted once and shared
// by every step of one operation; a model lives only for the duration of that operation.
// Flows m3/h, heads and NPSH m, powers W, efficiencies %, viscosity cSt, density kg/m3.
class PumpModel {
public:
    using Quartic = std::array<float, 5>;

    PumpModel(const sPump& pump, float viscosity);

    // The value between curve a (t = 0) and curve b (t = 1): a*(1 - t) + b*t.
    static float Interpolate(float a, float b, float t);
    // Whether t places a point on or between two curves (false for NaN).
    static bool InBand(float t) { return t >= 0.0f && t <= 1.0f; }
    // The viscosity a query is rated for, cSt: without the viscosity flag it is a water query, whatever its
    // viscosity field still holds.
    static float LiquidViscosity(const sPumpSelector& selector) {
        return selector.bViscosity ? selector.viscosity : 1.0f;
    }
    // Whether a rating record (sPumpSpec, sPumpValue) carries any defect flag, which marks it red.
    template <typename Rating>
    static bool AnyDefect(const Rating& r) {
        return r.DefectNPSH || r.DefectAllowableRegion || r.DefectPreferedRegion || r.DefectFreelanceQH ||
               r.DefectNotHExcessive5 || r.DefectViscosityRange || r.DefectOverLargest;
    }

    // Head quartic of curve i for the liquid.
    const Quartic& Liquid(std::size_t i) const { return liquid_[i]; }
    // Head quartics of the largest and the smallest curve with data for the liquid.
    const Quartic& Largest() const { return liquid_[static_cast<std::size_t>(largest_)]; }
    const Quartic& Smallest() const { return liquid_[static_cast<std::size_t>(smallest_)]; }

    // The operations of the same names of sPump, for this model's liquid.
    sIndexSelector BracketQH(float Q, float H) const;     // GetIndexSelectorQH
    sIndexSelector BracketPower(float Q, float H) const;  // GetIndexSelectorPower
    sIndexSelector BracketNPSH(float Q, float H) const;   // GetIndexSelectorNPSH
    float TY(float Q, float H) const;                     // GetTY
    float ImpellerSize(float Q, float H) const;           // GetImpellerSize
    Quartic WaterCoeff(float Q, float H) const;           // GetCoeff, m
    Quartic WaterCoeffPower(float Q, float H) const;      // GetCoeffPower (bracket on this liquid), kW
    float QBEP(float Q, float H) const;                   // GetQBEP, m3/h
    float HBEP(float Q, float H) const;                   // GetHBEP, m
    float BEP(float Q, float H) const;                    // GetBEP, %
    PointF End(float Q, float H) const;                   // GetQEnd (X, m3/h) and GetHEnd (Y, m)
    float NPSH(float Q, float H) const;                   // GetNPSH, m
    float NPSH_BEP(float Q, float H) const;               // GetNPSH_BEP, m
    float Power(float Q, float H, float Density) const;   // GetPower, W
    float Efficiency(float Q, float H) const;             // GetEfficiency, %
    // The water power quartic (kW against m3/h) that Power evaluates at the water-equivalent flow of (Q, H).
    Quartic PowerQuartic(float Q, float H) const;
    // Whether any correction factor the rating at (Q, H) rests on lies outside the method's range: those of
    // a curve with data (its points then keep the water values), of the trimmed best-efficiency point, or
    // of the water best-efficiency point the power is corrected with. Never for water.
    bool OutsideViscosityRange(float Q, float H) const;

private:
    struct Best {
        float QB = 0;
        float HB = 0;
        float EB = 0;
        sViscosityFactors f;
    };
    Best TrimmedBest(float Q, float H) const;
    // Factors of this model's liquid at the water model's best-efficiency point, which corrects the power.
    sViscosityFactors WaterBestFactors(const PumpModel& water, float Q, float H) const;
    // The factors Power corrects with at (Q, H): all 1 for water.
    sViscosityFactors PowerFactors(const PumpModel& water, float Q, float H) const;
    // A quartic of the bracketing pair s, coefficient by coefficient interpolated with its t.
    Quartic Blend(const sIndexSelector& s, const Quartic sPumpCurve::*quartic) const;
    template <typename Usable>
    sIndexSelector Bracket(float Q, float H, Usable usable) const;

    const sPump& pump_;
    float viscosity_;
    std::array<Quartic, 5> liquid_;
    std::int32_t largest_ = 0;
    std::int32_t smallest_ = 4;
};

}  // namespace korvane::detail
