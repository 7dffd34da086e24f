#pragma once

#include <cstddef>

#include "korvane/Export.hpp"
#include "korvane/charts/DataSheetPage.hpp"
#include "korvane/project/ItemRating.hpp"
#include "korvane/project/sProject.hpp"

namespace korvane {

// The data sheet of one pump item of a project, as texts for DataSheetPage.
class KORVANE_EXPORT ItemDataSheet {
public:
    // Section headings, in the order the sheet shows them.
    static const std::vector<std::string>& Headings();
    // The sheet of item `index` (0-based) rated as `rating` says; the logo is left for the caller to load.
    // The customer's copy words the rating's findings as operating notes and leaves fields nobody set
    // blank; the internal copy names the defect flags and shows every computed figure.
    static sDataSheet Build(const sProject& project, std::size_t index, const sItemRating& rating,
                            bool bInternal = false);
    // The mains frequency a speed runs at, 50 or 60 Hz, from the synchronous speed just above it; 0 when
    // the speed fits neither.
    static std::int32_t Frequency(std::int32_t speed);
};

}  // namespace korvane
