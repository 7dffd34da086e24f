#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "korvane/charts/Graphics.hpp"

namespace korvane::detail {

// Colours the curve sheet and the pages built on it share.
inline constexpr Color kSheetNavy = Color::FromRgb(0, 51, 102);     // title bar, captions
inline constexpr Color kSheetBand = Color::FromRgb(232, 236, 242);  // caption bands, shaded headings
inline constexpr Color kSheetLabelGrey = Color::FromRgb(90, 90, 90);

// Arial of px pixels.
inline Font Arial(double px, FontStyle style = FontStyle::Regular) {
    return Font{"Arial", static_cast<float>(px), style, GraphicsUnit::Pixel};
}

// Everything a page places, from its width.
struct SheetLayout {
    double s = 1;             // page width / 900
    float margin = 0;         // page margin, px
    std::int32_t plotW = 0;   // plot width shared by the three panels, px
    std::int32_t headH = 0;   // plot height of the head panel, px
    std::int32_t smallH = 0;  // plot height of the NPSH and power panels, px
    float titleH = 0;         // title block height, px
    float bandH = 0;          // caption band above each panel, px

    explicit SheetLayout(std::int32_t width) {
        s = width / 900.0;
        margin = static_cast<float>(std::round(24 * s));
        // A panel needs 35/532 of its plot width left of the plot and about 75/532 right of it.
        plotW = static_cast<std::int32_t>((width - 2 * margin) / (1 + 110.0 / 532.0));
        headH = static_cast<std::int32_t>(std::lround(plotW * 283.0 / 532.0));
        // The smaller panels keep their text at 0.7 of the head panel's size.
        smallH = static_cast<std::int32_t>(std::ceil(plotW * 0.7 * 283.0 / 532.0)) + 1;
        titleH = static_cast<float>(std::round(150 * s));
        bandH = static_cast<float>(std::round(22 * s));
    }
    // room above a plot for the gallon scales, px
    float Above(std::int32_t h) const { return static_cast<float>(40.0 * h / 283.0 + 8 * s); }
    // room below a plot for the flow labels and title, px
    float Below(std::int32_t h) const {
        return static_cast<float>(18.0 * h / 283.0 + 12.0 * plotW / 532.0 * 1.3 + 10 * s);
    }
    float Block(std::int32_t h) const { return bandH + Above(h) + static_cast<float>(h) + Below(h); }
    float LegendH() const { return static_cast<float>(std::round(26 * s)); }
    float Height() const {
        return static_cast<float>(2 * margin + titleH + 10 * s + Block(headH) + 2 * Block(smallH) + LegendH());
    }
};

// A caption band across the page above a panel, with an optional note at its right end that always stays on
// one line; returns the band's bottom.
float DrawBand(Graphics& g, const SheetLayout& lay, std::int32_t width, float top, const std::string& caption,
               const std::string& note);

}  // namespace korvane::detail
