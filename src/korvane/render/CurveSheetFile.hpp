#pragma once

#include <cstdint>
#include <string>

#include "korvane/Export.hpp"
#include "korvane/charts/CurveSheetPage.hpp"

namespace korvane {

// Writes a complete curve-sheet page to a file whose extension chooses the
// format: ".png" (raster), ".svg" (vector, text kept as text) or ".pdf"
// (vector).
class KORVANE_EXPORT CurveSheetFile {
public:
    // page Width px wide (PDF at 96 px per inch), Density kg/m3; an unknown
    // extension or a file that cannot be written throws FileError
    static void Write(const std::string& path, const sPump& pump, const sPumpSelector& selector, float Density,
                      std::int32_t Width = CurveSheetPage::DefaultWidth, const sCurveSheetOptions& options = {});
};

}  // namespace korvane
