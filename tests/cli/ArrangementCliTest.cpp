/*
 * Runs the korvane program on a private copy of the demo catalogue and checks what select, rate,
 * energy and sheet report for variable-speed drives, for a pump on its system curve and for pumps
 * in parallel or in series. SetUp copies the catalogue before each test body; a test then builds
 * an argument list, passes it through With to name that catalogue, and reads the answer through Ok
 * as text, OkJson as a document or Run where the exit code or standard error matters. Many checks
 * compare two runs with each other instead of stored figures; those that write out a pump name or
 * a number depend on the demo pumps.
 */
#include "cli/CliFixture.hpp"
#include "support/JsonSchema.hpp"

#include "korvane/charts/SystemCurveChart.hpp"

#include <gtest/gtest.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace korvane::test {
namespace {

using nlohmann::json;

class ArrangementCliTest : public CliTest {
protected:
    // File name relative to the temporary folder the program runs in. It is empty until SetUp has
    // run.
    std::string cat;
    // Built from a path the build defines, so the test reads the documented schemas in the source
    // tree and not a copy.
    JsonSchema schemas{std::filesystem::path(KORVANE_DOCS_DIR) / "schemas"};
    // A fresh copy for each test: one of them imports a pump, which must not show up in the
    // rankings of the others.
    void SetUp() override { cat = Demo(); }

    // Takes the list by value, so a caller can reuse its own list for the next run. The option
    // goes at the end, so the list passed in must not stop at an option that still waits for its
    // value.
    std::vector<std::string> With(std::vector<std::string> args) {
        args.insert(args.end(), {"--catalogue", cat});
        return args;
    }
};

TEST_F(ArrangementCliTest, VariableSpeedSelectionMeetsTheDutyAndSaysSo) {
    const std::string text = Ok(With({"select", "--flow", "100", "--head", "50", "--variable-speed"}));
    EXPECT_NE(text.find("Variable-speed selection:"), std::string::npos) << text;
    EXPECT_NE(text.find("Ranked by efficiency"), std::string::npos);

    const json doc = OkJson(With({"select", "--flow", "100", "--head", "50", "--variable-speed", "--json"}));
    EXPECT_TRUE(doc["variableSpeed"].get<bool>());
    const json& list = doc["candidates"];
    // Stops here when the list is short: the order check needs several candidates, and list[0] is
    // read further down.
    ASSERT_GE(list.size(), 3u);
    bool sawRed = false;
    // Starts above any efficiency in percent, so the first candidate passes.
    double lastEfficiency = 1000;
    for (const auto& c : list) {
        const std::string name = c["name"];
        // The catalogue speed is the last part of the name: "OH1-65-200-2900" gives 2900. Without
        // --max-speed the drive may only slow a pump down.
        const int catalogueSpeed = std::stoi(name.substr(name.rfind('-') + 1));
        EXPECT_LE(c["speed"].get<int>(), catalogueSpeed) << name;
        // Non-red first, each group by efficiency.
        const bool red = c["bRed"].get<bool>();
        const double eff = c["spec"]["Efficiency"].get<double>();
        // The order restarts at the first red pump, which may well be more efficient than the last
        // one that is not red.
        if (red && !sawRed) lastEfficiency = 1000;
        // Fails as soon as a pump that is not red follows a red one.
        EXPECT_FALSE(sawRed && !red) << name;
        EXPECT_LE(eff, lastEfficiency) << name;
        sawRed = sawRed || red;
        lastEfficiency = eff;
    }
    // The largest impeller is driven: the rated diameter is (to a hair) the pump's largest one.
    const json pumps = OkJson(With({"pumps", "show", list[0]["name"], "--json"}));
    // Curve 0 is the largest impeller, because a pump's curves are stored largest first.
    EXPECT_NEAR(list[0]["spec"]["ImpSize"].get<double>(), pumps["curves"][0]["ImpSize"].get<double>(), 0.2);

    // A lower ceiling leaves out the pumps that need more speed.
    const int top = list[0]["speed"];
    // The ceiling lies one rpm below the speed of the best-ranked pump, which is not necessarily
    // the highest speed in the list. Speeds are whole numbers, so "below top" and "at most top -
    // 1" are the same condition.
    const json capped = OkJson(With({"select", "--flow", "100", "--head", "50", "--variable-speed", "--max-speed",
                                     std::to_string(top - 1), "--json"}));
    for (const auto& c : capped["candidates"]) EXPECT_LT(c["speed"].get<int>(), top);
}

// Runs each selection once without a limit and then with several limits, and compares the short
// lists with the start of the full one. The selections differ in drive, liquid, system and
// arrangement, so that each way of ranking is held to the same rule.
TEST_F(ArrangementCliTest, ALimitKeepsTheFirstPlacesOfTheWholeList) {
    // Only the best few are kept while the catalogue is read; they must be the whole list's first places.
    const std::vector<std::vector<std::string>> selections = {
        {"--variable-speed"},
        {"--variable-speed", "--max-speed", "3600", "--viscosity", "100"},
        {"--static-head", "20"},
        {"--parallel", "2", "--static-head", "10", "--viscosity", "20"},
    };
    for (const auto& extra : selections) {
        std::vector<std::string> args = {"select", "--flow", "100", "--head", "50", "--json"};
        args.insert(args.end(), extra.begin(), extra.end());
        SCOPED_TRACE(extra.front() + " " + extra.back());
        // Copied by value: indexing the temporary document gives a reference into it, which would
        // dangle after this statement if only a reference were kept.
        const json whole = OkJson(With(args))["candidates"];
        ASSERT_GE(whole.size(), 3u);
        // Covers one place, two places, a limit that drops just the last candidate, and one larger
        // than the list. For a list of 3 these are 1, 2, 2 and 8.
        for (const std::size_t limit : {std::size_t{1}, std::size_t{2}, whole.size() - 1, whole.size() + 5}) {
            std::vector<std::string> limited = args;
            limited.insert(limited.end(), {"--limit", std::to_string(limit)});
            const json first = OkJson(With(limited))["candidates"];
            // A limit beyond the end returns the whole list: for 3 candidates and a limit of 8,
            // min gives 3. The assertion also keeps the index below inside both lists.
            ASSERT_EQ(first.size(), std::min(limit, whole.size())) << limit;
            // Compares whole candidates, not only names, so a figure that changed with the limit
            // would fail too.
            for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], whole[i]) << limit << " " << i;
        }
    }
}

// The three duties come to the same share per pump. In parallel the flow is divided, 200 / 2 = 100
// m3/h at 50 m; in series the head is, 100 / 2 = 50 m at 100 m3/h.
TEST_F(ArrangementCliTest, PumpsOfASetAreRatedAsOnePumpAtItsShare) {
    const json one = OkJson(With({"select", "--flow", "100", "--head", "50", "--json"}));
    const json parallel = OkJson(With({"select", "--flow", "200", "--head", "50", "--parallel", "2", "--json"}));
    const json series = OkJson(With({"select", "--flow", "100", "--head", "100", "--series", "2", "--json"}));
    ASSERT_FALSE(one["candidates"].empty());
    for (const json* set : {&parallel, &series}) {
        // Equal sizes are asserted first because the loop uses one index for both lists.
        ASSERT_EQ((*set)["candidates"].size(), one["candidates"].size());
        for (std::size_t i = 0; i < one["candidates"].size(); ++i) {
            EXPECT_EQ((*set)["candidates"][i]["name"], one["candidates"][i]["name"]);
            // Exact equality is intended: halving 200 or 100 loses nothing in floating point, so
            // the share is the very duty of the single pump and its rating must match to the last
            // digit.
            EXPECT_EQ((*set)["candidates"][i]["spec"], one["candidates"][i]["spec"]);
        }
    }
    EXPECT_EQ(parallel["share"]["Q"].get<double>(), 100);
}

// Checks where the head a pump gives meets the head the system asks for, which is the static head
// plus a friction factor times the flow squared. Without --friction that factor follows from the
// duty point: (50 - 20) / 100² = 0.003.
TEST_F(ArrangementCliTest, OperatingPointsOnTheSystem) {
    const std::string pump = "OH1-65-200-2900";
    // Through the duty point the rated impeller runs at the duty point; larger impellers give more.
    const json through = OkJson(With({"rate", pump, "--flow", "100", "--head", "50", "--static-head", "20", "--json"}));
    const json& imp = through["impellers"];
    // Entry 0 is the rated impeller and the catalogue curves follow from entry 1; the checks below
    // rely on that order.
    ASSERT_EQ(imp[0]["impeller"], "rated");
    EXPECT_NEAR(imp[0]["Q"].get<double>(), 100, 1e-3);
    EXPECT_NEAR(imp[0]["H"].get<double>(), 50, 1e-3);
    EXPECT_GT(imp[1]["Q"].get<double>(), 100);  // curve 0, the largest

    // A steeper system of its own: the rated impeller runs back along its curve.
    const json own = OkJson(
        With({"rate", pump, "--flow", "100", "--head", "50", "--static-head", "20", "--friction", "0.01", "--json"}));
    const json& rated = own["impellers"][0];
    // With a factor of 0.01 the system would ask for 20 + 0.01 x 100² = 120 m at the duty flow,
    // far above the 50 m the rated impeller gives there, so the flow has to drop.
    EXPECT_LT(rated["Q"].get<double>(), 100);
    // Whatever the flow turns out to be, the point has to lie on the given system curve.
    EXPECT_NEAR(rated["H"].get<double>(), 20 + 0.01 * std::pow(rated["Q"].get<double>(), 2), 1e-3);

    // Two in parallel: both at the duty, one alone delivers less than the duty but more than its half.
    const json two = OkJson(
        With({"rate", pump, "--flow", "100", "--head", "50", "--static-head", "20", "--parallel", "2", "--json"}));
    // The duty reported is the share of one pump, 100 / 2, not the total that was asked for.
    EXPECT_EQ(two["duty"]["flow"].get<double>(), 50);
    const json& running = two["running"];
    // Entry i stands for i + 1 pumps running: entry 0 is one pump alone, entry 1 both.
    ASSERT_EQ(running.size(), 2u);
    EXPECT_NEAR(running[1]["Q"].get<double>(), 100, 1e-2);
    // A pump left alone meets less friction than two together, so it delivers more than its share
    // of 50 m3/h, yet not the full 100.
    EXPECT_GT(running[0]["Q"].get<double>(), 50);
    EXPECT_LT(running[0]["Q"].get<double>(), 100);
    // Twice the duty would drive one pump alone beyond the end of its curve.
    const json far = OkJson(
        With({"rate", pump, "--flow", "200", "--head", "50", "--static-head", "20", "--parallel", "2", "--json"}));
    // At 200 m3/h the friction factor is only 30 / 200² = 0.00075. The system is then so flat that
    // one pump's curve ends before the two meet, and the entry carries a reason in place of an
    // operating point.
    EXPECT_FALSE(far["running"][0]["found"].get<bool>());
    EXPECT_EQ(far["running"][0]["reason"], "runs out beyond the end of its curve");

    const std::string text =
        Ok(With({"rate", pump, "--flow", "100", "--head", "50", "--static-head", "20", "--parallel", "2"}));
    // The text repeats the total duty, though the figures beside it belong to one pump.
    EXPECT_NE(text.find("(one of 2 pumps for 100 m3/h at 50 m)"), std::string::npos) << text;
    EXPECT_NE(text.find("With fewer of the pumps running"), std::string::npos);

    // A share outside the curves is named like a pump rated alone.
    EXPECT_NE(Ok(With({"rate", pump, "--flow", "100", "--head", "150", "--static-head", "20"}))
                  .find("\nThe duty point lies outside the pump's curves (above the largest impeller): the figures are "
                        "extrapolated.\n"),
              std::string::npos);
}

// A set whose pump runs out alone beyond its curve is red, and every face says so with the motor and the
// NPSH at the end of the curve.
TEST_F(ArrangementCliTest, ASetThatRunsOutIsRed) {
    const std::string pump = "OH1-65-200-2900";
    // Each of the two pumps is rated at 100 m3/h and 50 m, which it can do; only one running alone
    // leaves its curve.
    const std::vector<std::string> duty = {"--flow", "200", "--head", "50", "--static-head", "20", "--parallel", "2"};
    // Puts the command and its operands first, then the duty, then extra options, then the
    // catalogue, so that JSON, text and picture are all asked about the same set.
    const auto args = [&](std::vector<std::string> a, std::vector<std::string> more = {}) {
        a.insert(a.end(), duty.begin(), duty.end());
        a.insert(a.end(), more.begin(), more.end());
        return With(a);
    };
    const json rated = OkJson(args({"rate", pump}, {"--npsha", "5", "--json"}));
    // Check returns what breaks the schema, so an empty result means the document conforms; the
    // document is printed if not.
    EXPECT_TRUE(schemas.Check(rated, "rate-system.schema.json").empty()) << rated.dump();
    const json& set = rated["set"];
    EXPECT_TRUE(set["bRed"].get<bool>());
    ASSERT_FALSE(set["runOut"].is_null());
    // The case reported is a single pump left running.
    EXPECT_EQ(set["runOut"]["running"], 1);
    // No operating point exists beyond the curve, so the figures are taken at its last flow.
    EXPECT_EQ(set["runOut"]["Q"], rated["spec"]["Qmax"]);
    EXPECT_GT(set["runOut"]["ShaftPower"].get<double>(), rated["impellers"][0]["ShaftPower"].get<double>());
    EXPECT_EQ(set["flags"].front(), "run-out");
    // The rating's own list ends with the flags of the set, so a reader of the top level alone
    // still sees them.
    EXPECT_EQ(rated["flags"].back(), set["flags"].back());
    // The set's flags follow the rating's; a wide NPSH margin at the duty point may not cover the run-out.
    const bool npsh = set["runOut"]["NPSH"].get<double>() + 0.6 >= 5;
    // The flag must appear exactly when the NPSH at run-out plus 0.6 reaches the 5 passed as
    // --npsha. A run-out NPSH of 4.5 gives 5.1 and is flagged; 4.3 gives 4.9 and is not.
    EXPECT_EQ(std::find(set["flags"].begin(), set["flags"].end(), "run-out-NPSH") != set["flags"].end(), npsh);

    const std::string text = Ok(args({"rate", pump}));
    // The text is matched only up to the bracket, since the figures after it depend on the pump.
    EXPECT_NE(
        text.find("\nThe set is red:\n  run-out: one pump alone runs out beyond the end of its curve; at the end ("),
        std::string::npos)
        << text;

    const json selected = OkJson(args({"select"}, {"--json"}));
    EXPECT_TRUE(schemas.Check(selected, "select-arranged.schema.json").empty()) << selected.dump();
    // Without this marker the loop would pass unnoticed if the pump were missing from the list. A
    // red set stays among the candidates and is marked, not dropped.
    bool found = false;
    for (const auto& c : selected["candidates"]) {
        if (c["name"] != pump) continue;
        found = true;
        EXPECT_TRUE(c["bRed"].get<bool>());
        EXPECT_TRUE(c["set"]["bRed"].get<bool>());
        EXPECT_NE(std::find(c["flags"].begin(), c["flags"].end(), "run-out"), c["flags"].end());
    }
    EXPECT_TRUE(found);

    // Uses Run because the finding is a note on standard error: the picture is still written and
    // the exit code stays 0.
    const CliResult sheet = Run(args({"sheet", pump}, {"-o", "set.png"}));
    EXPECT_EQ(sheet.code, 0) << sheet.err;
    EXPECT_NE(sheet.err.find("note: run-out: one pump alone runs out beyond the end of its curve"), std::string::npos)
        << sheet.err;
}

TEST_F(ArrangementCliTest, EnergyComparesTheControlMethods) {
    // Holds the options common to the runs below, without --json, so that each run can choose its
    // output and its load profile.
    const std::vector<std::string> base{"energy", "OH1-65-200-2900", "--flow", "100",      "--head",
                                        "50",     "--static-head",   "20",     "--tariff", "0.15"};
    auto args = base;
    // Each step is a fraction of the duty flow and its hours a year: 0.75:3000 means 75 m3/h for
    // 3000 hours.
    args.insert(args.end(), {"--profile", "1:2000", "--profile", "0.75:3000", "--profile", "0.5:2000",
                             "--variable-speed", "--json"});
    const json doc = OkJson(With(args));
    const json& m = doc["methods"];
    ASSERT_EQ(m.size(), 3u);
    // The methods come as throttle, trim, variable speed. The two comparisons below expect the
    // yearly energy to fall in that order for this profile.
    EXPECT_EQ(m[2]["method"], "variable speed");
    EXPECT_LT(m[2]["Energy"].get<double>(), m[1]["Energy"].get<double>());
    EXPECT_LT(m[1]["Energy"].get<double>(), m[0]["Energy"].get<double>());
    // The cost is the energy times the tariff: 1000 kWh at 0.15 would cost 150.
    EXPECT_NEAR(m[1]["Cost"].get<double>(), m[1]["Energy"].get<double>() * 0.15, 0.01);

    // The same profile from a file, and without the drive only two methods.
    WriteText(dir.Path() / "profile.csv", "fraction,hours\n# design point\n1,2000\n0.75;3000\n\n0.5\t2000\n");
    args = base;
    // The file mixes a heading, a comment, an empty line and three separators (comma, semicolon,
    // tab), and still has to yield the three steps given above as options.
    args.insert(args.end(), {"--profile-file", "profile.csv", "--json"});
    const json file = OkJson(With(args));
    ASSERT_EQ(file["methods"].size(), 2u);
    // Equal energy for the trimmed pump shows that the file and the options were read as the same
    // steps.
    EXPECT_EQ(file["methods"][1]["Energy"], m[1]["Energy"]);

    // A load step takes one value: the pump's name may follow it.
    Ok(With({"energy", "--flow", "100", "--head", "50", "--profile", "1:8000", "OH1-65-200-2900", "--tariff", "0.1"}));

    args = base;
    // --hours stands in for a profile when the pump runs at its duty all the time.
    args.insert(args.end(), {"--hours", "8000", "--variable-speed"});
    const std::string text = Ok(With(args));
    for (const char* word : {"throttle", "trim", "variable speed", "kWh/year", "Motor "})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

TEST_F(ArrangementCliTest, EveryFigureOfTheEnergyComparisonIsOneThePumpReaches) {
    const std::vector<std::string> energy{"energy", "OH1-65-200-2900", "--tariff", "0.15", "--json"};
    // Runs the energy command as JSON with further options; the common list is copied each time
    // and stays unchanged.
    const auto run = [&](std::vector<std::string> extra) {
        auto args = energy;
        args.insert(args.end(), extra.begin(), extra.end());
        return OkJson(With(args));
    };
    // The trimmed curve passes through the duty point: a trim, and a drive turning it, at the catalogue speed.
    const json trim = run({"--flow", "123", "--head", "48.83", "--hours", "6000", "--static-head", "16.28",
                           "--variable-speed", "--impeller", "trimmed"});
    for (const auto& m : trim["methods"]) {
        EXPECT_GT(m["Energy"].get<double>(), 0) << m["method"];
        // Holds for each of the methods, the drive included: with an impeller already trimmed to
        // the duty there is nothing left to slow down.
        EXPECT_EQ(m["points"][0]["Speed"], 2900) << m["method"];
    }
    // The drive's efficiency comes by load from the part-load table unless given.
    EXPECT_EQ(trim["driveSource"], "part-load table");
    // One figure for the whole comparison would be wrong here, as the efficiency changes with the
    // load; it is given at each point instead.
    EXPECT_TRUE(trim["DriveEfficiency"].is_null());
    EXPECT_LT(trim["methods"][2]["points"][0]["DriveEfficiency"].get<double>(), 97);
    // A given efficiency replaces the table and is used as it stands.
    EXPECT_EQ(run({"--flow", "100", "--head", "50", "--hours", "10", "--variable-speed", "--drive-efficiency",
                   "97"})["methods"][2]["points"][0]["DriveEfficiency"],
              97.0);
    // The motor covers the duty point though no step runs at it.
    EXPECT_EQ(run({"--flow", "100", "--head", "50", "--profile", "0.5:100"})["motor"]["MotorRating"],
              run({"--flow", "100", "--head", "50", "--hours", "100"})["motor"]["MotorRating"]);
    // Flags: a step below the allowable minimum flow, and a liquid beyond the viscosity correction.
    const json low = run({"--flow", "100", "--head", "50", "--profile", "0.2:100"});
    // 0.2 of 100 m3/h is 20 m3/h. The flag belongs to that load step, whereas the viscosity flag
    // checked next concerns the liquid and stands at the top of the document.
    EXPECT_EQ(low["methods"][0]["points"][0]["flags"], json::array({"below-min-flow"}));
    EXPECT_EQ(run({"--flow", "100", "--head", "50", "--hours", "100", "--viscosity", "5000"})["flags"],
              json::array({"viscosity-range"}));
    const std::string text = Ok(With({"energy", "OH1-65-200-2900", "--tariff", "0.15", "--flow", "100", "--head", "50",
                                      "--hours", "100", "--viscosity", "5000"}));
    EXPECT_NE(text.find("viscosity-range: viscosity correction outside the method's range"), std::string::npos) << text;

    const CliResult shutOff = Run(With({"energy", "OH1-65-200-2900", "--tariff", "0.15", "--flow", "100", "--head",
                                        "50", "--profile", "1:100", "--profile", "0.001:100"}));
    // One impossible step, here 0.001 x 100 = 0.1 m3/h, refuses the whole comparison. Steps are
    // counted from 1 in the message.
    EXPECT_EQ(shutOff.code, 1);
    EXPECT_NE(shutOff.err.find("--profile: load step 2:"), std::string::npos) << shutOff.err;
}

TEST_F(ArrangementCliTest, TheDriveRunsAPumpAboveItsCatalogueSpeedOnlyWhenAskedAndFlagsIt) {
    const std::vector<std::string> select{"select", "--flow", "100", "--head", "50", "--variable-speed", "--json"};
    // Returns how many candidates run above their catalogue speed, and on the way checks each
    // one's overspeed flag.
    const auto speeds = [&](const json& doc) {
        std::size_t over = 0;
        for (const auto& c : doc["candidates"]) {
            const std::string name = c["name"];
            const bool above = c["speed"].get<int>() > std::stoi(name.substr(name.rfind('-') + 1));
            const auto& flags = c["flags"];
            // Comparing two truth values tests both directions: a fast pump without the flag
            // fails, and so does a flag on a pump that is not fast.
            EXPECT_EQ(std::find(flags.begin(), flags.end(), "overspeed") != flags.end(), above) << name;
            over += above ? 1 : 0;
        }
        return over;
    };
    EXPECT_EQ(speeds(OkJson(With(select))), 0u);
    auto fast = select;
    fast.insert(fast.end(), {"--max-speed", "3200"});
    // At least one pump must use the higher ceiling; otherwise the flag check inside speeds would
    // never meet a fast pump.
    EXPECT_GT(speeds(OkJson(With(fast))), 0u);
    fast.pop_back();
    fast.push_back("3200");
    // Removes --json from the middle of the list, because the explanation of the flag is looked
    // for in the text output.
    fast.erase(std::find(fast.begin(), fast.end(), "--json"));
    EXPECT_NE(Ok(With(fast)).find("\noverspeed: the pump runs above its catalogue speed"), std::string::npos);

    auto far = select;
    far.insert(far.end(), {"--max-speed", "100000"});
    const CliResult r = Run(With(far));
    EXPECT_EQ(r.code, 1);
    // The message gives the whole range that is accepted, so 100000 is refused and not quietly
    // lowered to 3600.
    EXPECT_NE(r.err.find("--max-speed: expected a speed of 1 to 3600 rpm"), std::string::npos) << r.err;
}

TEST_F(ArrangementCliTest, APumpWithOneImpellerCurveIsDrivenAndThrottledButNotTrimmed) {
    // A pump with a single 214 mm curve. Its second model number is 201, so it becomes
    // OH1-65-201-2900 and stands beside the demo's OH1-65-200-2900 instead of replacing it.
    WriteText(dir.Path() / "one.json",
              R"({"pumps": [{"type": "OH1", "model1": 65, "model2": 201, "suffix": "", "speed": 2900, "size1": 80,
                 "size2": 65, "curves": [{"ImpSize": 214, "Q": [0.0, 43.05, 86.1, 129.15, 159.9],
                 "H": [68.4, 67.0, 62.81, 55.83, 49.13], "QPower": [0.0, 43.05, 86.1, 129.15, 159.9],
                 "Power": [10.157, 14.901, 19.823, 24.923, 28.674],
                 "QNPSH": [24.6, 49.2, 73.8, 98.4, 123.0, 141.45, 159.9],
                 "NPSH": [1.3, 1.5, 1.91, 2.6, 3.6, 4.58, 5.77], "ImpSizeNPSH": 214, "QBEP": 123.0,
                 "HBEP": 57.0, "BEP": 79.0}]}]})");
    Ok(With({"pumps", "import", "one.json"}));
    const std::string pump = "OH1-65-201-2900";
    const std::string rated = Ok(With({"rate", pump, "--flow", "100", "--head", "50"}));
    // With one curve there is no second diameter to interpolate towards, and a division by a zero
    // difference would print as inf or nan. The search matches these letters inside words too, so
    // new wording in this output must not contain them.
    EXPECT_EQ(rated.find("inf"), std::string::npos) << rated;
    EXPECT_EQ(rated.find("nan"), std::string::npos) << rated;

    // The same impeller as the five-curve pump's largest, so the same speed.
    const json driven = OkJson(With({"select", "--flow", "100", "--head", "50", "--variable-speed", "--json"}));
    std::map<std::string, int> speed;
    for (const auto& c : driven["candidates"]) speed[c["name"]] = c["speed"];
    // Asserted before the lookup below, because operator[] on a map adds a missing name with speed
    // 0.
    ASSERT_EQ(speed.count(pump), 1u);
    EXPECT_EQ(speed[pump], speed["OH1-65-200-2900"]);

    const json energy = OkJson(With({"energy", pump, "--flow", "100", "--head", "50", "--hours", "1000", "--tariff",
                                     "0.15", "--variable-speed", "--json"}));
    // Trimming needs a second curve, so it is left out and the variable speed moves up to entry 1.
    ASSERT_EQ(energy["methods"].size(), 2u);
    EXPECT_EQ(energy["methods"][0]["method"], "throttle");
    EXPECT_EQ(energy["methods"][1]["method"], "variable speed");
    EXPECT_NE(Ok(With({"energy", pump, "--flow", "100", "--head", "50", "--hours", "1000", "--tariff", "0.15"}))
                  .find("No trim: " + pump + " has one impeller curve"),
              std::string::npos);
}

TEST_F(ArrangementCliTest, SheetWithTheSystemPanel) {
    const std::string out = Ok(With({"sheet", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--static-head", "20",
                                     "--parallel", "2", "-o", "set.png"}));
    EXPECT_NE(out.find("set.png"), std::string::npos);
    const std::string png = ReadText(dir.Path() / "set.png");
    // The height is read from bytes 20 to 23, so the file must be at least that long.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of a PNG is not a letter; the name follows from byte 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The page is the curve sheet with the system panel below it.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(png[i])); };
    // PNG stores the height with the highest byte first: 00 00 03 84 is 3 x 256 + 132 = 900. The
    // cast to unsigned char keeps bytes above 127 from turning negative before the shift.
    const unsigned height = byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23);
    // The expected height comes from the chart class itself, so the test follows a change of the
    // layout.
    EXPECT_EQ(height, static_cast<unsigned>(SystemCurveChart::PageHeight(900)));
}

TEST_F(ArrangementCliTest, MistakesAreNamed) {
    // Each case has a single mistake, so the message can only be about that one. The message is
    // matched as a part of the line.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"select", "--flow", "100", "--head", "50", "--impeller", "trimmed"},
         "--impeller: applies to a variable-speed drive only"},
        {{"select", "--flow", "100", "--head", "50", "--variable-speed", "--impeller", "half"},
         "--impeller: expected largest or trimmed, not 'half'"},
        {{"select", "--flow", "100", "--head", "50", "--variable-speed", "--min-speed", "3000", "--max-speed", "2000"},
         "--min-speed: the lowest speed lies above the highest"},
        {{"select", "--flow", "100", "--head", "50", "--parallel", "0"}, "--parallel: expected 1 to 20 pumps"},
        {{"select", "--flow", "100", "--head", "50", "--parallel", "2", "--series", "2"},
         "--series: choose pumps in parallel or in series, not both"},
        {{"rate", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--static-head", "60"},
         "--static-head: the static head must lie below the duty head"},
        {{"rate", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--parallel", "2"},
         "--static-head: the operating point needs the system's static head"},
        {{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--tariff", "0.1"}, "--hours: give the hours"},
        {{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--tariff", "0.1", "--profile", "1.5:100"},
         "--profile: a flow fraction must be above 0 and at most 1"},
        {{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--tariff", "0.1", "--profile", "1"},
         "--profile: expected FRACTION:HOURS"},
        {{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--tariff", "0.1", "--hours", "9000"},
         "--hours: expected 0 to 8784 hours a year"},
        {{"energy", "OH1-65-200-2900", "--flow", "300", "--head", "50", "--tariff", "0.1", "--hours", "10"},
         "the duty point lies outside the curves of OH1-65-200-2900"},
        {{"energy", "OH1-65-200-2900", "--flow", "100", "--head", "50", "--tariff", "0.1", "--hours", "10",
          "--min-speed", "900"},
         "--min-speed: applies to a variable-speed drive only"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(With(c.args));
        EXPECT_EQ(r.code, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // One newline means exactly one line: a usage text or a second error after the message
        // would fail.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
}  // namespace korvane::test
