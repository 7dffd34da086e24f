#pragma once

#include "korvane/Export.hpp"

namespace korvane {

struct sPump;
struct sPumpSelector;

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
    // Largest flow the panels of a pump's sheet show, m3/h: the end of its largest or smallest curve for
    // the selector's liquid, or the duty flow when the duty point lies outside the curves, so that it shows.
    static double FlowTop(const sPump& pump, const sPumpSelector& selector);
    // The flow axis of a pump's sheet: Flow of FlowTop.
    static sAxis Flow(const sPump& pump, const sPumpSelector& selector);
    // Value axis for the data's extremes with the given divisor of the span.
    static sAxis Value(double top, double bottom, double divisor);
    // Spans below this are flat: their steps could not be told apart in labels of two decimals.
    static constexpr double FlatSpan = 0.01;
    // Axis for data that does not vary: from 0 to twice the value (0 to 1 for a value of 0), about four
    // major steps; the value lies in the middle.
    static sAxis Flat(double value);
};

}  // namespace korvane
