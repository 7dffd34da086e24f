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
    static sDataSheet Build(const sProject& project, std::size_t index, const sItemRating& rating);
};

}  // namespace korvane
