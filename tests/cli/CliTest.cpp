/*
 * Runs the korvane program command by command and checks its exit code, its text or JSON, its
 * messages on standard error and the files it leaves behind. Each test begins in its own temporary
 * folder and makes the catalogue it needs there, as a copy through Demo or with catalogue create;
 * paths in the arguments are relative to that folder. Exit code 2 stands for a command line that
 * could not be understood, 1 for a request that failed. TwoPumps and LabFile build input files in
 * which the caller varies one part. The index test also changes its catalogue from within the test
 * process, through a global name it has to clear again.
 */
#include "cli/CliFixture.hpp"
#include "cli/RunKorvane.hpp"
#include "support/PdfText.hpp"
#include "support/TempDir.hpp"

#include "korvane/Version.hpp"
#include "korvane/catalogue/SqlQuery.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <locale>
#include <sstream>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Keeps the order of the candidates, so comparing two results compares two rankings without their
// figures.
std::vector<std::string> Names(const json& candidates) {
    std::vector<std::string> out;
    for (const auto& c : candidates) out.push_back(c["name"].get<std::string>());
    return out;
}

// Goes through many commands with one mistake each and expects the same behaviour from all: the
// right exit code, one line on standard error and nothing on standard output.
TEST_F(CliTest, UserErrorsExitWithOneClearLine) {
    const std::string cat = Demo();
    WriteText(dir.Path() / "text.db", "not a database\n");
    // SQLite opens an empty file as a valid, empty database, so this one can only be refused by
    // looking for the catalogue's own content. text.db already fails as a database.
    WriteText(dir.Path() / "sqlite.db", "");
    // The two large flows fail at different places. 1e39 is beyond the largest 32-bit number,
    // about 3.4e38; 3e38 still fits, but lit/s become m3/h by a factor of 3.6, and 1.08e39 does
    // not. Several cases name no catalogue, so their mistake has to be reported before one is
    // looked for.
    const struct {
        std::vector<std::string> args;
        std::string message;
        int code = 1;  // 2 for a command line that does not say what to do
    } cases[] = {
        {{"rate", "OH1-1-2-2900", "--flow", "100", "--head", "50", "--catalogue", cat}, "unknown pump 'OH1-1-2-2900'"},
        {{"select", "--flow", "1x", "--head", "50", "--catalogue", cat}, "--flow: '1x' is not a number", 2},
        {{"select", "--flow", "1e39", "--head", "50", "--catalogue", cat}, "--flow: '1e39' is too large"},
        {{"select", "--flow", "3e38", "--flow-unit", "lit/s", "--head", "50", "--catalogue", cat},
         "'3e38' lit/s is too large"},
        {{"select", "--flow", "100", "--flow-unit", "gal", "--head", "50", "--catalogue", cat}, "unknown unit 'gal'"},
        {{"select", "--flow", "100", "--head", "50", "--types", "OH9", "--catalogue", cat}, "unknown pump type 'OH9'"},
        {{"select", "--flow", "100", "--head", "50"}, "no catalogue chosen"},
        {{"select", "--flow", "100", "--head", "50", "--catalogue", "missing.db"}, "catalogue 'missing.db' not found"},
        {{"select", "--flow", "100", "--head", "50", "--catalogue", "."}, "catalogue '.' is a folder"},
        {{"catalogue", "info", "--catalogue", "text.db"}, "'text.db' is not a catalogue file"},
        {{"use", "sqlite.db"}, "'sqlite.db' is not a catalogue file"},
        {{"select", "--head", "50", "--catalogue", cat}, "--flow is required", 2},
        {{"select", "--head", "50", "--flow"}, "--flow: a value is missing (see 'korvane select --help')", 2},
        {{"select", "--flow", "1", "--flow", "2", "--head", "50"}, "--flow: given more than once", 2},
        {{"frobnicate"}, "unknown command 'frobnicate' (see 'korvane --help')", 2},
        {{"pumps", "lst"}, "unknown command 'lst'; did you mean 'list'? (see 'korvane pumps --help')", 2},
        {{"select", "--flow", "100", "--head", "50", "--flwo", "3"},
         "unknown option '--flwo'; did you mean '--flow'? (see 'korvane select --help')",
         2},
        {{"rate", "OH1-65-200-2900", "extra", "--flow", "100", "--head", "50"}, "unexpected argument 'extra'", 2},
        {{"convert", "1", "furlong"}, "unknown unit 'furlong'"},
        {{"convert", "1", "ft", "--locale", "xx_YY.nowhere"}, "the locale 'xx_YY.nowhere' is not installed here"},
        {{"pumps", "import", "nofile.json", "--catalogue", cat}, "'nofile.json': cannot be opened"},
        {{"pumps", "import", ".", "--catalogue", cat}, "'.': is a folder, not a file"},
        {{"import", "couplings", ".", "--catalogue", cat}, ".: a folder, not a file"},
        {{"pumps", "check", "OH1", ".", "--catalogue", cat}, ".: a folder, not a file"},
        {{"labtest", "."}, "'.': is a folder, not a file"},
        {{"catalogue", "create", cat}, "already exists"},
        {{"catalogue", "create", "nodir/new.db"}, "the folder 'nodir' does not exist"},
        {{"catalogue", "create", "--force", "."}, "'.' is a folder"},
        {{"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "-o", "nodir/s.png", "--catalogue", cat},
         "-o: the folder 'nodir' does not exist"},
        {{"coverage", "--type", "OH1", "--speeds", "2900", "-o", ".", "--catalogue", cat}, "must end in .png"},
        {{"coverage", "--type", "OH1", "--speeds", "2900", "-o", "c.jpg", "--catalogue", cat},
         "-o: 'c.jpg' must end in .png, .svg or .pdf"},
        {{"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "-o", "s.jpg", "--catalogue", cat},
         "-o: 's.jpg' must end in .png, .svg or .pdf"},
        {{"pumps", "export", "-o", "nodir/p.json", "--catalogue", cat}, "-o: the folder 'nodir' does not exist"},
        // Without a catalogue a server that took the name would still stop, not wait for requests.
        {{"serve", "--port", "0", "--units", "nosuch.cfg"}, "default units: 'nosuch.cfg' not found"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        SCOPED_TRACE(c.args.front() + " ... " + c.message);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Counts newlines, so a message split over two lines fails as well as a second message.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // Whatever reads the output through a pipe must not receive part of a result.
        EXPECT_EQ(r.out, "");
    }
    // The failed serve must not have created the units file it was asked to read.
    EXPECT_FALSE(fs::exists(dir.Path() / "nosuch.cfg"));
}

// A mistyped option is named, with the option it was likely meant to be, before any option it leaves out.
TEST_F(CliTest, AMistypedOptionOrCommandIsNamedWithASuggestion) {
    // The messages start at "korvane:" because they are compared from the first character. In the
    // first case --flow is missing as well, but the unknown option is what gets reported.
    // "--haed=50" shows that the name is cut at the equals sign, and "--zzzz" resembles no option,
    // so "(see" follows without a suggestion.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"select", "--flwo", "100", "--head", "50"},
         "korvane: unknown option '--flwo'; did you mean '--flow'? (see 'korvane select --help')\n"},
        {{"select", "--flow", "100", "--haed=50"}, "korvane: unknown option '--haed'; did you mean '--head'?"},
        {{"rate", "OH1-65-200-2900", "--flow", "1", "--head", "1", "--catalouge", "x.db"},
         "korvane: unknown option '--catalouge'; did you mean '--catalogue'?"},
        {{"select", "--variable", "--flow", "1", "--head", "1"},
         "korvane: unknown option '--variable'; did you mean '--variable-speed'?"},
        {{"slect"}, "korvane: unknown command 'slect'; did you mean 'select'?"},
        {{"select", "--zzzz", "1"}, "korvane: unknown option '--zzzz' (see"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.args);
        EXPECT_EQ(r.code, 2) << r.err;
        // rfind with position 0 looks at the start only, so the result is 0 for a match and npos
        // otherwise.
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    }
}

TEST_F(CliTest, HelpIsEverywhere) {
    // Help has to work at three levels: for the program, for a command and for a command within a
    // group.
    for (const auto& args : {std::vector<std::string>{"--help"}, {"select", "--help"}, {"pumps", "import", "--help"}}) {
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find("--help"), std::string::npos) << r.out;
    }
    EXPECT_NE(Ok({"select", "--help"}).find("--flow-unit"), std::string::npos);
    // A command's help names the global options that apply to it.
    const struct {
        std::vector<std::string> args;
        // Whether the help must offer --catalogue FILE. convert opens no catalogue, and catalogue
        // create takes the new file as its argument.
        bool catalogue;
    } commands[] = {{{"select", "--help"}, true},
                    {{"pumps", "list", "--help"}, true},
                    {{"convert", "--help"}, false},
                    {{"catalogue", "create", "--help"}, false}};
    for (const auto& c : commands) {
        const std::string help = Ok(c.args);
        EXPECT_NE(help.find("--locale LOCALE"), std::string::npos) << help;
        // Fails both when the option is missing where it applies and when it is offered where it
        // does not.
        EXPECT_EQ(help.find("--catalogue FILE") != std::string::npos, c.catalogue) << help;
    }
}

TEST_F(CliTest, VersionIsTheOneTheBuildDeclares) {
    // Compares the entire output, so a script may read the version without filtering anything.
    EXPECT_EQ(Ok({"--version"}), std::string("korvane ") + Version + "\n");
}

TEST_F(CliTest, ConvertUsesTheLibraryConversions) {
    // Each line is compared in full, rounding included. Gauge pressures gain one atmosphere: 10
    // psig is 0.689476 + 1.01325 = 1.702726 bara. With --back the number is taken in the program's
    // own unit and turned into the named one.
    const struct {
        std::vector<std::string> args;
        std::string line;
    } cases[] = {
        {{"convert", "212", "F"}, "212 F = 100 C\n"},
        {{"convert", "10", "psig"}, "10 psig = 1.702726 bara\n"},
        {{"convert", "1.702726", "psig", "--back"}, "1.702726 bara = 10 psig\n"},
        {{"convert", "1", "barg"}, "1 barg = 2.01325 bara\n"},
        {{"convert", "7.5", "kw"}, "7.5 kw = 7.5 kW\n"},
        {{"convert", "2500", "mm", "--locale", "C"}, "2500 mm = 2.5 m\n"},
        // The exact unit definitions, shown to seven significant digits.
        {{"convert", "10", "ft", "--locale", "C"}, "10 ft = 3.048 m\n"},
        {{"convert", "100", "USgpm", "--back", "--locale", "C"}, "100 m3/h = 440.2868 USgpm\n"},
        {{"convert", "100", "hp", "--locale", "C"}, "100 hp = 74.56999 kW\n"},
        {{"convert", "14.5", "psi", "--locale", "C"}, "14.5 psi = 0.9997398 bara\n"},
        {{"convert", "1", "atm", "--locale", "C"}, "1 atm = 1.01325 bara\n"},
        {{"convert", "250", "kPa", "--locale", "C"}, "250 kPa = 2.5 bara\n"},
        {{"convert", "1.6", "MPa", "--locale", "C"}, "1.6 MPa = 16 bara\n"},
        {{"convert", "10", "kg/cm2", "--locale", "C"}, "10 kg/cm2 = 9.80665 bara\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ok(c.args), c.line);
    const json j = OkJson({"convert", "10", "hp", "--json"});
    // Compared as 32-bit numbers, within a few units of the last place: 10 x 0.74569987 =
    // 7.4569987.
    EXPECT_FLOAT_EQ(j["result"].get<float>(), 7.4569987f);
    EXPECT_EQ(j["units"]["result"], "kW");
}

// A locale that writes 1,5, when one is installed.
std::string CommaLocale() {
    // The same locale is spelled differently from system to system, so two spellings of two
    // languages are tried and the first that exists is returned.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        try {
            // The object itself is not used; its constructor throws std::runtime_error when the
            // locale is not installed, and the loop goes on to the next name.
            std::locale loc(name);
            return name;
        } catch (const std::runtime_error&) {
        }
    }
    // An empty name tells the caller that none was found.
    return "";
}

TEST_F(CliTest, NumbersFollowTheLocaleAndAMistypedPointIsExplained) {
    const std::string locale = CommaLocale();
    // Leaves the test as skipped, not failed, on a machine without such a locale. It has to come
    // before the first command that passes the name on.
    if (locale.empty()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Both the number read and the number printed use the comma, so a result can be typed in
    // again.
    EXPECT_EQ(Ok({"convert", "2500,5", "mm", "--locale", locale}), "2500,5 mm = 2,5005 m\n");
    const CliResult r = Run({"convert", "2500.5", "mm", "--locale", locale});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("'2500.5' is not a number in this locale, which writes 1,5 (or pass --locale C)"),
              std::string::npos)
        << r.err;
    // "1.000" would be 1000 here and 1 elsewhere: refused with the same note, never read as either.
    for (const std::string text : {"1.000", "2.500,5"}) {
        const CliResult g = Run({"convert", text, "mm", "--locale", locale});
        EXPECT_EQ(g.code, 2) << text;
        EXPECT_NE(g.err.find("'" + text + "' reads differently by locale"), std::string::npos) << g.err;
        EXPECT_NE(g.err.find("this locale writes 1,5 (or pass --locale C)"), std::string::npos) << g.err;
    }
    // Naming the C locale settles the ambiguity: the text is 1, not 1000.
    EXPECT_EQ(Ok({"convert", "1.000", "mm", "--locale", "C"}), "1 mm = 0.001 m\n");
}

TEST_F(CliTest, ViscosityCalculatorGivesTheHydraulicInstituteFactors) {
    // The flow equals the best-efficiency flow of 100, where the factors for flow and head
    // coincide; both are therefore expected as 0.9459.
    const json f = OkJson({"viscosity", "--qbep", "100", "--hbep", "50", "--speed", "2900", "--viscosity", "100",
                           "--beff", "0.75", "--flow", "100", "--npsh-bep", "3", "--json"});
    EXPECT_NEAR(f["CQ"].get<double>(), 0.9459, 1e-4);
    EXPECT_NEAR(f["CH"].get<double>(), 0.9459, 1e-4);
    EXPECT_NEAR(f["Ceff"].get<double>(), 0.7598, 1e-4);
    EXPECT_NEAR(f["CNPSH"].get<double>(), 1.0054, 1e-4);
    EXPECT_FALSE(f["bUncertainity"].get<bool>());
    EXPECT_TRUE(f["bNormalCondition"].get<bool>());

    // --beff is a fraction, 0.75 above. The same efficiency written as 75 percent is refused,
    // naming the option.
    const CliResult r = Run({"viscosity", "--qbep", "100", "--hbep", "50", "--speed", "2900", "--viscosity", "100",
                             "--beff", "75", "--flow", "100"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("--beff"), std::string::npos);
}

TEST_F(CliTest, SelectRanksTheDemoCandidatesInTextAndJson) {
    const std::string cat = Demo();
    const json doc = OkJson({"select", "--flow", "100", "--head", "50", "--json", "--catalogue", cat});
    EXPECT_EQ(doc["duty"]["flow"], 100);
    const json& all = doc["candidates"];
    ASSERT_GE(all.size(), 3u);
    // The field names of a rating as programs read them from the JSON, spelled exactly as they are
    // written. A field that is renamed or dropped fails here; an added one does not.
    const std::vector<std::string> specFields = {"tx",
                                                 "ty",
                                                 "value",
                                                 "QBEP",
                                                 "BEP",
                                                 "ImpSize",
                                                 "NPSH",
                                                 "Efficiency",
                                                 "Qmin",
                                                 "Qmax",
                                                 "ShutOffHead",
                                                 "HEnd",
                                                 "Coeff",
                                                 "Pcoeff",
                                                 "NPSH_BEP",
                                                 "HBEP",
                                                 "HMax",
                                                 "Power",
                                                 "bRed",
                                                 "DefectNPSH",
                                                 "DefectAllowableRegion",
                                                 "DefectPreferedRegion",
                                                 "DefectFreelanceQH",
                                                 "DefectNotHExcessive5",
                                                 "DefectViscosityRange",
                                                 "DefectOverLargest"};
    // Larger than any value expected, so the first candidate passes the comparison.
    double previous = 1e30;
    bool anyRed = false;
    for (const auto& c : all) {
        for (const auto& f : specFields) EXPECT_TRUE(c["spec"].contains(f)) << f;
        // The candidate repeats two figures of its rating at the top level; the copies must not
        // drift apart.
        EXPECT_EQ(c["bRed"], c["spec"]["bRed"]);
        EXPECT_EQ(c["value"], c["spec"]["value"]);
        // Without a drive the list is ordered by this one value, highest first, and ties are
        // allowed.
        EXPECT_LE(c["value"].get<double>(), previous);
        previous = c["value"].get<double>();
        anyRed = anyRed || c["bRed"].get<bool>();
    }
    // The duty is chosen so that at least one candidate is red. Otherwise the check of the "!"
    // marks below would have nothing to find.
    EXPECT_TRUE(anyRed);
    const auto names = Names(all);
    EXPECT_NE(std::find(names.begin(), names.end(), "OH1-65-200-2900"), names.end());

    // The text table lists the same pumps in the same order, red ones marked with "!".
    std::istringstream text(Ok({"select", "--flow", "100", "--head", "50", "--catalogue", cat}));
    std::string line;
    std::size_t row = 0;
    // A line counts only if it holds the next name expected; headings and notes are passed over. A
    // pump printed out of order is therefore never matched in its turn, and row ends below the
    // number of candidates.
    while (std::getline(text, line) && row < all.size()) {
        const auto at = line.find(names[row]);
        if (at == std::string::npos) continue;
        // Without a "!" find returns npos, the largest value there is, and the comparison is
        // false. A "!" after the name does not count as a mark.
        const bool marked = line.find('!') < at;
        EXPECT_EQ(marked, all[row]["bRed"].get<bool>()) << line;
        ++row;
    }
    EXPECT_EQ(row, all.size());
}

TEST_F(CliTest, SelectTakesUnitsAndFilters) {
    const std::string cat = Demo();
    // Wraps the options in "select ... --json --catalogue" and returns the candidates alone, so
    // each check below shows just the options it is about.
    const auto select = [&](std::vector<std::string> args) {
        args.insert(args.begin(), "select");
        args.insert(args.end(), {"--json", "--catalogue", cat});
        return OkJson(args)["candidates"];
    };
    const auto base = Names(select({"--flow", "100", "--head", "50"}));
    // 440.5286 USgpm and 164 ft are 100.05 m3/h and 49.99 m: the same duty to the ranking.
    EXPECT_EQ(Names(select({"--flow", "440.5286", "--flow-unit", "USgpm", "--head", "164", "--head-unit", "ft"})),
              base);
    // The type is the first part of a pump's name and the speed the last, so both filters can be
    // checked on the names alone.
    for (const auto& name : Names(select({"--flow", "100", "--head", "50", "--types", "SEW"})))
        EXPECT_EQ(name.rfind("SEW-", 0), 0u) << name;
    for (const auto& name : Names(select({"--flow", "100", "--head", "50", "--speeds", "1450"})))
        EXPECT_TRUE(name.ends_with("-1450")) << name;
    // The same duty has more than two candidates, so exactly two must be left.
    EXPECT_EQ(select({"--flow", "100", "--head", "50", "--limit", "2"}).size(), 2u);
    // An impeller type that rules out every pump is named as the reason.
    EXPECT_EQ(Ok({"select", "--flow", "50", "--head", "13", "--types", "SEW", "--impeller-type", "Nothing",
                  "--catalogue", cat}),
              "No pump with impeller type 'Nothing' reaches 50 m3/h at 13 m; pumps with other impeller types do.\n");
}

TEST_F(CliTest, ASubmersiblePumpReadsTheSameWithoutAnNPSHRequirementInTextAndJson) {
    const std::string cat = Demo();
    // Shared by the selection and the rating below, which are each put in front of it: the command
    // has to come first, while the options may follow in any order.
    const std::vector<std::string> duty = {"--flow", "50", "--head", "20", "--catalogue", cat};
    auto args = duty;
    // Asks for both types in one list, so the null and the number can appear side by side.
    args.insert(args.begin(), {"select", "--types", "SEW,OH1", "--json"});
    const json found = OkJson(args);
    ASSERT_FALSE(found["candidates"].empty());
    for (const auto& c : found["candidates"]) {
        SCOPED_TRACE(c["name"].get<std::string>());
        // The figure must be missing for the submersible type and present for the other; comparing
        // two truth values checks both at once.
        EXPECT_EQ(c["NPSHRequired"].is_null(), c["type"] == "SEW");
        // The JSON's own figures of the rating stay the model's, and name the rated curve's ends apart from
        // the allowable region.
        EXPECT_LE(c["spec"]["QAllowableMax"].get<double>(), c["spec"]["Qmax"].get<double>());
        // Computed in 32-bit numbers like the expected side: for a QBEP of 110 the lower limit is
        // 33.
        EXPECT_FLOAT_EQ(c["spec"]["QAllowableMin"].get<float>(), 0.3f * c["spec"]["QBEP"].get<float>());
    }
    args = duty;
    args.insert(args.begin(), {"rate", "SEW-80-250-1450"});
    const std::string text = Ok(args);
    // Text shows a dash with its reason where the JSON has null, so nobody takes a 0 for a real
    // requirement.
    EXPECT_NE(text.find("\nNPSH               -  m (a submersible pump has no NPSH requirement)\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\nQmin and Qmax are the first and last flow of the rated curve; QAllowableMin and "
                        "QAllowableMax the allowable flow (0.3 and 1.2 x QBEP, at most the curve's end).\n"),
              std::string::npos)
        << text;
    args.push_back("--json");
    EXPECT_TRUE(OkJson(args)["NPSHRequired"].is_null());
}

TEST_F(CliTest, RateGivesTheSpecOfOnePump) {
    const std::string cat = Demo();
    // Copied out of the temporary document. The best candidate is rated again below, so the test
    // does not depend on which pump comes first.
    const json top = OkJson({"select", "--flow", "100", "--head", "50", "--json", "--catalogue", cat})["candidates"][0];
    const json rated = OkJson({"rate", top["name"], "--flow", "100", "--head", "50", "--json", "--catalogue", cat});
    // Rating one pump and selecting among all must give identical figures, not just close ones.
    EXPECT_EQ(rated["spec"], top["spec"]);
    EXPECT_EQ(rated["name"], top["name"]);
    EXPECT_EQ(rated["duty"]["head"], 50);
    EXPECT_TRUE(rated["bInside"].get<bool>());
    // The text names the unit of every dimensioned figure.
    const std::string text = Ok({"rate", top["name"], "--flow", "100", "--head", "50", "--catalogue", cat});
    for (const char* field : {"ImpSize", "Efficiency", "Power", "NPSH", "QBEP", "HBEP", "Qmax", "HMax"}) {
        // The newline before and the space after pin the match to a whole field name at the start
        // of a line. "NPSH " does not find NPSH_BEP, and "Power " does not find a name that merely
        // ends in Power.
        const auto at = text.find(std::string("\n") + field + " ");
        ASSERT_NE(at, std::string::npos) << field;
        // at points to the newline before the field, so the line starts one later and its length
        // is the distance to the next newline less one.
        const std::string line = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
        // A line may also end in "(water)", a remark that follows the unit.
        EXPECT_TRUE(line.ends_with(" mm") || line.ends_with(" %") || line.ends_with(" m") || line.ends_with(" m3/h") ||
                    line.ends_with(" (water)"))
            << line;
    }
    // Outside the curves the text says where the point lies; above the largest impeller it names the
    // impeller the rating would need, and the rating is red for it.
    const std::string above = Ok({"rate", top["name"], "--flow", "100", "--head", "150", "--catalogue", cat});
    // Matched only up to the diameter sign, because the size extrapolated for 150 m is not what
    // this checks.
    EXPECT_NE(
        above.find("\nThe duty point lies outside the pump's curves (above the largest impeller): the figures are "
                   "extrapolated.\nThe rated impeller, Ø "),
        std::string::npos);
    // The largest impeller is written out as 214.0 mm, so this line depends on the pump that ranks
    // first in the demo catalogue.
    EXPECT_NE(above.find(" mm, is larger than the pump's largest, Ø 214.0 mm.\n"), std::string::npos);
    EXPECT_NE(above.find(" over-largest\n"), std::string::npos);
    const json aboveJson =
        OkJson({"rate", top["name"], "--flow", "100", "--head", "150", "--json", "--catalogue", cat});
    EXPECT_TRUE(aboveJson["spec"]["DefectOverLargest"].get<bool>());
    // over-largest comes last in the list of flags.
    EXPECT_EQ(aboveJson["flags"].back(), "over-largest");
    // Outside the viscosity correction's range each command says so in one line.
    const std::vector<std::string> thick = {"--flow", "100", "--head", "50", "--viscosity", "4000", "--catalogue", cat};
    // Puts the same duty and the same thick liquid behind each command, so rate, select and sheet
    // are compared on equal terms.
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), thick.begin(), thick.end());
        return args;
    };
    // The three commands share these words but continue them differently, so the endings are added
    // where they are checked.
    const std::string note = "viscosity correction outside the method's range";
    const std::string rate = Ok(with({"rate", top["name"]}));
    EXPECT_NE(rate.find("\nNote: " + note + ": the figures are uncertain.\n"), std::string::npos) << rate;
    EXPECT_NE(rate.find("viscosity-range"), std::string::npos) << rate;
    const std::string select = Ok(with({"select"}));
    EXPECT_NE(select.find("\nviscosity-range: " + note + "; the figures of those pumps are uncertain.\n"),
              std::string::npos)
        << select;
    EXPECT_TRUE(OkJson(with({"rate", top["name"], "--json"}))["spec"]["DefectViscosityRange"].get<bool>());
    // The sheet is drawn all the same. The warning goes to standard error and the exit code stays
    // 0, which is why Run is used.
    const CliResult sheet = Run(with({"sheet", top["name"], "-o", "thick.png"}));
    EXPECT_EQ(sheet.code, 0);
    EXPECT_NE(sheet.err.find(note + " for "), std::string::npos) << sheet.err;
}

// A valid file of two pumps; each case breaks the second.
std::string TwoPumps(const std::string& secondCurve, const std::string& secondType = "OH1") {
    // The smallest complete curve these tests need: five points each for head and power, rising
    // flows, and an NPSH curve that may have fewer points.
    const std::string good = R"({"ImpSize": 200, "Q": [0, 20, 40, 60, 80], "H": [60, 58, 54, 48, 40],
        "QPower": [0, 20, 40, 60, 80], "Power": [5, 7, 9, 11, 13], "QNPSH": [20, 60], "NPSH": [1.5, 3],
        "ImpSizeNPSH": 200, "QBEP": 55, "HBEP": 50, "BEP": 70})";
    // The caller's text goes unchecked between the brackets of the second pump's curves. It can
    // therefore be a broken curve, or two curves joined by a comma. The pumps are OH1-99-100-2900
    // and, by default, OH1-98-100-2900.
    return R"({"pumps": [{"type": "OH1", "model1": 99, "model2": 100, "speed": 2900, "curves": [)" + good +
           R"(]}, {"type": ")" + secondType + R"(", "model1": 98, "model2": 100, "speed": 2900, "curves": [)" +
           secondCurve + "]}]}";
}

// Exports from one catalogue, imports into another and exports again; the two exports must be the
// same text. Nothing may be lost, reordered or rounded a second time.
TEST_F(CliTest, PumpExportThenImportRoundTrips) {
    Ok({"catalogue", "create", "a.db"});
    Ok({"catalogue", "create", "b.db"});
    const std::string source = std::string(KORVANE_DEMO_DIR) + "/pumps.json";
    // Into an empty catalogue all 42 pumps are additions; the second import at the end turns the
    // two counts round.
    EXPECT_NE(Ok({"pumps", "import", source, "--catalogue", "a.db"}).find("(42 added, 0 replaced)"), std::string::npos);
    const std::string first = Ok({"pumps", "export", "--catalogue", "a.db"});
    WriteText(dir.Path() / "exported.json", first);
    Ok({"pumps", "import", "exported.json", "--catalogue", "b.db"});
    // Compares the raw text, so the order of pumps and the way numbers are written count too.
    EXPECT_EQ(Ok({"pumps", "export", "--catalogue", "b.db"}), first);

    // The stored points are the file's numbers as 32-bit values.
    const json src = json::parse(ReadText(source)), out = json::parse(first);
    ASSERT_EQ(out["pumps"].size(), src["pumps"].size());
    const json& a = src["pumps"][0]["curves"][2];
    // Points into the exported document once the pump is found. The pump is searched by type,
    // models and speed because the export need not keep the order of the source file.
    const json* b = nullptr;
    for (const auto& p : out["pumps"])
        if (p["type"] == src["pumps"][0]["type"] && p["model1"] == src["pumps"][0]["model1"] &&
            p["model2"] == src["pumps"][0]["model2"] && p["speed"] == src["pumps"][0]["speed"])
            b = &p["curves"][2];
    ASSERT_NE(b, nullptr);
    // Both sides are narrowed to 32 bits before they are compared: the source holds decimal
    // numbers such as 10.157, and storing them keeps only the nearest 32-bit value.
    for (const char* key : {"Q", "H", "QPower", "Power", "QNPSH", "NPSH"})
        for (std::size_t i = 0; i < a[key].size(); ++i)
            EXPECT_EQ(static_cast<float>(a[key][i].get<double>()), static_cast<float>((*b)[key][i].get<double>()));

    // An empty impeller slot between measured curves survives the trip.
    json gap = json::parse(TwoPumps(R"({"ImpSize": 0, "Q": [0, 0, 0, 0, 0], "H": [0, 0, 0, 0, 0],
        "QPower": [0, 0, 0, 0, 0], "Power": [0, 0, 0, 0, 0], "QBEP": 0, "HBEP": 0, "BEP": 0})"));
    // The all-zero curve stands for an impeller slot that was never measured.
    const json empty = gap["pumps"][1]["curves"][0];
    json trimmed = gap["pumps"][0]["curves"][0];
    // The third curve needs a smaller diameter than the first, since curves must come largest
    // first.
    trimmed["ImpSize"] = 180;
    // The order is 200, empty, 180. The empty slot has size 0, yet it neither breaks the falling
    // order nor ends the list of curves.
    gap["pumps"][1]["curves"] = json::array({gap["pumps"][0]["curves"][0], empty, trimmed});
    WriteText(dir.Path() / "gap.json", gap.dump());
    Ok({"catalogue", "create", "c.db"});
    Ok({"pumps", "import", "gap.json", "--catalogue", "c.db"});
    const std::string withGap = Ok({"pumps", "export", "--catalogue", "c.db"});
    WriteText(dir.Path() / "gap-exported.json", withGap);
    Ok({"catalogue", "create", "d.db"});
    Ok({"pumps", "import", "gap-exported.json", "--catalogue", "d.db"});
    // A second trip through another catalogue must change nothing either.
    EXPECT_EQ(Ok({"pumps", "export", "--catalogue", "d.db"}), withGap);
    // The pump with the gap was second in the imported file but comes first in the export, where
    // 98 stands before 99. All three slots are still there, the empty one included.
    EXPECT_EQ(json::parse(withGap)["pumps"][0]["curves"].size(), 3u);

    // Importing again replaces every pump instead of doubling it.
    EXPECT_NE(Ok({"pumps", "import", source, "--catalogue", "a.db"}).find("(0 added, 42 replaced)"), std::string::npos);
    // The count would be 84 if the second import had added instead of replaced.
    EXPECT_EQ(OkJson({"pumps", "list", "--json", "--catalogue", "a.db"})["pumps"].size(), 42u);
}

TEST_F(CliTest, UnicodeSuffixesAndPathsWork) {
    Ok({"catalogue", "create", "c.db"});
    // The second pump is only a by-product of the helper and has an empty curve, which could not
    // be imported; the next line removes it.
    json one = json::parse(TwoPumps("{}"));
    one["pumps"].erase(1);
    // Uses a two-byte letter and a three-byte dash, so counting bytes as characters would go wrong
    // in different ways.
    one["pumps"][0]["suffix"] = "Ä–1";
    fs::create_directory(dir.Path() / "Prüfstand");
    WriteText(dir.Path() / "Prüfstand" / "pümps.json", one.dump());
    // The message must return the path just as it was typed, umlauts included.
    EXPECT_EQ(Ok({"pumps", "import", "Prüfstand/pümps.json", "--catalogue", "c.db"}),
              "1 pump stored from Prüfstand/pümps.json (1 added, 0 replaced)\n");
    // The suffix stands between the model numbers and the speed. The name is built by hand here to
    // check that it finds the pump again.
    const std::string name = "OH1-99-100-Ä–1-2900";
    EXPECT_EQ(OkJson({"rate", name, "--flow", "50", "--head", "50", "--json", "--catalogue", "c.db"})["name"], name);
    Ok({"sheet", name, "--flow", "50", "--head", "50", "-o", "Prüfstand/blatt.svg", "--catalogue", "c.db"});
    EXPECT_TRUE(fs::exists(dir.Path() / "Prüfstand" / "blatt.svg"));

    // Columns line up by characters, not bytes: the speed ends under the end of its header.
    std::istringstream list(Ok({"pumps", "list", "--catalogue", "c.db"}));
    std::string header, row;
    std::getline(list, header);
    std::getline(list, row);
    // Counts the characters in the first bytes of a line. In UTF-8 the follow-on bytes have the
    // form 10xxxxxx and are left out, so "Ä–1" is 2 + 3 + 1 = 6 bytes but 3 columns.
    const auto columns = [](const std::string& s, std::size_t bytes) {
        return std::count_if(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(bytes),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    ASSERT_NE(header.find("speed rpm"), std::string::npos) << header;
    // The blanks around the number keep the search off the speed at the end of the name, which has
    // a hyphen before it.
    ASSERT_NE(row.find(" 2900 "), std::string::npos) << row;
    // Both positions lie just behind the last character: "speed rpm" is 9 long, and a blank plus
    // four digits is 5. Right-aligned columns end at the same place.
    EXPECT_EQ(columns(header, header.find("speed rpm") + 9), columns(row, row.find(" 2900 ") + 5)) << header << "\n"
                                                                                                   << row;
    EXPECT_NE(header.find("impellers mm"), std::string::npos) << header;
}

TEST_F(CliTest, PumpFileFaultsNameTheirPathAndChangeNothing) {
    const std::string cat = Demo();
    // Taken before any import, to know how many pumps there were.
    const std::string before = Ok({"pumps", "export", "--catalogue", cat});
    // A valid curve without NPSH points, so it can also show what a rating says when they are
    // missing.
    const std::string curve = R"({"ImpSize": 200, "Q": [0, 20, 40, 60, 80], "H": [60, 58, 54, 48, 40],
        "QPower": [0, 20, 40, 60, 80], "Power": [5, 7, 9, 11, 13], "QBEP": 55, "HBEP": 50, "BEP": 70})";
    // Changes the first occurrence only. "[0, 20, 40, 60, 80]" is found both in Q and in QPower,
    // and it is Q that changes. The text must be present: otherwise find gives npos and replace
    // throws.
    const auto with = [&curve](const std::string& from, const std::string& to) {
        std::string c = curve;
        c.replace(c.find(from), from.size(), to);
        return c;
    };
    // The path in each message leads to the exact place, counted from 0: pumps[1].curves[0].H[1]
    // is the second head of the second pump. 1e39 is a valid JSON number that a 32-bit value
    // cannot hold, while 1e999 is too large even for a double and already stops the parser.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {TwoPumps(with("[0, 20, 40, 60, 80]", "[0, 20, 40, 60]")), "pumps[1].curves[0].Q: expected 5 numbers, found 4"},
        {TwoPumps(with("[0, 20, 40, 60, 80]", "[0, 20, 20, 60, 80]")), "pumps[1].curves[0].Q[2]: flows must rise"},
        {TwoPumps(with("58", "\"58\"")), "pumps[1].curves[0].H[1]: expected a number"},
        {TwoPumps(with("58", "1e39")), "pumps[1].curves[0].H[1]: too large for a 32-bit number"},
        {TwoPumps(with("58", "1e999")), "not valid JSON: number overflow"},
        {TwoPumps(with("\"BEP\": 70", "\"BEP\": 170")), "pumps[1].curves[0].BEP: an efficiency above 100 %"},
        {TwoPumps(with("\"QBEP\"", "\"Qbep\"")), "pumps[1].curves[0]: unknown field \"Qbep\""},
        {TwoPumps(curve + "," + with("200", "210")),
         "pumps[1].curves[1].ImpSize: curves must come largest impeller first"},
        {TwoPumps(with("\"QBEP\": 55,", "\"QNPSH\": [1], ")), "pumps[1].curves[0]: \"QNPSH\" given without \"NPSH\""},
        {TwoPumps(curve, "XX1"), "pumps[1].type: unknown pump type \"XX1\""},
        {TwoPumps(curve).replace(TwoPumps(curve).find("98"), 2, "99"),
         "pumps[1]: pump OH1-99-100-2900 is listed twice"},
        {TwoPumps(curve).substr(0, 40), "not valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteText(dir.Path() / "bad.json", c.text);
        const CliResult r = Run({"pumps", "import", "bad.json", "--catalogue", cat});
        EXPECT_EQ(r.code, 1);
        // The file name comes before the path, so the message can be used without knowing the
        // command that was run.
        EXPECT_NE(r.err.find("bad.json: " + c.message), std::string::npos) << r.err;
    }
    WriteText(dir.Path() / "good.json", TwoPumps(curve));
    // The unchanged pair is accepted. The refusals above were therefore caused by the single
    // change in each case.
    EXPECT_EQ(Run({"pumps", "import", "good.json", "--catalogue", cat}).code, 0);
    // The second pump has no NPSH curve: its NPSH required is shown as unknown, not as 0.
    const std::string rated = Ok({"rate", "OH1-98-100-2900", "--flow", "50", "--head", "50", "--catalogue", cat});
    // The blank after the name keeps the search from stopping at NPSH_BEP.
    const auto at = rated.find("\nNPSH ");
    ASSERT_NE(at, std::string::npos) << rated;
    EXPECT_TRUE(rated.substr(at, rated.find('\n', at + 1) - at).ends_with(" -  m (the pump has no NPSH curve)"))
        << rated;
    // Exactly the two pumps of the good file were added. Each bad file had a sound first pump, and
    // a partial import would have stored it and been counted here or hidden by a replacement.
    EXPECT_EQ(OkJson({"pumps", "list", "--json", "--catalogue", cat})["pumps"].size(),
              json::parse(before)["pumps"].size() + 2);
}

TEST_F(CliTest, SheetWritesTheChosenPictureType) {
    const std::string cat = Demo();
    // The ending of the file name alone chooses the format; the first bytes show that the content
    // really follows it.
    const struct {
        std::string file;
        std::string start;  // what a file of that type begins with
    } cases[] = {{"sheet.png", "\x89PNG\r\n"}, {"sheet.svg", "<?xml"}, {"sheet.pdf", "%PDF-"}};
    for (const auto& c : cases) {
        const std::string out = Ok({"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--viscosity", "40",
                                    "-o", c.file, "--catalogue", cat});
        EXPECT_NE(out.find(c.file), std::string::npos) << out;
        // Only as many bytes are compared as the signature is long, since each format begins
        // differently.
        EXPECT_EQ(ReadText(dir.Path() / c.file).substr(0, c.start.size()), c.start) << c.file;
    }
    // A duty point no impeller reaches still gets its sheet, without a rated curve, and a note says why.
    const CliResult above =
        Run({"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "150", "-o", "above.png", "--catalogue", cat});
    EXPECT_EQ(above.code, 0) << above.err;
    // Compared in full, so no second note may join it.
    EXPECT_EQ(above.err,
              "korvane: note: the duty point lies above the largest impeller of OH1-65-200-2900: the sheet shows "
              "no rated curve\n");
    EXPECT_TRUE(fs::exists(dir.Path() / "above.png"));
    const CliResult r =
        Run({"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "-o", "sheet.gif", "--catalogue", cat});
    EXPECT_EQ(r.code, 1);
    // The refusal has to come before anything is written under that name.
    EXPECT_FALSE(fs::exists(dir.Path() / "sheet.gif"));
    // Pictures are written beside their place and renamed: nothing else is left in the folder.
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find(".korvane-"), std::string::npos) << entry.path();
}

TEST_F(CliTest, SheetAndCoverageDrawAsTheChartOperationsDoOnlyWhenAskedTo) {
    const std::string cat = Demo();
    // Draws one page with the given extra options and returns the file's text, so two ways of
    // drawing can be compared directly.
    auto sheet = [&](const std::string& file, std::vector<std::string> extra) {
        std::vector<std::string> args{"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "-o",
                                      file,    "--catalogue",     cat};
        args.insert(args.end(), extra.begin(), extra.end());
        Ok(args);
        return ReadText(dir.Path() / file);
    };
    // Counts how often a text occurs, moving on by one character after each match.
    auto count = [](const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    };
    const std::string published = sheet("published.svg", {});
    const std::string literal = sheet("literal.svg", {"--literal"});
    // Three ways to draw the same duty: as published by default, literally, and without the lines
    // of equal efficiency.
    const std::string plain = sheet("plain.svg", {"--no-iso-efficiency"});
    // The head panel writes the rated impeller with two decimals, the others with one; a published page says it once.
    EXPECT_GT(count(literal, ">Ø 196.17</text>"), 0u);
    EXPECT_EQ(count(published, ">Ø 196.17</text>"), 0u);
    // Written once in each of three places, all in the same one-decimal form.
    EXPECT_EQ(count(published, ">Ø 196.2</text>"), 3u);
    // Lines of equal efficiency are labelled in whole percent; without them the curves carry their figures.
    EXPECT_EQ(count(published, ">76 %</text>"), 1u);
    EXPECT_EQ(count(plain, ">76 %</text>"), 0u);
    // With the lines gone the efficiency is written along the curves instead, which takes more
    // labels than the lines did.
    EXPECT_GT(count(plain, " %</text>"), count(published, " %</text>"));
    // Asking for the lines must give the very same file as asking for nothing, so they are part of
    // the default.
    EXPECT_EQ(sheet("iso.svg", {"--iso-efficiency"}), published);

    Ok({"coverage", "--type", "OH1", "--speeds", "2900", "-o", "a.png", "--catalogue", cat});
    Ok({"coverage", "--type", "OH1", "--speeds", "2900", "-o", "b.png", "--literal", "--catalogue", cat});
    // The bytes need only differ: this shows that --literal reaches the chart, not what it looks
    // like.
    EXPECT_NE(ReadText(dir.Path() / "a.png"), ReadText(dir.Path() / "b.png"));
}

TEST_F(CliTest, PumpChecksPrintTheirMessagesInOrderAndKeepWhatEarlierLinesStored) {
    const std::string cat = Demo();
    // A header line, a listed pump that exists at 2900 rpm, and one that does not.
    WriteText(dir.Path() / "list.txt",
              "NAN\tname\n"
              "x\tx\t65\t200\t\tx\tx\t0\t0\t1\tx\t80\t65\n"
              "x\tx\t77\t88\t\tx\tx\t0\t1\t1\tx\t1\t1\n");
    // The heading line and the pump that exists produce no message. An unavailable pump is named
    // with two hyphens before the speed because its suffix is empty, and each speed gets a line of
    // its own.
    EXPECT_EQ(Ok({"pumps", "check", "OH1", "list.txt", "--catalogue", cat}),
              "OH1-77-88--1450 is not available\nOH1-77-88--2900 is not available\nOperation done\n");
    // The closing message belongs to the list in the JSON as well, as its last entry.
    EXPECT_EQ(OkJson({"pumps", "check", "OH1", "list.txt", "--json", "--catalogue", cat})["messages"].back(),
              "Operation done");

    // A conversion whose second line names a missing source pump fails there; the pump its first line
    // built stays, as do the sizes a check stored before a bad line.
    WriteText(dir.Path() / "conv.txt", "65\t200\t65\t201\t\tx\tx\t0\t0\t1\n99\t99\t1\t2\t\tx\tx\t0\t1\t1\n");
    const CliResult r = Run({"pumps", "convert", "OH3", "conv.txt", "--catalogue", cat});
    EXPECT_EQ(r.code, 1);
    // Lines are counted from 1, so the message points at the one that names 99 and 99.
    EXPECT_NE(r.err.find("conv.txt line 2"), std::string::npos) << r.err;
    const json built = OkJson({"pumps", "list", "--type", "OH3", "--json", "--catalogue", cat})["pumps"];
    // Exactly one pump: the first line was carried out and kept although the command as a whole
    // failed. This differs from a pump file, which is taken whole or not at all.
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(built[0]["name"], "OH3-65-201-2900");

    // The first line gives the existing pump the sizes 81 and 66; the second has a word where a
    // model number belongs and stops the check.
    WriteText(dir.Path() / "sizes.txt",
              "x\tx\t65\t200\t\tx\tx\t0\t0\t1\tx\t81\t66\n"
              "x\tx\t65\tbad\t\tx\tx\t0\t0\t1\tx\t1\t1\n");
    EXPECT_EQ(Run({"pumps", "check", "OH1", "sizes.txt", "--catalogue", cat}).code, 1);
    const json shown = OkJson({"pumps", "show", "OH1-65-200-2900", "--json", "--catalogue", cat});
    // The new sizes are stored even though the run ended with an error.
    EXPECT_EQ(shown["size1"], 81);
    EXPECT_EQ(shown["size2"], 66);
}

TEST_F(CliTest, CoverageChartIsAPngOfTheRangeOrAVectorChartWithText) {
    const std::string cat = Demo();
    Ok({"coverage", "--type", "OH1", "--speeds", "2900", "-o", "oh1.png", "--catalogue", cat});
    // Six bytes of the PNG signature are enough to tell the type.
    EXPECT_EQ(ReadText(dir.Path() / "oh1.png").substr(0, 6), "\x89PNG\r\n");
    // The SVG and PDF are drawn, not pictures of the PNG; the literal chart toggles pixels, so it stays one.
    Ok({"coverage", "--type", "OH1", "--speeds", "2900", "-o", "oh1.svg", "--catalogue", cat});
    const std::string svg = ReadText(dir.Path() / "oh1.svg");
    // An embedded picture would appear as an image element; the title and the pump label below
    // must be real text.
    EXPECT_EQ(svg.find("<image"), std::string::npos);
    EXPECT_NE(svg.find(">OH1 pumps at 2900 rpm, water (1 cSt)</text>"), std::string::npos);
    EXPECT_NE(svg.find(">65-200</text>"), std::string::npos);
    Ok({"coverage", "--type", "OH1", "--speeds", "2900", "-o", "oh1.pdf", "--catalogue", cat});
    EXPECT_EQ(ReadText(dir.Path() / "oh1.pdf").substr(0, 5), "%PDF-");
    // PdfText may return nothing; the words are then not checked, and the PDF signature above
    // remains the test.
    if (const auto text = test::PdfText((dir.Path() / "oh1.pdf").string())) {
        EXPECT_NE(text->find("65-200"), std::string::npos) << *text;
    }
    Ok({"coverage", "--type", "OH1", "--speeds", "2900", "--literal", "-o", "literal.svg", "--catalogue", cat});
    // The opposite of the plain SVG: here the picture is expected inside the file.
    EXPECT_NE(ReadText(dir.Path() / "literal.svg").find("<image"), std::string::npos);
    // The demo catalogue has no pumps of this type, and an empty chart would be misleading, so the
    // command fails.
    const CliResult none = Run({"coverage", "--type", "OH3", "--speeds", "2900", "--catalogue", cat});
    EXPECT_EQ(none.code, 1);
    EXPECT_NE(none.err.find("no OH3 pumps"), std::string::npos) << none.err;
}

// "-" reads standard input, a pipe here, wherever a file is read; messages name it "standard input".
TEST_F(CliTest, ADashReadsStandardInputWhereAFileIsRead) {
    const std::string cat = Demo();
    const std::string demo = KORVANE_DEMO_DIR;
    const std::string couplings = ReadText(demo + "/couplings.txt");
    // Three parts are enough for a head test: a rated point, a measured curve and one guarantee
    // that the curve meets.
    const std::string lab = R"({"rated": {"Q": 100, "H": 50},
        "measured": {"head": [[0, 66.1], [40, 63.5], [80, 56.7], [100, 52.3], [120, 46.9], [140, 40.2]]},
        "guaranteed": {"head": [{"Q": 100, "H": 52.3, "HTolMin": 2, "HTolMax": 2}]}})";
    // Pairs each command that reads a file with good and with faulty input. The oversized case is
    // one byte over the limit: --max-size 1 allows 1 << 20 = 1048576 bytes and it sends 1048577. A
    // broken field is reported by line, field and column name, here "6o" written with a letter.
    const struct {
        std::vector<std::string> args;
        std::string input;
        int code;
        // Which stream is searched depends on the expected code, as a success speaks on one and a
        // failure on the other.
        std::string said;  // in standard output when the code is 0, else in standard error
    } cases[] = {
        {{"import", "couplings", "-"}, couplings, 0, "rows stored in Couplings from standard input"},
        {{"import", "couplings", "-"},
         "1\t60\t28\t24\t100\t100\t2.1\n2\t6o\t38\t32\t100\t100\t3.4\n",
         1,
         "korvane: standard input line 2 field 2 (TkN): '6o' is not an integer\n"},
        {{"import", "couplings", "-"}, "", 1, "import couplings: standard input holds no rows"},
        {{"import", "couplings", "-", "--max-size", "1"},
         std::string((1 << 20) + 1, '1'),
         1,
         "standard input: is larger than the limit"},
        {{"pumps", "import", "-"}, ReadText(demo + "/pumps.json"), 0, "42 pumps stored from standard input"},
        {{"pumps", "import", "-"}, "{\"pumps\": [}", 1, "korvane: standard input: not valid JSON"},
        {{"pumps", "check", "OH1", "-", "--json"},
         "NAN\tname\nx\tx\t65\t200\t\tx\tx\t0\t0\t1\tx\t80\t65\n",
         0,
         "\"messages\""},
        {{"labtest", "-", "-o", "lab.svg"}, lab, 0, "Head test"},
        {{"labtest", "-", "-o", "lab.svg"}, "{", 1, "korvane: standard input: not valid JSON"},
    };
    for (const auto& c : cases) {
        auto args = c.args;
        // labtest works from its input alone and gets no catalogue; the other commands here need
        // one.
        if (args.front() != "labtest") args.insert(args.end(), {"--catalogue", cat});
        SCOPED_TRACE(args.front() + " " + args[1] + " ... " + c.said);
        // This variant also sends temporary files to a folder of their own, so leftovers can be
        // looked for after the loop.
        const CliResult r = RunWithInput(args, c.input);
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE((c.code == 0 ? r.out : r.err).find(c.said), std::string::npos) << r.out << r.err;
    }
    // No copy of standard input stays behind, nor does a picture named after it.
    EXPECT_TRUE(fs::is_empty(dir.Path() / "tmp"));
    // A picture named after its input would be called "-.png" here; the one asked for with -o must
    // exist instead.
    EXPECT_FALSE(fs::exists(dir.Path() / "-.png"));
    EXPECT_TRUE(fs::exists(dir.Path() / "lab.svg"));
}

TEST_F(CliTest, TableImportReportsRowsAndAFailedImportKeepsTheTable) {
    Ok({"catalogue", "create", "c.db"});
    const std::string good = std::string(KORVANE_DEMO_DIR) + "/couplings.txt";
    const std::string lines = ReadText(good);
    // Counting newlines gives the number of rows as long as each line is a row and the last one
    // ends with a newline.
    const auto rows = std::count(lines.begin(), lines.end(), '\n');
    EXPECT_NE(Ok({"import", "couplings", good, "--catalogue", "c.db"})
                  .find(std::to_string(rows) + " rows stored in Couplings"),
              std::string::npos);
    // Asks the program for the count each time, so it shows what is stored and not what an import
    // claimed.
    const auto count = [this] {
        return OkJson({"catalogue", "info", "--json", "--catalogue", "c.db"})["tables"]["Couplings"];
    };
    EXPECT_EQ(count(), rows);

    // The second line of the file is broken: nothing of the file is kept, the old rows stay.
    WriteText(dir.Path() / "bad.txt", lines.substr(0, lines.find('\n') + 1) + "x\t60\t28\t24\t100\t100\t2.1\n");
    // The first line is sound and the second is not. Had rows been stored as they were read, or
    // the table emptied beforehand, the count below would have changed.
    const CliResult r = Run({"import", "couplings", "bad.txt", "--catalogue", "c.db"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_EQ(count(), rows);

    // The file given is a good one throughout, so the refusal can only come from the table name or
    // the options. An unknown table is a failed request with code 1; a missing or unsuitable
    // option is a wrong command line with code 2.
    const struct {
        std::vector<std::string> args;
        std::string message;
        int code;
    } misuse[] = {
        {{"import", "coupling", good}, "unknown table 'coupling'; did you mean 'couplings'?", 1},
        {{"import", "motors", good, "--rpm", "2900"}, "import motors: --type is required", 2},
        {{"import", "couplings", good, "--rpm", "2900"}, "import couplings: --rpm does not apply", 2},
    };
    for (const auto& c : misuse) {
        auto args = c.args;
        args.insert(args.end(), {"--catalogue", "c.db"});
        const CliResult m = Run(args);
        EXPECT_EQ(m.code, c.code);
        EXPECT_NE(m.err.find(c.message), std::string::npos) << m.err;
    }
}

// Checks the chain from shaft power to the rating needed and on to the motor chosen, then the ways
// a user can steer it. Powers are in W inside the figures, but motor ratings are in kW.
TEST_F(CliTest, MotorSizingPicksACatalogueMotorAndListsTheRatings) {
    const std::string cat = Demo();
    const std::vector<std::string> duty = {"motor", "OH1-65-200-2900", "--flow", "100",   "--head",
                                           "50",    "--catalogue",     cat,      "--json"};
    // Adds options to a copy of the common duty, so the cases do not affect one another.
    const auto with = [&duty](std::initializer_list<std::string> more) {
        auto args = duty;
        args.insert(args.end(), more);
        return args;
    };
    const json m = OkJson(with({"--area", "Safe Area"}));
    // KW is in kW and PNmin in W, hence the factor: a 37 kW motor covers a need of up to 37000 W.
    EXPECT_GE(m["KW"].get<double>() * 1000, m["PNmin"].get<double>());
    // The need is never below the shaft power, so together with the line above the motor covers
    // the pump.
    EXPECT_GE(m["PNmin"].get<double>(), m["ShaftPower"].get<double>());
    ASSERT_FALSE(m["PowerOptions"].empty());
    EXPECT_EQ(m["units"]["PowerOptions"], "kW");
    // Every rating on offer covers the shaft power (kW ratings against a power in W).
    for (const auto& rating : m["PowerOptions"]) EXPECT_GE(rating.get<double>() * 1000, m["ShaftPower"].get<double>());

    // A chosen rating replaces the computed need; ratings can be offered in hp.
    EXPECT_EQ(OkJson(with({"--area", "Safe Area", "--recommended", "37 kw"}))["PNmin"].get<double>(), 37000);
    const json hp = OkJson(with({"--area", "Safe Area", "--power-unit", "hp"}));
    EXPECT_EQ(hp["units"]["PowerOptions"], "hp");
    // The first rating is the same motor in both lists, only in another unit: 37 kW / 0.74569987
    // is 49.62 hp. The tolerance allows for rounding.
    EXPECT_NEAR(hp["PowerOptions"][0].get<double>(), m["PowerOptions"][0].get<double>() / 0.74569987, 0.01);

    // Some of these fail only after a conversion: 50000 ft are 15240 m, and the message gives the
    // metres. 1e-320 is above 0 as a double but becomes 0 as a 32-bit number, so it is refused
    // like a 0.
    const struct {
        std::initializer_list<std::string> more;
        std::string message;
    } errors[] = {
        {{"--area", "Safe Area", "--recommended", "100000 kw"}, "motor"},
        {{"--area", "Safe Area", "--recommended", "15"}, "--recommended: expected a rating and a unit"},
        {{"--area", "Safe Area", "--derating", "1,1"}, "--derating: '1,1' is not a number"},
        {{"--area", "Safe Area", "--temperature", "200"},
         "--temperature: at 200 C the temperature derating leaves no motor power"},
        {{"--area", "Safe Area", "--altitude", "50000", "--altitude-unit", "ft"},
         "--altitude: at 15240 m the altitude derating leaves no motor power"},
        {{"--area", "Safe Area", "--recommended", "-5 kw"}, "--recommended: the rating must be above 0"},
        {{"--area", "Safe Area", "--recommended", "0 hp"}, "--recommended: the rating must be above 0"},
        {{"--area", "Safe Area", "--derating", "1e-320"}, "--derating: the factor must be above 0"},
    };
    for (const auto& e : errors) {
        const CliResult r = Run(with(e.more));
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find(e.message), std::string::npos) << r.err;
    }
    const CliResult outside =
        Run({"motor", "OH1-65-200-2900", "--flow", "500", "--head", "50", "--area", "Safe Area", "--catalogue", cat});
    EXPECT_EQ(outside.code, 1);
    // The whole text is compared, and nothing may reach standard output, because a motor sized
    // from extrapolated figures would look like a valid answer.
    EXPECT_EQ(outside.err,
              "korvane: The duty point 500 m3/h at 50 m lies outside the curves of OH1-65-200-2900: no motor is sized "
              "for it.\n");
    EXPECT_EQ(outside.out, "");
}

TEST_F(CliTest, EquipmentGivesThePartsOfAPumpSet) {
    const std::string cat = Demo();
    const json oh1 = OkJson(
        {"equipment", "OH1-65-200-2900", "--shafts", "42,32", "--baseplate", "900,350", "--json", "--catalogue", cat});
    EXPECT_GT(oh1["dimensions"]["PhiOutlet"].get<int>(), 0);
    EXPECT_FALSE(oh1["bearings"]["BearingSizeMotorSide"].get<std::string>().empty());
    // --shafts names the motor side first and the pump side second. Each bore has to take its
    // shaft, so a larger bore is acceptable and a smaller one is not.
    EXPECT_GE(oh1["coupling"]["MotorSideBoreDia"].get<int>(), 42);
    EXPECT_GE(oh1["coupling"]["PumpSideBoreDia"].get<int>(), 32);
    EXPECT_GE(oh1["baseplate"]["l1"].get<double>(), 900);
    // Says that the row chosen really is large enough; compare the oversized request below.
    EXPECT_TRUE(oh1["coupling"]["fits"].get<bool>());
    EXPECT_TRUE(oh1["baseplate"]["fits"].get<bool>());
    // Where nothing in the table is large enough the first row stands in, and both outputs say so.
    const std::vector<std::string> huge = {"equipment",   "OH1-65-200-2900", "--shafts",    "200,200",
                                           "--baseplate", "100000,100000",   "--catalogue", cat};
    const std::string text = Ok(huge);
    const std::string nothing = "  nothing in the table is large enough: its first row is shown\n";
    const auto first = text.find(nothing);
    ASSERT_NE(first, std::string::npos) << text;
    // Searches again from just behind the first match, so the sentence must appear twice.
    EXPECT_NE(text.find(nothing, first + 1), std::string::npos) << text;  // the coupling and the baseplate
    // The same request as JSON: the missing fit must be visible as a value there, not only as a
    // sentence.
    auto asJson = huge;
    asJson.push_back("--json");
    const json none = OkJson(asJson);
    EXPECT_FALSE(none["coupling"]["fits"].get<bool>());
    EXPECT_FALSE(none["baseplate"]["fits"].get<bool>());
    // The weight depends on the length of the pump, so this type is asked with --length; for
    // another type the option is refused below.
    EXPECT_GT(OkJson({"equipment", "VS4-100-300-1450", "--length", "3.5", "--json", "--catalogue", cat})["weightVS4"]
                  .get<double>(),
              0);
    const CliResult r = Run({"equipment", "OH1-65-200-2900", "--length", "3", "--catalogue", cat});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("VS4 pumps only"), std::string::npos) << r.err;
}

// Measured points of a test bed run and the guaranteed points; each case changes one guarantee.
std::string LabFile(const std::string& headGuarantee, const std::string& powerGuarantee) {
    // Both guarantees are placed inside brackets, so each argument is one or more complete points.
    // The measured values at 100 m3/h, 52.3 m and 18.4 for the power, are the ones the cases below
    // are built around.
    return R"({"rated": {"Q": 100, "H": 50},
      "measured": {
        "head": [[0, 66.1], [40, 63.5], [80, 56.7], [100, 52.3], [120, 46.9], [140, 40.2]],
        "efficiency": [[20, 31.0], [40, 52.5], [80, 73.2], [100, 77.8], [120, 78.6], [140, 75.1]],
        "power": [[0, 9.8], [40, 13.4], [80, 17.1], [100, 18.4], [120, 19.6], [140, 20.5]]},
      "guaranteed": {"head": [)" +
           headGuarantee + R"(], "power": [)" + powerGuarantee + "]}}";
}

TEST_F(CliTest, LabTestPrintsBothAcceptanceResultsAndDrawsTheCharts) {
    // headOk guarantees exactly the measured 52.3 m.
    const std::string headOk = R"({"Q": 100, "H": 52.3, "HTolMin": 2, "HTolMax": 2})";
    // The measured 52.3 m lie 2.3 m or 4.6 % above 50, beyond a tolerance of 1 whichever way it is
    // taken.
    const std::string headFar = R"({"Q": 100, "H": 50, "HTolMin": 1, "HTolMax": 1})";
    const std::string powerOk = R"({"Q": 100, "P": 18.5, "PTolMax": 4})";
    // 18.4 against 15 is 3.4 more, about 23 %. The case fails only if the tolerance of 4 is a
    // percentage, for as an absolute amount it would cover the 3.4.
    const std::string powerLow = R"({"Q": 100, "P": 15, "PTolMax": 4})";
    // Head and power fail in separate cases, so one result cannot stand in for the other.
    const struct {
        std::string head, power;
        bool headPasses, powerPasses;
    } cases[] = {{headOk, powerOk, true, true}, {headFar, powerOk, false, true}, {headOk, powerLow, true, false}};
    for (const auto& c : cases) {
        WriteText(dir.Path() / "lab.json", LabFile(c.head, c.power));
        const json r = OkJson({"labtest", "lab.json", "-o", "lab.png", "--json"});
        EXPECT_EQ(r["headAcceptable"].get<bool>(), c.headPasses) << c.head;
        EXPECT_EQ(r["powerAcceptable"].get<bool>(), c.powerPasses) << c.power;
        EXPECT_GT(r["crossingFlow"].get<double>(), 100);  // the measured head lies above the rated point
    }
    EXPECT_EQ(ReadText(dir.Path() / "lab.png").substr(0, 6), "\x89PNG\r\n");
    // lab.json still holds the last case, whose power test fails. A failed acceptance test is a
    // result and not an error, so the command is expected to succeed and print FAILED.
    const std::string text = Ok({"labtest", "lab.json", "-o", "lab.pdf"});
    EXPECT_NE(text.find("Head test"), std::string::npos);
    EXPECT_NE(text.find("FAILED"), std::string::npos);

    // Nothing guaranteed: neither test is made, and neither is reported as passed.
    WriteText(dir.Path() / "bare.json", R"({"measured": {"head": [[0, 60], [10, 59], [20, 55]]}})");
    const json bare = OkJson({"labtest", "bare.json", "--json"});
    // Null keeps "not tested" apart from both true and false.
    EXPECT_TRUE(bare["headAcceptable"].is_null());
    EXPECT_TRUE(bare["powerAcceptable"].is_null());
    EXPECT_NE(Ok({"labtest", "bare.json"}).find("Head test: not made (no guaranteed head points)"), std::string::npos);

    // One measured point fewer than in bare.json, which has the three that are needed at least.
    WriteText(dir.Path() / "bad.json", R"({"measured": {"head": [[0, 60], [10, 59]]}})");
    const CliResult bad = Run({"labtest", "bad.json"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("bad.json: measured.head: at least three measured points"), std::string::npos) << bad.err;
}

TEST_F(CliTest, UseRecordsTheCatalogueForLaterCommands) {
    const std::string cat = Demo();
    // A catalogue that does not exist is refused, so later commands are not left pointing at it.
    EXPECT_EQ(Run({"use", "nowhere.db"}).code, 1);
    Ok({"use", cat});
    // The file holds the name as it was given, followed by a carriage return and a newline.
    EXPECT_EQ(ReadText(dir.Path() / "setting.cfg"), cat + "\r\n");
    // Names no catalogue, so it can only succeed through the recorded one.
    EXPECT_EQ(OkJson({"pumps", "list", "--json"})["pumps"].size(), 42u);
    // The environment comes before setting.cfg, the option before both.
    const CliResult r = Run({"pumps", "list"}, {{"KORVANE_CATALOGUE", "other.db"}});
    // setting.cfg names a good catalogue at this point, so the failure shows that the variable was
    // preferred to it.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("'other.db' not found"), std::string::npos);
    // The variable still names a missing file; success shows that the option wins and the variable
    // is not even checked.
    EXPECT_EQ(RunKorvane({"pumps", "list", "--catalogue", cat}, dir.Path(), {{"KORVANE_CATALOGUE", "other.db"}}).code,
              0);
}

// A catalogue made before the envelope index: `catalogue index` adds it, `catalogue info` tells, `catalogue
// check` accepts it, and a selection answers the same with it as without.
TEST_F(CliTest, CatalogueIndexIsAddedToAnOlderFile) {
    const std::string cat = Demo();
    // This is the copy of the name in the test process, not in the program under test, which runs
    // separately. The path is a full one because the test itself does not run in the temporary
    // folder.
    SqlQuery::dataBaseName = (dir.Path() / cat).string();
    // Takes the copy back to the state before the index. The triggers go first, so none is left
    // that refers to a table already dropped.
    for (const char* sql :
         {"DROP TRIGGER PumpEnvelopesOnInsert", "DROP TRIGGER PumpEnvelopesOnUpdate",
          "DROP TRIGGER PumpEnvelopesOnDelete", "DROP TABLE PumpEnvelopes", "DROP TABLE PumpEnvelopeState"})
        SqlQuery::ExecuteNonQuery(sql);
    // The name is shared by the whole process, so it is cleared for any test that runs later.
    SqlQuery::dataBaseName.clear();
    const std::vector<std::string> select = {"select", "--flow", "100", "--head", "50", "--json", "--catalogue", cat};
    // The selection without the index is the reference for the comparison in the last line.
    const std::string plain = Ok(select);
    EXPECT_NE(Ok({"catalogue", "info", "--catalogue", cat}).find("envelope index: none or out of date"),
              std::string::npos);
    EXPECT_EQ(Ok({"catalogue", "index", "--catalogue", cat}),
              "catalogue " + cat + ": envelope index of 42 pumps built\n");
    EXPECT_NE(Ok({"catalogue", "info", "--catalogue", cat}).find("envelope index: up to date"), std::string::npos);
    Ok({"catalogue", "check", cat});
    // Compares the complete JSON text: the index may change how pumps are found, but not which
    // ones, their order or their figures.
    EXPECT_EQ(Ok(select), plain);
}

}  // namespace
}  // namespace korvane::test
