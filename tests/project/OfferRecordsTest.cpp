/*
 * Checks the records behind an offer: dates shown in the Persian or Gregorian calendar, price
 * lists read from tab-separated text, and project files that carry offer fields. The inputs are
 * literal text, except the price list example, which is cut out of the documentation so that
 * document and parser cannot drift apart. Today's date comes from a replaceable clock that the
 * date test sets and then clears. Refused price lists are matched by the wording of their
 * messages.
 */
#include "korvane/Error.hpp"
#include "korvane/project/FarsiDate.hpp"
#include "korvane/project/PriceList.hpp"
#include "korvane/project/ProjectDate.hpp"
#include "korvane/project/ProjectFile.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace korvane {
namespace {

using namespace std::chrono;

TEST(ProjectDate, DatesMoveBetweenTheCalendarsBothWays) {
    struct Case {
        const char* Persian;
        const char* Iso;
    };
    const Case cases[] = {
        {"1405/10/12", "2027-01-02"}, {"89/05/10", "2010-08-01"},   {"1400/01/01", "2021-03-21"},
        {"99/12/30", "2021-03-20"},   {"1403/12/30", "2025-03-20"},  // the leap day of 1403
    };
    // Each pair is tried in both directions and onto its own calendar. The years before 1400 show
    // with two digits, so 2010-08-01 gives 89/05/10 and not 1389/05/10, while 1400 and later keep
    // four.
    for (const Case& c : cases) {
        EXPECT_EQ(ProjectDate::Show(c.Persian, "Gregorian"), c.Iso) << c.Persian;
        EXPECT_EQ(ProjectDate::Show(c.Iso, "persian"), c.Persian) << c.Iso;
        EXPECT_EQ(ProjectDate::Show(c.Persian, "Persian"), c.Persian);
        EXPECT_EQ(ProjectDate::Show(c.Iso, "Gregorian"), c.Iso);
    }
    // Whatever is not a date of either calendar is shown as typed.
    for (const char* text : {"", "next week", "2027-02-30", "1405/13/01", "12/31/2026", "2027-1-2"})
        EXPECT_EQ(ProjectDate::Show(text, "Gregorian"), text) << text;
    EXPECT_THROW(ProjectDate::Calendar("julian"), Error);
    EXPECT_EQ(ProjectDate::Calendar(""), "Persian");

    // 23:00 local time on 2 January is already 3 January in UTC for zones west of Greenwich, so
    // Today has to take the local day.
    FarsiDate::SetClock([] { return local_days{2027y / January / 2} + hours{23}; });
    EXPECT_EQ(ProjectDate::Today("gregorian"), "2027-01-02");
    EXPECT_EQ(ProjectDate::Today("Persian"), "1405/10/12");
    // The clock is shared by the whole process; left set, later tests would live in 2027.
    FarsiDate::SetClock({});
}

TEST(PriceList, TheDocumentedExampleReadsAndBadLinesNameTheirLine) {
    // The example of docs/formats.md, "Price list".
    std::ifstream in(std::string(KORVANE_DOCS_DIR) + "/formats.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const std::string md = doc.str();
    const auto section = md.find("\n## Price list\n");
    ASSERT_NE(section, std::string::npos);
    // Skip the four characters of the opening fence, three backticks and the line break.
    const auto open = md.find("```\n", section) + 4;
    const sPriceList list = PriceList::Parse(md.substr(open, md.find("```", open) - open), "formats.md");
    EXPECT_EQ(list.Currency, "EUR");
    EXPECT_EQ(list.ValidUntil, "2027-03-31");
    EXPECT_EQ(list.Pumps.at("OH1-65-200"), 3420);
    EXPECT_EQ(list.Motors.at("15/1450"), 1260);
    EXPECT_EQ(list.BasePlates.at("OH1 4"), 510);
    EXPECT_EQ(list.Options.at("Seal flush plan 11"), 450);

    const std::string head = "currency\tEUR\n";
    const struct {
        std::string text;
        const char* message;
    } bad[] = {
        {head + "pump\tA\t-5\n", "p.tsv line 2: '-5' is not a price"},
        {head + "pump\tA\t1,200\n", "p.tsv line 2: '1,200' is not a price"},
        {head + "pump\tA\n", "p.tsv line 2: expected KIND, KEY and PRICE"},
        {head + "pump\tA\t1\npump\tA\t2\n", "p.tsv line 3: pump 'A' is priced twice"},
        {head + "seal\tA\t1\n", "p.tsv line 2: 'seal' is not a kind of price"},
        {"pump\tA\t1\n", "p.tsv: the price list names no currency"},
    };
    for (const auto& b : bad) {
        try {
            PriceList::Parse(b.text, "p.tsv");
            ADD_FAILURE() << b.message;
        } catch (const Error& e) {
            // Position 0 means the message starts with the expected words; more text may follow
            // them.
            EXPECT_EQ(std::string(e.what()).rfind(b.message, 0), 0u) << e.what();
        }
    }
    // 999.995 reaches four digits only by rounding, so rounding has to come before the thousands
    // separators.
    for (const auto& [amount, text] : std::vector<std::pair<double, std::string>>{
             {0, "0.00"}, {999.995, "1,000.00"}, {1234567.5, "1,234,567.50"}, {2899.8, "2,899.80"}})
        EXPECT_EQ(PriceList::Money(amount), text);
}

TEST(ProjectFile, AFileWithoutTheOfferRecordsReadsWithTheirDefaultsAndKeepsThemOnceWritten) {
    sProject p = ProjectFile::Parse(R"({"version": 1, "ProjectItems": [{}]})", "old.kvp");
    EXPECT_EQ(p.Offer, sProjectOffer{});
    EXPECT_EQ(p.Offer.Calendar, "Persian");
    EXPECT_EQ(p.Offer.Paper, "A4");
    EXPECT_EQ(p.Offer.TestStandard, "ISO 9906 grade 2B");
    p.Offer.Calendar = "Gregorian";
    p.Offer.PriceList = "prices.tsv";
    p.ProjectItems[0].Price.Discount = "7.5";
    EXPECT_EQ(ProjectFile::Parse(ProjectFile::Format(p), "new.kvp"), p);
    EXPECT_EQ(ProjectFile::SetField(p.ProjectItems[0], "Price.Tag", "P-9").Price.Tag, "P-9");
}

}  // namespace
}  // namespace korvane
