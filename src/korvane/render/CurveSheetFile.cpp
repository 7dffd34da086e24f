/*
 * Checks the extension and the page width, then passes one page to DocumentFile::WritePage, whose
 * callback draws the curve sheet on whichever surface that chooses. Both checks throw before any
 * file is opened.
 */
#include "korvane/render/CurveSheetFile.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "korvane/Error.hpp"
#include "korvane/render/DocumentFile.hpp"

namespace korvane {

void CurveSheetFile::Write(const std::string& path, const sPump& pump, const sPumpSelector& selector, float Density,
                           std::int32_t Width, const sCurveSheetOptions& options) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".png" && ext != ".svg" && ext != ".pdf")
        throw FileError(path, "the curve sheet is written as .png, .svg or .pdf, not '" + ext + "'");
    // Both limits are allowed: 200 and 10000 pass, 199 and 10001 throw.
    if (Width < 200 || Width > 10000) throw FileError(path, "page width must be 200 to 10000 pixels");
    // The lambda captures by reference, which holds because WritePage runs it before returning.
    DocumentFile::WritePage(path, sDocumentPage{Width, CurveSheetPage::PageHeight(Width), [&](Graphics& g) {
                                                    CurveSheetPage::Draw(g, pump, selector, Density, Width, options);
                                                }});
}

}  // namespace korvane
