#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"

namespace korvane {

// A sheet of paper a page is printed on, px at 96 per inch; 0 x 0 is no paper: the page keeps its own size.
struct KORVANE_EXPORT sPaper {
    double Width = 0;   // px
    double Height = 0;  // px

    // ISO A4, 210 x 297 mm
    static sPaper A4();
    // US Letter, 8.5 x 11 in
    static sPaper Letter();
    // "A4" or "Letter", in any case; an empty name is A4; Error for any other name
    static sPaper Named(const std::string& name);
    // whether the page goes on paper
    bool IsSet() const { return Width > 0 && Height > 0; }
};

// One page of a document: its size and what draws it from (0, 0).
struct KORVANE_EXPORT sDocumentPage {
    std::int32_t Width = 0;               // px
    std::int32_t Height = 0;              // px
    std::function<void(Graphics&)> Draw;  // draws the page
    sPaper Paper = {};                    // when set, the page is this size and the drawing is scaled to fit it
    double PaperMargin = 0;               // px of paper kept clear around a drawing scaled to fit, each side
};

// A document of several pages: one PDF with a page each, or one PNG or SVG file per page.
class KORVANE_EXPORT DocumentFile {
public:
    // The files the pages go to: the path itself for a ".pdf" (or a single page), else NAME-1.EXT,
    // NAME-2.EXT, ... beside it. An extension other than .pdf, .png or .svg is a FileError.
    static std::vector<std::string> PagePaths(const std::string& path, std::size_t count);
    // Writes every page into one PDF file at path; a page on paper is the paper's size, its drawing set in
    // the middle of the width, at the top margin, as large as the margins allow.
    static void WritePdf(const std::string& path, const std::vector<sDocumentPage>& pages);
    // Writes one page to a .png, .svg or .pdf file; FileError when it cannot be written.
    static void WritePage(const std::string& path, const sDocumentPage& page);
};

}  // namespace korvane
