/*
 * Tests the pump list routines CheckPumps, DeleteRedundantPumps and ConvertPumpName on pumps built
 * in memory. MakePump supplies a pump with complete curves, a test changes single parts of it and
 * stores it with Pumps::Add, and the tab-separated list goes in through UseFile. The first two
 * routines report by message box, so the fixture installs a handler that collects the texts in
 * order. ConvertPumpName is judged by the pumps it stores and by the ImportError it throws.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ImportFixture.hpp"
#include "korvane/Error.hpp"
#include "korvane/catalogue/Pumps.hpp"
#include "korvane/host/MessageBox.hpp"
#include "korvane/import/ReadDataBaseFromExcell.hpp"

namespace korvane {
namespace {

using R = ReadDataBaseFromExcell;

// A pump with five complete curves: head, power and NPSH points with their impeller diameters.
sPump MakePump(const std::string& type, std::int32_t speed, std::int32_t model1, std::int32_t model2,
               const std::string& suffix = "") {
    sPump pump;
    pump.type = type;
    pump.speed = speed;
    pump.model1 = model1;
    pump.model2 = model2;
    pump.suffix = suffix;
    // Placeholder sizes: a pump that still has 1 and 2 after an import was not touched by it.
    pump.size1 = 1;
    pump.size2 = 2;
    for (std::size_t i = 0; i < 5; ++i) {
        sPumpCurve& c = pump.pumpCurves[i];
        // Scale runs 1, 0.95, 0.9, 0.85, 0.8, so the impeller sizes are 200, 190, 180, 170 and
        // 160. Flow follows the scale and head its square, which gives five distinct curves of one
        // shape.
        float scale = 1.0f - 0.05f * static_cast<float>(i);
        c.ImpSize = 200 * scale;
        c.ImpSizeNPSH = c.ImpSize;
        for (std::size_t k = 0; k < 5; ++k) {
            // The first flow is 0 on every curve, while the heads 50, 49, 46, 41 and 34 (times the
            // squared scale) stay above 0. Clearing H is therefore what takes the head points
            // away.
            c.Q[k] = 10.0f * static_cast<float>(k) * scale;
            c.H[k] = (50.0f - static_cast<float>(k * k)) * scale * scale;
            c.QPower[k] = c.Q[k];
            c.Power[k] = 2.0f + static_cast<float>(k);
            c.QNPSH[k] = c.Q[k] + 2;
            c.NPSH[k] = 1.0f + 0.5f * static_cast<float>(k);
        }
        // QBEP and HBEP match the fourth point, k = 3: flow 10 * 3 = 30 and head 50 - 9 = 41, both
        // scaled like the curve.
        c.QBEP = 30 * scale;
        c.HBEP = 41 * scale * scale;
        c.BEP = 70;
    }
    return pump;
}

class PumpChecksTest : public test::ImportFixture {
protected:
    void SetUp() override {
        ImportFixture::SetUp();
        // The handler captures this fixture, so it must not stay installed longer than the fixture
        // lives; TearDown puts the previous one back.
        previous = MessageBox::SetHandler(
            [this](const std::string& text, const std::optional<std::string>&) { messages.push_back(text); });
    }
    void TearDown() override {
        MessageBox::SetHandler(previous);
        ImportFixture::TearDown();
    }
    // One pump list line: position, description, model1, model2, suffix, two unread, the three speed
    // fields, one unread, size1, size2.
    static std::string ListLine(const std::string& m1, const std::string& m2, const std::string& suffix,
                                const std::string& f960, const std::string& f1450, const std::string& f2900,
                                const std::string& s1 = "80", const std::string& s2 = "50") {
        // Model1 and model2 are fields 3 and 4, the speeds 960, 1450 and 2900 are fields 8 to 10,
        // and the sizes are fields 12 and 13. The field numbers in the expected errors count this
        // way, from 1.
        return "1\tdesc\t" + m1 + "\t" + m2 + "\t" + suffix + "\t\t\t" + f960 + "\t" + f1450 + "\t" + f2900 + "\t\t" +
               s1 + "\t" + s2 + "\n";
    }

    std::vector<std::string> messages;
    MessageBox::Handler previous;
};

TEST_F(PumpChecksTest, CheckPumpsReportsInOrderAndStoresSizes) {
    sPump faulty = MakePump("OH2", 1450, 32, 160);
    faulty.pumpCurves[2].ImpSize = 0;      // head points without impeller diameter
    faulty.pumpCurves[2].ImpSizeNPSH = 0;  // and NPSH points without one
    faulty.pumpCurves[3].H = {};           // no head points: no finding whatever its sizes
    faulty.pumpCurves[3].ImpSize = 0;
    faulty.pumpCurves[3].ImpSizeNPSH = 0;
    faulty.pumpCurves[4].NPSH = {};  // no NPSH points: only the head test
    faulty.pumpCurves[4].ImpSizeNPSH = 0;
    Pumps::Add(faulty);
    Pumps::Add(MakePump("OH2", 2900, 50, 200, "A"));
    Pumps::Add(MakePump("OH1", 2900, 50, 200, "A"));  // another family is not checked

    // The NAN line is skipped. The last line asks for no speed, so its sizes x and y are never
    // read as numbers; with a 1 in a speed field they would fail the import.
    UseFile("NAN\tanything\tx\n" + ListLine("32", "160", "", "1", "1", "0", "080", "50") +
            ListLine("50", "200", "A", "", "", "1", "65", "40") + ListLine("65", "250", "", "0", "0", "0", "x", "y"));
    R::CheckPumps("OH2");

    // The first list line asks for 960 and 1450: there is no 960 pump, and the 1450 one has the
    // spoilt curves. Curves count from 0, so curve:2 is the third. These texts keep the empty
    // suffix as a double hyphen.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "OH2-32-160--960 is not available",
                            "OH2-32-160--1450 - curve:2 has zero Imp",
                            "OH2-32-160--1450 - curve:2 has zero NPSH Imp",
                            "Operation done",
                        }));
    std::optional<sPump> stored = Pumps::GetDetails("OH2", 1450, 32, 160, "");
    ASSERT_TRUE(stored);
    // The list says 080, which is read as the number 80. The sizes are stored although this pump
    // has findings.
    EXPECT_EQ(stored->size1, 80);
    EXPECT_EQ(stored->size2, 50);
    EXPECT_EQ(Pumps::GetDetails("OH2", 2900, 50, 200, "A")->size1, 65);
    EXPECT_EQ(Pumps::GetDetails("OH1", 2900, 50, 200, "A")->size1, 1);
}

TEST_F(PumpChecksTest, CheckPumpsStopsAtABadNumberWithoutOperationDone) {
    Pumps::Add(MakePump("OH2", 2900, 32, 160));
    // The second model1 ends in the letter O, not in a zero. The complete line before it shows
    // that CheckPumps stores line by line, unlike ConvertPumpName, which stores all or nothing.
    UseFile(ListLine("32", "160", "", "", "", "1", "100", "65") + ListLine("5O", "200", "", "", "", "1"));
    try {
        R::CheckPumps("OH2");
        ADD_FAILURE() << "no failure";
    } catch (const ImportError& e) {
        EXPECT_EQ(e.Line(), 2);
        EXPECT_EQ(e.Field(), 3);
        EXPECT_EQ(e.Text(), "5O");
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Pumps::GetDetails("OH2", 2900, 32, 160, "")->size1, 100);  // earlier lines stay stored
}

TEST_F(PumpChecksTest, RedundantPumpsReportsDuplicatesThenUnlistedPumps) {
    for (int i = 0; i < 3; ++i) Pumps::Add(MakePump("VS4", 2900, 80, 250));
    Pumps::Add(MakePump("VS4", 1450, 80, 250));       // listed with an empty 1450 field
    Pumps::Add(MakePump("VS4", 960, 32, 160));        // listed as "032"
    Pumps::Add(MakePump("VS4", 960, 100, 300, "B"));  // listed with its suffix
    Pumps::Add(MakePump("VS4", 750, 100, 300, "B"));  // other speeds take the 960 field
    Pumps::Add(MakePump("OH1", 2900, 80, 250));       // another family
    Pumps::Add(MakePump("OH1", 2900, 80, 250));

    // The NAN line would list 80-250 at all three speeds; it is skipped, or the 1450 pump would
    // not be reported. Models are compared as text here, so 032 does not cover the pump 32.
    UseFile("NAN\tx\t80\t250\t\t\t\t1\t1\t1\n" + ListLine("80", "250", "", "1", "", "1") +
            ListLine("032", "160", "", "1", "1", "1") + ListLine("100", "300", "B", "1", "0", "0"));
    R::DeleteRedundantPumps("VS4");

    // Every copy of a repeated pump gets its own message, so three copies give three. The unlisted
    // pumps follow with 32-160 ahead of 80-250, although they were added the other way round.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "VS4-80-250-2900 duplicated",
                            "VS4-80-250-2900 duplicated",
                            "VS4-80-250-2900 duplicated",
                            "VS4-32-160-960 is Redundant!!",
                            "VS4-80-250-1450 is Redundant!!",
                            "Operation done",
                        }));
    EXPECT_EQ(Pumps::GetAllDetails().size(), 9u);  // nothing deleted
}

TEST_F(PumpChecksTest, ConvertPumpNameDerivesAFamilyFromOH1) {
    Pumps::Add(MakePump("OH1", 1450, 32, 160));
    Pumps::Add(MakePump("OH1", 2900, 32, 160));
    Pumps::Add(MakePump("OH1", 2900, 40, 200));
    Pumps::Add(MakePump("OH3", 2900, 99, 999));  // replaced

    // Fields 1 and 2 name the OH1 source, fields 3 to 5 the new model and suffix, and fields 8 to
    // 10 the speeds 960, 1450 and 2900. The first line gives two pumps and the second one.
    UseFile("32\t160\t50\t160\tA\t\t\t0\t1\t1\n40\t200\t65\t200\t\t\t\t\t\t1\n");
    R::ConvertPumpName("OH3");

    std::vector<std::string> names;
    for (const sPump& p : Pumps::GetAllDetails())
        if (p.type == "OH3") names.push_back(p.GetPumpName());
    EXPECT_EQ(names, (std::vector<std::string>{"OH3-50-160-A-1450", "OH3-50-160-A-2900", "OH3-65-200-2900"}));
    sPump derived = *Pumps::GetDetails("OH3", 2900, 50, 160, "A");
    sPump source = *Pumps::GetDetails("OH1", 2900, 32, 160, "");
    EXPECT_EQ(derived.size1, source.size1);
    EXPECT_EQ(derived.pumpCurves[1].H, source.pumpCurves[1].H);
    // Compared with the stored source because MakePump does not set Coeff.
    EXPECT_EQ(derived.pumpCurves[4].Coeff, source.pumpCurves[4].Coeff);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PumpChecksTest, ConvertPumpNameIsAllOrNothing) {
    Pumps::Add(MakePump("OH1", 2900, 32, 160));
    Pumps::Add(MakePump("OH3", 2900, 99, 999));
    struct Case {
        const char* name;
        std::string type, file;
        std::int32_t line;
    };
    const std::vector<Case> cases = {
        {"missing source", "OH3", "32\t160\t50\t160\t\t\t\t\t\t1\n40\t200\t65\t200\t\t\t\t\t\t1\n", 2},
        {"NAN is a model number here", "OH3", "NAN\t160\t50\t160\t\t\t\t\t\t1\n", 1},
        {"OH1 deletes its own sources", "OH1", "32\t160\t50\t160\t\t\t\t\t\t1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseFile(c.file);
        try {
            R::ConvertPumpName(c.type);
            ADD_FAILURE() << "no failure";
        } catch (const ImportError& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.Field(), 1);
        }
        std::vector<std::string> names;
        for (const sPump& p : Pumps::GetAllDetails()) names.push_back(p.GetPumpName());
        // The cases share one database, so this also shows that the next case starts from the same
        // two pumps.
        EXPECT_EQ(names, (std::vector<std::string>{"OH1-32-160-2900", "OH3-99-999-2900"}));
    }
}

}  // namespace
}  // namespace korvane
