#pragma once

#include <algorithm>
#include <cmath>

#include "korvane/Export.hpp"

namespace korvane {

// Walking an axis by repeated addition of a step, in double precision.
class KORVANE_EXPORT ScaleWalk {
public:
    // Calls f(v) for v = from, from + step, ... while v is not above to (an
    // accumulated rounding error of the additions does not lose the end);
    // stops early when f returns false. A step that is not positive, or that
    // would need more than 100000 values, walks nothing.
    template <class F>
    static void Walk(double from, double to, double step, F f) {
        if (!(step > 0) || !std::isfinite(from) || !std::isfinite(to) || (to - from) / step > 100000) return;
        const double slack = Tolerance(step, std::max(std::fabs(from), std::fabs(to)));
        for (double v = from; v <= to + slack; v += step)
            if (!f(v)) return;
    }
    // v / step lies within 0.001 of a whole number
    static bool IsMultiple(double v, double step) {
        const double q = v / step;
        return std::fabs(q - std::round(q)) <= 0.001;
    }
    // v and w are the same axis value, up to rounding of the additions and of the single-precision range ends
    static bool Same(double v, double w, double step) {
        return std::fabs(v - w) <= Tolerance(step, std::max(std::fabs(v), std::fabs(w)));
    }

private:
    // Double additions drift by far less than a millionth of a step, but a range end stored in single
    // precision may sit up to half a float step (about 6e-8 of its size) off the walked value.
    static double Tolerance(double step, double magnitude) {
        return std::min(std::fabs(step) * 0.25, std::max(std::fabs(step) * 1e-6, magnitude * 2.5e-7));
    }
};

}  // namespace korvane
