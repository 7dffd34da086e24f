#include "service/OfferService.hpp"

#include "support/PdfText.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

// The offer of a small Persian project: every text of its data sheet and curve sheet finds a face that
// draws it, and the PDF gives its texts back.
TEST(OfferPages, APersianProjectPrintsWithoutAMissingGlyph) {
    TempDir dir;
    std::filesystem::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "demo.db");
    SqlQuery::dataBaseName = dir.File("demo.db");
    sDataSheetRequest request;
    request.name = "OH1-65-200-2900";
    request.duty.flow = {100, "m3/h", ""};
    request.duty.head = {50, "m", ""};
    sProject project = OfferService::SinglePump(request);
    project.ProjectInformation.ProjectName = "پالایشگاه آبادان";
    project.ProjectInformation.Client = "شرکت ملی نفت ایران";
    project.CustomerInformation.Name = "مهندسی آب و انرژی";
    project.ProjectItems[0].ProcessData.FluidName = "آب خنک‌کننده";

    const std::string pdf = dir.File("offer.pdf");
    std::size_t count = 0;
    OfferService::Pages(project, {0}, dir.Path().string(), [&](const std::vector<sDocumentPage>& pages) {
        count = pages.size();
        for (const sDocumentPage& page : pages) {
            CairoBitmap bitmap(page.Width, page.Height);
            CairoGraphics g(bitmap);
            page.Draw(g);
            EXPECT_EQ(g.TextsWithMissingGlyphs(), std::vector<std::string>{});
        }
        DocumentFile::WritePdf(pdf, pages);
    });
    SqlQuery::dataBaseName.clear();
    EXPECT_GE(count, 2u);  // the data sheet, on as many pages as it needs, and the curve sheet

    const auto text = PdfText(pdf);
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    for (const std::string& s : {project.ProjectInformation.Client, std::string("OH1-65-200-2900")})
        EXPECT_NE(text->find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace korvane::test
