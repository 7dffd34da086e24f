// Performance of a pump between its measured impellers: bracketing, trimmed impeller, BEP, NPSH, power.
#include <algorithm>
#include <limits>

#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/ShaftPower.hpp"
#include "korvane/hydraulics/detail/PumpModel.hpp"
#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

// The library's internals, used here by their plain names.
using namespace detail;

namespace {

// Arithmetic runs in double and is rounded to float once at the end of a step; the explicit cast
// marks where.
float F(double v) {
    return static_cast<float>(v);
}

}  // namespace

// Builds a model for this one call. Code that needs several figures for one liquid can share a
// model instead, as GetMinPower does. The result holds the two bracketing curves and the fraction
// t between them.
sIndexSelector sPump::GetIndexSelectorQH(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).BracketQH(Q, H);
}

sIndexSelector sPump::GetIndexSelectorPower(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).BracketPower(Q, H);
}

sIndexSelector sPump::GetIndexSelectorNPSH(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).BracketNPSH(Q, H);
}

float sPump::GetTY(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).TY(Q, H);
}

float sPump::GetTX(const sPumpSelector& selector, std::int32_t iMin, std::int32_t iMax, std::int32_t i1,
                   std::int32_t i2, float t) const {
    // A curve index outside 0 to 4 gives NaN, which fails every ordered comparison, so callers
    // must test for it explicitly.
    if (iMin < 0 || iMin > 4 || iMax < 0 || iMax > 4) return std::numeric_limits<float>::quiet_NaN();
    const sPumpCurve& a = pumpCurves[static_cast<std::size_t>(iMin)];
    const sPumpCurve& b = pumpCurves[static_cast<std::size_t>(iMax)];
    // The flows at points i1 and i2 are each blended between the two curves by t. If they come to
    // 20 and 120 m3/h, a duty flow of 70 gives (70 - 20) / (120 - 20) = 0.5; a flow outside that
    // span gives less than 0 or more than 1.
    const float qa = PumpModel::Interpolate(a.ConvertToViscosQ(selector, i1), b.ConvertToViscosQ(selector, i1), t);
    const float qb = PumpModel::Interpolate(a.ConvertToViscosQ(selector, i2), b.ConvertToViscosQ(selector, i2), t);
    return F((static_cast<double>(selector.Q) - qa) / (static_cast<double>(qb) - qa));
}

float sPump::GetImpellerSize(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).ImpellerSize(Q, H);
}

std::array<float, 5> sPump::GetCoeff(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).WaterCoeff(Q, H);
}

// Takes water values, so the model is built for viscosity 1.
std::array<float, 5> sPump::GetCoeffPower(float Qw, float Hw) const {
    return PumpModel(*this, 1.0f).WaterCoeffPower(Qw, Hw);
}

// Follows the impeller rated for (Q1, H1) to another flow by evaluating its head quartic at Q2.
float sPump::GetH2(float Q1, float H1, float viscosity, float Q2) const {
    return Maths::ComputeNominal(GetCoeff(Q1, H1, viscosity), Q2);
}

float sPump::GetShutoffHead(float Q, float H, float viscosity) const {
    // Coefficients run from the fourth power down to the constant, so element 4 is the head at
    // zero flow.
    return GetCoeff(Q, H, viscosity)[4];
}

float sPump::GetHeadRiseToShutOff(float Q, float /*H*/, float viscosity) const {
    // Reads the largest impeller's head at Q itself; nothing is subtracted, and the duty head
    // plays no part.
    return Maths::ComputeNominal(pumpCurves[static_cast<std::size_t>(GetLargestCurve())].GetCoeff(viscosity), Q);
}

float sPump::GetQBEP(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).QBEP(Q, H);
}

float sPump::GetHBEP(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).HBEP(Q, H);
}

float sPump::GetBEP(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).BEP(Q, H);
}

float sPump::GetQEnd(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).End(Q, H).X;
}

float sPump::GetHEnd(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).End(Q, H).Y;
}

float sPump::GetNPSH(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).NPSH(Q, H);
}

float sPump::GetNPSH_BEP(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).NPSH_BEP(Q, H);
}

float sPump::GetPower(float Q, float H, float viscosity, float Density) const {
    return PumpModel(*this, viscosity).Power(Q, H, Density);
}

float sPump::GetEfficiency(float Q, float H, float viscosity) const {
    return PumpModel(*this, viscosity).Efficiency(Q, H);
}

float sPump::GetMinPower(float Q, float H, float viscosity, float Density) const {
    const PumpModel model(*this, viscosity);
    // The power is taken at zero flow, with the rated quartic's constant term as the head; no
    // search over the flows is made.
    return model.Power(0.0f, model.WaterCoeff(Q, H)[4], Density);
}

float sPump::GetMaxPower(float Q, float H, float viscosity, float Density) const {
    const PumpModel model(*this, viscosity);
    // Flow and head must come from the same end point, since the power is worked out from the
    // pair.
    const PointF end = model.End(Q, H);
    return model.Power(end.X, end.Y, Density);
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
    // Slots run from the largest impeller to the smallest, so counting down finds the smallest one
    // with power data; a zero first power value marks a slot without any.
    for (std::size_t i = 5; i-- > 0;) {
        const sPumpCurve& c = pumpCurves[i];
        if (c.Power[0] == 0.0f) continue;
        // The quartic gives kW for water at 1000 kg/m3, so multiplying by the density gives W
        // directly: 12 kW at 850 kg/m3 is 10200 W.
        const float a = F(static_cast<double>(c.CoeffPower[4]) * Density);
        // Viscosity enters only through the flow of the last curve point, where the same quartic
        // is evaluated.
        const float b =
            F(static_cast<double>(Maths::ComputeNominal(c.CoeffPower, c.ConvertToViscosQ(liquid, 4))) * Density);
        return std::min(a, b);
    }
    // No curve has power data.
    return 0.0f;
}

float sPump::GetMaxPowerRated(float viscosity, float Density) const {
    const sPumpCurve& c = pumpCurves[static_cast<std::size_t>(GetLargestCurve())];
    const float x = c.QPower[4];
    // Head and efficiency are read for water first, because the factors below are multipliers on
    // water values.
    const float h = c.GetH(x, 1.0f);
    const float e = c.GetEfficiency(x, 1.0f);
    const sViscosityFactors f = sPumpCurve::ComputeViscosityFactors(viscosity, c.QBEP, c.HBEP, F(c.BEP / 100.0), x,
                                                                    static_cast<float>(speed), 0.0f, GetA());
    // Efficiencies are percentages while the shaft power takes a fraction: 80 % with a factor of
    // 0.9 becomes 0.72.
    return ShaftPower::GetPBHP(F(static_cast<double>(x) * f.CQ), F(static_cast<double>(h) * f.CH), Density,
                               F(static_cast<double>(e) * f.Ceff / 100.0));
}

}  // namespace korvane
