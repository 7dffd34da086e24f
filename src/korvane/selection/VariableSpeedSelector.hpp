#pragma once

#include <cstddef>
#include <limits>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/selection/sSpeedSelectedPump.hpp"

namespace korvane {

// Selection of catalogue pumps driven at variable speed: each pump runs at the speed at which the chosen
// impeller meets the duty point.
class KORVANE_EXPORT VariableSpeedSelector {
public:
    // Every catalogue pump of the query's types and speeds that meets the duty point within the drive's
    // speed range, rated there and ranked best first; Density (kg/m3) serves the submersible impeller-type
    // filter only. With a `limit`, exactly the first `limit` of that ranking, of which only the best few are
    // kept while the catalogue is read.
    static std::vector<sSpeedSelectedPump> SelectPumps(const sPumpSelector& selector, float Density,
                                                       const sVariableSpeedQuery& query,
                                                       std::size_t limit = std::numeric_limits<std::size_t>::max());

    // Orders candidates without a defect before red ones, each group by efficiency at the duty point, highest
    // first, then by shaft power, lowest first; candidates alike in all three keep the order in which
    // the catalogue's rows were added.
    static void Rank(std::vector<sSpeedSelectedPump>& candidates);
};

}  // namespace korvane
