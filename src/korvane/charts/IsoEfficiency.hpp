#pragma once

#include <cstdint>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

struct sPump;
struct sPumpSelector;

// Lines of equal efficiency on a pump's head panel: each level's points on
// the impeller curves left and right of their best-efficiency points, joined
// from the largest impeller down and back up, labelled once.
class KORVANE_EXPORT IsoEfficiency {
public:
    // colour of the lines and their labels
    static Color LineColor() { return Color::FromRgb(40, 90, 150); }
    // levels to draw, %, for a pump whose best efficiency is best (%): two
    // close to the best, then every 5 % down to 25 % below it
    static std::vector<float> Levels(float best);
    // the contour of each level through the stored curves, in panel pixels;
    // the head panel's linear scale must be set (DrawRatedCurves sets it)
    static std::vector<std::vector<PointF>> Contours(const sPump& pump, const sPumpSelector& selector,
                                                     std::int32_t Width, const std::vector<float>& levels);
    // draws the contours and their labels on the head panel just drawn by DrawRatedCurves with the same
    // Width and Height, px
    static void Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, std::int32_t Width,
                     std::int32_t Height);
};

}  // namespace korvane
