#pragma once

#include <cstdint>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// Lengths of the linear panels, laid out for a reference plot of 532 x 283
// pixels and scaled to the plot size passed in.
class KORVANE_EXPORT PanelLayout {
public:
    // n reference pixels across a plot Width wide, px
    static float X(std::int32_t Width, double n) { return static_cast<float>(n * Width / 532.0); }
    // n reference pixels down a plot Height high, px
    static float Y(std::int32_t Height, double n) { return static_cast<float>(n * Height / 283.0); }
    // the panel margin left of the plot, px
    static float Margin(std::int32_t Width) { return X(Width, 35); }
    // "Arial" bold of size reference pixels, scaled to the plot width
    static Font Bold(std::int32_t Width, double size) {
        return Font{"Arial", X(Width, size), FontStyle::Bold, GraphicsUnit::Pixel};
    }
    // a pen of the colour, width reference pixels wide
    static Pen PenOf(Color color, std::int32_t Width, double width) { return Pen{color, X(Width, width)}; }
};

}  // namespace korvane
