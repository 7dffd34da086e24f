#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// One page of a document: its size and what draws it from (0, 0).
struct KORVANE_EXPORT sDocumentPage {
    std::int32_t Width = 0;               // px
    std::int32_t Height = 0;              // px
    std::function<void(Graphics&)> Draw;  // draws the page
};

// A document of several pages: one PDF with a page each, or one PNG or SVG file per page.
class KORVANE_EXPORT DocumentFile {
public:
    // The files the pages go to: the path itself for a ".pdf" (or a single page), else NAME-1.EXT,
    // NAME-2.EXT, ... beside it. An extension other than .pdf, .png or .svg is a FileError.
    static std::vector<std::string> PagePaths(const std::string& path, std::size_t count);
    // Writes every page into one PDF file at path.
    static void WritePdf(const std::string& path, const std::vector<sDocumentPage>& pages);
    // Writes one page to a .png, .svg or .pdf file; FileError when it cannot be written.
    static void WritePage(const std::string& path, const sDocumentPage& page);
};

}  // namespace korvane
