/*
 * Derives a pump's allowable flow range and its NPSH figure from a finished rating, which stays
 * unchanged.
 */
#include "korvane/hydraulics/RatingFigures.hpp"

#include <algorithm>

namespace korvane {

sFlowRange RatingFigures::AllowableFlow(const sPumpSpec& spec) {
    const double qbep = spec.QBEP;
    // With QBEP 100 and Qmax 110 the range is 30 to 110, since 120 would pass the curve's end.
    return {static_cast<float>(static_cast<double>(0.3f) * qbep),
            std::min(static_cast<float>(static_cast<double>(1.2f) * qbep), spec.Qmax)};
}

std::optional<float> RatingFigures::NPSHRequired(const std::string& type, const sPumpSpec& spec) {
    // The negated comparison also turns away NaN, which `NPSH <= 0` would let through.
    if (type == "SEW" || !(spec.NPSH > 0)) return std::nullopt;
    return spec.NPSH;
}

}  // namespace korvane
