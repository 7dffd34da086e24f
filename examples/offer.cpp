// Makes a project with one pump item, chooses its pump, keeps the project in a file and writes the offer:
// the item's data sheet and curve sheet in one PDF.
//
//   korvane_offer_example CATALOGUE Q H PROJECT.kvp OFFER.pdf
//
// Q in m3/h, H in m.
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "korvane/korvane.hpp"
#include "korvane/render/CairoBitmap.hpp"
#include "korvane/render/CairoGraphics.hpp"
#include "korvane/render/DocumentFile.hpp"

int main(int argc, char** argv) {
    using namespace korvane;
    if (argc != 6) {
        std::cerr << "usage: korvane_offer_example CATALOGUE Q H PROJECT.kvp OFFER.pdf\n";
        return 1;
    }
    SqlQuery::dataBaseName = argv[1];
    try {
        sProject project;  // dated today, revision A0
        project.ProjectInformation.ProjectNo = "P-17";
        sProjectItem item;  // the default units, suppliers and OH1 presets
        item.ProcessData.RatedFlow = argv[2];
        item.ProcessData.DiffHead = argv[3];

        sPumpSelector duty = ItemRating::ReadDuty(item);
        duty.types = {"OH1", "OH2"};
        const auto found = PumpSelector::SelectPumps(duty, ItemRating::ReadDensity(item));
        if (found.empty()) throw NotFoundError("no pump reaches the duty point");
        item.Selector.SelectedPumpName = found.front().pump.GetPumpName();
        project.ProjectItems.push_back(item);
        ProjectFile::Write(argv[4], project);

        const sProject read = ProjectFile::Read(argv[4]);
        const sItemRating rating = ItemRating::Rate(read.ProjectItems[0]);
        std::cout << rating.Pump.GetPumpName() << ": " << rating.Spec.Efficiency << " %, motor "
                  << (rating.Motor ? std::to_string(rating.Motor->KW) + " kW" : rating.MotorNote) << '\n';

        const sDataSheet sheet = ItemDataSheet::Build(read, 0, rating);
        CairoBitmap scratch(1, 1);
        CairoGraphics measure(scratch);  // the data sheet grows with its lists
        const auto height = static_cast<std::int32_t>(std::ceil(DataSheetPage::Layout(measure, sheet).Height));
        const std::vector<sDocumentPage> pages = {
            {DataSheetPage::DefaultWidth, height, [&](Graphics& g) { DataSheetPage::Draw(g, sheet); }},
            {CurveSheetPage::DefaultWidth, CurveSheetPage::PageHeight(),
             [&](Graphics& g) { CurveSheetPage::Draw(g, rating.Pump, rating.Selector, rating.Density); }}};
        DocumentFile::WritePdf(argv[5], pages);
        std::cout << argv[5] << ": " << pages.size() << " pages\n";
    } catch (const Error& e) {
        std::cerr << "korvane_offer_example: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
