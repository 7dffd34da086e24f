/*
 * Checks the parts of a pump that follow from its identity rather than its hydraulics: the texts
 * and image paths built from type, model numbers, suffix and speed, and the link from each curve
 * back to the pump that holds it. That back link must name the new pump after a copy or move,
 * because a curve reads its pump's type when it answers for NPSH. The curve sheet tests depend on
 * process-wide state, the working directory and the installed opener, so they replace it for their
 * own duration.
 */
#include "korvane/hydraulics/sPump.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "korvane/Error.hpp"
#include "korvane/host/DocumentOpener.hpp"
#include "support/ExamplePump.hpp"
#include "support/TempDir.hpp"

namespace korvane {
namespace {

// Fills just the identity fields; the five curves stay empty, so the result suits tests of names
// and paths but not of ratings.
sPump Named(const std::string& type, int m1, int m2, const std::string& suffix, int speed) {
    sPump p;
    p.type = type;
    p.model1 = m1;
    p.model2 = m2;
    p.suffix = suffix;
    p.speed = speed;
    return p;
}

TEST(PumpTest, NamesModelTextAndNozzles) {
    struct Case {
        sPump pump;
        const char* name;
        const char* withoutSpeed;
        const char* model;
        const char* nozzle;
    };
    // An empty suffix takes its hyphen with it: "OH1-32-160-2900", not a doubled hyphen. Names
    // join with plain hyphens, while the model text uses an en dash and keeps the type for OH1
    // alone. The unknown type XX9 still gets a name, but an empty model text.
    const std::vector<Case> cases{
        {Named("OH1", 32, 160, "A", 2900), "OH1-32-160-A-2900", "OH1-32-160-A", "OH1 32 \u2013 160 A",
         "ANSI B16.5, 300#, RF"},
        {Named("OH1", 32, 160, "", 2900), "OH1-32-160-2900", "OH1-32-160", "OH1 32 \u2013 160", "ANSI B16.5, 300#, RF"},
        {Named("VS4", 80, 315, "B", 1450), "VS4-80-315-B-1450", "VS4-80-315-B", "80 \u2013 315 B", "Unknown"},
        {Named("SEW", 65, 250, "", 1450), "SEW-65-250-1450", "SEW-65-250", "65 \u2013 250", "Unknown"},
        {Named("OH2", 40, 200, "", 2900), "OH2-40-200-2900", "OH2-40-200", "40 \u2013 200", "Unknown"},
        {Named("OH3", 50, 250, "", 2900), "OH3-50-250-2900", "OH3-50-250", "50 \u2013 250", "Unknown"},
        {Named("XX9", 1, 2, "", 960), "XX9-1-2-960", "XX9-1-2", "", "Unknown"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pump.GetPumpName(), c.name);
        EXPECT_EQ(c.pump.GetPumpNameWithoutSpeed(), c.withoutSpeed);
        EXPECT_EQ(c.pump.GetModel(), c.model);
        EXPECT_EQ(c.pump.GetNozzleSpecification(), c.nozzle);
    }
}

TEST(PumpTest, ANewPumpHasFiveEmptyCurvesPointingAtIt) {
    const sPump p;
    EXPECT_TRUE(p.type.empty());
    EXPECT_EQ(p.speed, 0);
    for (int i = 0; i < 5; ++i) {
        const sPumpCurve& c = p.pumpCurves[static_cast<std::size_t>(i)];
        EXPECT_EQ(c.Parent, &p);
        EXPECT_EQ(c.NumCurve, i);
        EXPECT_EQ(c.ImpSize, 0.0f);
    }
}

// The curves of a copied or moved pump answer for the new pump: an "SEW" copy needs 1 m of NPSH even
// after the original stops being a submersible pump or is gone.
TEST(PumpTest, CopiesAndMovesRepointTheCurves) {
    auto submersible = [] {
        sPump p = test::ExamplePump();
        p.type = "SEW";
        return p;
    };
    // The source comes in as a non-const reference because the moves need one. The two assignment
    // cases return a named local, so they may pass through the move constructor as well when the
    // compiler does not elide it.
    std::vector<std::pair<const char*, std::function<sPump(sPump&)>>> ways{
        {"copy construction", [](sPump& a) { return sPump(a); }},
        {"move construction", [](sPump& a) { return sPump(std::move(a)); }},
        {"copy assignment",
         [](sPump& a) {
             sPump b;
             b = a;
             return b;
         }},
        {"move assignment",
         [](sPump& a) {
             sPump b;
             b = std::move(a);
             return b;
         }},
    };
    for (auto& [what, make] : ways) {
        SCOPED_TRACE(what);
        // The original lives on the heap so that it can be destroyed while the copy is still in
        // use. Its type changes first, so a copy that still shared it would answer as an OH1 pump.
        auto original = std::make_unique<sPump>(submersible());
        sPump copy = make(*original);
        original->type = "OH1";
        original.reset();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(copy.pumpCurves[static_cast<std::size_t>(i)].Parent, &copy);
            EXPECT_EQ(copy.pumpCurves[static_cast<std::size_t>(i)].NumCurve, i);
        }
        EXPECT_EQ(copy.pumpCurves[0].GetNPSH(40.0f), 1.0f);
        EXPECT_EQ(copy.GetNPSH(40, 45, 1), 1.0f);
    }
    std::vector<sPump> many(3, submersible());  // containers copy through the same operations
    many.push_back(submersible());
    for (const sPump& p : many) EXPECT_EQ(p.pumpCurves[4].Parent, &p);
}

TEST(PumpTest, CurveSheetImageLivesInTheTypeAndSpeedFolders) {
    test::TempDir dir;
    test::ScopedCurrentDir here(dir.Path());
    const sPump p = Named("SEW", 65, 250, "", 1450);
    // The folders come from the type and from type and speed, the file name from the full pump
    // name: SEW 65-250 at 1450 gives "SEW jpg", then "SEW-1450", then "SEW-65-250-1450.jpg", all
    // under the current directory.
    const std::filesystem::path path = p.GetCurveSheetFileName();
    EXPECT_EQ(path,
              std::filesystem::current_path() / "JPEG Catalogues" / "SEW jpg" / "SEW-1450" / "SEW-65-250-1450.jpg");
    EXPECT_EQ(sPump().GetCurveSheetFileName(), "");
}

TEST(PumpTest, ExecuteCurveSheetHandsTheImageToTheOpener) {
    std::vector<std::string> opened;
    // The handler captures a local vector by reference, so the previous one must be back in place
    // before this test returns.
    DocumentOpener::Handler previous =
        DocumentOpener::SetHandler([&](const std::string& path) { opened.push_back(path); });
    const sPump p = Named("OH1", 32, 160, "A", 2900);
    p.ExecuteCurveSheet();
    sPump().ExecuteCurveSheet();  // no type: nothing to open
    // Names from a catalogue file that would step out of the image folders are refused, not opened.
    EXPECT_THROW(Named("../../etc", 32, 160, "", 2900).ExecuteCurveSheet(), FileError);
    EXPECT_THROW(Named("OH1", 32, 160, "A/../../../x", 2900).ExecuteCurveSheet(), FileError);
    EXPECT_THROW(Named("OH1", 32, 160, "A\\x", 2900).ExecuteCurveSheet(), FileError);
    DocumentOpener::SetHandler(previous);
    // Exactly one path arrived: the untyped pump and the three refused names never reached the
    // handler.
    EXPECT_EQ(opened, std::vector<std::string>{p.GetCurveSheetFileName()});
}

}  // namespace
}  // namespace korvane
