#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sIndexSelector.hpp"
#include "korvane/hydraulics/sPumpCurve.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/hydraulics/sPumpSpec.hpp"
#include "korvane/hydraulics/sViscosityFactors.hpp"

namespace korvane {

class Graphics;
class SqlReader;
struct Pen;
struct SolidBrush;
struct sLabTestPoint;
struct sMotorSelected;
struct sMotorSelector;
struct sPumpDimensionOH;
struct sLinearScale;
struct sChartScales;
struct sTechnicalOH;

// One catalogue pump model at one running speed with its five impeller curves, index 0 the largest.
// Flows m3/h, heads and NPSH m, powers W, efficiencies %, viscosity cSt (1 = water), density kg/m3.
struct KORVANE_EXPORT sPump {
    std::string type;                      // type code: "OH1", "OH2", "OH3", "VS4" or "SEW"
    std::int32_t size1 = 0;                // first catalogue size number (stored only)
    std::int32_t size2 = 0;                // second catalogue size number (stored only)
    std::int32_t model1 = 0;               // first model number
    std::int32_t model2 = 0;               // second model number
    std::int32_t speed = 0;                // running speed, rpm
    std::string suffix;                    // model suffix; empty when none
    std::array<sPumpCurve, 5> pumpCurves;  // impeller curves, 0 the largest, 4 the smallest

    // Linear scale of the curve-sheet panels, written together by SetScales.
    static float minH;           // bottom of the vertical axis, panel unit
    static float maxH;           // top of the vertical axis, panel unit
    static float minQ;           // flow range start, m3/h (the mapping starts at 0)
    static float maxQ;           // flow at the right edge, m3/h
    static std::int32_t Width;   // plot width, px
    static std::int32_t Height;  // plot height, px

    // An empty pump with five empty curves pointing at it.
    sPump();
    // Copies and moves point the curves at the new pump.
    sPump(const sPump& other);
    sPump(sPump&& other) noexcept;
    sPump& operator=(const sPump& other);
    sPump& operator=(sPump&& other) noexcept;
    ~sPump() = default;

    // Refits the coefficients of the five curves, index 0 first.
    void ComputeCoeff();
    // Full name with speed, as OH1-32-160-A-2900.
    std::string GetPumpName() const;
    // Full name without speed, as OH1-32-160-A.
    std::string GetPumpNameWithoutSpeed() const;
    // Model text, as "OH1 32 – 160 A" (en dash); empty for an unknown type.
    std::string GetModel() const;
    // Nozzle specification text.
    std::string GetNozzleSpecification() const;
    // Path of the curve-sheet image under the current directory; empty when type is empty.
    std::string GetCurveSheetFileName() const;
    // Opens the curve-sheet image with the platform's viewer; nothing when type is empty.
    void ExecuteCurveSheet() const;

    // NPSH constant of the viscosity correction (0.1).
    static float GetA();

    // Index of the largest impeller curve with head data; 0 for a full pump and for a pump without curves.
    std::int32_t GetLargestCurve() const;
    // Index of the smallest impeller curve with head data; 4 for a full pump and for a pump without curves.
    std::int32_t GetSmallestCurve() const;
    // Diameter of the largest impeller with head data, mm; 0 for a pump without curves.
    float GetLargestImpSize() const;

    // Bracketing pair of head curves for (Q, H) and the liquid.
    sIndexSelector GetIndexSelectorQH(float Q, float H, float viscosity) const;
    // Bracketing pair among curves with head and power data.
    sIndexSelector GetIndexSelectorPower(float Q, float H, float viscosity) const;
    // Bracketing pair among curves with NPSH data, t by impeller diameter.
    sIndexSelector GetIndexSelectorNPSH(float Q, float H, float viscosity) const;
    // Position of (Q, H) between the smallest (0) and the largest (1) impeller.
    float GetTY(float Q, float H, float viscosity) const;
    // Position of the duty flow between points i1 and i2 of the curve interpolated with t between iMin and iMax.
    float GetTX(const sPumpSelector& selector, std::int32_t iMin, std::int32_t iMax, std::int32_t i1, std::int32_t i2,
                float t) const;
    // Diameter of the trimmed impeller through (Q, H).
    float GetImpellerSize(float Q, float H, float viscosity) const;
    // Interpolated water head quartic of the trimmed impeller, m.
    std::array<float, 5> GetCoeff(float Q, float H, float viscosity) const;
    // Interpolated water power quartic for the water duty point (Qw, Hw), kW.
    std::array<float, 5> GetCoeffPower(float Qw, float Hw) const;
    // Head at Q2 of the trimmed impeller through (Q1, H1), m.
    float GetH2(float Q1, float H1, float viscosity, float Q2) const;
    // Head at zero flow of the trimmed impeller, m.
    float GetShutoffHead(float Q, float H, float viscosity) const;
    // Head of the largest impeller at Q for the liquid, m (H not used).
    float GetHeadRiseToShutOff(float Q, float H, float viscosity) const;
    // Best-efficiency flow of the trimmed impeller, m3/h.
    float GetQBEP(float Q, float H, float viscosity) const;
    // Best-efficiency head of the trimmed impeller, m.
    float GetHBEP(float Q, float H, float viscosity) const;
    // Best efficiency of the trimmed impeller, %.
    float GetBEP(float Q, float H, float viscosity) const;
    // End-of-curve flow of the trimmed impeller, m3/h.
    float GetQEnd(float Q, float H, float viscosity) const;
    // End-of-curve head of the trimmed impeller, m.
    float GetHEnd(float Q, float H, float viscosity) const;
    // NPSH required at the duty point, m.
    float GetNPSH(float Q, float H, float viscosity) const;
    // NPSH required at the best-efficiency point of the trimmed impeller, m.
    float GetNPSH_BEP(float Q, float H, float viscosity) const;
    // Shaft power at the duty point, W.
    float GetPower(float Q, float H, float viscosity, float Density) const;
    // Efficiency at the duty point, capped by the best efficiency, %.
    float GetEfficiency(float Q, float H, float viscosity) const;
    // Power at zero flow of the trimmed impeller, W.
    float GetMinPower(float Q, float H, float viscosity, float Density) const;
    // Power at the end of the trimmed curve, W.
    float GetMaxPower(float Q, float H, float viscosity, float Density) const;
    // Same as GetMinPower, W.
    float GetMinPowerRated(float Q, float H, float viscosity, float Density) const;
    // Same as GetMaxPower, W.
    float GetMaxPowerRated(float Q, float H, float viscosity, float Density) const;
    // Lower end of the pump's power range for the power panel, W.
    float GetMinPowerRated(float viscosity, float Density) const;
    // Upper end of the pump's power range for the power panel, W.
    float GetMaxPowerRated(float viscosity, float Density) const;

    // Whether the curve envelope holds the duty point.
    bool IsInside(const sPumpSelector& selector) const;
    // Whether a trimmed impeller between the smallest and the largest curve passes through the duty point
    // (it may still lie beyond the end of the curves).
    bool HasTrimmedImpeller(const sPumpSelector& selector) const;
    // Rating at the duty point.
    sPumpSpec GetPumpSpec(const sPumpSelector& selector) const;
    // Rating at the duty point on the given bracketing pair.
    sPumpSpec GetPumpSpec(const sPumpSelector& selector, std::int32_t iMin, std::int32_t iMax) const;
    // Light rating; npsh is the NPSH available (m), -1 for no NPSH test.
    sPumpValue GetPumpValue(float Q, float H, float viscosity, float npsh) const;
    // Viscosity factors of the pump at the duty point; factors 1 when bViscosity is false.
    sViscosityFactors GetViscosityFactors(float Q, float H, bool bViscosity, float viscosity) const;
    // Rated shaft power at the duty point from its efficiency, W.
    float GetPowerRated(const sPumpSelector& selector, float Density) const;

    // catalogue storage (catalogue/)
    // Values of the 350 curve columns of a pump row, curve 0 first, each curve in column order.
    std::vector<float> SqlInsertCurves() const;
    // The same as (column name, value) pairs, each column named with its curve's number.
    std::vector<std::pair<std::string, float>> SqlUpdateCurves() const;
    // Fills the five curves from the current row of a catalogue reader.
    void SqlReadCurves(const SqlReader& reader);

    // pump types and translation (catalogue/)
    // Old-style name with speed, as OH1-32-160-2900 for a type without translation rows.
    std::string GetOldName() const;
    // Opens the catalogue document of the pump's type, without waiting; nothing when type is empty.
    void ExecuteCatalogue() const;
    // Opens the brochure of the pump's type, without waiting; nothing when type is empty.
    void ExecuteBrochure() const;

    // curve sheet: scales, axes, panels (charts/)
    // Stores the linear chart scale: flows minQ..maxQ m3/h (mapped from 0) and values minH..maxH over Width x _Height
    // px.
    static void SetScales(float minQ, float maxQ, float minH, float maxH, std::int32_t Width, std::int32_t _Height);
    // Plot column of flow q (m3/h), px from the plot's left edge.
    static float LinearFromQToX(float q);
    // Flow at plot column x, m3/h.
    static float LinearFromXToQ(std::int32_t x);
    // Plot row of vertical value h (panel unit), px from the plot's top.
    static float LinearFromHToY(float h);
    // Vertical value at plot row y, panel unit.
    static float LinearFromYToH(std::int32_t y);
    // Decade of n: the largest i from 5 down to -5 with 10^i <= n + 0.001, else -6.
    static std::int32_t GetBaseScalatorToStart(double n);
    // Major tick step for max spread over about divideNum steps (1, 2 or 5 times a decade).
    static double GetBigScalator(double max, double divideNum);
    // Minor tick step of a major step (a quarter of 2 x 10^i, else a fifth).
    static double GetSmallScalator(double BigScalator);
    // Axis top: one minor step above the next multiple of the minor step at or above max.
    static double GetMaxScalator(double max, double divideNum, double SmallScalator);
    // Axis bottom: one minor step below the multiple of the minor step at or below min.
    static double GetMinScalator(double min, double divideNum, double SmallScalator);
    // Frame of a linear panel: grids, labels, unit texts, right scale (ft or hp) and gallon scales; plot Width x Height
    // px.
    void DrawScalators(Graphics& g, std::int32_t Width, std::int32_t Height, float maxQ, float minP, float maxP,
                       float QS, float qs, float HS, float hs, const std::string& unitLeft,
                       const std::string& unitRight) const;
    // The same frame on the panel's own scale.
    void DrawScalators(Graphics& g, const sLinearScale& scale, std::int32_t Width, std::int32_t Height, float maxQ,
                       float minP, float maxP, float QS, float qs, float HS, float hs, const std::string& unitLeft,
                       const std::string& unitRight) const;
    // The flow title "m3/h" below a linear panel of plot Width x Height px.
    static void DrawFlowTitle(Graphics& g, std::int32_t Width, std::int32_t Height);
    // Head panel of the curve sheet for the selector's duty point; plot Width x Height px.
    void DrawRatedCurves(Graphics& g, std::int32_t Width, std::int32_t Height, const sPumpSelector& selector,
                         bool bStandardCurves, bool bInner, bool bRated, bool bWater, bool bEfficiencies, bool bImpSize,
                         bool bShowQmin, bool bShowQmax) const;
    // The same head panel, setting the linear scale of `scales` (one drawing's) instead of the process-wide one.
    void DrawRatedCurves(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                         const sPumpSelector& selector, bool bStandardCurves, bool bInner, bool bRated, bool bWater,
                         bool bEfficiencies, bool bImpSize, bool bShowQmin, bool bShowQmax) const;
    // One head quartic a..e (m) from flow q1 to q2 (m3/h) with efficiency marks eff (flow m3/h, efficiency %).
    static void DrawBinomial(Graphics& g, const Pen& pen, std::int32_t Width, std::int32_t Height, float a, float b,
                             float c, float d, float e, float q1, float q2, float impSize,
                             const std::vector<PointF>& eff, bool bShowEff, bool bImpsize);
    static void DrawBinomial(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t Width,
                             std::int32_t Height, float a, float b, float c, float d, float e, float q1, float q2,
                             float impSize, const std::vector<PointF>& eff, bool bShowEff, bool bImpsize);
    // The duty-point mark at the selector's flow (m3/h) and head (m).
    static void DrawSpot(Graphics& g, const Pen& pen, std::int32_t Width, std::int32_t Height,
                         const sPumpSelector& selector);
    static void DrawSpot(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t Width,
                         std::int32_t Height, const sPumpSelector& selector);
    // The area the pump covers with water, on the current linear scale.
    void DrawWaterCurve(Graphics& g, const sPumpSelector& selector) const;
    void DrawWaterCurve(Graphics& g, const sLinearScale& scale, const sPumpSelector& selector) const;
    // NPSH panel of the curve sheet; plot Width x Height px.
    void DrawNPSH(Graphics& g, std::int32_t Width, std::int32_t Height, const sPumpSelector& selector,
                  bool bStandardCurves, bool bInner, bool bRated, bool bImpSize) const;
    void DrawNPSH(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                  const sPumpSelector& selector, bool bStandardCurves, bool bInner, bool bRated, bool bImpSize) const;
    // Power panel of the curve sheet for a liquid of Density kg/m3; plot Width x Height px.
    void DrawPower(Graphics& g, std::int32_t Width, std::int32_t Height, const sPumpSelector& selector, float Density,
                   bool bStandardCurves, bool bRated, bool bInner, bool bImpSize) const;
    void DrawPower(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                   const sPumpSelector& selector, float Density, bool bStandardCurves, bool bRated, bool bInner,
                   bool bImpSize) const;
    // One stored power curve (kW) along the head quartic Hcoeff (m) from flow q1 to q2 (m3/h).
    void DrawPowerSingle(Graphics& g, const Pen& pen, std::int32_t Width, std::int32_t Height,
                         const std::array<float, 5>& Hcoeff, float viscosity, float Density, float q1, float q2,
                         float ImpSize, bool bImpSize) const;
    void DrawPowerSingle(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t Width,
                         std::int32_t Height, const std::array<float, 5>& Hcoeff, float viscosity, float Density,
                         float q1, float q2, float ImpSize, bool bImpSize) const;
    // The duty-point mark at the NPSH required (m) of the duty point.
    void DrawNPSHSpot(Graphics& g, const Pen& pen, std::int32_t Width, std::int32_t Height,
                      const sPumpSelector& selector) const;
    void DrawNPSHSpot(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t Width, std::int32_t Height,
                      const sPumpSelector& selector) const;
    // The duty-point mark at the shaft power (kW) of the duty point.
    void DrawPowerSpot(Graphics& g, const Pen& pen, std::int32_t Width, const sPumpSelector& selector,
                       float Density) const;
    void DrawPowerSpot(Graphics& g, const sLinearScale& scale, const Pen& pen, std::int32_t Width,
                       const sPumpSelector& selector, float Density) const;

    // coverage and lab charts (charts/)
    // Paints the pump's coverage area (largest to smallest impeller) on the log chart of the rectangle
    // x0, y0, Width, Height (px) for flows to maxQ (m3/h), heads minH..maxH (m) and the liquid's viscosity (cSt);
    // bDrawName adds the full name.
    void Draw(Graphics& g, const SolidBrush& brush, const Pen& pen, float maxQ, float maxH, float minH,
              std::int32_t Width, std::int32_t Height, std::int32_t x0, std::int32_t y0, bool bDrawName,
              float viscosity) const;
    // The same on the log scale of `scales` (one drawing's), which it sets.
    void Draw(Graphics& g, sChartScales& scales, const SolidBrush& brush, const Pen& pen, float maxQ, float maxH,
              float minH, std::int32_t Width, std::int32_t Height, std::int32_t x0, std::int32_t y0, bool bDrawName,
              float viscosity) const;
    // Writes the model label ("80-400-XL", "80-400-XL 2900" with bWithSpeed) left of and above the end of the
    // largest impeller's curve; bOnWhite writes it in a white box, which reads on any shade.
    void DrawPumpName(Graphics& g, float maxQ, float maxH, float minH, std::int32_t Width, std::int32_t Height,
                      std::int32_t x0, std::int32_t y0, float viscosity, bool bWithSpeed = false,
                      bool bOnWhite = false) const;
    void DrawPumpName(Graphics& g, sChartScales& scales, float maxQ, float maxH, float minH, std::int32_t Width,
                      std::int32_t Height, std::int32_t x0, std::int32_t y0, float viscosity, bool bWithSpeed = false,
                      bool bOnWhite = false) const;
    // Measured head curve (m against m3/h) with the guaranteed points and their tolerance ellipses, on a plot
    // Width x Height px; nothing is drawn for fewer than three points.
    static void DrawLabCurve(Graphics& g, std::int32_t Width, std::int32_t Height, const std::vector<PointF>& points,
                             const std::vector<sLabTestPoint>& LabTestPoints);
    static void DrawLabCurve(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                             const std::vector<PointF>& points, const std::vector<sLabTestPoint>& LabTestPoints);
    // Measured efficiency curve (% against m3/h); nothing is drawn for fewer than three points.
    static void DrawLabEfficiencyCurve(Graphics& g, std::int32_t Width, std::int32_t Height,
                                       const std::vector<PointF>& points,
                                       const std::vector<sLabTestPoint>& LabTestPoints);
    static void DrawLabEfficiencyCurve(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                                       const std::vector<PointF>& points,
                                       const std::vector<sLabTestPoint>& LabTestPoints);
    // Measured power curve (kW against m3/h); nothing is drawn for fewer than three points.
    static void DrawLabPowerCurve(Graphics& g, std::int32_t Width, std::int32_t Height,
                                  const std::vector<PointF>& points, const std::vector<sLabTestPoint>& LabTestPoints);
    static void DrawLabPowerCurve(Graphics& g, sChartScales& scales, std::int32_t Width, std::int32_t Height,
                                  const std::vector<PointF>& points, const std::vector<sLabTestPoint>& LabTestPoints);
    // Whether the measured head spline (tangent factor c) meets every tolerance box; false for fewer than
    // three points.
    static bool IsLabCurveAcceptable(const std::vector<PointF>& points, float c,
                                     const std::vector<sLabTestPoint>& LabTestPoints);
    // Whether the measured power (kW) where the head curve meets the line through PG (m3/h, m) keeps every
    // power tolerance; false for fewer than three points or a crossing outside the power points.
    static bool IsLabPowerCurveAcceptable(const std::vector<PointF>& points, float c,
                                          const std::vector<sLabTestPoint>& LabTestPoints,
                                          const std::vector<PointF>& hqPoints, PointF PG);
    // Flow (m3/h) where the measured head curve crosses the line from the origin through PG.
    static float LabFindIntersectionPointToHQ(const std::vector<PointF>& points, PointF PG);

    // motor sizing (equipment/)
    // The smallest catalogue motor of the requested class for this pump at the duty point; Error for a duty
    // point outside the curves, a shaft power that is not positive and finite or deratings that leave no
    // power; NotFoundError when no motor is large enough. A margin or rating that is no positive number is
    // ignored.
    sMotorSelected SelectMotor(const sMotorSelector& selector) const;
    // The motor of a rating chosen by the user ("15 kw") at a speed (rpm); Error for an unreadable or
    // non-positive rating, NotFoundError when no motor is large enough.
    sMotorSelected SelectRecommendedMotor(const std::string& AreaClassification, const std::string& RecommendedPower,
                                          std::int32_t speed) const;
    // Power margin for a shaft power in W: 1.25 below 22 kW, 1.15 below 55 kW, else 1.10.
    static float GetFS(float PBHP);
    // Temperature derating for a liquid temperature in degrees C: 1 below 40, then 0.75 % per degree less.
    static float GetFT(float temperature);
    // Altitude derating for a site altitude in m: 1 below 1000, then 23 % less per 3000 m.
    static float GetFA(float altitude);

    // construction lookups (equipment/)
    // Main dimensions of an OH1 or OH2 pump from its dimension row; zeros for other types or no row.
    sPumpDimensionOH GetPumpDimensionOH() const;
    // Bearing sizes of an OH1 or OH2 pump from its technical row; empty for other types or no row.
    sTechnicalOH GetTechnicalOH() const;
    // Weight of this VS4 pump for a pump length Hm in m, interpolated along the weight table; 0 when none.
    float GetWeightVS4(float Hm) const;

private:
    // Points every curve at this pump and numbers it.
    void AdoptCurves() noexcept;
};

}  // namespace korvane
