/*
 * Turns the extremes of a panel's data into axis ranges. The major step comes from the span, the
 * minor step from the major one, and the ends last, because they are rounded with the minor step.
 */
#include "korvane/charts/AxisRules.hpp"

#include <algorithm>
#include <cmath>

#include "korvane/hydraulics/sPump.hpp"

namespace korvane {

sAxis AxisRules::Flow(double qTop) {
    sAxis a;
    a.Major = sPump::GetBigScalator(qTop, 4.5);
    a.Minor = sPump::GetSmallScalator(a.Major);
    a.Max = sPump::GetMaxScalator(qTop, 4.5, a.Minor) + 2 * a.Minor;
    a.Min = 0;
    return a;
}

sAxis AxisRules::Flow(const sPump& pump, const sPumpSelector& selector) {
    return Flow(FlowTop(pump, selector));
}

double AxisRules::FlowTop(const sPump& pump, const sPumpSelector& selector) {
    const auto end = [&](std::int32_t i) {
        return pump.pumpCurves[static_cast<std::size_t>(i)].ConvertToViscosQ(selector, 4);
    };
    const double top = std::max(end(pump.GetLargestCurve()), end(pump.GetSmallestCurve()));
    return pump.IsInside(selector) ? top : std::max(top, static_cast<double>(selector.Q));
}

sAxis AxisRules::Value(double top, double bottom, double divisor) {
    sAxis a;
    a.Major = sPump::GetBigScalator(top - bottom, divisor);
    a.Minor = sPump::GetSmallScalator(a.Major);
    a.Max = sPump::GetMaxScalator(top, divisor, a.Minor);
    a.Min = sPump::GetMinScalator(bottom, divisor, a.Minor);
    return a;
}

sAxis AxisRules::Flat(double value) {
    // A value of 0 has no span to derive a step from, so it takes 1. A value of -3 gives a span of
    // 6 and an axis that ends at 0.
    const double span = value == 0 ? 1 : 2 * std::fabs(value);
    sAxis a;
    a.Major = sPump::GetBigScalator(span, 4);
    a.Minor = sPump::GetSmallScalator(a.Major);
    // The 1e-9 absorbs rounding error when the span is a whole number of minor steps: a quotient
    // of 10.0000000001 gives 10 steps, not 11.
    const double end = std::ceil(span / a.Minor - 1e-9) * a.Minor;
    a.Min = value < 0 ? -end : 0;
    a.Max = value < 0 ? 0 : end;
    return a;
}

}  // namespace korvane
