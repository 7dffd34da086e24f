#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/hydraulics/sPumpSelector.hpp"
#include "korvane/selection/sOverlappingMinMax.hpp"
#include "korvane/selection/sRankedCandidate.hpp"
#include "korvane/selection/sSelectedPump.hpp"

namespace korvane {

class CandidateRanking;
class ListView;
struct sCatalogueOrder;

// Selection and ranking of catalogue pumps for a duty point.
class KORVANE_EXPORT PumpSelector {
public:
    // Every catalogue pump of the query's types and speeds whose envelope holds the duty point, rated and
    // ranked best first; Density (kg/m3) serves the power of the submersible impeller-type filter only.
    static std::vector<sSelectedPump> SelectPumps(const sPumpSelector& selector, float Density);
    // Exactly the first `limit` of that ranking, of which only the best few are kept while the catalogue is read.
    static std::vector<sSelectedPump> SelectPumps(const sPumpSelector& selector, float Density, std::size_t limit);

    // The same selection as a list that names each candidate instead of holding its pump, and with its
    // shaft power for the liquid's density (kg/m3): exactly the first `limit` candidates of SelectPumps, of
    // which only the best `limit` are ever kept while the catalogue is read.
    static std::vector<sRankedCandidate> SelectRanked(const sPumpSelector& selector, float Density, std::size_t limit);

    // The same for many queries in one pass over the catalogue, each with its liquid's density (kg/m3): for
    // each query the list SelectRanked gives it alone.
    static std::vector<std::vector<sRankedCandidate>> SelectRanked(const std::vector<sPumpSelector>& selectors,
                                                                   const std::vector<float>& densities,
                                                                   std::size_t limit);

    // Rates a pump as a candidate of the query and offers it to a ranking under its catalogue order, as
    // SelectRanked does; nothing when the impeller-type filter passes it over.
    static void OfferCandidate(const sPump& pump, const sPumpSelector& selector, float Density, sCatalogueOrder order,
                               CandidateRanking& ranking);

    // Shows the selection in a host list: one item per candidate, named by pump, dark red when a defect is set.
    static void FillListBox(ListView& listView, const sPumpSelector& selector, float Density);

    // Flow (m3/h) and head (m) ranges of the catalogue pumps of these types and speeds (rpm); the lowest head
    // also takes the end of the smallest impeller converted for the viscosity (cSt).
    static sOverlappingMinMax GetOverlappingCurvesMinMax(const std::vector<std::string>& types,
                                                         const std::vector<std::int32_t>& speeds, float viscosity);

    // Whether a pump passes the impeller-type filter of the query: any pump but a submersible one, and a
    // submersible one that lists the type wanted (or whose technical row cannot be read). Reads the catalogue.
    static bool PassesImpellerFilter(const sPump& pump, const sPumpSelector& selector, float Density);

    // Orders candidates by value, highest first, by pairwise exchange: equal values keep no guaranteed order.
    static void Rank(std::vector<sSelectedPump>& candidates);

    // Whether a submersible pump offers the query's impeller type ("All" for any), judged from its technical
    // row for the shaft power at the duty point; a pump without a readable row passes.
    static bool HasImpellerType(const sPump& pump, const sPumpSelector& selector, float Density);

    // Rates a pump whose envelope holds the duty point as a candidate of the query, as a selection rates it:
    // false, with `candidate` untouched, when the impeller-type filter passes it over (which reads the
    // catalogue for a submersible pump). Density (kg/m3) serves that filter only.
    static bool RateCandidate(const sPump& pump, const sPumpSelector& selector, float Density,
                              sSelectedPump& candidate);
};

}  // namespace korvane
