#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Bitmap.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/host/Color.hpp"
#include "korvane/hydraulics/ChartScales.hpp"

namespace korvane {

struct sPump;

// Coverage charts: the areas a pump range covers on logarithmic flow and head
// axes, laid out for 720 x 460 pixels and scaled to the rectangle passed in.
// Flows m3/h, heads m, viscosity cSt, positions and sizes px.
class KORVANE_EXPORT Chart {
public:
    // Grid values of every logarithmic axis, in each axis's own unit.
    static const std::array<float, 72> QLines;

    // Reads the pumps of one type at the given speeds from the catalogue and draws their coverage chart on g,
    // which draws into bmp (the grid is toggled pixel by pixel on it). The first speed picks the colour family;
    // brightness 0.5 is neutral; bk is the background of bmp.
    static void DrawOverlappingCurves(Graphics& g, const std::string& type, std::span<const std::int32_t> speeds,
                                      float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y,
                                      std::int32_t Width, std::int32_t Height, float viscosity, float brightness,
                                      Color bk, Bitmap& bmp);
    // The same chart for pumps already read; familySpeed (rpm) picks the colour family.
    static void DrawOverlappingCurves(Graphics& g, std::vector<sPump> pumps, std::int32_t familySpeed, float qMax,
                                      float hMin, float hMax, std::int32_t x, std::int32_t y, std::int32_t Width,
                                      std::int32_t Height, float viscosity, float brightness, Color bk, Bitmap& bmp);
    // The same on the scales of one drawing, which it sets.
    static void DrawOverlappingCurves(Graphics& g, sChartScales& scales, std::vector<sPump> pumps,
                                      std::int32_t familySpeed, float qMax, float hMin, float hMax, std::int32_t x,
                                      std::int32_t y, std::int32_t Width, std::int32_t Height, float viscosity,
                                      float brightness, Color bk, Bitmap& bmp);
    // The pump areas of a chart, pumps already in painting order, and the strip that cuts them off left of the
    // plot: the chart without its grid, scales and model labels.
    static void DrawCoverageAreas(Graphics& g, const std::vector<sPump>& pumps, std::int32_t familySpeed, float qMax,
                                  float hMin, float hMax, std::int32_t x, std::int32_t y, std::int32_t Width,
                                  std::int32_t Height, float viscosity, float brightness, Color bk);
    static void DrawCoverageAreas(Graphics& g, sChartScales& scales, const std::vector<sPump>& pumps,
                                  std::int32_t familySpeed, float qMax, float hMin, float hMax, std::int32_t x,
                                  std::int32_t y, std::int32_t Width, std::int32_t Height, float viscosity,
                                  float brightness, Color bk);
    // Grid, scales in m3/h, m, ft, US and imperial gpm, labels and frame; the grid is toggled on bmp.
    static void DrawLogDiagrams(Graphics& g, Bitmap& bmp, float qMax, float hMin, float hMax, std::int32_t x,
                                std::int32_t y, std::int32_t Width, std::int32_t Height, Color bk);
    static void DrawLogDiagrams(Graphics& g, sChartScales& scales, Bitmap& bmp, float qMax, float hMin, float hMax,
                                std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height, Color bk);
    // One grid line of whole pixels: bColumn true for column `at` from row `from` to row `to`, false for row
    // `at` from column `from` to column `to`, both ends included.
    using GridLine = std::function<void(bool bColumn, std::int32_t at, std::int32_t from, std::int32_t to)>;
    // The same grid, scales, labels and frame on the scales of one drawing, which it sets, each grid line handed
    // to grid instead of toggled on a bitmap.
    static void DrawLogDiagrams(Graphics& g, sChartScales& scales, const GridLine& grid, float qMax, float hMin,
                                float hMax, std::int32_t x, std::int32_t y, std::int32_t Width, std::int32_t Height);

    // Sets the logarithmic chart scale for a coverage chart in the rectangle x, y, Width, Height.
    static void SetCoverageScaling(float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y,
                                   std::int32_t Width, std::int32_t Height);
    // The logarithmic scale of a coverage chart in the rectangle x, y, Width, Height.
    static sLogScale CoverageScale(float qMax, float hMin, float hMax, std::int32_t x, std::int32_t y,
                                   std::int32_t Width, std::int32_t Height);
    // Whether the m3/h label of flow q is shown on an axis running to qMax.
    static bool IsQPrintOk(float q, float qMax);
    // Whether pumps a and b exchange places when a stands before b in the painting order.
    static bool IsSwapNeeded(const sPump& a, const sPump& b);
    // Orders pumps for painting, largely descending speed, size and impeller, by exchange sort.
    static void SortForCoverage(std::vector<sPump>& pumps);
    // Fill colour of the pump at position k of n in painting order, for the family of speed (rpm).
    static Color GetCoverageColor(std::int32_t speed, std::int32_t k, std::int32_t n, float brightness);

    // Toggles the grid pixel (x, y): background becomes grey, anything else white.
    static void SetPixel(Bitmap& bmp, std::int32_t x, std::int32_t y, Color bk);
    // Toggles the column x from row y1 to row y2, both included.
    static void DrawLineX(Bitmap& bmp, std::int32_t x, std::int32_t y1, std::int32_t y2, Color bk);
    // Toggles the row y from column x1 to column x2, both included.
    static void DrawLineY(Bitmap& bmp, std::int32_t x1, std::int32_t x2, std::int32_t y, Color bk);
};

}  // namespace korvane
