#include "korvane/charts/AxisRules.hpp"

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

sAxis AxisRules::Value(double top, double bottom, double divisor) {
    sAxis a;
    a.Major = sPump::GetBigScalator(top - bottom, divisor);
    a.Minor = sPump::GetSmallScalator(a.Major);
    a.Max = sPump::GetMaxScalator(top, divisor, a.Minor);
    a.Min = sPump::GetMinScalator(bottom, divisor, a.Minor);
    return a;
}

}  // namespace korvane
