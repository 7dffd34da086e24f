#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

struct sPump;
struct sPumpSelector;
struct sLinearScale;

// Lines of equal efficiency on a pump's head panel: each level's points on
// the impeller curves left and right of their best-efficiency points, joined
// from the largest impeller down on either side, labelled once.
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
    // the same on a given scale of the head panel
    static std::vector<std::vector<PointF>> Contours(const sLinearScale& scale, const sPump& pump,
                                                     const sPumpSelector& selector, std::int32_t Width,
                                                     const std::vector<float>& levels);
    // a level's label and the point on its line it names
    struct Label {
        std::string text;
        PointF at;
    };
    // draws the lines on a head panel Width px wide whose scale is set, leaving out levels that would lie
    // on a curve or about the duty point, and returns their labels
    static std::vector<Label> DrawLines(Graphics& g, const sPump& pump, const sPumpSelector& selector,
                                        std::int32_t Width);
    static std::vector<Label> DrawLines(Graphics& g, const sLinearScale& scale, const sPump& pump,
                                        const sPumpSelector& selector, std::int32_t Width);
    // draws the labels DrawLines returned, on a panel of Width x Height px
    static void DrawLabels(Graphics& g, const std::vector<Label>& labels, std::int32_t Width, std::int32_t Height);
    // draws the lines and their labels on a head panel of Width x Height px whose scale is set, before
    // its impeller curves, so that they lie beneath them; levels that would lie on a curve or about the
    // duty point are left out
    static void Draw(Graphics& g, const sPump& pump, const sPumpSelector& selector, std::int32_t Width,
                     std::int32_t Height);
    static void Draw(Graphics& g, const sLinearScale& scale, const sPump& pump, const sPumpSelector& selector,
                     std::int32_t Width, std::int32_t Height);
};

}  // namespace korvane
