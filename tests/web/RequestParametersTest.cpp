// Every request parameter in both faces: the command's options and help against the description, the same
// bytes from `korvane COMMAND --json` and its endpoint for each parameter, a bound refused by both, and the docs
// and request schemas that follow the description.

#include "web/WebServer.hpp"

#include "service/Quantities.hpp"
#include "service/RequestParameters.hpp"

#include "RunKorvane.hpp"
#include "ServedCatalogue.hpp"
#include "TempDir.hpp"
#include "support/JsonSchema.hpp"

#include "korvane/korvane.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::RunKorvane;
using Query = std::vector<std::pair<std::string, std::string>>;

// Built on std::getline, so an empty text gives an empty list and a trailing separator adds no
// empty item: "a,b," gives two items, while "a,,b" gives three with an empty one in the middle.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, separator);) out.push_back(item);
    return out;
}

std::string Upper(std::string text) {
    // The cast to unsigned char comes first because std::toupper is undefined for negative values,
    // which a plain char above 127 may have.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Percent-encodes a query value byte by byte. Letters, digits and - _ . , : stay as they are, so a
// list keeps its commas; a space becomes %20 and a slash %2F.
std::string Escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-_.,:").find(c) != std::string::npos)
            out += c;
        else {
            // Room for the percent sign, two hex digits and the terminating null.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            out += hex;
        }
    }
    return out;
}

// Joins endpoint and query in the order given: /api/rate with density 850 becomes
// /api/rate?density=850. Only values are escaped, so names must already be fit for a URL. An empty
// query leaves the endpoint alone.
std::string Target(const std::string& endpoint, const Query& query) {
    std::string target = endpoint;
    for (std::size_t i = 0; i < query.size(); ++i)
        target += (i == 0 ? "?" : "&") + query[i].first + "=" + Escaped(query[i].second);
    return target;
}

// The command line that asks what `query` asks: arguments first, then options.
std::vector<std::string> CommandLine(const sRequestDescription& request, const Query& query) {
    // A command of several words becomes one argument per word, as a shell would pass it.
    std::vector<std::string> args = Split(request.command, ' '), options;
    for (const auto& [name, value] : query) {
        // A name that Find does not know is not an error here: the last branch passes it on as an
        // option with its value.
        const sParameter* p = RequestParameters::Find(request, name);
        if (p != nullptr && p->bPositional) {
            for (const auto& item : p->bRepeated ? Split(value, ',') : std::vector<std::string>{value})
                args.push_back(item);
        } else if (p != nullptr && p->type == ParameterType::Flag) {
            // A flag takes no value on the command line, so the query's "0" turns into the --no-
            // form and anything else into the bare option.
            options.push_back(value == "0" ? "--no-" + name : "--" + name);
        } else if (p != nullptr && p->bRepeated) {
            // The query holds a repeated parameter as one comma-separated value, while the command
            // gets the option once per item: "a,b" becomes --NAME a --NAME b.
            for (const auto& item : Split(value, ',')) options.insert(options.end(), {"--" + name, item});
        } else {
            options.insert(options.end(), {"--" + name, value});
        }
    }
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

// What a request needs besides its required parameters, and the parameters a case leaves that out for.
struct sBase {
    // Appended after the required parameters, except when the tested parameter is listed in
    // instead.
    Query extra;
    std::set<std::string> instead;
    std::map<std::string, Query> with;  // values a parameter's case changes, e.g. a pump it applies to
};

// Keyed by request name and built once, on the first call. Each entry lists extra, instead and
// with in that order; a request without an entry needs only its required parameters.
const std::map<std::string, sBase>& Bases() {
    static const std::map<std::string, sBase> bases = {
        {"energy", {{{"hours", "4000"}}, {"hours", "profile"}, {}}},
        {"equipment", {{}, {}, {{"length", {{"name", "VS4-100-300-960"}}}}}},
        // Water by its temperature, unless the liquid is given by its density and vapour pressure.
        {"npsha", {{{"temperature", "20"}}, {"temperature", "density", "vapour-pressure"}, {}}},
    };
    return bases;
}

// Starts from the required parameters at their examples, then applies the request's entry in
// Bases. The tested name decides what is left out: for npsha, testing density drops
// temperature=20, while testing nothing, given as an empty name, keeps it.
Query BaseQuery(const sRequestDescription& request, const std::string& tested) {
    Query query;
    for (const auto& p : request.parameters)
        if (p.bRequired) query.emplace_back(p.name, p.example);
    const auto it = Bases().find(request.name);
    if (it == Bases().end()) return query;
    if (!it->second.instead.contains(tested))
        query.insert(query.end(), it->second.extra.begin(), it->second.extra.end());
    // Only replaces values already in the query; a name that is not there is not added. Testing
    // the length of equipment thus swaps the example name for VS4-100-300-960.
    if (const auto with = it->second.with.find(tested); with != it->second.with.end())
        for (const auto& [name, value] : with->second)
            for (auto& kv : query)
                if (kv.first == name) kv.second = value;
    return query;
}

// The parameters `p` applies with, at their examples (a flag on).
void AddNeeded(const sRequestDescription& request, const sParameter& p, Query& query) {
    // Follows only the needs of p itself, not the needs of those parameters in turn, and skips a
    // name the request does not have.
    for (const auto& other : p.needs)
        if (const sParameter* needed = RequestParameters::Find(request, other))
            query.emplace_back(other, needed->type == ParameterType::Flag ? "1" : needed->example);
}

// The cases of a request: the required parameters alone, then each other parameter with its example, and each
// unit with a unit other than the working one where there is one.
std::vector<Query> Cases(const sRequestDescription& request) {
    // The empty name matches no entry of instead or with, so this first case is the plain base
    // query.
    std::vector<Query> cases = {BaseQuery(request, "")};
    for (const auto& p : request.parameters) {
        const Query base = BaseQuery(request, p.name);
        // A parameter the base query already carries is covered by the first case, so it gets no
        // second case at its example, only one with a unit if it takes one.
        const bool present = std::any_of(base.begin(), base.end(), [&p](const auto& kv) { return kv.first == p.name; });
        Query q = base;
        if (!present) {
            AddNeeded(request, p, q);
            q.emplace_back(p.name, p.example);
            cases.push_back(q);
        }
        if (p.unit) {
            // The same quantity in another unit, so that it stays inside the pump's curves.
            const auto units = RequestParameters::UnitNames(p);
            // Takes the second unit name when there are several, and otherwise the only one, so
            // the unit option is still exercised. The list must not be empty.
            const std::string unit = units.size() > 1 ? units[1] : units.front();
            for (auto& [name, value] : q)
                if (name == p.name) {
                    char text[32];
                    // The example is in the working unit and is converted to the chosen one.
                    // Rounding to six significant digits cannot make the faces differ, since both
                    // are given this same text. std::stod throws on a value that is not a number,
                    // so a parameter with a unit needs a numeric example.
                    std::snprintf(text, sizeof text, "%.6g", Quantities::FromWorking(std::stod(value), unit));
                    value = text;
                }
            q.emplace_back(p.name + "-unit", unit);
            cases.push_back(q);
        }
    }
    return cases;
}

// Tells whether the command has an option that the endpoint lacks, named without its dashes. The
// tests use it to choose between --json and a picture, to add --prices, and to spot a command that
// takes a batch file.
bool Answers(const sRequestDescription& request, const std::string& what) {
    return std::find(request.commandOnly.begin(), request.commandOnly.end(), what) != request.commandOnly.end();
}

// What the other tests build on: each example reads as its parameter's type and lies within its bounds and words,
// as does each default, and each parameter needed is one of the request's own.
TEST(RequestDescription, ExamplesAndDefaultsFitTheirParameters) {
    std::set<std::string> names;
    for (const auto& request : RequestParameters::All()) {
        // insert reports false for a name already in the set, so a duplicate request fails here.
        // Names must be unique because the tests look requests and parameters up by them.
        EXPECT_TRUE(names.insert(request.name).second) << request.name;
        std::set<std::string> parameters;
        for (const auto& p : request.parameters) {
            SCOPED_TRACE(request.name + " " + p.name);
            EXPECT_TRUE(parameters.insert(p.name).second);
            EXPECT_FALSE(p.help.empty());
            for (const auto& other : p.needs) EXPECT_NE(RequestParameters::Find(request, other), nullptr) << other;
            for (const std::string& value : {p.example, p.defaultValue}) {
                // An empty text means that no example or default is given, and a flag has no
                // bounds or words to check.
                if (value.empty() || p.type == ParameterType::Flag) continue;
                // A list is judged item by item against the type of its items; any other value is
                // a single item of its own type.
                const auto items = p.type == ParameterType::List ? Split(value, ',') : std::vector<std::string>{value};
                const ParameterType type = p.type == ParameterType::List ? p.item : p.type;
                for (const auto& item : items) {
                    if (type == ParameterType::Text) {
                        // Without a set of allowed words any text will do.
                        EXPECT_TRUE(p.values.empty() ||
                                    std::find(p.values.begin(), p.values.end(), item) != p.values.end())
                            << item;
                        continue;
                    }
                    std::size_t used = 0;
                    const double v = std::stod(item, &used);
                    // std::stod stops at the first character it cannot read, so "12x" would pass
                    // as 12 without this check that the whole item was used.
                    EXPECT_EQ(used, item.size()) << item;
                    EXPECT_TRUE(type != ParameterType::Integer || v == std::floor(v)) << item;
                    // bAboveMin excludes the bound itself: with a minimum of 0, the value 0 fails
                    // when it is set and passes when it is not. The maximum works the same way
                    // with bBelowMax.
                    EXPECT_TRUE(!p.min || (p.bAboveMin ? v > *p.min : v >= *p.min)) << item;
                    EXPECT_TRUE(!p.max || (p.bBelowMax ? v < *p.max : v <= *p.max)) << item;
                }
            }
        }
    }
}

class RequestParametersTest : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite, so all its tests share one
    // server, and TearDownTestSuite deletes it after the last.
    static void SetUpTestSuite() {
        sServeOptions options;
        options.catalogue = KORVANE_DEMO_CATALOGUE;
        // Port 0 leaves the choice of a free port to the system; Get asks served_ for the port
        // actually in use.
        options.port = 0;
        // The same price file that Run hands to the command, so that costs agree in both faces.
        options.prices = PriceList::Read(KORVANE_DEMO_PRICES);
        served_ = new test::ServedCatalogue(options);
    }
    static void TearDownTestSuite() { delete served_; }

    // Opens a new client for each request and waits up to 60 seconds for data. Without a response
    // the Result is empty, so callers must check it before they read status or body.
    static httplib::Result Get(const std::string& target) {
        httplib::Client client("127.0.0.1", served_->Port());
        client.set_read_timeout(60, 0);
        return client.Get(target);
    }

    // The command line of `query` against the demo catalogue, with the server's price list where it counts.
    static test::CliResult Run(const sRequestDescription& request, const Query& query, const fs::path& dir,
                               const std::vector<std::string>& more = {}) {
        auto args = CommandLine(request, query);
        // The catalogue option goes in front of the command's own words.
        args.insert(args.begin(), {"--catalogue", KORVANE_DEMO_CATALOGUE});
        const bool cost =
            std::find(query.begin(), query.end(), std::pair<std::string, std::string>{"rank", "cost"}) != query.end();
        // Prices are passed only if the command has that option, and then for compare or for a
        // query with rank=cost.
        if (Answers(request, "prices") && (request.name == "compare" || cost))
            args.insert(args.end(), {"--prices", KORVANE_DEMO_PRICES});
        args.insert(args.end(), more.begin(), more.end());
        return RunKorvane(args, dir);
    }

    // Static because GoogleTest's suite set-up and tear-down are static functions.
    static test::ServedCatalogue* served_;
};

test::ServedCatalogue* RequestParametersTest::served_ = nullptr;

// The options and arguments of a command's help: name to the rest of its line.
std::map<std::string, std::string> HelpEntries(const std::string& help) {
    std::map<std::string, std::string> out;
    // State carried from line to line: whether the arguments section is being read, and which
    // entry a continuation line belongs to.
    bool positionals = false;
    std::string last;
    for (const auto& line : Split(help, '\n')) {
        if (line.starts_with("Positionals:")) positionals = true;
        if (line.empty() || line.starts_with("Global options")) positionals = false;
        // A long option's help goes on the line below.
        if (line.starts_with("   ") && !last.empty()) out[last] += "  " + line.substr(line.find_first_not_of(' '));
        // An entry is indented by exactly two spaces; deeper lines were joined to the last entry
        // above, and the rest are headings or blank.
        if (!line.starts_with("  ") || line.starts_with("   ")) continue;
        // The word ends at the next space. If there is none, the length is larger than the line
        // and substr stops at its end.
        std::string word = line.substr(2, line.find(' ', 2) - 2);
        // An option with a short form is filed under its long one: "-h,--help" becomes "--help".
        // Arguments keep their commas.
        if (const auto comma = word.find(','); comma != std::string::npos && !positionals)
            word = word.substr(comma + 1);
        // Any other two-space line clears last, so the lines below it are not added to an earlier
        // option.
        last = positionals || word.starts_with("--") ? word : std::string();
        if (!last.empty()) out[word] = line;
    }
    return out;
}

TEST_F(RequestParametersTest, EveryParameterIsAnOptionOfItsCommandWithTheDescribedHelpAndDefault) {
    test::TempDir dir;
    for (const auto& request : RequestParameters::All()) {
        // The data sheet of one pump takes a project item's options, which the project's description holds.
        if (request.command.empty() || request.name == "datasheet") continue;
        SCOPED_TRACE(request.command);
        auto args = Split(request.command, ' ');
        args.push_back("--help");
        const auto help = RunKorvane(args, dir.Path());
        ASSERT_EQ(help.code, 0) << help.err;
        // The global options are cut off because they belong to no single command. If that heading
        // is absent, find gives npos and the whole help is kept.
        const auto entries = HelpEntries(help.out.substr(0, help.out.find("Global options")));
        // The two sets are compared at the end, so an option the help shows but the description
        // lacks fails just like a missing one.
        std::set<std::string> expected = {"--help"}, found;
        for (const auto& o : request.commandOnly) expected.insert("--" + o);
        for (const auto& p : request.parameters) {
            SCOPED_TRACE(p.name);
            std::string word = p.bPositional ? Upper(p.name) : "--" + p.name;
            expected.insert(word);
            if (p.unit) expected.insert("--" + p.name + "-unit");
            // Only a flag that is on by default needs a form that turns it off.
            if (p.type == ParameterType::Flag && p.defaultValue == "true") expected.insert("--no-" + p.name);
            const auto it = entries.find(word);
            ASSERT_NE(it, entries.end()) << help.out;
            const std::string& line = it->second;
            EXPECT_NE(line.find(p.help), std::string::npos) << line;
            // A batch file carries its own duty points, so select asks for them only without one.
            if (!Answers(request, "batch")) {
                EXPECT_EQ(line.find(" REQUIRED") != std::string::npos, p.bRequired) << line;
            }
            // The default help shows, NAME=DEFAULT before the help text, is the described one.
            std::string head = line.substr(0, line.find(p.help));
            // Drops the spaces that align the help text, which would otherwise count as part of
            // the default. If nothing but spaces is left, npos + 1 is 0 and the head becomes
            // empty.
            head.erase(head.find_last_not_of(' ') + 1);
            // A head ending in NAME=5 must match a described default of "5". An entry without an
            // equals sign is not compared.
            if (const auto equals = head.find('='); p.type != ParameterType::Flag && equals != std::string::npos) {
                EXPECT_EQ(head.substr(equals + 1), p.defaultValue) << line;
            }
        }
        for (const auto& [word, line] : entries) found.insert(word);
        EXPECT_EQ(found, expected);
    }
}

TEST_F(RequestParametersTest, BothFacesGiveTheSameBytesForEveryParameter) {
    test::TempDir dir;
    for (const auto& request : RequestParameters::All()) {
        if (request.command.empty() || !Answers(request, "json")) continue;
        for (const auto& query : Cases(request)) {
            const std::string target = Target(request.endpoints.front(), query);
            SCOPED_TRACE(target);
            const auto cli = Run(request, query, dir.Path(), {"--json"});
            EXPECT_EQ(cli.code, 0) << cli.err;
            const auto res = Get(target);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200) << res->body;
            // Compares the raw text rather than parsed JSON, so key order, number format and the
            // final newline must agree too.
            EXPECT_EQ(res->body, cli.out);
        }
    }
}

TEST_F(RequestParametersTest, BothFacesDrawTheSamePictureForEveryParameter) {
    test::TempDir dir;
    for (const auto& [name, endpoint, file] :
         {std::tuple{"sheet", "/api/sheet.svg", "out.svg"}, std::tuple{"coverage", "/api/coverage.png", "out.png"}}) {
        const auto& request = RequestParameters::Of(name);
        // Taken by value because a width may be added to the query below.
        for (auto query : Cases(request)) {
            // Small sheets: the drawing time grows with the square of the width.
            if (request.name == "sheet" &&
                std::none_of(query.begin(), query.end(), [](const auto& kv) { return kv.first == "width"; }))
                query.emplace_back("width", "300");
            const std::string target = Target(endpoint, query);
            SCOPED_TRACE(target);
            // Every case writes the same file name in the same directory, hence --force.
            const auto cli = Run(request, query, dir.Path(), {"-o", file, "--force"});
            EXPECT_EQ(cli.code, 0) << cli.err;
            const auto res = Get(target);
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200) << res->body;
            // A plain true or false check keeps the contents of two pictures out of the failure
            // message.
            EXPECT_TRUE(res->body == test::ReadText(dir.Path() / file)) << "the pictures differ";
        }
    }
}

TEST_F(RequestParametersTest, AValueOutsideTheDescriptionIsRefusedByBothFacesNamingTheParameter) {
    test::TempDir dir;
    for (const auto& request : RequestParameters::All()) {
        if (request.command.empty() || request.name == "datasheet") continue;
        const bool json = Answers(request, "json");
        for (const auto& p : request.parameters) {
            // Just beyond each bound, and a word the parameter does not take.
            std::vector<std::string> outside;
            const auto number = [](double v) {
                std::ostringstream text;
                // The stream's default of six digits would turn a bound such as 1234567 into
                // 1.23457e+06, which is another number; 15 digits keep it.
                text << std::setprecision(15) << v;
                return text.str();
            };
            if (p.type == ParameterType::Number || p.type == ParameterType::Integer) {
                // An excluded bound is itself the nearest refused value; for an included one the
                // test steps 1 beyond it, so a minimum of 0 gives -1.
                if (p.min) outside.push_back(number(p.bAboveMin ? *p.min : *p.min - 1));
                if (p.max) outside.push_back(number(p.bBelowMax ? *p.max : *p.max + 1));
            }
            if (p.type == ParameterType::Text && !p.values.empty()) outside.push_back("nonsense");
            for (const auto& v : outside) {
                Query query = BaseQuery(request, p.name);
                // The base query may already hold this parameter at its example. It is removed so
                // that the name appears once, with the refused value, and what the parameter needs
                // is added so that nothing else is the reason for the refusal.
                std::erase_if(query, [&p](const auto& kv) { return kv.first == p.name; });
                AddNeeded(request, p, query);
                query.emplace_back(p.name, v);
                const std::string target = Target(request.endpoints.front(), query);
                SCOPED_TRACE(target);
                const auto res = Get(target);
                ASSERT_TRUE(res);
                EXPECT_EQ(res->status, 400) << res->body;
                EXPECT_EQ(nlohmann::json::parse(res->body)["error"]["parameter"], p.name) << res->body;
                // A command without --json is asked for a picture file instead.
                const auto cli = Run(
                    request, query, dir.Path(),
                    json ? std::vector<std::string>{"--json"} : std::vector<std::string>{"-o", "out.svg", "--force"});
                EXPECT_EQ(cli.code, 1) << cli.err;
                // The command must name the parameter as the user types it: in capitals for an
                // argument, with dashes for an option.
                EXPECT_NE(cli.err.find(p.bPositional ? Upper(p.name) : "--" + p.name), std::string::npos) << cli.err;
            }
        }
    }
}

TEST_F(RequestParametersTest, RateAndItsEndpointRateTheLiquidsPower) {
    test::TempDir dir;
    const auto& request = RequestParameters::Of("rate");
    // Asks both faces at the given density and returns the power from the command's answer. It
    // uses EXPECT throughout because GoogleTest's ASSERT macros need a function that returns void.
    const auto power = [&](const std::string& density) {
        Query query = BaseQuery(request, "");
        query.emplace_back("density", density);
        const auto cli = Run(request, query, dir.Path(), {"--json"});
        EXPECT_EQ(cli.code, 0) << cli.err;
        const auto res = Get(Target("/api/rate", query));
        EXPECT_TRUE(res && res->body == cli.out);
        return nlohmann::json::parse(cli.out)["PowerRated"].get<double>();
    };
    // Shaft power is proportional to density at the same duty, so 850 against 1000 must give 850 /
    // 1000 = 0.85.
    EXPECT_NEAR(power("850") / power("1000"), 0.85, 1e-6);
    // The table names the liquid's power only where it is not water's.
    for (const auto& [density, shown] : {std::pair{"850", true}, {"1000", false}}) {
        SCOPED_TRACE(density);
        Query query = BaseQuery(request, "");
        query.emplace_back("density", density);
        // Without --json the command prints its table.
        const auto text = Run(request, query, dir.Path());
        EXPECT_EQ(text.code, 0) << text.err;
        EXPECT_EQ(text.out.find("PowerRated") != std::string::npos, shown) << text.out;
    }
}

// A file that cannot be opened gives an empty text instead of an error, and the searches or
// comparisons made on it then fail the test.
std::string SourceText(const std::string& relative) {
    std::ifstream in(fs::path(KORVANE_SOURCE_DIR) / relative);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words in backticks of a text.
std::set<std::string> Quoted(const std::string& text) {
    std::set<std::string> out;
    for (auto at = text.find('`'); at != std::string::npos; at = text.find('`', at)) {
        const auto end = text.find('`', at + 1);
        // An opening backtick without a closing one ends the search.
        if (end == std::string::npos) break;
        out.insert(text.substr(at + 1, end - at - 1));
        // Continues after the closing backtick, which would otherwise be taken for the next
        // opening one.
        at = end + 1;
    }
    return out;
}

TEST_F(RequestParametersTest, TheDocsNameEveryParameterInBothFaces) {
    const std::string web = SourceText("docs/web.md"), cli = SourceText("docs/cli.md");
    for (const auto& request : RequestParameters::All()) {
        SCOPED_TRACE(request.name);
        // The endpoint's row of the API table names its parameters, and nothing else in backticks but endpoints,
        // "-unit" and example values.
        const auto row = web.find("| `" + request.endpoints.front() + "`");
        ASSERT_NE(row, std::string::npos);
        const std::string line = web.substr(row, web.find('\n', row) - row);
        const auto cells = Split(line, '|');
        // The row begins with a bar, so cell 0 is empty, cell 1 holds the endpoint and cell 2 the
        // parameters.
        ASSERT_GE(cells.size(), 3u);
        std::set<std::string> named;
        // Keeps what stands before an equals sign, so a quoted rank=cost counts as rank; a word
        // without one is kept whole.
        for (const auto& word : Quoted(cells[2])) named.insert(word.substr(0, word.find('=')));
        for (const auto& p : request.parameters) EXPECT_TRUE(named.contains(p.name)) << p.name << " in " << line;
        for (const auto& word : named) {
            const bool parameter = RequestParameters::Find(request, word) != nullptr;
            // Words with a comma or colon, or starting with a digit, are taken for example values.
            const bool other = word == "-unit" || word.find(',') != std::string::npos ||
                               word.find(':') != std::string::npos || std::isdigit(static_cast<unsigned char>(word[0]));
            EXPECT_TRUE(parameter || other) << "`" << word << "` is no parameter of " << request.name;
        }
        if (request.command.empty()) continue;
        // The command's section of the CLI reference names each option.
        std::string text;
        // Joins every section whose heading starts with this command, each cut at the next heading
        // of level two or three. The space after the command keeps a longer command that begins
        // with the same letters from matching.
        for (auto at = cli.find("\n### " + request.command + " "); at != std::string::npos;
             at = cli.find("\n### " + request.command + " ", at + 1))
            text += cli.substr(at, std::min(cli.find("\n## ", at + 1), cli.find("\n### ", at + 1)) - at);
        ASSERT_FALSE(text.empty());
        for (const auto& p : request.parameters) {
            // An argument has no dashed form to look for.
            if (p.bPositional) continue;
            EXPECT_NE(text.find("--" + p.name), std::string::npos) << "--" << p.name << " in " << request.command;
        }
    }
}

// The example of docs/web.md: a select request as JSON fits its schema and asks what its query asks.
TEST_F(RequestParametersTest, TheDocumentedRequestFitsItsSchemaAndIsServed) {
    const std::string web = SourceText("docs/web.md");
    const auto section = web.find("### One description of every parameter");
    ASSERT_NE(section, std::string::npos);
    // The 8 characters skipped are the opening fence: three backticks, json and the line break.
    const auto start = web.find("```json\n", section) + 8;
    const auto example = nlohmann::json::parse(web.substr(start, web.find("```", start) - start));
    test::JsonSchema schemas{fs::path(KORVANE_SOURCE_DIR) / "docs/schemas/requests"};
    EXPECT_EQ(schemas.Check(example, "select.request.schema.json"), std::vector<std::string>{});
    Query query;
    // Turns the JSON request into the query form that Run and Target take: an array of strings is
    // joined with commas, a string is used without its quotes, and a number or boolean is written
    // as JSON writes it. nlohmann::json keeps object keys sorted, so the query follows the
    // alphabet and not the order in the docs.
    for (const auto& [name, value] : example.items()) {
        std::string text;
        if (value.is_array())
            for (const auto& item : value) text += (text.empty() ? "" : ",") + item.get<std::string>();
        else
            text = value.is_string() ? value.get<std::string>() : value.dump();
        query.emplace_back(name, text);
    }
    const auto& request = RequestParameters::Of("select");
    test::TempDir dir;
    const auto cli = Run(request, query, dir.Path(), {"--json"});
    EXPECT_EQ(cli.code, 0) << cli.err;
    const auto res = Get(Target("/api/select", query));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(res->body, cli.out);
}

TEST_F(RequestParametersTest, TheRequestSchemasAreMadeFromTheDescription) {
    for (const auto& request : RequestParameters::All()) {
        const std::string file = "docs/schemas/requests/" + request.name + ".request.schema.json";
        SCOPED_TRACE(file);
        // The stored file must match byte for byte, including the two-space indent and the final
        // newline.
        const std::string made = RequestParameters::Schema(request).dump(2) + "\n";
        // On failure the message prints the full expected text, ready to be saved as the schema
        // file after the description changes.
        EXPECT_TRUE(SourceText(file) == made) << "write " << file << " as:\n" << made;
    }
}

}  // namespace
}  // namespace korvane
