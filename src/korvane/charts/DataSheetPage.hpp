#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Export.hpp"
#include "korvane/charts/Graphics.hpp"
#include "korvane/charts/Picture.hpp"

namespace korvane {

// One section of a data sheet: rows of label and value, or a table with column titles.
struct KORVANE_EXPORT sDataSheetSection {
    std::string Heading;                         // section title, e.g. "Process data"
    std::vector<std::string> Columns;            // column titles of a table; empty for label and value rows
    std::vector<std::vector<std::string>> Rows;  // label and value, one text per column, or one note
    bool bWide = false;                          // spans the page instead of one of its two columns
    float RowHeight = 0;                         // least height of a table row, px on a page 900 px wide
    std::vector<float> ColumnWeights = {};       // share of the width of each table column; empty: the
                                                 // first column 2.2 shares, the others 1
};

// What a pump data sheet page shows, as texts ready to print.
struct KORVANE_EXPORT sDataSheet {
    std::string Title = "Pump data sheet";                        // heading of the page
    std::string Subtitle;                                         // beside the heading, e.g. the pump
    std::vector<std::pair<std::string, std::string>> TitleBlock;  // label and value boxes under the heading
    std::optional<Picture> Logo;                                  // the customer's logo, top right
    std::vector<sDataSheetSection> Sections;                      // in reading order
    std::string Footer;                                           // small print at the foot
};

// Where a laid-out data sheet put its text: every text box lies inside one of the cells.
struct KORVANE_EXPORT sDataSheetLayout {
    float Height = 0;               // page height used, px
    std::vector<RectangleF> Cells;  // every ruled cell, px
};

// A pump maker's data sheet: a title block, then the sections in two columns with the wide tables below.
// Text that does not fit its cell first shrinks a little, then wraps; a cell grows to hold its lines, so
// no text ever crosses a rule.
class KORVANE_EXPORT DataSheetPage {
public:
    // page width used when none is given, px (A4 at 96 px per inch is about 794 x 1123)
    static constexpr std::int32_t DefaultWidth = 900;
    // the shortest page, px: A4 proportions
    static std::int32_t MinimumHeight(std::int32_t Width = DefaultWidth);

    // Lays the sheet out with g's text measurement without drawing.
    static sDataSheetLayout Layout(Graphics& g, const sDataSheet& sheet, std::int32_t Width = DefaultWidth);
    // Draws the sheet with its top-left corner at (0, 0); the page is at least MinimumHeight tall.
    static sDataSheetLayout Draw(Graphics& g, const sDataSheet& sheet, std::int32_t Width = DefaultWidth);

    // The sheet printed on pages PageHeight px tall: a row that would cross the foot of a page starts
    // the next page, below the header band repeated there. Number of pages it takes.
    static std::int32_t PageCount(Graphics& g, const sDataSheet& sheet, std::int32_t Width, std::int32_t PageHeight);
    // Draws page Index (from 0) of the sheet so printed, its top-left corner at (0, 0).
    static void DrawPage(Graphics& g, const sDataSheet& sheet, std::int32_t Width, std::int32_t PageHeight,
                         std::int32_t Index);
};

}  // namespace korvane
