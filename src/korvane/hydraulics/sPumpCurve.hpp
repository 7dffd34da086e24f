#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/PointF.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sViscosityFactors.hpp"

namespace korvane {

struct sPump;

// The measured performance of one impeller diameter at the pump's speed, with its fitted polynomials.
// Flows m3/h, heads and NPSH m, power points kW for water, efficiencies %.
struct KORVANE_EXPORT sPumpCurve {
    float ImpSize = 0;                  // impeller diameter; 0 on an empty curve slot
    std::array<float, 10> QNPSH{};      // flows of the NPSH points, m3/h
    std::array<float, 10> NPSH{};       // NPSH required at those flows, m
    float ImpSizeNPSH = 0;              // impeller diameter the NPSH points were measured at
    std::array<float, 10> NPSHCoeff{};  // NPSH polynomial, highest power first, filled from the right
    std::array<float, 5> QPower{};      // flows of the power points, m3/h
    std::array<float, 5> Power{};       // shaft power at those flows, kW
    std::array<float, 5> CoeffPower{};  // power quartic, kW
    std::array<float, 5> Q{};           // flows of the head points, ascending, m3/h; Q[4] is the end of the curve
    std::array<float, 5> H{};           // heads at those flows, m
    std::array<float, 5> Coeff{};       // head quartic, m
    float QBEP = 0;                     // best-efficiency flow (catalogue), m3/h
    float HBEP = 0;                     // best-efficiency head (catalogue), m
    float BEP = 0;                      // best efficiency (catalogue), %
    sPump* Parent = nullptr;            // the pump that owns the curve (not owned)
    std::int32_t NumCurve = 0;          // index of the curve in its pump, 0 (largest) to 4

    // Fits Coeff, CoeffPower and NPSHCoeff through the points.
    void ComputeCoeff();
    // NPSH required for water at Q (m3/h), m; 1.0 for "SEW" pumps.
    float GetNPSH(float Q) const;
    // Number of NPSH points in use (index of the first (0, 0) pair, 10 if none).
    std::int32_t GetNumNPSHPoints() const;

    // catalogue storage (catalogue/)
    // Values of this curve's 70 columns in column order, 0 for the five Efficiency columns.
    std::vector<float> SqlInsertCurves() const;
    // The same as (column name, value) pairs, each name prefixed "Curve" + i + "_".
    std::vector<std::pair<std::string, float>> SqlUpdateCurves(std::int32_t i) const;
    // Reads curve i's columns of the reader's current row; the Efficiency columns are not read.
    void SqlReadCurves(const class SqlReader& reader, std::int32_t i);

    // Specific speed N * sqrt(QBEP / 3600) / HBEP^0.75 (QBEP m3/h, HBEP m, N rpm).
    static float GetSpecificSpeed(float QBEP, float HBEP, float N);
    // Viscosity parameter B of the correction (viscosity cSt, QBEP m3/h, HBEP m, N rpm).
    static float GetViscosityParameter(float viscosity, float QBEP, float HBEP, float N);
    // Viscosity factors for a best-efficiency point (QBEP m3/h, HBEP m, Beff fraction) at flow Q,
    // speed N (rpm), NPSH at the best-efficiency point NPSH_BEP (m) and NPSH constant A.
    static sViscosityFactors ComputeViscosityFactors(float viscosity, float QBEP, float HBEP, float Beff, float Q,
                                                     float N, float NPSH_BEP, float A);
    // Factors of this curve at flow Q (m3/h) for viscosity (cSt).
    sViscosityFactors ComputeViscosityFactors(float viscosity, float Q) const;
    // A (flow m3/h, head m) point converted to the liquid; unchanged for water or uncertain factors.
    PointF ConvertToViscos(PointF point, float viscosity) const;
    // Flow of head point index for the selector's liquid, m3/h.
    float ConvertToViscosQ(const sPumpSelector& selector, std::int32_t index) const;
    // Head of head point index for the selector's liquid, m.
    float ConvertToViscosH(const sPumpSelector& selector, std::int32_t index) const;
    // Best efficiency for the selector's liquid, %.
    float ConvertToViscosEff(const sPumpSelector& selector) const;
    // Water efficiency at head point index converted for the selector's liquid (factors at that flow), %.
    float ConvertToViscosEff(const sPumpSelector& selector, std::int32_t index) const;
    // Head quartic for viscosity (cSt), m; the stored Coeff for water.
    std::array<float, 5> GetCoeffWithViscosityApplied(float viscosity) const;
    // Head quartic for the selector's liquid, m.
    std::array<float, 5> GetCoeffWithViscosityApplied(const sPumpSelector& selector) const;
    // NPSH required at Q (m3/h) for viscosity (cSt), m.
    float GetNPSH(float Q, float viscosity) const;
    // NPSH required at Q (m3/h) for the selector's liquid, m.
    float GetNPSH(float Q, const sPumpSelector& selector) const;
    // Head at Q (m3/h) for viscosity (cSt), m.
    float GetH(float Q, float viscosity) const;
    // Head quartic for viscosity (cSt), m (same as GetCoeffWithViscosityApplied).
    std::array<float, 5> GetCoeff(float viscosity) const;
    // Efficiency at Q (m3/h) for viscosity (cSt), %.
    float GetEfficiency(float Q, float viscosity) const;
    // Shaft power at Q (m3/h) for viscosity (cSt) and Density (kg/m3), W.
    float GetPower(float Q, float viscosity, float Density) const;
    // Power at the last power point, factor Ceff/CH, W (Density not used).
    float GetMaxPower(float viscosity, float Density) const;
    // Power at the first power point, factor Ceff/CH, W (Density not used).
    float GetMinPower(float viscosity, float Density) const;
    // Largest power along the measured power curve (stationary points between the first and last power
    // points, or the last point), on the scale of GetMaxPower, W.
    float GetRealMaxPower(float viscosity, float Density) const;
};

}  // namespace korvane
