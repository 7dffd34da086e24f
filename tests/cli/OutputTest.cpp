// What the tool writes and whether it got written: output that cannot be written fails the command, the
// batch's exit status and its CSV, which is the same dialect as select's and read back by the batch reader.

#include "cli/CliFixture.hpp"

#include "korvane/catalogue/SqlQuery.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

using nlohmann::json;

class OutputTest : public CliTest {
protected:
    void SetUp() override { cat = Demo(); }

    std::vector<std::string> With(std::vector<std::string> args) const {
        args.insert(args.end(), {"--catalogue", cat});
        return args;
    }

    // Lines of the output, CR LF ends taken off.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> out;
        std::size_t at = 0;
        while (at < text.size()) {
            const auto end = text.find("\r\n", at);
            out.push_back(text.substr(at, end - at));
            at = end == std::string::npos ? text.size() : end + 2;
        }
        return out;
    }

    std::string cat;
};

TEST_F(OutputTest, EveryCommandFailsWhenStandardOutputCannotBeWritten) {
    ASSERT_EQ(Run({"project", "new", "p.kvp"}).code, 0);
    WriteText(dir.Path() / "rows.csv", "flow,head\n100,50\n60,40\n");
    const std::vector<std::string> duty = {"--flow", "100", "--head", "50"};
    const auto plus = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::vector<std::string>> commands = {
        plus({"select"}, duty),
        plus({"select", "--json"}, duty),
        plus({"select", "--csv"}, duty),
        plus({"select", "--csv", "--variable-speed"}, duty),
        {"select", "--batch", "rows.csv"},
        {"select", "--batch", "rows.csv", "--json"},
        plus({"rate", "OH1-65-200-2900"}, duty),
        plus({"energy", "OH1-65-200-2900", "--tariff", "0.15", "--hours", "4000"}, duty),
        {"pumps", "list"},
        {"pumps", "list", "--csv"},
        {"pumps", "show", "OH1-65-200-2900"},
        {"pumps", "export"},
        {"catalogue", "info"},
        {"project", "show", "p.kvp"},
        {"convert", "100", "USgpm"},
        {"select", "--help"},
        {"--version"},
    };
    for (const auto& args : commands) {
        std::string line;
        for (const auto& a : args) line += a + " ";
        SCOPED_TRACE(line);
        // The command works where its output can go.
        ASSERT_EQ(Run(With(args)).code, 0);
        const CliResult full = RunKorvaneRedirected(With(args), dir.Path(), "/dev/null", "/dev/full");
        EXPECT_EQ(full.code, 1);
        const std::string message = "'standard output': cannot be written: No space left on device";
        // Under --json the failure is a JSON document like any other.
        if (std::find(args.begin(), args.end(), "--json") != args.end()) {
            const json e = json::parse(full.err);
            EXPECT_EQ(e["error"]["kind"], "file");
            EXPECT_EQ(e["error"]["message"], message);
        } else {
            EXPECT_EQ(full.err, "korvane: " + message + "\n");
        }
    }
}

TEST_F(OutputTest, KeepGoingReportsBadRowsAndStillFails) {
    const struct {
        std::string rows;
        int code;
        std::string err, second, third;  // how the output rows of lines 2 and 3 begin
    } cases[] = {
        {"100,50\n60,40\n", 0, "", "2,1,", "3,1,"},
        {"100,50\nx,40\n", 1, "korvane: rows.csv: 1 of 2 rows failed (their notes say why)\n", "2,1,",
         "3,,,,,,,,,,,,,,,,,,,,rows.csv line 3 field 1 (flow): 'x' is not a number"},
        {"-1,50\n60,\n", 1, "korvane: rows.csv: 2 of 2 rows failed (their notes say why)\n",
         "2,,,,,,,,,,,,,,,,,,,,rows.csv line 2 field 1 (flow): '-1' must be above 0",
         "3,,,,,,,,,,,,,,,,,,,,rows.csv line 3 field 2 (head): '' is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        WriteText(dir.Path() / "rows.csv", "flow,head\n" + c.rows);
        const CliResult r = Run(With({"select", "--batch", "rows.csv", "--keep-going"}));
        EXPECT_EQ(r.code, c.code);
        EXPECT_EQ(r.err, c.err);
        // Every row has its line in the output, a good one with its pump.
        const auto lines = Lines(r.out);
        ASSERT_EQ(lines.size(), 3u) << r.out;
        EXPECT_TRUE(lines[1].starts_with(c.second)) << lines[1];
        EXPECT_TRUE(lines[2].starts_with(c.third)) << lines[2];
    }
}

TEST_F(OutputTest, BatchReadsQuotedLineEndsAndStandardInput) {
    // A quoted field may span lines, and the lines after it keep their numbers; a mark, CR LF and blanks too.
    const std::string quoted =
        "\xEF\xBB\xBF"
        "flow,head,types,impeller-type\r\n"
        "100,50,\"OH1\r\nOH2\",\"All\"\r\n"
        "\r\n"
        " 60 , 40 ,\"SEW\",\"Vortex\"\r\n"
        "20,x,,\n";
    const std::string plain = "flow,head,types,impeller-type\n100,50,OH1 OH2,All\n60,40,SEW,Vortex\n";
    WriteText(dir.Path() / "quoted.csv", quoted);
    WriteText(dir.Path() / "plain.csv", plain);
    const CliResult a = Run(With({"select", "--batch", "quoted.csv", "--keep-going", "--limit", "3"}));
    const CliResult b = Run(With({"select", "--batch", "plain.csv", "--limit", "3"}));
    ASSERT_EQ(b.code, 0) << b.err;
    EXPECT_EQ(a.code, 1);
    EXPECT_NE(a.out.find("\r\n6,,,,,,,,,,,,,,,,,,,,quoted.csv line 6 field 2 (head): 'x' is not a number\r\n"),
              std::string::npos)
        << a.out;
    // The same rows give the same answers, on lines 2 and 5 rather than 2 and 3.
    auto lines = Lines(a.out);
    lines.pop_back();
    auto expected = Lines(b.out);
    for (auto& l : expected)
        if (l.starts_with("3,")) l[0] = '5';
    EXPECT_EQ(lines, expected);

    // "-" reads standard input, which gives what the file gives.
    const std::string out = (dir.Path() / "out.csv").string();
    const CliResult in = RunKorvaneRedirected(With({"select", "--batch", "-", "--limit", "3"}), dir.Path(),
                                              (dir.Path() / "plain.csv").string(), out);
    EXPECT_EQ(in.code, 0) << in.err;
    EXPECT_EQ(ReadText(out), b.out);
    // A bad row read from standard input stops the run after the rows before it.
    WriteText(dir.Path() / "bad.csv", plain + "1,x,,\n" + "60,40,,\n");
    const CliResult stop = RunKorvaneRedirected(With({"select", "--batch", "-", "--limit", "3"}), dir.Path(),
                                                (dir.Path() / "bad.csv").string(), out);
    EXPECT_EQ(stop.code, 1);
    EXPECT_EQ(stop.err, "korvane: standard input line 4 field 2 (head): 'x' is not a number\n");
    EXPECT_EQ(ReadText(out), b.out);
    // So does a bad header, also from standard input.
    WriteText(dir.Path() / "header.csv", "flow,heat\n1,1\n");
    const CliResult header =
        RunKorvaneRedirected(With({"select", "--batch", "-"}), dir.Path(), (dir.Path() / "header.csv").string(), out);
    EXPECT_EQ(header.code, 1);
    EXPECT_EQ(header.err.rfind("korvane: standard input line 1: unknown column 'heat'", 0), 0u) << header.err;
    EXPECT_EQ(ReadText(out), "");
    // From a file, a bad row stops the run before anything is written.
    const CliResult file = Run(With({"select", "--batch", "bad.csv"}));
    EXPECT_EQ(file.code, 1);
    EXPECT_EQ(file.out, "");
}

TEST_F(OutputTest, BatchKeepsItsOrderAcrossChunks) {
    // Far more rows than are rated at a time; each answer must stay with its own row.
    const std::vector<std::string> duties = {"100,50", "60,40", "150,20", "1,1"};
    std::string rows = "flow,head\n";
    for (int i = 0; i < 1100; ++i) rows += duties[static_cast<std::size_t>(i * 7 % 4)] + "\n";
    WriteText(dir.Path() / "rows.csv", rows);
    const CliResult r = Run(With({"select", "--batch", "rows.csv"}));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 1101u);
    std::vector<std::string> first(duties.size());
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string line = std::to_string(i + 1);
        ASSERT_TRUE(lines[i].starts_with(line + ",")) << lines[i];
        std::string& answer = first[(i - 1) * 7 % 4];
        const std::string rest = lines[i].substr(line.size());
        if (answer.empty()) answer = rest;
        EXPECT_EQ(rest, answer) << lines[i];
    }
}

TEST_F(OutputTest, BatchMessagesQuoteAtMost200BytesOfTheFile) {
    const std::string big(100000, 'q');
    const struct {
        std::string file, message;
    } cases[] = {
        {"flow,head," + big + "\n1,1,1\n", "rows.csv line 1: unknown column 'qqqq"},
        {"flow[" + big + "],head\n1,1\n", "rows.csv line 1: 'flow[qqq"},
        {"flow,head\n1," + big + "\n", "rows.csv line 2 field 2 (head): 'qqq"},
        {"flow,head,types\n1,1," + big + "\n", "rows.csv line 2 field 3 (types): unknown pump type 'qqq"},
        {"flow,head\n1,\"1\n2,2\n", "rows.csv line 2: a quoted field is not closed"},
        {"flow,head," + std::string(10 << 20, 'q') + "\n", "rows.csv line 1: a record longer than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        WriteText(dir.Path() / "rows.csv", c.file);
        const CliResult r = Run(With({"select", "--batch", "rows.csv"}));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err.rfind("korvane: " + c.message, 0), 0u) << r.err.substr(0, 300);
        EXPECT_LT(r.err.size(), 1000u);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
    }
}

// The first fenced block after a heading of docs/formats.md.
std::string FormatsExample(const std::string& heading) {
    const std::string text = ReadText(std::string(KORVANE_DOCS_DIR) + "/formats.md");
    const auto at = text.find("\n## " + heading + "\n");
    const auto open = text.find("```\n", at);
    const auto close = text.find("```\n", open + 4);
    if (at == std::string::npos || close == std::string::npos) return "";
    return text.substr(open + 4, close - open - 4);
}

TEST_F(OutputTest, EachBatchRowGetsTheListSelectGivesIt) {
    // Water rows go through the envelope index alone, the others share passes over every row; each row's
    // list must be the one select gives the same enquiry, with the index and without it.
    const std::vector<std::vector<std::string>> enquiries = {
        {"100", "50", "", ""},    {"60", "40", "", "4"}, {"150", "20", "100", ""},
        {"100", "50", "20", "3"}, {"30", "80", "1", ""}, {"400", "30", "1000", ""},
        {"1", "1", "", ""},       {"250", "60", "", ""}, {"100", "50", "100", ""},
    };
    std::string rows = "flow,head,viscosity,npsha\n";
    for (const auto& e : enquiries) rows += e[0] + "," + e[1] + "," + e[2] + "," + e[3] + "\n";
    WriteText(dir.Path() / "rows.csv", rows);
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "through the index" : "every row");
        if (!indexed) {
            SqlQuery::dataBaseName = (dir.Path() / cat).string();
            SqlQuery::ExecuteNonQuery("UPDATE PumpEnvelopeState SET Fresh = 0");
            SqlQuery::dataBaseName.clear();
        }
        const CliResult batch = Run(With({"select", "--batch", "rows.csv", "--limit", "4"}));
        ASSERT_EQ(batch.code, 0) << batch.err;
        const auto lines = Lines(batch.out);
        std::size_t at = 1;
        for (std::size_t i = 0; i < enquiries.size(); ++i) {
            const auto& e = enquiries[i];
            std::vector<std::string> args = {"select", "--csv", "--limit", "4", "--flow", e[0], "--head", e[1]};
            if (!e[2].empty()) args.insert(args.end(), {"--viscosity", e[2]});
            if (!e[3].empty()) args.insert(args.end(), {"--npsha", e[3]});
            const CliResult one = Run(With(args));
            ASSERT_EQ(one.code, 0) << one.err;
            const auto expected = Lines(one.out);
            const std::string line = std::to_string(i + 2) + ",";
            if (expected.size() == 1) {  // no pump: the row's note says so
                ASSERT_LT(at, lines.size());
                EXPECT_TRUE(lines[at++].starts_with(line)) << line;
                continue;
            }
            for (std::size_t k = 1; k < expected.size(); ++k, ++at) {
                ASSERT_LT(at, lines.size());
                EXPECT_EQ(lines[at], line + expected[k] + ",") << "row " << i + 2;
            }
        }
        EXPECT_EQ(at, lines.size());
    }
}

TEST_F(OutputTest, TheDocumentedBatchFileRunsAndGivesTheDocumentedColumns) {
    const std::string example = FormatsExample("Batch enquiry file (CSV)");
    ASSERT_NE(example, "");
    WriteText(dir.Path() / "enquiries.csv", example);
    const CliResult r = Run(With({"select", "--batch", "enquiries.csv"}));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Lines(r.out);
    EXPECT_EQ(lines.size(), 4u) << r.out;
    const std::string output = FormatsExample("CSV output");
    EXPECT_EQ(output.substr(0, output.find('\n')), lines.front());
}

}  // namespace
}  // namespace korvane::test
