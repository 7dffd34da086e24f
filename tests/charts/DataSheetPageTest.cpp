/*
 * Checks a pump's data sheet at two levels: the rows of text built from a project and its rating,
 * and the page drawn from those rows. Drawing goes to a recording surface, so the tests read back
 * texts, fonts and rectangles instead of pixels. Every test starts from the same rated item,
 * changes project or rating fields, and then builds a sheet, because a sheet shows the values held
 * when it was built. Page tests then look at text fit, cell bounds and the split over pages, while
 * row tests look up values by label.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "korvane/charts/DataSheetPage.hpp"
#include "korvane/hydraulics/Maths.hpp"
#include "korvane/hydraulics/RatingFigures.hpp"
#include "korvane/project/ItemDataSheet.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// An item on the example pump at 50 m3/h and 50 m with a 15 kW motor, rated without a catalogue.
struct Offer {
    sProject project;
    sItemRating rating;

    // The pump and the selector are filled in first, because the inside check and the spec are
    // computed from them. Nothing here is recomputed later: a test that changes the pump or the
    // duty afterwards keeps the old spec and shaft power unless it sets them itself.
    Offer() {
        project.ProjectInformation.ProjectNo = "P-17";
        project.ProjectItems.emplace_back();
        auto& d = project.ProjectItems[0].ProcessData;
        d.RatedFlow = "50";
        d.DiffHead = "50";
        rating.Pump = test::ExamplePump();
        rating.Selector.Q = 50;
        rating.Selector.H = 50;
        rating.bInside = rating.Pump.IsInside(rating.Selector);
        rating.Spec = rating.Pump.GetPumpSpec(rating.Selector);
        rating.ShaftPower = rating.Pump.GetPower(50, 50, 1, 1000);
        sMotorSelected m;
        m.KW = 15;
        m.Frame = "160M";
        m.Speed = 2930;
        rating.Motor = m;
    }
    // Builds a new sheet on every call, so a change to the project or rating shows in the next
    // call but not in a sheet already held.
    sDataSheet Sheet() const { return ItemDataSheet::Build(project, 0, rating); }
};

// Ends each recorded text with a newline, so a search for a phrase plus "\n" matches only where a
// text ends. A phrase broken over two boxes is not found as a whole.
std::string AllText(const RecordingGraphics& g) {
    std::string out;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox)) out += c.Text + "\n";
    return out;
}

// Touching edges count as inside, and the 0.01 allowance absorbs float rounding in the summed
// positions and sizes.
bool Inside(const RectangleF& inner, const RectangleF& outer) {
    constexpr float e = 0.01f;
    return inner.X >= outer.X - e && inner.Y >= outer.Y - e && inner.X + inner.Width <= outer.X + outer.Width + e &&
           inner.Y + inner.Height <= outer.Y + outer.Height + e;
}

TEST(DataSheetPage, ShowsThePumpTheDutyTheMotorAndEverySection) {
    const Offer offer;
    RecordingGraphics g;
    DataSheetPage::Draw(g, offer.Sheet());
    const std::string text = AllText(g);
    for (const auto& heading : ItemDataSheet::Headings())
        EXPECT_NE(text.find(heading + "\n"), std::string::npos) << heading;
    for (const char* wanted : {"OH1-50-200-2900", "50 m3/h at 50 m", "15 kW", "160M", "P-17", "Seal face (stationary)",
                               "502.01", "Operating notes"})
        EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
}

TEST(DataSheetPage, TheAllowableFlowAndTheRatedCurveAreNamedApart) {
    Offer offer;
    const sDataSheet sheet = offer.Sheet();
    std::string rows;
    // Flattens the first two cells of each row to "label: value", so one search ties a figure to
    // its label. Further cells of wider tables are left out.
    for (const auto& section : sheet.Sections)
        for (const auto& row : section.Rows)
            if (row.size() >= 2) rows += row[0] + ": " + row[1] + "\n";
    const sFlowRange allowable = RatingFigures::AllowableFlow(offer.rating.Spec);
    EXPECT_NE(rows.find("Minimum allowable flow: " + Maths::FormatedString(allowable.Min, 1) + " m3/h\n"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("Maximum allowable flow: " + Maths::FormatedString(allowable.Max, 1) + " m3/h\n"),
              std::string::npos)
        << rows;
    EXPECT_NE(rows.find("Rated curve: " + Maths::FormatedString(offer.rating.Spec.Qmin, 1) + " to " +
                        Maths::FormatedString(offer.rating.Spec.Qmax, 1) + " m3/h\n"),
              std::string::npos)
        << rows;
    // A submersible pump has no NPSH requirement: the sheet shows none, as the tables do.
    offer.rating.Pump.type = "SEW";
    // Without clearing, rows of the first sheet would remain and could satisfy the search. The
    // stored spec is unchanged, so the dash must come from the pump type alone.
    rows.clear();
    // The temporary sheet lives until the loop ends because Sections is a data member of it;
    // reaching the sections through a function returning a reference would not give that guarantee
    // before C++23.
    for (const auto& section : offer.Sheet().Sections)
        for (const auto& row : section.Rows)
            if (row.size() >= 2) rows += row[0] + ": " + row[1] + "\n";
    EXPECT_NE(rows.find("NPSH required: -\n"), std::string::npos) << rows;
}

TEST(DataSheetPage, AMotorThatCouldNotBeSizedIsShownAsSuch) {
    Offer offer;
    offer.rating.Motor.reset();
    offer.rating.MotorNote = "not sized: the duty point lies outside the pump's curves";
    RecordingGraphics g;
    DataSheetPage::Draw(g, offer.Sheet());
    const std::string text = AllText(g);
    // Only the start of the note is searched, so a line break after "outside" does not fail the
    // test.
    EXPECT_NE(text.find("not sized: the duty point lies outside"), std::string::npos);
    EXPECT_EQ(text.find("Rated current"), std::string::npos);
}

TEST(DataSheetPage, EveryTextStaysInsideItsCell) {
    Offer offer;
    auto& item = offer.project.ProjectItems[0];
    offer.project.ProjectInformation.ProjectName =
        "Extension of the cooling water system of the northern petrochemical complex, phase two, lot seven";
    offer.project.CustomerInformation.Name = "Client";
    item.ProcessData.FluidName = std::string(70, 'X');  // one word wider than its cell
    item.SpareParts.SparePart[0].PartName = "Shaft with keys, nuts, locking washers and the impeller fastening set";
    item.Materials.SealMaterial[0].Material = "Silicon carbide, sintered, pressureless, with free graphite";
    for (const std::int32_t width : {600, 900}) {
        RecordingGraphics g;
        const sDataSheetLayout layout = DataSheetPage::Draw(g, offer.Sheet(), width);
        EXPECT_GE(layout.Height, static_cast<float>(DataSheetPage::MinimumHeight(width)));
        const auto texts = g.CallsOf(GraphicsOp::DrawStringInBox);
        // Guards the loop below, which would pass without checking anything if no text were
        // recorded.
        ASSERT_GT(texts.size(), 100u);
        for (const auto& t : texts) {
            // Measured by the recording surface's own rule, the text is no wider than its box.
            RecordingGraphics measure;
            EXPECT_LE(static_cast<float>(measure.MeasureText(t.Text, t.font)), t.Rect.Width) << t.Text;
            EXPECT_TRUE(std::any_of(layout.Cells.begin(), layout.Cells.end(), [&t](const RectangleF& cell) {
                return Inside(t.Rect, cell);
            })) << t.Text;
            EXPECT_LE(t.Rect.Y + t.Rect.Height, layout.Height);
        }
        // The long word was broken, not cut: all its letters are on the page.
        std::size_t xs = 0;
        // Adds up the pieces that consist of X alone; pieces of 40 and 30 letters, for example,
        // give 70. A lost letter or a second printing of the name would change the sum.
        for (const auto& t : texts)
            if (t.Text.find_first_not_of('X') == std::string::npos) xs += t.Text.size();
        EXPECT_EQ(xs, 70u);
    }
}

// The value printed beside a label of the sheet; empty when no row has that label.
std::string Value(const sDataSheet& sheet, const std::string& label) {
    for (const auto& section : sheet.Sections)
        for (const auto& row : section.Rows)
            if (row.size() == 2 && row[0] == label) return row[1];
    // A row with a blank value gives the same result, so comparing with "" does not tell a blank
    // field from an absent row.
    return {};
}

TEST(ItemDataSheet, TheCustomersCopyPrintsWhatTheSizingDidAndLeavesUnsetFieldsBlank) {
    Offer offer;
    offer.rating.SizingPower = 8750;
    offer.rating.SizingMargin = 1.25f;
    offer.rating.Transmission = 0.97f;
    // In watts: 8750 x 1.25 / 0.97 is about 11276, printed as 11.28 kW. The next step sets only
    // the temperature factor, and 11.276 / 0.96 gives 11.75, so the derating is applied while the
    // sheet is built.
    offer.rating.Motor->PNmin = 11276.f;
    EXPECT_EQ(Value(offer.Sheet(), "Sizing"),
              "8.75 kW shaft power x 1.25 margin / 0.97 transmission = 11.28 kW required");
    offer.rating.FT = 0.96f;
    EXPECT_EQ(Value(offer.Sheet(), "Sizing"),
              "8.75 kW shaft power x 1.25 margin / 0.97 transmission / (0.96 temperature x 1 altitude derating) = "
              "11.75 kW required");

    // The records start a duty "Intermittent": the customer sees it only once somebody chose a duty.
    EXPECT_EQ(Value(offer.Sheet(), "Duty"), "");
    // With the last argument true, the sheet also prints the untouched default that the customer's
    // copy leaves blank.
    EXPECT_EQ(Value(ItemDataSheet::Build(offer.project, 0, offer.rating, true), "Duty"), "Intermittent");
    offer.project.ProjectItems[0].ProcessData.Continuity = "Continuous";
    EXPECT_EQ(Value(offer.Sheet(), "Duty"), "Continuous");

    // One flag, two wordings: the customer's copy explains it in the operating notes and leaves
    // "Defects" empty, while the other copy names it under "Defects".
    offer.rating.Spec.DefectPreferedRegion = true;
    EXPECT_NE(Value(offer.Sheet(), "Operating notes").find("preferred operating range"), std::string::npos);
    EXPECT_EQ(Value(offer.Sheet(), "Defects"), "");
    EXPECT_NE(Value(ItemDataSheet::Build(offer.project, 0, offer.rating, true), "Defects").find("preferred region"),
              std::string::npos);

    offer.rating.Pump.type = "VS4";
    EXPECT_EQ(Value(offer.Sheet(), "Coupling"), "part of the pump");
    // Motors run slightly below synchronous speed, 120 x frequency / poles: 2900 is just under
    // 3000 (50 Hz, 2 poles) and 1170 just under 1200 (60 Hz, 6 poles). 2000 is close to no such
    // speed and gives 0.
    for (const auto& [speed, hz] : std::vector<std::pair<int, int>>{
             {2900, 50}, {1450, 50}, {960, 50}, {720, 50}, {3550, 60}, {1750, 60}, {1170, 60}, {2000, 0}})
        EXPECT_EQ(ItemDataSheet::Frequency(speed), hz) << speed;
}

TEST(DataSheetPage, ALongSheetRunsOverPagesWithoutLosingOrCuttingARow) {
    Offer offer;
    auto& parts = offer.project.ProjectItems[0].SpareParts.SparePart;
    for (int i = 0; i < 90; ++i) parts.push_back({"Part " + std::to_string(i), "9" + std::to_string(i), "", "", ""});
    const sDataSheet sheet = offer.Sheet();
    constexpr std::int32_t width = 794, height = 1122;
    RecordingGraphics measure;
    // The page count depends on measured text, so it needs a surface; a separate one keeps
    // measuring apart from the pages recorded below.
    const std::int32_t pages = DataSheetPage::PageCount(measure, sheet, width, height);
    ASSERT_GE(pages, 3);
    std::string all;
    for (std::int32_t p = 0; p < pages; ++p) {
        RecordingGraphics g;
        DataSheetPage::DrawPage(g, sheet, width, height, p);
        const auto texts = g.CallsOf(GraphicsOp::DrawStringInBox);
        // The search for the topmost text dereferences its result, which is invalid for an empty
        // list, so an empty page must stop the test here.
        ASSERT_FALSE(texts.empty()) << "page " << p;
        // Every page opens with the header band.
        const auto top = std::min_element(texts.begin(), texts.end(),
                                          [](const auto& a, const auto& b) { return a.Rect.Y < b.Rect.Y; });
        EXPECT_EQ(top->Text, "Pump data sheet") << "page " << p;
        for (const auto& t : texts) {
            EXPECT_GE(t.Rect.Y, 0) << t.Text;
            EXPECT_LE(t.Rect.Y + t.Rect.Height, height - 30) << t.Text << " crosses the foot margin of page " << p;
            all += t.Text + "\n";
        }
    }
    // Each part once, in order, and the spare-part table's titles again on every page it runs on to.
    std::size_t at = 0;
    for (int i = 0; i < 90; ++i) {
        // The newlines on both sides keep "Part 1" from matching "Part 10".
        const auto found = all.find("\nPart " + std::to_string(i) + "\n", at);
        ASSERT_NE(found, std::string::npos) << i;
        // Steps past the leading newline only, so the closing one can still open the next match.
        // Searching onward from here is what enforces the order.
        at = found + 1;
    }
    // The second search starts just after the first hit, so finding nothing means Part 5 was not
    // repeated at a page break.
    EXPECT_EQ(all.find("\nPart 5\n", all.find("\nPart 5\n") + 1), std::string::npos);
    std::size_t titles = 0;
    for (auto pos = all.find("\nStart-up\n"); pos != std::string::npos; pos = all.find("\nStart-up\n", pos + 1))
        ++titles;
    EXPECT_GE(titles, 2u);
    EXPECT_NE(all.find("Ratings for the liquid as given"), std::string::npos);  // the footer, on the last page
}

}  // namespace
}  // namespace korvane
