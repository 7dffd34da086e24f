#pragma once

#include "korvane/Export.hpp"

namespace korvane {

// One axis of a linear panel: its range and its major and minor steps.
struct KORVANE_EXPORT sAxis {
    double Min = 0;    // axis bottom (0 for flow), axis unit
    double Max = 0;    // axis top, axis unit
    double Major = 0;  // labelled step, axis unit
    double Minor = 0;  // grid step, axis unit
};

// The two recipes the linear panels build their axes with, from the tick-step
// rules of sPump (GetBigScalator and the others).
class KORVANE_EXPORT AxisRules {
public:
    // Flow axis from 0 for the largest flow to show, m3/h: three minor steps
    // beyond the next multiple of the minor step.
    static sAxis Flow(double qTop);
    // Value axis for the data's extremes with the given divisor of the span.
    static sAxis Value(double top, double bottom, double divisor);
};

}  // namespace korvane
