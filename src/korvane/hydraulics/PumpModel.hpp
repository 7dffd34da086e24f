#pragma once

#include <array>
#include <cstdint>

#include "korvane/PointF.hpp"
#include "korvane/hydraulics/sIndexSelector.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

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

    // Head quartic of curve i for the liquid.
    const Quartic& Liquid(std::size_t i) const { return liquid_[i]; }

    sIndexSelector BracketQH(float Q, float H) const;
    sIndexSelector BracketPower(float Q, float H) const;
    sIndexSelector BracketNPSH(float Q, float H) const;
    float TY(float Q, float H) const;
    float ImpellerSize(float Q, float H) const;
    Quartic WaterCoeff(float Q, float H) const;
    Quartic WaterCoeffPower(float Q, float H) const;
    float QBEP(float Q, float H) const;
    float HBEP(float Q, float H) const;
    float BEP(float Q, float H) const;
    PointF End(float Q, float H) const;
    float NPSH(float Q, float H) const;
    float NPSH_BEP(float Q, float H) const;
    float Power(float Q, float H, float Density) const;
    float Efficiency(float Q, float H) const;

private:
    struct Best {
        float QB = 0;
        float HB = 0;
        float EB = 0;
        sViscosityFactors f;
    };
    Best TrimmedBest(float Q, float H) const;
    template <typename Usable>
    sIndexSelector Bracket(float Q, float H, Usable usable) const;

    const sPump& pump_;
    float viscosity_;
    std::array<Quartic, 5> liquid_;
};

}  // namespace korvane
