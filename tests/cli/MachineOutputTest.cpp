// What scripts read: every command's JSON against its schema in docs/schemas, the examples of docs/json.md,
// errors as JSON, and tables as CSV.

#include "cli/CliFixture.hpp"
#include "support/JsonSchema.hpp"

#include "korvane/Version.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

namespace korvane::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Runs commands with --json or --csv and compares what they print with the schemas and examples in
// the documentation folder, and with each other. SetUp puts a demo catalogue and small input files
// into the fixture's folder, and the tests pass those names to Run. JSON results are parsed and
// given to the schema checker, whose list of problems Joined turns into text that must be empty.
// CSV results go through ReadCsv and are compared with the JSON of the same query. Some cases
// import into the catalogue, so later commands in the same test see the changed data.
const fs::path kDocs = KORVANE_DOCS_DIR;

// Every key anywhere in a document.
void CollectKeys(const json& v, std::set<std::string>& keys) {
    // An object adds its names and is then searched further, an array is only searched, and a
    // plain value ends the recursion. The set keeps a repeated name once.
    if (v.is_object())
        for (const auto& [key, item] : v.items()) {
            keys.insert(key);
            CollectKeys(item, keys);
        }
    if (v.is_array())
        for (const auto& item : v) CollectKeys(item, keys);
}

// Every name in a "flags" list anywhere in a document.
void CollectFlags(const json& v, std::set<std::string>& flags) {
    if (v.is_object())
        for (const auto& [key, item] : v.items()) {
            // An entry that is not a string is kept as its JSON text, since asking for a string
            // would throw and end the test before the schema problem could be reported.
            if (key == "flags" && item.is_array())
                for (const auto& f : item) flags.insert(f.is_string() ? f.get<std::string>() : f.dump());
            CollectFlags(item, flags);
        }
    if (v.is_array())
        for (const auto& item : v) CollectFlags(item, flags);
}

// Comparing one string with "" makes a failing test print the whole list of problems. An empty
// list gives an empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// GoogleTest builds a new fixture object for every test, so one test's imports and extra files are
// not carried in this object to the next.
class MachineOutputTest : public CliTest {
protected:
    JsonSchema schemas{kDocs / "schemas"};

    void SetUp() override {
        Demo();
        // The guaranteed head of 52.3 at a flow of 100 is also one of the measured points, so the
        // sample agrees with itself.
        WriteText(dir.Path() / "lab.json", R"({"rated": {"Q": 100, "H": 50},
          "measured": {"head": [[0, 66.1], [40, 63.5], [80, 56.7], [100, 52.3], [120, 46.9], [140, 40.2]],
                       "power": [[0, 9.8], [40, 13.4], [80, 17.1], [100, 18.4], [120, 19.6], [140, 20.5]]},
          "guaranteed": {"head": [{"Q": 100, "H": 52.3, "HTolMin": 2, "HTolMax": 2}]}})");
        WriteText(dir.Path() / "list.txt", "NAN\tname\nx\tx\t65\t200\t\tx\tx\t0\t0\t1\tx\t80\t65\n");
        WriteText(dir.Path() / "bad-couplings.txt", "1\t60\t28\t24\t100\t100\t2.1\n2\t6o\t38\t32\t100\t100\t3.4\n");
    }
};

TEST_F(MachineOutputTest, EveryCommandsJsonFitsItsSchema) {
    const std::string demo = std::string(KORVANE_DEMO_DIR);
    // Each entry pairs the stem of a schema file with a command; the loop adds .schema.json to the
    // first and --json to the second. The commands run in this order on one demo.db, and two of
    // them import into it.
    const struct {
        std::string schema;
        std::vector<std::string> args;
    } cases[] = {
        {"select", {"select", "--flow", "100", "--head", "50", "--npsha", "4", "--catalogue", "demo.db"}},
        {"select", {"select", "--flow", "9000", "--head", "900", "--catalogue", "demo.db"}},  // nothing fits
        {"select",
         {"select", "--flow", "60", "--head", "35", "--npsha", "2.5", "--near", "3", "--rank", "cost", "--hours",
          "4000", "--catalogue", "demo.db"}},
        {"compare",
         {"compare", "OH1-50-200-2900", "SEW-65-200-2900", "--flow", "60", "--head", "35", "--npsha", "2.5", "--hours",
          "4000", "--catalogue", "demo.db"}},
        {"rate", {"rate", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--catalogue", "demo.db"}},
        {"motor",
         {"motor", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--area", "Safe Area", "--catalogue",
          "demo.db"}},
        {"equipment",
         {"equipment", "OH1-65-200-2900", "--shafts", "42,32", "--baseplate", "900,350", "--catalogue", "demo.db"}},
        {"equipment", {"equipment", "OH1-65-200-2900", "--shafts", "900,900", "--catalogue", "demo.db"}},  // none fits
        {"equipment", {"equipment", "VS4-100-300-1450", "--length", "3.5", "--catalogue", "demo.db"}},
        {"viscosity",
         {"viscosity", "--qbep", "100", "--hbep", "50", "--speed", "2900", "--viscosity", "100", "--beff", "0.75",
          "--flow", "100"}},
        {"convert", {"convert", "10", "hp"}},
        {"pumps-list", {"pumps", "list", "--catalogue", "demo.db"}},
        {"pumps-show", {"pumps", "show", "OH1-65-200-2900", "--catalogue", "demo.db"}},
        {"pumps-import", {"pumps", "import", demo + "/pumps.json", "--catalogue", "demo.db"}},
        {"import", {"import", "couplings", demo + "/couplings.txt", "--catalogue", "demo.db"}},
        {"pumps-check", {"pumps", "check", "OH1", "list.txt", "--catalogue", "demo.db"}},
        {"catalogue-info", {"catalogue", "info", "--catalogue", "demo.db"}},
        {"labtest", {"labtest", "lab.json", "-o", "lab.svg"}},
        {"npsha", {"npsha", "--pressure", "1.01325", "--level", "-3", "--temperature", "80", "--npshr", "2"}},
        {"npsha", {"npsha", "--pressure", "2", "--level", "1", "--density", "870", "--vapour-pressure", "0.2"}},
        {"select-arranged",
         {"select", "--flow", "100", "--head", "50", "--variable-speed", "--min-speed", "1000", "--catalogue",
          "demo.db"}},
        {"select-arranged",
         {"select", "--flow", "100", "--head", "50", "--parallel", "2", "--static-head", "20", "--catalogue",
          "demo.db"}},
        {"rate-system",
         {"rate", "OH1-65-200-2900", "--flow", "200", "--head", "50", "--static-head", "20", "--parallel", "2",
          "--catalogue", "demo.db"}},
        {"energy",
         {"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--profile", "1:4000", "--profile", "0.5:4000",
          "--tariff", "0.2", "--variable-speed", "--catalogue", "demo.db"}},
        // A viscous liquid, beyond the correction's range for these pumps (the viscosity-range flag), at
        // fixed and variable speed and in sets: each rating's flags are names the schemas know.
        {"select", {"select", "--flow", "20", "--head", "20", "--viscosity", "4000", "--catalogue", "demo.db"}},
        {"rate",
         {"rate", "OH2-50-250-1450", "--flow", "20", "--head", "20", "--viscosity", "4000", "--catalogue", "demo.db"}},
        {"select-arranged",
         {"select", "--flow", "20", "--head", "20", "--viscosity", "4000", "--variable-speed", "--catalogue",
          "demo.db"}},
        {"select-arranged",
         {"select", "--flow", "20", "--head", "20", "--viscosity", "4000", "--parallel", "2", "--static-head", "5",
          "--catalogue", "demo.db"}},
        {"select-arranged",
         {"select", "--flow", "100", "--head", "80", "--series", "2", "--static-head", "30", "--catalogue", "demo.db"}},
        {"rate-system",
         {"rate", "OH2-50-250-1450", "--flow", "40", "--head", "20", "--viscosity", "4000", "--static-head", "5",
          "--parallel", "2", "--catalogue", "demo.db"}},
        {"rate-system",
         {"rate", "OH1-65-200-2900", "--flow", "100", "--head", "80", "--series", "2", "--static-head", "30",
          "--catalogue", "demo.db"}},
        {"energy",
         {"energy", "OH2-50-250-1450", "--flow", "20", "--head", "20", "--viscosity", "4000", "--static-head", "5",
          "--profile", "1:4000", "--tariff", "0.2", "--catalogue", "demo.db"}},
    };
    // Collected over the whole table of cases, because a single command shows only the flags that
    // apply to its own pumps.
    std::set<std::string> flagsSeen;
    for (const auto& c : cases) {
        auto args = c.args;
        args.push_back("--json");
        SCOPED_TRACE(args.front() + " " + args[1]);
        const CliResult r = Run(args);
        // An assertion and not an expectation: a failed command may leave standard output empty,
        // and parsing that would throw and hide the error text.
        ASSERT_EQ(r.code, 0) << r.err;
        const json doc = json::parse(r.out);
        EXPECT_EQ(Joined(schemas.Check(doc, c.schema + ".schema.json")), "");
        EXPECT_EQ(doc["version"], korvane::Version);
        // Every unit stated belongs to a key elsewhere in the document.
        std::set<std::string> keys;
        // The units are taken out of a copy first. Otherwise their own keys would be collected
        // too, and every unit would seem to belong to something.
        json rest = doc;
        rest.erase("units");
        CollectKeys(rest, keys);
        for (const auto& [key, unit] : doc["units"].items()) EXPECT_TRUE(keys.contains(key)) << key;
        CollectFlags(doc, flagsSeen);
    }
    // The cases reach the flag the schemas once lacked.
    EXPECT_TRUE(flagsSeen.contains("viscosity-range"));
}

// The examples of docs/json.md: each ```json block is checked against the schema linked last before it.
TEST_F(MachineOutputTest, TheDocumentedExamplesFitTheirSchemas) {
    // The document is read line by line with a little state: whether a block is open, its text so
    // far, and the last schema linked. The link is kept after a block ends, so several examples in
    // a row can share one.
    std::istringstream doc(ReadText(kDocs / "json.md"));
    std::string line, schema, block;
    bool inBlock = false;
    int examples = 0;
    std::set<std::string> covered;
    while (std::getline(doc, line)) {
        // The closing fence is tested before the line is added, so it does not end up in the JSON.
        // Lines inside a block are not searched for links either.
        if (inBlock && line == "```") {
            inBlock = false;
            SCOPED_TRACE(schema);
            ASSERT_FALSE(schema.empty()) << "an example before any schema link";
            EXPECT_EQ(Joined(schemas.Check(json::parse(block), schema)), "");
            covered.insert(schema);
            ++examples;
        } else if (inBlock) {
            block += line + "\n";
        } else if (line == "```json") {
            inBlock = true;
            block.clear();
        } else if (const auto at = line.find("(schemas/"); at != std::string::npos) {
            // The 9 is the length of "(schemas/". For "[x](schemas/rate.schema.json)" the match is
            // at 3 and the bracket at 28, so 16 characters are taken from position 12:
            // rate.schema.json. Only the first such link on a line counts.
            schema = line.substr(at + 9, line.find(')', at) - at - 9);
        }
    }
    // One example for every schema but the shared parts.
    // The requests' schemas, in a folder of their own, have their example in web.md.
    for (const auto& entry : fs::directory_iterator(kDocs / "schemas")) {
        const std::string name = entry.path().filename().string();
        if (name != "common.schema.json" && entry.is_regular_file()) {
            EXPECT_TRUE(covered.contains(name)) << name << " has no example";
        }
    }
    // With no example and an empty schema folder, both loops would pass without checking anything.
    EXPECT_GT(examples, 0);
}

TEST_F(MachineOutputTest, ErrorsUnderJsonAreOneDocumentOnStderrWithTheSameCodeAndMessage) {
    WriteText(dir.Path() / "text.db", "not a database\n");
    // The details list only what a case wants to pin down. Further keys in the error are left to
    // the schema check, and an empty object asks for nothing more.
    const struct {
        std::vector<std::string> args;
        std::string kind;
        json details;  // keys the error must carry besides kind and message
    } cases[] = {
        {{"select", "--flow", "0", "--head", "50", "--catalogue", "demo.db"}, "input", {{"parameter", "flow"}}},
        {{"select", "--flow", "1", "--flow-unit", "gal", "--head", "50", "--catalogue", "demo.db"},
         "input",
         {{"parameter", "flow-unit"}}},
        {{"convert", "1", "furlong"}, "input", {{"parameter", "unit"}}},
        {{"select", "--flow", "1x", "--head", "50"}, "usage", json::object()},
        {{"select", "--head", "50"}, "usage", json::object()},
        {{"frobnicate"}, "usage", json::object()},
        {{"rate", "OH1-1-2-2900", "--flow", "1", "--head", "1", "--catalogue", "demo.db"}, "not-found", json::object()},
        {{"catalogue", "info", "--catalogue", "text.db"}, "input", json::object()},
        {{"import", "couplings", "bad-couplings.txt", "--catalogue", "demo.db"},
         "import",
         {{"file", "bad-couplings.txt"}, {"line", 2}, {"field", 2}, {"column", "TkN"}, {"text", "6o"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " ... " + c.kind);
        // The command runs once as plain text and once with --json, so that the exit code and the
        // wording of the two can be compared below.
        const CliResult text = Run(c.args);
        auto args = c.args;
        args.push_back("--json");
        const CliResult r = Run(args);
        EXPECT_EQ(r.code, c.kind == "usage" ? 2 : 1);
        EXPECT_EQ(r.code, text.code);
        EXPECT_EQ(r.out, "");
        // Checked before parsing, so that a script may read the error as a single line; a document
        // spread over several lines would fail here.
        ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        const json e = json::parse(r.err);
        EXPECT_EQ(Joined(schemas.Check(e, "error.schema.json")), "");
        EXPECT_EQ(e["error"]["kind"], c.kind);
        // The same words as without --json, where they follow "korvane: ".
        EXPECT_EQ("korvane: " + e["error"]["message"].get<std::string>() + "\n", text.err);
        for (const auto& [key, value] : c.details.items()) EXPECT_EQ(e["error"][key], value) << key;
    }
}

// Splits CSV text into records of fields, undoing the quoting.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
    // The result starts with one record holding one empty field, so there is always a last field
    // to append to. Empty text therefore gives one record with one empty field, not an empty list.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one, and the second is skipped. The field
            // "a,""b" is read as a,"b: the comma is kept as data because only an unquoted comma
            // starts a new field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                rows.back().back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                rows.back().back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // The new field starts out empty, so two commas in a row, or a comma at the end of a
            // record, still yield a field.
            rows.back().emplace_back();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            // A new record is opened only if text follows, so the line end after the last record
            // adds no empty row. A line feed without its carriage return is kept as data and would
            // show up as a wrong number of fields.
            if (i + 1 < text.size()) rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    return rows;
}

TEST_F(MachineOutputTest, CsvTablesHaveAHeaderRowAndQuoteWhatTheyMust) {
    const CliResult select = Run({"select", "--flow", "100", "--head", "50", "--csv", "--catalogue", "demo.db"});
    ASSERT_EQ(select.code, 0) << select.err;
    const auto rows = ReadCsv(select.out);
    const json doc =
        json::parse(Run({"select", "--flow", "100", "--head", "50", "--json", "--catalogue", "demo.db"}).out);
    // One row more than the candidates, for the header. The test stops here if the counts differ,
    // because the loop below indexes both by the same counter.
    ASSERT_EQ(rows.size(), doc["candidates"].size() + 1);
    const std::vector<std::string> flags = {"NPSH",    "allowable",    "preferred",
                                            "flat-QH", "head-reserve", "viscosity-range"};
    // The column order is fixed here: nine columns, then the six flags, then four margins. The
    // loop below addresses cells by number and depends on it.
    std::vector<std::string> header = {"rank",           "name",     "value",   "red",     "impeller_mm",
                                       "efficiency_pct", "power_kW", "npshr_m", "qbep_m3h"};
    header.insert(header.end(), flags.begin(), flags.end());
    for (const char* margin : {"npsh_test", "npsh_margin_m", "npsh_ratio", "head_reserve_m"})
        header.emplace_back(margin);
    EXPECT_EQ(rows[0], header);
    // Data, not the screen: the rank alone, the same 32-bit values as JSON, a flag per column.
    bool red = false, flagged = false;
    // Row 0 is the header, so row i belongs to candidate i - 1, and the rank printed in it is i.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), rows[0].size()) << select.out;
        const json& c = doc["candidates"][i - 1];
        EXPECT_EQ(rows[i][0], std::to_string(i));
        EXPECT_EQ(rows[i][1], c["name"]);
        // Both sides are brought to 32-bit floats, so the check is on the value and does not
        // depend on how many digits either format prints.
        EXPECT_EQ(std::stof(rows[i][2]), c["value"].get<float>());
        EXPECT_EQ(std::stof(rows[i][4]), c["spec"]["ImpSize"].get<float>());
        EXPECT_EQ(rows[i][3], c["bRed"].get<bool>() ? "true" : "false");
        red = red || c["bRed"].get<bool>();
        for (std::size_t f = 0; f < flags.size(); ++f) {
            const bool on = std::find(c["flags"].begin(), c["flags"].end(), flags[f]) != c["flags"].end();
            // The flags begin at column 9, after columns 0 to 8, so NPSH is column 9 and
            // viscosity-range, the sixth, is column 14.
            EXPECT_EQ(rows[i][9 + f], on ? "true" : "false") << flags[f];
            flagged = flagged || on;
        }
        // A pump without an NPSH curve has no figure, not a dash.
        if (c["type"] == "SEW") {
            EXPECT_EQ(rows[i][7], "");
        }
    }
    // Without at least one red candidate and one raised flag, the comparisons above would only
    // have seen the word false and would prove little.
    EXPECT_TRUE(red && flagged);
    // These three look for what a screen table might add: colour codes, exclamation marks, and
    // dashes in place of missing figures.
    EXPECT_EQ(select.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(select.out.find('!'), std::string::npos);
    EXPECT_EQ(select.out.find(",-,"), std::string::npos);
    // The plain 1234.5 form under a locale that writes 1234,5 (where one is installed).
    const CliResult german =
        Run({"select", "--flow", "100", "--head", "50", "--csv", "--catalogue", "demo.db", "--locale", "de_DE.UTF-8"});
    // Where the locale is not installed the command may fail, and the comparison is then skipped.
    // Otherwise the output must match byte for byte.
    if (german.code == 0) {
        EXPECT_EQ(german.out, select.out);
    }

    // A suffix with a comma and a quote stays one field.
    WriteText(dir.Path() / "odd.json", R"({"pumps": [{"type": "OH1", "model1": 99, "model2": 100, "suffix": "a,\"b",
        "speed": 2900, "curves": [{"ImpSize": 200, "Q": [0, 20, 40, 60, 80], "H": [60, 58, 54, 48, 40],
        "QPower": [0, 20, 40, 60, 80], "Power": [5, 7, 9, 11, 13], "QNPSH": [20, 60], "NPSH": [1.5, 3],
        "ImpSizeNPSH": 200, "QBEP": 55, "HBEP": 50, "BEP": 70}]}]})");
    // The import changes demo.db, so it comes after the select runs, which are compared with each
    // other on the same catalogue.
    ASSERT_EQ(Run({"pumps", "import", "odd.json", "--catalogue", "demo.db"}).code, 0);
    const CliResult list =
        Run({"pumps", "list", "--speed", "2900", "--type", "OH1", "--csv", "--catalogue", "demo.db"});
    ASSERT_EQ(list.code, 0) << list.err;
    // This looks at the raw text, to see the field enclosed in quotes and its inner quote doubled.
    // The loop below then finds the same pump by its unquoted name, which shows that reading
    // undoes the writing.
    EXPECT_NE(list.out.find("\"OH1-99-100-a,\"\"b-2900\""), std::string::npos) << list.out;
    const auto pumps = ReadCsv(list.out);
    EXPECT_EQ(pumps[0], (std::vector<std::string>{"name", "model", "type", "speed_rpm", "impeller_1_mm",
                                                  "impeller_2_mm", "impeller_3_mm", "impeller_4_mm", "impeller_5_mm",
                                                  "qbep_m3h", "hbep_m", "bep_pct"}));
    bool found = false;
    for (const auto& row : pumps) {
        // The odd name holds a comma, so a field left unquoted would give its row one cell too
        // many.
        EXPECT_EQ(row.size(), pumps[0].size());
        if (row[0] != "OH1-99-100-a,\"b-2900") continue;
        found = true;
        // One value a field; the pump has one impeller curve only.
        EXPECT_EQ(std::vector<std::string>(row.begin() + 2, row.end()),
                  (std::vector<std::string>{"OH1", "2900", "200", "", "", "", "", "55", "50", "70"}));
    }
    EXPECT_TRUE(found) << list.out;

    // Both options claim standard output for their own format, so together they are refused as a
    // command line error.
    EXPECT_EQ(Run({"select", "--flow", "1", "--head", "1", "--csv", "--json", "--catalogue", "demo.db"}).code, 2);
}

// `select --json` writes its list candidate by candidate: the text must be the document written whole, with
// what follows the list (the ranking rule, the NPSH rule, the near misses) and a candidate's optional figures.
TEST_F(MachineOutputTest, SelectJsonWrittenInPiecesIsTheWholeDocument) {
    const std::vector<std::vector<std::string>> cases = {
        {"select", "--flow", "100", "--head", "50", "--catalogue", "demo.db"},
        {"select", "--flow", "60", "--head", "35", "--npsha", "2.5", "--near", "3", "--npsh-ratio", "1.3",
         "--catalogue", "demo.db"},
        {"select", "--flow", "60", "--head", "35", "--rank", "cost", "--hours", "4000", "--tariff", "0.2",
         "--catalogue", "demo.db"},
    };
    for (const auto& args : cases) {
        // This variable hides the json alias inside the loop, which is why the parser is called by
        // its full name below.
        std::vector<std::string> json = args;
        json.emplace_back("--json");
        const CliResult r = Run(json);
        ASSERT_EQ(r.code, 0) << r.err;
        // The ordered type keeps the keys as they were read. The default json type sorts them, and
        // the text written back would then differ from the tool's wherever its keys are not in
        // alphabetical order.
        auto doc = nlohmann::ordered_json::parse(r.out);
        // Writing in pieces only shows with more than one candidate, and the erase further down
        // needs the first to exist.
        ASSERT_GT(doc["candidates"].size(), 1u) << r.out;
        // Comparing the text and not the parsed values also fixes the indent of two, the
        // separators between candidates and the single newline at the end.
        EXPECT_EQ(r.out, doc.dump(2) + "\n");
        // A list of one is written whole; the longer one holds the same document around its first candidate.
        json.insert(json.end(), {"--limit", "1"});
        const CliResult one = Run(json);
        ASSERT_EQ(one.code, 0) << one.err;
        auto& list = doc["candidates"];
        // Cutting the long list down to its first candidate must give the document printed with
        // --limit 1. The parts around the list, such as the near misses, therefore may not change
        // with the limit.
        list.erase(list.begin() + 1, list.end());
        EXPECT_EQ(doc, nlohmann::ordered_json::parse(one.out));
    }
}

}  // namespace
}  // namespace korvane::test
