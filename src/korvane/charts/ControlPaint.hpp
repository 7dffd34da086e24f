#pragma once

#include "korvane/Export.hpp"
#include "korvane/host/Color.hpp"

namespace korvane {

// Lighter and darker shades of a colour. Amount 0 leaves the colour as it is;
// each channel moves toward white (or black) by amount/(1 + amount) of the
// way, so larger amounts go further without ever reaching white or black.
// Alpha is kept.
class KORVANE_EXPORT ControlPaint {
public:
    // a lighter shade; amount >= 0, negative counts as 0
    static Color Light(Color color, float amount);
    // a darker shade; amount >= 0, negative counts as 0
    static Color Dark(Color color, float amount);
};

}  // namespace korvane
