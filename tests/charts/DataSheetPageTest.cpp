#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "korvane/charts/DataSheetPage.hpp"
#include "korvane/project/ItemDataSheet.hpp"
#include "korvane/render/RecordingGraphics.hpp"
#include "support/ExamplePump.hpp"

namespace korvane {
namespace {

// An item on the example pump at 50 m3/h and 50 m with a 15 kW motor, rated without a catalogue.
struct Offer {
    sProject project;
    sItemRating rating;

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
    sDataSheet Sheet() const { return ItemDataSheet::Build(project, 0, rating); }
};

std::string AllText(const RecordingGraphics& g) {
    std::string out;
    for (const auto& c : g.CallsOf(GraphicsOp::DrawStringInBox)) out += c.Text + "\n";
    return out;
}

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

TEST(DataSheetPage, AMotorThatCouldNotBeSizedIsShownAsSuch) {
    Offer offer;
    offer.rating.Motor.reset();
    offer.rating.MotorNote = "not sized: the duty point lies outside the pump's curves";
    RecordingGraphics g;
    DataSheetPage::Draw(g, offer.Sheet());
    const std::string text = AllText(g);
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
        for (const auto& t : texts)
            if (t.Text.find_first_not_of('X') == std::string::npos) xs += t.Text.size();
        EXPECT_EQ(xs, 70u);
    }
}

}  // namespace
}  // namespace korvane
