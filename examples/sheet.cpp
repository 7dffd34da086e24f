// Draws the curve sheet of a catalogue pump at a duty point into a PNG file.
//
//   korvane_sheet_example CATALOGUE PUMP Q H OUT.png
//
// PUMP is a catalogue name such as OH1-65-200-2900; Q in m3/h, H in m.
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "korvane/korvane.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 6) {
        std::cerr << "usage: korvane_sheet_example CATALOGUE PUMP Q H OUT.png\n";
        return 1;
    }
    SqlQuery::dataBaseName = argv[1];
    try {
        const std::optional<sPump> pump = Pumps::GetDetails(argv[2]);
        if (!pump) throw NotFoundError(std::string("no pump ") + argv[2] + " in the catalogue");

        sPumpSelector duty;
        duty.Q = std::strtof(argv[3], nullptr);  // m3/h
        duty.H = std::strtof(argv[4], nullptr);  // m

        const std::int32_t width = CurveSheetPage::DefaultWidth;  // px
        CairoBitmap page(width, CurveSheetPage::PageHeight(width));
        CairoGraphics g(page);
        sCurveSheetOptions options;
        options.Heading = "Performance curve";
        CurveSheetPage::Draw(g, *pump, duty, 1000 /* kg/m3 */, width, options);
        g.Finish();
        page.SavePng(argv[5]);
        std::cout << argv[5] << ": " << page.Width() << " x " << page.Height() << " px\n";
    } catch (const Error& e) {
        std::cerr << "korvane_sheet_example: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
