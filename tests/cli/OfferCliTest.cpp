#include "cli/RunKorvane.hpp"
#include "support/JsonSchema.hpp"
#include "support/PdfText.hpp"
#include "support/TempDir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <regex>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class OfferCliTest : public ::testing::Test {
protected:
    TempDir dir;
    JsonSchema schemas{fs::path(KORVANE_DOCS_DIR) / "schemas"};

    // Each test works on its own copy, so no command can touch the shared demo catalogue or affect
    // another test.
    void SetUp() override { fs::copy_file(KORVANE_DEMO_CATALOGUE, dir.Path() / "demo.db"); }

    CliResult Run(std::vector<std::string> args) {
        // The option goes before the command word, so the tests here can leave the catalogue out
        // of their argument lists.
        args.insert(args.begin(), {"--catalogue", "demo.db"});
        return RunKorvane(args, dir.Path());
    }
    std::string Ok(const std::vector<std::string>& args) {
        const CliResult r = Run(args);
        // This is an expect because googletest's fatal asserts need a function returning void.
        // After a failure the test goes on with whatever output there was.
        EXPECT_EQ(r.code, 0) << r.err;
        return r.out;
    }
    // The file is read anew on each call, so a value fetched earlier does not follow later
    // commands; the tests call this again after every change they check.
    json File(const std::string& name) { return json::parse(ReadText(dir.Path() / name)); }
};

std::size_t PdfPages(const std::string& pdf) {
    // The last character class keeps out /Type /Pages, the node of the page tree, which would
    // otherwise count as a page. The search runs over the raw bytes, so it finds page objects that
    // are not inside compressed streams.
    const std::regex page("/Type\\s*/Page[^s]");
    return static_cast<std::size_t>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), {}));
}

TEST_F(OfferCliTest, AProjectGoesFromEnquiryToOffer) {
    Ok({"project", "new", "p.kvp", "--number", "P-17", "--customer", "Ŝirkat Ārya"});
    const json fresh = File("p.kvp");
    EXPECT_EQ(fresh["version"], 1);
    EXPECT_EQ(fresh["ProjectInformation"]["RevNo"], "A0");
    // The tool dates a new project in ISO 8601 unless told otherwise.
    EXPECT_TRUE(std::regex_match(fresh["ProjectInformation"]["OrderDate"].get<std::string>(),
                                 std::regex("\\d{4}-\\d\\d-\\d\\d")));
    EXPECT_EQ(fresh["Offer"]["Calendar"], "Gregorian");
    EXPECT_EQ(fresh["CustomerInformation"]["Name"], "Ŝirkat Ārya");
    EXPECT_EQ(Run({"project", "new", "p.kvp"}).code, 1);  // never replaced without --force

    // The item keeps the best candidate of the same selection.
    const json best =
        json::parse(Ok({"select", "--flow", "440", "--flow-unit", "USgpm", "--head", "30", "--limit", "1", "--json"}));
    Ok({"project", "item", "add", "p.kvp", "--flow", "440", "--flow-unit", "USgpm", "--head", "30"});
    Ok({"project", "item", "add", "p.kvp", "--flow", "100", "--head", "50", "--pump", "OH1-65-200-2900", "--area",
        "EExd II T4"});
    json item = File("p.kvp")["ProjectItems"][0];
    EXPECT_EQ(item["Selector"]["SelectedPumpName"], best["candidates"][0]["name"]);
    EXPECT_EQ(item["ProcessData"]["RatedFlow"], "440");
    EXPECT_EQ(item["ProcessData"]["UnitRatedFlow"], "USgpm");
    EXPECT_EQ(item["ProcessData"]["UnitDiffHead"], "m");
    EXPECT_EQ(item["SpareParts"]["SparePart"].size(), 9u);  // a VS4 pump takes the VS4 list
    const json second = File("p.kvp")["ProjectItems"][1];
    EXPECT_EQ(second["MotorData"]["AreaClassification"], "EExd II T4");
    EXPECT_FALSE(second["Selector"]["SelectedCouplingSize"].get<std::string>().empty());

    Ok({"project", "item", "set", "p.kvp", "2", "ProcessData.FluidName=Brine",
        "Materials.SealMaterial[0].Material=SiC"});
    Ok({"project", "item", "preset", "p.kvp", "2", "--spares", "OH2"});
    item = File("p.kvp")["ProjectItems"][1];
    EXPECT_EQ(item["ProcessData"]["FluidName"], "Brine");
    EXPECT_EQ(item["Materials"]["SealMaterial"][0]["Material"], "SiC");  // --spares leaves the materials alone
    EXPECT_EQ(item["SpareParts"]["SparePart"].size(), 10u);
    Ok({"project", "item", "preset", "p.kvp", "2", "--materials", "SEW"});
    item = File("p.kvp")["ProjectItems"][1];
    EXPECT_EQ(item["Materials"]["SealMaterial"].size(), 4u);
    EXPECT_EQ(item["Materials"]["CouplingMaterial"][1]["Material"], "NBR");

    const json shown = json::parse(Ok({"project", "show", "p.kvp", "--json"}));
    EXPECT_TRUE(schemas.Check(shown, "project-show.schema.json").empty()) << shown.dump();
    ASSERT_EQ(shown["items"].size(), 2u);
    EXPECT_FLOAT_EQ(shown["items"][0]["duty"]["flow"].get<float>(), 99.934868f);  // 440 USgpm, in m3/h
    EXPECT_EQ(shown["items"][1]["pump"], "OH1-65-200-2900");
    EXPECT_GT(shown["items"][1]["Efficiency"].get<double>(), 50);
    EXPECT_GT(shown["items"][1]["motor"]["KW"].get<double>(), 0);

    Ok({"datasheet", "p.kvp", "-o", "offer.pdf"});
    // The quotation, then per item a data sheet of one page or more and its curve sheet.
    EXPECT_GE(PdfPages(ReadText(dir.Path() / "offer.pdf")), 5u);
    Ok({"datasheet", "p.kvp", "--item", "2", "-o", "item.png"});
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "item-1.png"));
    EXPECT_TRUE(fs::is_regular_file(dir.Path() / "item-2.png"));

    Ok({"project", "item", "remove", "p.kvp", "1"});
    EXPECT_EQ(File("p.kvp")["ProjectItems"].size(), 1u);

    // The user's default units: a head typed without a unit is in feet, and the item keeps it so.
    WriteText(dir.Path() / "units.cfg", "ft\nUSgpm\nhp\nF\nkg/m3\ncSt\npsig\n");
    Ok({"project", "item", "add", "p.kvp", "--flow", "440", "--head", "164", "--units", "units.cfg"});
    item = File("p.kvp")["ProjectItems"][1];
    EXPECT_EQ(item["ProcessData"]["UnitRatedFlow"], "USgpm");
    EXPECT_EQ(item["ProcessData"]["UnitDiffHead"], "ft");
    EXPECT_EQ(item["ProcessData"]["UnitPumpLength"], "ft");
    EXPECT_EQ(item["ProcessData"]["UnitDischargePressure"], "psig");
    EXPECT_EQ(item["MotorData"]["DriverSuppliedBy"], "Dorvik");
    const json third = json::parse(Ok({"project", "show", "p.kvp", "--json"}))["items"][1];
    EXPECT_FLOAT_EQ(third["duty"]["head"].get<float>(), 164 * 0.3048f);
}

// Every page of a PDF as pdfinfo gives its size, e.g. "595.276 x 841.89 pts (A4)".
std::vector<std::string> PageSizes(const std::string& info) {
    std::vector<std::string> out;
    const std::regex size("Page +\\d+ size: +([^\\n]*)");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size); it != std::sregex_iterator(); ++it)
        out.push_back((*it)[1]);
    return out;
}

// A PDF's text with each run of blanks and line ends as one space, as a cell may wrap its line anywhere.
std::optional<std::string> FlatText(const std::string& pdf) {
    const auto text = PdfText(pdf);
    if (!text) return std::nullopt;
    return std::regex_replace(*text, std::regex("\\s+"), " ");
}

TEST_F(OfferCliTest, AQuotationGoesOutOnOnePaperSizeWithPricesDatesAndACompleteDataSheet) {
    // Every motor rating, coupling and plate at one price, so the total does not hang on which are chosen.
    std::string prices = "# test prices\ncurrency\tEUR\nvalid until\t2027-03-31\npump\tOH1-65-200\t1000\n";
    for (const char* kw : {"5.5", "7.5", "11", "15", "18.5", "22", "30", "37", "45", "55", "75"})
        prices += std::string("motor\t") + kw + "\t100\n";
    for (int n = 1; n <= 5; ++n)
        prices += "coupling\t" + std::to_string(n) + "\t10\nbaseplate\t" + std::to_string(n) + "\t1\n";
    prices += "option\tWitnessed test\t500\n";
    WriteText(dir.Path() / "prices.tsv", prices);

    Ok({"project", "new", "q.kvp", "--number", "Q-1", "--customer", "Acme Water"});
    Ok({"project", "item", "add", "q.kvp", "--flow", "100", "--head", "50", "--pump", "OH1-65-200-2900"});
    Ok({"project", "item", "set", "q.kvp", "1", "Price.Tag=P-101", "PumpType.QTY=2", "Price.Discount=10",
        "Price.Options=Witnessed test", "Materials.PumpMaterial=S6", "MotorData.IngressProtection=IP55"});
    EXPECT_EQ(Run({"project", "offer", "q.kvp", "--prices", "../elsewhere.tsv"}).code, 1);
    Ok({"project", "offer", "q.kvp", "--prices", "prices.tsv", "--delivery", "12 weeks"});
    const json file = File("q.kvp");
    EXPECT_EQ(file["Offer"]["PriceList"], "prices.tsv");
    const std::string date = file["ProjectInformation"]["OrderDate"];
    ASSERT_TRUE(std::regex_match(date, std::regex("\\d{4}-\\d\\d-\\d\\d"))) << date;

    Ok({"datasheet", "q.kvp", "-o", "q.pdf"});
    const auto info = PdfInfo(dir.File("q.pdf"));
    const auto text = FlatText(dir.File("q.pdf"));
    if (!info || !text) GTEST_SKIP() << "poppler-utils are not installed";
    const auto sizes = PageSizes(*info);
    ASSERT_GE(sizes.size(), 3u);
    for (const auto& s : sizes) EXPECT_EQ(s, "595.276 x 841.89 pts (A4)");
    // (1000 + 100 + 10 + 1 + 500) x 2 less 10 %.
    for (const char* wanted :
         {"Quotation", "Acme Water", "1: P-101", "1,611.00", "2,899.80 EUR", "12 weeks", "2027-03-31",
          "ISO 9906 grade 2B", "50 Hz", "Impellers, largest / smallest", "Power, end of rated curve",
          "Largest power, largest impeller", "Casing and seal chamber", "12% Cr", "IP55",
          "margin / 0.97 transmission =", "Operating notes"})
        EXPECT_NE(text->find(wanted), std::string::npos) << wanted;
    // The customer's copy names no defect flag and no duty nobody chose; every date is the project's.
    for (const char* unwanted : {"Defects", "Intermittent", "chosen for OH1 and OH2"})
        EXPECT_EQ(text->find(unwanted), std::string::npos) << unwanted;
    EXPECT_EQ(std::regex_search(*text, std::regex("\\d\\d/\\d\\d/\\d\\d")), false);
    EXPECT_NE(text->find("Issued " + date), std::string::npos);

    // The engineer's copy keeps the flags; Persian dates and Letter paper are one option away.
    Ok({"datasheet", "q.kvp", "--internal", "--calendar", "persian", "--paper", "letter", "-o", "internal.pdf"});
    const auto internal = FlatText(dir.File("internal.pdf"));
    for (const char* wanted : {"Defects", "Intermittent", "Ranking value"})
        EXPECT_NE(internal->find(wanted), std::string::npos) << wanted;
    EXPECT_TRUE(std::regex_search(*internal, std::regex("Issued 14\\d\\d/\\d\\d/\\d\\d")));
    EXPECT_FALSE(std::regex_search(*internal, std::regex("\\d{4}-\\d\\d-\\d\\d, revision")));
    for (const auto& s : PageSizes(*PdfInfo(dir.File("internal.pdf")))) EXPECT_EQ(s, "612 x 792 pts (letter)");

    // A project made in the Persian calendar stays so, and a file written before the offer fields reads.
    Ok({"project", "new", "fa.kvp", "--calendar", "persian"});
    EXPECT_TRUE(std::regex_match(File("fa.kvp")["ProjectInformation"]["OrderDate"].get<std::string>(),
                                 std::regex("\\d{4}/\\d\\d/\\d\\d")));
    json old = File("q.kvp");
    old.erase("Offer");
    for (auto& item : old["ProjectItems"]) item.erase("Price");
    WriteText(dir.Path() / "old.kvp", old.dump());
    Ok({"datasheet", "old.kvp", "-o", "old.pdf"});
    EXPECT_NE(PdfText(dir.File("old.pdf"))->find("on request"), std::string::npos);

    // A material typed where a class belongs prints as typed.
    Ok({"project", "item", "set", "q.kvp", "1", "Materials.PumpMaterial=Bronze"});
    Ok({"datasheet", "q.kvp", "-o", "bronze.pdf"});
    const auto bronze = FlatText(dir.File("bronze.pdf"));
    EXPECT_NE(bronze->find("Material class Bronze"), std::string::npos);
    EXPECT_EQ(bronze->find("Casing and seal chamber"), std::string::npos);
}

TEST_F(OfferCliTest, TheCustomersLogoIsReadAndDrawn) {
    const auto images = [](const std::string& pdf) {
        const std::regex image("/Subtype\\s*/Image");
        return std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), image), {});
    };
    // Any real PNG will do: a small curve sheet.
    Ok({"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--width", "300", "-o", "logo.png"});
    Ok({"project", "new", "plain.kvp"});
    Ok({"project", "new", "logo.kvp", "--logo", "logo.png"});
    for (const char* project : {"plain.kvp", "logo.kvp"})
        Ok({"project", "item", "add", project, "--flow", "100", "--head", "50", "--pump", "OH1-65-200-2900"});
    Ok({"datasheet", "plain.kvp", "-o", "plain.pdf"});
    Ok({"datasheet", "logo.kvp", "-o", "logo.pdf"});
    // On the quotation and on the first page of the item's data sheet.
    EXPECT_EQ(images(ReadText(dir.Path() / "logo.pdf")), images(ReadText(dir.Path() / "plain.pdf")) + 2);
}

// A pump forced onto a duty above its largest impeller is not sized for a motor, and the item says why.
TEST_F(OfferCliTest, AnItemAboveTheLargestImpellerSaysSo) {
    Ok({"project", "new", "p.kvp"});
    const std::string out =
        Ok({"project", "item", "add", "p.kvp", "--flow", "100", "--head", "70", "--pump", "OH1-65-200-2900"});
    EXPECT_NE(out.find("motor not sized: the rated impeller, Ø "), std::string::npos) << out;
    EXPECT_NE(out.find(" mm, is larger than the pump's largest, Ø 214 mm\n"), std::string::npos) << out;
    const json shown = json::parse(Ok({"project", "show", "p.kvp", "--json"}));
    EXPECT_TRUE(shown["items"][0]["note"].get<std::string>().starts_with("not sized: the rated impeller, Ø "));
}

TEST_F(OfferCliTest, ThePumpFileAndTheItemsAreChecked) {
    Ok({"project", "new", "p.kvp"});
    // A project received from elsewhere may name any logo; it is checked when it is read.
    json received = File("p.kvp");
    received["CustomerInformation"]["LogoFileName"] = "../secret.png";
    WriteText(dir.Path() / "p.kvp", received.dump());
    Ok({"project", "item", "add", "p.kvp", "--flow", "100", "--head", "50"});
    // A duty point outside the pump's curves gets no motor, and says so.
    const CliResult outside =
        Run({"project", "item", "add", "p.kvp", "--flow", "900", "--head", "5", "--pump", "OH1-65-200-2900"});
    EXPECT_EQ(outside.code, 0) << outside.err;
    EXPECT_NE(outside.out.find("not sized: the duty point lies outside the pump's curves"), std::string::npos);
    const json shown = json::parse(Ok({"project", "show", "p.kvp", "--json"}));
    EXPECT_TRUE(schemas.Check(shown, "project-show.schema.json").empty()) << shown.dump();
    EXPECT_TRUE(shown["items"][1]["motor"].is_null());
    EXPECT_EQ(shown["items"][1]["note"], "not sized: the duty point lies outside the pump's curves");

    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"datasheet", "p.kvp", "-o", "offer.pdf"}, "the logo must be a file inside the project's folder"},
        {{"project", "new", "q.kvp", "--logo", "../secret.png"}, "the logo must be a file inside the project's folder"},
        {{"datasheet", "OH1-65-200-2900", "--flow", "3000", "--head", "1", "-o", "far.pdf"},
         "item 1: the duty point lies too far outside the curves of OH1-65-200-2900"},
        {{"project", "item", "set", "p.kvp", "3", "ProcessData.FluidName=x"}, "there is no item 3"},
        {{"project", "item", "set", "p.kvp", "1", "ProcessData.Colour=x"}, "no such field of a project item"},
        {{"project", "item", "add", "p.kvp", "--flow", "1", "--head", "1", "--pump", "OH9-1-1-2900"}, "unknown pump"},
        {{"project", "show", "missing.kvp"}, "missing.kvp: no such project file (make one with 'korvane project new"},
        {{"project", "show", "/dev/zero"}, "/dev/zero: no such project file"},
        {{"datasheet", "missing.kvp", "-o", "offer.pdf"},
         "missing.kvp: no such project file (for one pump give --flow and --head)"},
        {{"datasheet", "p.kvp", "--item", "3", "-o", "offer.pdf"},
         "--item: the project has 2 items; there is no item 3"},
        {{"datasheet", "p.kvp", "-o", "offer.doc"}, "a document is written as .pdf, .png or .svg"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 1) << c.args[0];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    WriteText(dir.Path() / "bad.kvp", R"({"version": 1, "ProjectItems": [{"Selector": {"bShowQmin": "yes"}}]})");
    const CliResult bad = Run({"project", "show", "bad.kvp"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("ProjectItems[0].Selector.bShowQmin: expected true or false"), std::string::npos) << bad.err;
}

TEST_F(OfferCliTest, UnknownUnitNamesInFilesAreRefusedWhereTheyAreRead) {
    Ok({"project", "new", "p.kvp"});
    WriteText(dir.Path() / "units.cfg", "m\ngpm\nkw\nC\nkg/m3\ncSt\nbara\n");
    const std::string flow = "line 2 (FlowRate): unknown unit 'gpm' (known units: m3/h, lit/s, lit/min, USgpm)";
    const struct {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        std::string message;
    } cases[] = {
        {{"project", "item", "add", "p.kvp", "--flow", "100", "--head", "50", "--units", "units.cfg"},
         {},
         "korvane: default units: units.cfg " + flow},
        {{"project", "item", "add", "p.kvp", "--flow", "100", "--head", "50"},
         {{"KORVANE_UNITS", "units.cfg"}},
         "korvane: default units (from KORVANE_UNITS): units.cfg " + flow},
        {{"serve", "--units", "units.cfg", "--port", "0"}, {}, "korvane: default units: units.cfg " + flow},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        args.insert(args.begin(), {"--catalogue", "demo.db"});
        const CliResult r = RunKorvane(args, dir.Path(), c.env);
        EXPECT_EQ(r.code, 1) << r.err;
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
    EXPECT_TRUE(File("p.kvp")["ProjectItems"].empty());

    // A project whose item says "ft " (with a blank) is refused when it is loaded, not rated in metres.
    Ok({"project", "item", "add", "p.kvp", "--flow", "100", "--head", "50"});
    json project = File("p.kvp");
    project["ProjectItems"][0]["ProcessData"]["UnitDiffHead"] = "ft ";
    WriteText(dir.Path() / "p.kvp", project.dump());
    for (const auto& args : std::vector<std::vector<std::string>>{{"project", "show", "p.kvp"},
                                                                  {"datasheet", "p.kvp", "-o", "offer.pdf"}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(
            r.err,
            "korvane: p.kvp: ProjectItems[0].ProcessData.UnitDiffHead: unknown unit 'ft ' (known units: m, ft)\n");
    }
    EXPECT_FALSE(fs::exists(dir.Path() / "offer.pdf"));
    // The item is mended where it is set: a name still unknown is refused, a known one accepted.
    const CliResult still = Run({"project", "item", "set", "p.kvp", "1", "ProcessData.UnitDiffHead=feet"});
    EXPECT_EQ(still.code, 1);
    EXPECT_NE(still.err.find("ProcessData.UnitDiffHead: unknown unit 'feet' (known units: m, ft)"), std::string::npos)
        << still.err;
    Ok({"project", "item", "set", "p.kvp", "1", "ProcessData.UnitDiffHead=ft"});
    EXPECT_EQ(File("p.kvp")["ProjectItems"][0]["ProcessData"]["UnitDiffHead"], "ft");
    Ok({"project", "show", "p.kvp"});
}

TEST_F(OfferCliTest, BatchSelectionEqualsSelectingEachRowAlone) {
    WriteText(dir.Path() / "enquiries.csv",
              "flow[USgpm],head[ft],npsha,viscosity,types,speeds\n"
              "440,100,,,,\n"
              "100,50,3,,\"OH1,OH2\",2900\n"
              "20,x,,,,\n"
              "60,40,,50,,\n"
              "150,20,,,SEW VS4,1450\n");
    const std::vector<std::vector<std::string>> alone = {
        {"--flow", "440", "--flow-unit", "USgpm", "--head", "100", "--head-unit", "ft"},
        {"--flow", "100", "--flow-unit", "USgpm", "--head", "50", "--head-unit", "ft", "--npsha", "3", "--types",
         "OH1,OH2", "--speeds", "2900"},
        {},
        {"--flow", "60", "--flow-unit", "USgpm", "--head", "40", "--head-unit", "ft", "--viscosity", "50"},
        {"--flow", "150", "--flow-unit", "USgpm", "--head", "20", "--head-unit", "ft", "--types", "SEW,VS4", "--speeds",
         "1450"},
    };
    // The bad row fails the run, after every good row came out.
    const CliResult kept = Run({"select", "--batch", "enquiries.csv", "--keep-going", "--json", "--limit", "3"});
    EXPECT_EQ(kept.code, 1);
    EXPECT_EQ(json::parse(kept.err)["error"]["message"],
              "enquiries.csv: 1 of 5 rows failed (their documents hold the error)");
    std::istringstream lines(kept.out);
    std::string line;
    std::size_t row = 0, compared = 0;
    while (std::getline(lines, line)) {
        const json j = json::parse(line);
        EXPECT_TRUE(schemas.Check(j, "select-batch.schema.json").empty()) << line;
        EXPECT_EQ(j["line"], row + 2);
        if (alone[row].empty()) {
            EXPECT_EQ(j["error"]["message"], "enquiries.csv line 4 field 2 (head): 'x' is not a number");
        } else {
            std::vector<std::string> args = {"select", "--json", "--limit", "3"};
            args.insert(args.end(), alone[row].begin(), alone[row].end());
            json document = j;
            document.erase("line");
            EXPECT_EQ(document, json::parse(Ok(args))) << line;
            compared += j["candidates"].size();
        }
        ++row;
    }
    EXPECT_EQ(row, alone.size());
    EXPECT_GT(compared, 4u);

    const CliResult strict = Run({"select", "--batch", "enquiries.csv"});
    EXPECT_EQ(strict.code, 1);
    EXPECT_NE(strict.err.find("line 4 field 2 (head): 'x' is not a number"), std::string::npos) << strict.err;
    const CliResult csv = Run({"select", "--batch", "enquiries.csv", "--keep-going"});
    EXPECT_EQ(csv.code, 1);
    EXPECT_EQ(csv.err, "korvane: enquiries.csv: 1 of 5 rows failed (their notes say why)\n");
    EXPECT_EQ(csv.out.rfind("line,rank,name,", 0), 0u);
    EXPECT_NE(csv.out.find("\r\n4,,,,,,,,,,,,,,,,,,,,enquiries.csv line 4"), std::string::npos);

    // A unit the header gets wrong fails the file on line 1, --keep-going or not: every row would fail alike.
    WriteText(dir.Path() / "units.csv", "flow[xyz],head\n100,50\n");
    const CliResult unit = Run({"select", "--batch", "units.csv", "--keep-going"});
    EXPECT_EQ(unit.code, 1);
    EXPECT_EQ(unit.out, "");
    EXPECT_EQ(unit.err.rfind("korvane: units.csv line 1: 'flow[xyz]': unknown unit (use one of m3/h", 0), 0u)
        << unit.err;
}

// Each arrangement an item can hold, written to its file and printed on its data sheet.
TEST_F(OfferCliTest, EachArrangementPrintsOnItsDataSheet) {
    const struct {
        const char* name;
        std::vector<std::string> item;
        std::vector<std::string> basis;
        std::vector<std::string> wanted;
    } cases[] = {
        {"points",
         {"--flow", "100", "--head", "50", "--point", "Normal:90:48", "--point", "Minimum:50:40"},
         {},
         {"Duty points", "Rated", "Normal", "Minimum", "valve takes"}},
        // Two pumps at work share 200 m3/h, one on standby; on a system one pump alone runs out.
        {"set",
         {"--flow", "200", "--head", "50", "--running", "2", "--standby", "1", "--static-head", "20", "--pump",
          "OH1-65-200-2900"},
         {},
         {"2 pumps at work in parallel, 1 on standby", "Quantity 3", "Duty of the set 200 m3/h at 50 m",
          "100 m3/h at 50 m each pump", "20 m static head", "Run-out", "2 pumps in parallel on the system"}},
        {"drive",
         {"--flow", "100", "--head", "40", "--variable-speed", "--static-head", "15", "--profile", "1:2000",
          "--profile", "0.7:3000", "--tariff", "0.15", "--pump", "OH1-65-200-2900"},
         {},
         {"variable speed, largest impeller", "set by the drive", "Energy over the load profile", "Throttled",
          "Variable speed", "kWh a year"}},
        // Hot water from a vessel 2 m above the pump: (101.325 - 47.41) kPa / (971.8 kg/m3 g) + 2 - 0.5 m.
        {"hot-water",
         {"--flow",
          "100",
          "--head",
          "50",
          "--liquid",
          "water",
          "--liquid-temperature",
          "176",
          "--temperature-unit",
          "F",
          "--suction-pressure",
          "1.01325",
          "--suction-level",
          "2",
          "--suction-losses",
          "0.5",
          "--npsh-ratio",
          "1.3",
          "--pump",
          "OH1-65-200-2900"},
         {},
         {"971.8 kg/m3 (water at its temperature, IAPWS-IF97)", "47.41 kPa absolute", "Liquid temperature 176 F",
          "7.16 m (from the suction side)", "at least 1.3 asked"}},
        // The same NPSH available against a ratio it does not meet: 7.16 / 2.66 m is below 5.
        {"ratio",
         {"--flow", "100", "--head", "50", "--water", "--liquid-temperature", "80", "--suction-pressure", "1.01325",
          "--suction-level", "2", "--suction-losses", "0.5", "--npsh-ratio", "5", "--pump", "OH1-65-200-2900"},
         {},
         {"at least 5 asked", "the NPSH available is less than 5 times the NPSH required"}},
        // A US enquiry at 60 Hz: the 2900 rpm pump runs at 3500 rpm, every figure in US units with SI beside.
        {"us-60hz",
         {"--flow", "440", "--flow-unit", "USgpm", "--head", "150", "--head-unit", "ft", "--pump", "OH1-65-200-2900"},
         {"--frequency", "60", "--units", "US", "--both-units", "yes"},
         {"60 Hz", "runs at 3500 rpm", "Speed 3500 rpm", "USgpm (", "hp (", " ft ("}},
    };
    for (const auto& c : cases) {
        const std::string file = std::string(c.name) + ".kvp";
        Ok({"project", "new", file});
        if (!c.basis.empty()) {
            std::vector<std::string> args = {"project", "basis", file};
            args.insert(args.end(), c.basis.begin(), c.basis.end());
            Ok(args);
        }
        std::vector<std::string> args = {"project", "item", "add", file};
        args.insert(args.end(), c.item.begin(), c.item.end());
        Ok(args);
        EXPECT_EQ(json::parse(ReadText(dir.Path() / file))["version"], 2) << c.name;
        const json shown = json::parse(Ok({"project", "show", file, "--json"}));
        EXPECT_TRUE(schemas.Check(shown, "project-show.schema.json").empty()) << c.name << shown.dump();
        if (std::string(c.name) == "set") {
            EXPECT_EQ(shown["items"][0]["arrangement"]["running"], 2);
        }
        Ok({"datasheet", file, "-o", file + ".pdf"});
        const auto text = FlatText(dir.File(file + ".pdf"));
        if (!text) GTEST_SKIP() << "pdftotext is not installed";
        for (const auto& w : c.wanted) EXPECT_NE(text->find(w), std::string::npos) << c.name << ": " << w;
    }
}

// A US project's listing and documents, the internal copy with its extra figures and the curve sheet's title
// block included, print no figure in an SI unit where a US one exists.
TEST_F(OfferCliTest, AUSProjectPrintsNoSIOnlyFigure) {
    Ok({"project", "new", "us.kvp"});
    Ok({"project", "basis", "us.kvp", "--frequency", "60", "--units", "US"});
    Ok({"project", "item", "add", "us.kvp", "--flow", "440", "--flow-unit", "USgpm", "--head", "230", "--head-unit",
        "ft", "--pump", "OH1-65-200-2900", "--static-head", "60", "--profile", "1:2000"});
    const std::regex si(R"([0-9] ?(m3/h|m|mm|kW|kg|kg/m3|kPa|bar|C|Nm)(?![A-Za-z0-9/]))");
    const auto noSI = [&si](const std::string& printed) {
        for (auto it = std::sregex_iterator(printed.begin(), printed.end(), si); it != std::sregex_iterator(); ++it) {
            const auto at = static_cast<std::size_t>(it->position());
            ADD_FAILURE() << "an SI figure: ..." << printed.substr(at < 40 ? 0 : at - 40, 80) << "...";
        }
    };
    const std::string shown = Ok({"project", "show", "us.kvp"});
    noSI(shown);
    EXPECT_NE(shown.find("impeller in"), std::string::npos) << shown;
    Ok({"datasheet", "us.kvp", "--internal", "-o", "us.pdf"});
    const auto text = FlatText(dir.File("us.pdf"));
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    // The data sheet, and the curve sheet's title block up to its first panel; the panels' axes carry both
    // scales as drawn.
    const std::size_t curves = text->find("Performance curve");
    ASSERT_NE(curves, std::string::npos);
    const std::size_t panels = text->find(" Head ", curves);
    noSI(text->substr(0, panels));
    // The figures that stayed SI before, now in the project's units.
    for (const char* wanted :
         {"hp shaft power x", "hp required", "Motor chosen", "Power at 62.4 lb/ft3", "NPSH required at BEP",
          "Duty flow 440 USgpm", "Duty head 230 ft", "lbf ft", "density 62.43 lb/ft3",
          // The 37 kW two-pole IE3 motor at 60 Hz: 93.0 % by the 60 Hz table, not the 50 Hz 93.7 %.
          "49.62 hp, 93 % at rated load"})
        EXPECT_NE(text->find(wanted), std::string::npos) << wanted;
}

// A project file of version 1, as the program wrote it before items held more than one pump at one duty point:
// it lists and prints as it did then, and a change leaves it version 1.
TEST_F(OfferCliTest, AnOlderProjectFilePrintsAsItDid) {
    const fs::path data = fs::path(KORVANE_SOURCE_DIR) / "tests" / "cli" / "data";
    fs::copy_file(data / "older-project.kvp", dir.Path() / "older.kvp");
    EXPECT_EQ(Ok({"project", "show", "older.kvp"}), ReadText(data / "older-project-show.txt"));
    Ok({"datasheet", "older.kvp", "-o", "older.pdf"});
    const auto text = FlatText(dir.File("older.pdf"));
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(*text, std::regex_replace(ReadText(data / "older-project-datasheet.txt"), std::regex("\\s+"), " "));
    Ok({"project", "item", "set", "older.kvp", "1", "Price.Tag=P-1"});
    EXPECT_EQ(json::parse(ReadText(dir.Path() / "older.kvp"))["version"], 1);
}

}  // namespace
}  // namespace korvane::test
