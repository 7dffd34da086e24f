// Near misses, margins and the other rankings of `select`, and `compare`, on the demo catalogue.

#include "cli/CliFixture.hpp"
#include "support/PdfText.hpp"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

using nlohmann::json;

class ExplainTest : public CliTest {
protected:
    json Select(std::vector<std::string> args) {
        args.insert(args.begin(), "select");
        for (const char* a : {"--json", "--catalogue"}) args.emplace_back(a);
        args.push_back(Demo());
        return OkJson(args);
    }
};

const json* FindByName(const json& list, const std::string& name) {
    for (const auto& item : list)
        if (item["name"] == name) return &item;
    return nullptr;
}

// Each duty fails one pump on one constraint, by an amount read off its curves.
TEST_F(ExplainTest, EachNearMissNamesTheConstraintItFailsAndByHowMuch) {
    struct Case {
        std::vector<std::string> duty;
        std::string pump, constraint;
        double amount;  // -1 where the constraint has none
        double tolerance;
    };
    const std::vector<Case> cases = {
        {{"--flow", "60", "--head", "35"}, "OH2-80-315-1450", "head-short", 1.0026, 0.01},
        {{"--flow", "60", "--head", "35"}, "SEW-65-200-2900", "below-smallest", 2.44, 0.01},
        // The largest pump's own best-efficiency point lies on its largest impeller, a hair outside.
        {{"--flow", "380", "--head", "160"}, "VS4-150-350-2900", "head-short", 0, 0.01},
        {{"--flow", "380", "--head", "160"}, "OH1-100-250-2900", "beyond-curve-end", 74.5, 0.1},
        {{"--flow", "50", "--head", "13", "--speeds", "2900"}, "OH1-50-250-1450", "speed-filter", -1, 0},
        {{"--flow", "50", "--head", "13", "--types", "SEW"}, "OH1-65-200-1450", "type-filter", -1, 0},
        {{"--flow", "50", "--head", "13", "--types", "SEW", "--impeller-type", "Nothing"},
         "SEW-65-200-1450",
         "impeller-filter",
         -1,
         0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.duty;
        for (const char* a : {"--near", "40"}) args.emplace_back(a);
        const json doc = Select(args);
        SCOPED_TRACE(c.pump + " " + c.constraint);
        const json* miss = FindByName(doc["nearMisses"], c.pump);
        ASSERT_NE(miss, nullptr) << doc["nearMisses"].dump();
        const auto& fails = (*miss)["fails"];
        const auto hit =
            std::find_if(fails.begin(), fails.end(), [&c](const json& f) { return f["constraint"] == c.constraint; });
        ASSERT_NE(hit, fails.end()) << fails.dump();
        if (c.amount >= 0)
            EXPECT_NEAR((*hit)["amount"].get<double>(), c.amount, c.tolerance);
        else
            EXPECT_FALSE(hit->contains("amount"));
        // A pump the selection lists is never a near miss.
        EXPECT_EQ(FindByName(doc["candidates"], c.pump), nullptr);
    }
    // Closest first.
    const json doc = Select({"--flow", "60", "--head", "35", "--near", "10"});
    ASSERT_EQ(doc["nearMisses"].size(), 10u);
    for (std::size_t i = 1; i < doc["nearMisses"].size(); ++i)
        EXPECT_LE(doc["nearMisses"][i - 1]["distance"].get<double>(), doc["nearMisses"][i]["distance"].get<double>());
}

TEST_F(ExplainTest, NothingReachesShowsTheNearMissesAndTheDefaultKeepsItsFields) {
    const CliResult text = Run({"select", "--flow", "380", "--head", "160", "--catalogue", Demo()});
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("No pump of the catalogue reaches 380 m3/h at 160 m.\nNear misses, closest first:\n"
                            "  VS4-150-350-2900: head short at the largest impeller by less than 0.01 m\n"),
              std::string::npos)
        << text.out;
    // Without --near a reachable duty looks for none.
    const json plain = Select({"--flow", "60", "--head", "35"});
    EXPECT_FALSE(plain.contains("nearMisses"));
    EXPECT_EQ(plain["rank"], "value");
}

TEST_F(ExplainTest, MarginsFollowTheRuleAndASubmersiblePumpIsNotChecked) {
    const json fixed = Select({"--flow", "30", "--head", "20", "--npsha", "2.5"});
    for (const auto& c : fixed["candidates"]) {
        const auto& m = c["margins"];
        SCOPED_TRACE(c["name"].get<std::string>());
        if (c["type"] == "SEW") {
            EXPECT_EQ(m["NPSH"], "not checked");
            EXPECT_TRUE(m["NPSHMargin"].is_null());
            continue;
        }
        const double npshr = c["spec"]["NPSH"].get<double>();
        EXPECT_NEAR(m["NPSHMargin"].get<double>(), 2.5 - npshr, 1e-5);
        EXPECT_NEAR(m["NPSHRatio"].get<double>(), 2.5 / npshr, 1e-4);
        EXPECT_NEAR(m["NPSHNeeded"].get<double>(), npshr + 0.6, 1e-5);
        EXPECT_EQ(m["NPSH"], c["spec"]["DefectNPSH"].get<bool>() ? "fails" : "passes");
        EXPECT_NEAR(m["HeadReserve"].get<double>(), c["spec"]["HMax"].get<double>() - 20, 1e-4);
    }
    // At 60 m3/h and 35 m the 50-200 pump has 0.21 m of margin: the fixed rule fails it, a ratio of 1.05 passes it
    // and a ratio of 1.2 fails it again.
    const auto npshOf = [this](std::vector<std::string> extra) {
        std::vector<std::string> args{"--flow", "60", "--head", "35", "--npsha", "2.5"};
        args.insert(args.end(), extra.begin(), extra.end());
        const json doc = Select(args);
        return (*FindByName(doc["candidates"], "OH1-50-200-2900"))["margins"]["NPSH"].get<std::string>();
    };
    EXPECT_EQ(npshOf({}), "fails");
    EXPECT_EQ(npshOf({"--npsh-ratio", "1.05"}), "passes");
    EXPECT_EQ(npshOf({"--npsh-ratio", "1.2"}), "fails");
    EXPECT_EQ(Run({"select", "--flow", "60", "--head", "35", "--npsh-ratio", "0.5", "--catalogue", Demo()}).code, 1);
}

TEST_F(ExplainTest, OtherRankingsOrderTheSameCandidatesGreenFirst) {
    const std::vector<std::string> duty{"--flow", "60", "--head", "35"};
    const auto names = [](const json& doc) {
        std::vector<std::string> out;
        for (const auto& c : doc["candidates"]) out.push_back(c["name"]);
        return out;
    };
    const json byValue = Select(duty);
    // Green first by value (-139.5), then the red ones: VS4 (-360.5) before OH2-100-315 (-399.5) and
    // OH2-150-400 (-522.4).
    EXPECT_EQ(names(byValue), (std::vector<std::string>{"OH1-50-200-2900", "VS4-150-350-1450", "OH2-100-315-1450",
                                                        "OH2-150-400-1450"}));
    // By hand from the rated figures: the one green pump, then the red ones by efficiency (67.9, 58.7, 51.4 %)
    // and by power (8.42, 9.75, 11.14 kW).
    const std::vector<std::string> hand{"OH1-50-200-2900", "OH2-100-315-1450", "OH2-150-400-1450", "VS4-150-350-1450"};
    for (const char* rule : {"efficiency", "power"}) {
        std::vector<std::string> args = duty;
        for (const char* a : {"--rank", rule}) args.emplace_back(a);
        const json doc = Select(args);
        EXPECT_EQ(doc["rank"], rule);
        EXPECT_EQ(names(doc), hand) << rule;
        // Only the order changes.
        for (const auto& c : doc["candidates"]) {
            const json* same = FindByName(byValue["candidates"], c["name"]);
            ASSERT_NE(same, nullptr);
            EXPECT_EQ(c["spec"], (*same)["spec"]);
            EXPECT_EQ(c["flags"], (*same)["flags"]);
        }
    }
    std::vector<std::string> args = duty;
    for (const char* a : {"--rank", "cost", "--hours", "4000", "--tariff", "0.2", "--years", "10"})
        args.emplace_back(a);
    const json cost = Select(args);
    ASSERT_EQ(cost["candidates"].size(), 4u);
    const auto& first = cost["candidates"][0];
    EXPECT_FALSE(first["bRed"].get<bool>());
    // Ten undiscounted years of the energy at the tariff.
    EXPECT_NEAR(first["cost"].get<double>(), 10 * 0.2 * first["energy"].get<double>(),
                1e-2 * first["cost"].get<double>());
    EXPECT_EQ(Run({"select", "--flow", "60", "--head", "35", "--rank", "energy", "--catalogue", Demo()}).code, 1);
    EXPECT_EQ(Run({"select", "--flow", "60", "--head", "35", "--rank", "cheapest", "--catalogue", Demo()}).code, 1);
}

TEST_F(ExplainTest, CompareRatesEachPumpAsRateDoesAndDrawsThemOnOneChart) {
    const std::string db = Demo();
    const std::vector<std::string> names{"OH1-50-200-2900", "OH2-100-315-1450", "SEW-65-200-2900"};
    std::vector<std::string> args{"compare"};
    args.insert(args.end(), names.begin(), names.end());
    for (const char* a : {"--flow", "60", "--head", "35", "--npsha", "2.5", "--hours", "4000", "--catalogue"})
        args.emplace_back(a);
    args.push_back(db);
    std::vector<std::string> jsonArgs = args;
    jsonArgs.emplace_back("--json");
    const json doc = OkJson(jsonArgs);
    ASSERT_EQ(doc["pumps"].size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        const json& p = doc["pumps"][i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(p["name"], names[i]);
        const json rate =
            OkJson({"rate", names[i], "--flow", "60", "--head", "35", "--npsha", "2.5", "--json", "--catalogue", db});
        EXPECT_EQ(p["spec"], rate["spec"]);
        EXPECT_EQ(p["flags"], rate["flags"]);
        EXPECT_EQ(p["bInside"], rate["bInside"]);
    }
    // The submersible pump is not NPSH-checked and, outside its curves, has no motor or energy.
    EXPECT_EQ(doc["pumps"][0]["margins"]["NPSH"], "fails");
    EXPECT_EQ(doc["pumps"][2]["margins"]["NPSH"], "not checked");
    EXPECT_TRUE(doc["pumps"][2]["energy"].is_null());
    EXPECT_GT(doc["pumps"][0]["energy"].get<double>(), 0);
    EXPECT_GT(doc["pumps"][1]["motor"].get<double>(), 0);

    std::vector<std::string> csvArgs = args;
    csvArgs.emplace_back("--csv");
    const std::string csv = Ok(csvArgs);
    EXPECT_TRUE(csv.starts_with("field,unit,OH1-50-200-2900,OH2-100-315-1450,SEW-65-200-2900\r\n")) << csv;
    EXPECT_NE(csv.find("\r\nNPSH test,,fails,passes,not checked\r\n"), std::string::npos) << csv;

    std::vector<std::string> pdfArgs = args;
    for (const char* a : {"--static-head", "15", "-o", "compare.pdf"}) pdfArgs.emplace_back(a);
    Ok(pdfArgs);
    const auto text = PdfText((dir.Path() / "compare.pdf").string());
    if (!text) GTEST_SKIP() << "pdftotext is not installed";
    for (const std::string want :
         {"Duty point 60.0 m3/h at 35.0 m", "OH1-50-200-2900", "OH2-100-315-1450", "SEW-65-200-2900", "system",
          "Head H [m]", "Efficiency [%]", "Shaft power P [kW]", "NPSH required [m]"})
        EXPECT_NE(text->find(want), std::string::npos) << want << "\n" << *text;
    const CliResult one = Run({"compare", "OH1-50-200-2900", "--flow", "60", "--head", "35", "--catalogue", db});
    EXPECT_NE(one.code, 0);  // one pump is nothing to compare
    EXPECT_NE(one.err.find("NAMES"), std::string::npos) << one.err;
}

// Prices chosen so that they reorder the red pumps against their energy alone (75291, 86901, 98867 over
// ten years at 4000 h and 0.2 a kWh), keys of each form the quotation reads: name with and without the
// speed, motor by kW and by kW/rpm, plate by type and number and by number alone.
constexpr const char* kSmallPriceList =
    "currency\tEUR\n"
    "pump\tOH1-50-200\t2600\npump\tOH2-100-315-1450\t30000\npump\tOH2-150-400\t5000\n"
    "motor\t15\t1100\nmotor\t11/1450\t900\n"
    "coupling\t3\t200\ncoupling\t5\t300\ncoupling\t7\t400\n"
    "baseplate\tOH1 3\t400\nbaseplate\tOH2 2\t700\nbaseplate\t2.5\t600\n";

TEST_F(ExplainTest, CostWithPricesAddsTheSetPriceAndPutsASetOnRequestAfterThePricedOnes) {
    std::ofstream(dir.Path() / "prices.tsv") << kSmallPriceList;
    std::vector<std::string> args{"--flow",  "60",   "--head",   "35",  "--rank",  "cost",
                                  "--hours", "4000", "--tariff", "0.2", "--years", "10"};
    const json energyOnly = Select(args);
    for (const char* a : {"--prices", "prices.tsv"}) args.emplace_back(a);
    const json doc = Select(args);
    EXPECT_EQ(doc["currency"], "EUR");
    // By hand: the green pump first; then OH2-150-400 (7100 + 86901), OH2-100-315 (31900 + 75291), and the
    // VS4, whose pump has no price, last though its energy alone (98867) is below the OH2-100-315's total.
    struct Case {
        std::string name;
        bool bPriced;
        double price;
    };
    const std::vector<Case> hand = {{"OH1-50-200-2900", true, 2600 + 1100 + 200 + 400},
                                    {"OH2-150-400-1450", true, 5000 + 1100 + 400 + 600},
                                    {"OH2-100-315-1450", true, 30000 + 900 + 300 + 700},
                                    {"VS4-150-350-1450", false, 0}};
    ASSERT_EQ(doc["candidates"].size(), hand.size());
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const json& c = doc["candidates"][i];
        SCOPED_TRACE(hand[i].name);
        EXPECT_EQ(c["name"], hand[i].name);
        const json* plain = FindByName(energyOnly["candidates"], hand[i].name);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(c["energyCost"], (*plain)["cost"]);
        const double energyCost = c["energyCost"].get<double>();
        if (hand[i].bPriced) {
            EXPECT_EQ(c["price"].get<double>(), hand[i].price);
            EXPECT_TRUE(c["unpriced"].empty());
            EXPECT_NEAR(c["cost"].get<double>(), hand[i].price + energyCost, 1e-6 * energyCost);
        } else {
            EXPECT_TRUE(c["price"].is_null());
            EXPECT_EQ(c["unpriced"], json::array({"pump VS4-150-350-1450"}));
            EXPECT_EQ(c["cost"].get<double>(), energyCost);
        }
    }
    const std::vector<std::string> text{"select", "--flow",   "60",         "--head",      "35",
                                        "--rank", "cost",     "--hours",    "4000",        "--tariff",
                                        "0.2",    "--prices", "prices.tsv", "--catalogue", Demo()};
    const std::string out = Ok(text);
    EXPECT_NE(out.find("cost EUR"), std::string::npos) << out;
    EXPECT_NE(out.find("VS4-150-350-1450: price on request for pump VS4-150-350-1450.\n"), std::string::npos) << out;
    // A price list means nothing to another ranking, a drive or a batch: refused, not ignored.
    std::ofstream(dir.Path() / "enquiries.csv") << "flow,head\n60,35\n";
    for (const char* extra : {"--rank=value", "--variable-speed", "--batch=enquiries.csv"}) {
        const CliResult refused =
            Run({"select", "--flow", "60", "--head", "35", extra, "--prices", "prices.tsv", "--catalogue", Demo()});
        EXPECT_EQ(refused.code, 1) << extra;
        EXPECT_NE(refused.err.find("rank"), std::string::npos) << extra << ": " << refused.err;
    }
}

TEST_F(ExplainTest, ComparePricesEachSetAsTheCostRankingDoes) {
    std::ofstream(dir.Path() / "prices.tsv") << kSmallPriceList;
    std::vector<std::string> args{
        "compare", "OH1-50-200-2900", "OH2-100-315-1450", "SEW-65-200-2900", "--flow", "60", "--head",
        "35",      "--prices",        "prices.tsv",       "--catalogue"};
    args.push_back(Demo());
    std::vector<std::string> jsonArgs = args;
    jsonArgs.emplace_back("--json");
    const json doc = OkJson(jsonArgs);
    EXPECT_EQ(doc["currency"], "EUR");
    EXPECT_EQ(doc["pumps"][0]["price"].get<double>(), 4300);
    EXPECT_EQ(doc["pumps"][1]["price"].get<double>(), 31900);
    // Outside its curves the submersible pump has no motor: no set to price, and the list has no pump price.
    const json& sew = doc["pumps"][2];
    EXPECT_TRUE(sew["price"].is_null());
    ASSERT_EQ(sew["unpriced"].size(), 2u) << sew["unpriced"].dump();
    EXPECT_EQ(sew["unpriced"][0], "pump SEW-65-200-2900");
    EXPECT_TRUE(sew["unpriced"][1].get<std::string>().starts_with("the motor (not sized")) << sew["unpriced"].dump();
    args.emplace_back("--csv");
    const std::string csv = Ok(args);
    EXPECT_NE(csv.find("\r\nprice,EUR,4300,31900,\r\n"), std::string::npos) << csv;
    // Without a list there is no price and no currency.
    args.erase(std::find(args.begin(), args.end(), "--prices"), std::find(args.begin(), args.end(), "--catalogue"));
    args.back() = "--json";
    const json none = OkJson(args);
    EXPECT_TRUE(none["currency"].is_null());
    EXPECT_TRUE(none["pumps"][0]["price"].is_null());
}

}  // namespace
}  // namespace korvane::test
