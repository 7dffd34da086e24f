#pragma once

#include <cstdint>

#include "korvane/Export.hpp"

namespace korvane {

// A bracketing pair of impeller curves and the duty point's place between them.
struct KORVANE_EXPORT sIndexSelector {
    std::int32_t Imin = 0;  // index of the smaller impeller (higher index)
    std::int32_t Imax = 0;  // index of the next larger impeller with data (lower index)
    float t = 0;            // 0 on curve Imin, 1 on curve Imax
};

}  // namespace korvane
