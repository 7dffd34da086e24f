// Projects through the web API: made, filled and changed by the page, read back by the command line, and
// the offer the page downloads against the one `datasheet` writes from the same file.

#include "web/WebServer.hpp"

#include "RunKorvane.hpp"
#include "TempDir.hpp"

#include "korvane/korvane.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace korvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::RunKorvane;

// Reads in binary so that the PDF bytes compare unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A PDF with its creation time blanked: two writings of one document differ only there.
std::string Undated(const std::string& pdf) {
    // Only a time of digits ending in Z is matched, and every match is replaced, so any other
    // difference between two PDFs still shows.
    return std::regex_replace(pdf, std::regex(R"(/CreationDate \(D:[0-9]+Z\))"), "/CreationDate ()");
}

// A web server running inside the test process on a thread of its own, for as long as the object
// lives. The constructor returns with the port known, the Get and Post methods send real HTTP
// requests to it, and the destructor stops the server and waits for its thread.
class Server {
public:
    explicit Server(const std::string& projects, const std::string& prices = "") {
        // The units `korvane serve` starts in without --units.
        DefaultUnits::Reset();
        sServeOptions options;
        options.catalogue = KORVANE_DEMO_CATALOGUE;
        // Port 0 lets the system pick a free port, so several servers can run at once, as one test
        // below needs.
        options.port = 0;
        options.projects = projects;
        // Without a price file the options keep their default, and added items get no list price
        // from the server.
        if (!prices.empty()) options.prices = PriceList::Read(prices);
        server_ = std::make_unique<WebServer>(options);
        // Bind comes before the thread starts, so port_ is written before the second thread exists
        // and is only read from then on.
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~Server() {
        // Stop has to come before join: Run must return or the join would wait forever. The join
        // in turn has to come before the members go, since the thread uses server_ and destroying
        // a thread that is still joinable ends the process.
        server_->Stop();
        thread_.join();
    }

    // The result is false when no answer came at all, which is why tests check it before they look
    // at the status.
    httplib::Result Get(const std::string& target) const { return Client().Get(target); }
    // The body is sent as JSON text whatever the type says, so a test can change the content type
    // or the headers alone and see what the server makes of them.
    httplib::Result Post(const std::string& path, const json& body, const std::string& type = "application/json",
                         const httplib::Headers& headers = {}) const {
        return Client().Post(path, headers, body.dump(), type);
    }

private:
    // Each request gets a client of its own, so no connection or setting carries over from one
    // request to the next. Up to 60 seconds are allowed for an answer, as rating a pump or writing
    // an offer may take a while on a slow machine.
    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(60, 0);
        return client;
    }
    std::unique_ptr<WebServer> server_;
    int port_ = 0;
    std::thread thread_;
};

// Gives each test an empty project folder. The servers are locals of the test bodies, so they have
// stopped before the fixture removes the folder.
class ProjectApiTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ProjectApiTest, APageMadeProjectIsTheCommandLinesProjectAndItsOfferTheSame) {
    const Server server(dir.Path().string());
    auto r = server.Post("/api/project/new", {{"project", "Acme 2027"}, {"CustomerInformation.Name", "Acme"}});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
    // The duty is sent in US units as text: 440 USgpm is about 99.9 m3/h and 164 ft about 50 m.
    // The checks below rely on the typed text being kept and not replaced by the converted values.
    r = server.Post("/api/project/item", {{"project", "Acme 2027"},
                                          {"name", "OH1-65-200-2900"},
                                          {"flow", "440"},
                                          {"flow-unit", "USgpm"},
                                          {"head", "164"},
                                          {"head-unit", "ft"},
                                          {"npsha", "12"},
                                          {"service", "Cooling water"}});
    ASSERT_EQ(r->status, 200) << r->body;
    // Items are counted from 1 in a request, while the JSON arrays read back below count from 0.
    r = server.Post("/api/project/set",
                    {{"project", "Acme 2027"}, {"item", "1"}, {"field", "Price.UnitPrice"}, {"value", "12500"}});
    ASSERT_EQ(r->status, 200) << r->body;
    r = server.Post("/api/project/set",
                    {{"project", "Acme 2027"}, {"item", "1"}, {"field", "PumpType.QTY"}, {"value", "2"}});
    ASSERT_EQ(r->status, 200) << r->body;
    // The answer to the last change already holds the new totals: 2 pumps at 12500 each make
    // 25000. It is kept for the comparison with the command line below.
    const json page = json::parse(r->body);
    EXPECT_EQ(page["quotation"]["total"], 25000.0);
    EXPECT_EQ(page["quotation"]["bComplete"], true);

    // The command line reads what the page wrote, with the duty as typed.
    const std::string file = (dir.Path() / "Acme 2027.kvp").string();
    const auto shown =
        RunKorvane({"--catalogue", KORVANE_DEMO_CATALOGUE, "project", "show", file, "--json"}, dir.Path());
    ASSERT_EQ(shown.code, 0) << shown.err;
    const json cli = json::parse(shown.out);
    ASSERT_EQ(cli["items"].size(), 1u);
    EXPECT_EQ(cli["items"][0]["pump"], "OH1-65-200-2900");
    EXPECT_EQ(cli["items"][0]["service"], "Cooling water");
    // A copy, because the page adds the members typed and record, which the command line's output
    // lacks. They are erased before the two are compared, and everything else has to match.
    json item = page["items"][0];
    EXPECT_EQ(item["typed"]["flow-unit"], "USgpm");  // the page shows the project in the units it was typed in
    item.erase("typed");
    item.erase("record");
    EXPECT_EQ(cli["items"][0], item);
    // The item is the one `project item add` makes of the same enquiry, but for what the page set after.
    const std::string made = (dir.Path() / "cli.kvp").string();
    const std::vector<std::string> catalogue = {"--catalogue", KORVANE_DEMO_CATALOGUE};
    // A second project in the same folder, made by the command line alone, to set against the one
    // the page made.
    ASSERT_EQ(RunKorvane({"project", "new", made}, dir.Path()).code, 0);
    const auto added = RunKorvane({"--catalogue", KORVANE_DEMO_CATALOGUE,
                                   "project",     "item",
                                   "add",         made,
                                   "--flow",      "440",
                                   "--flow-unit", "USgpm",
                                   "--head",      "164",
                                   "--head-unit", "ft",
                                   "--npsha",     "12",
                                   "--service",   "Cooling water",
                                   "--qty",       "2",
                                   "--pump",      "OH1-65-200-2900"},
                                  dir.Path());
    ASSERT_EQ(added.code, 0) << added.err;
    // The command line was given the quantity but no price, so the price the page set later is put
    // in by hand, as the text the file stores. Comparing parsed JSON leaves out differences of
    // spacing and key order.
    json expected = json::parse(ReadBytes(made))["ProjectItems"][0];
    expected["Price"]["UnitPrice"] = "12500";
    EXPECT_EQ(json::parse(ReadBytes(file))["ProjectItems"][0], expected);

    const auto offer = server.Get("/api/project/offer.pdf?project=Acme%202027");
    ASSERT_TRUE(offer);
    ASSERT_EQ(offer->status, 200) << offer->body;
    EXPECT_EQ(offer->get_header_value("Content-Type"), "application/pdf");
    // Writes the offer from the project file the page made, with the same catalogue, so the two
    // PDFs may differ only in the creation time that Undated blanks.
    const auto written = RunKorvane(
        {"--catalogue", KORVANE_DEMO_CATALOGUE, "datasheet", file, "-o", (dir.Path() / "offer.pdf").string()},
        dir.Path());
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(Undated(offer->body), Undated(ReadBytes(dir.Path() / "offer.pdf")));
}

TEST_F(ProjectApiTest, NamesStayInTheFolderAndChangesComeOnlyFromThePage) {
    const Server server(dir.Path().string());
    ASSERT_EQ(server.Post("/api/project/new", {{"project", "p"}})->status, 200);
    ASSERT_EQ(
        server
            .Post("/api/project/item", {{"project", "p"}, {"name", "OH1-65-200-2900"}, {"flow", "100"}, {"head", "50"}})
            ->status,
        200);
    // Taken after the last accepted change, so that any refused request below that still wrote to
    // the file shows up as a difference.
    const std::string before = ReadBytes(dir.Path() / "p.kvp");
    // Each row is one request that has to be refused. An empty parameter means that only the
    // status is checked, as for the 403 and 404 rows; the 400 rows also name the field at fault.
    const struct {
        std::string what, path;
        json body;
        std::string type;
        httplib::Headers headers;
        int status;
        std::string parameter;
    } cases[] = {
        {"a path", "/api/project/new", {{"project", "../out"}}, "application/json", {}, 400, "project"},
        {"a hidden name", "/api/project/new", {{"project", ".p"}}, "application/json", {}, 400, "project"},
        {"a folder", "/api/project/new", {{"project", "a/b"}}, "application/json", {}, 400, "project"},
        {"an existing one", "/api/project/new", {{"project", "p"}}, "application/json", {}, 400, "project"},
        {"no such project",
         "/api/project/set",
         {{"project", "q"}, {"field", "Offer.Terms"}},
         "application/json",
         {},
         404,
         ""},
        {"a field of no project",
         "/api/project/set",
         {{"project", "p"}, {"field", "Offer.PriceList"}, {"value", "x"}},
         "application/json",
         {},
         400,
         "field"},
        {"a price that does not read",
         "/api/project/set",
         {{"project", "p"}, {"item", "1"}, {"field", "Price.UnitPrice"}, {"value", "abc"}},
         "application/json",
         {},
         400,
         "value"},
        {"a field of no item",
         "/api/project/set",
         {{"project", "p"}, {"item", "1"}, {"field", "Price.Colour"}, {"value", "red"}},
         "application/json",
         {},
         400,
         "field"},
        {"an item it lacks",
         "/api/project/set",
         {{"project", "p"}, {"item", "2"}, {"field", "Price.UnitPrice"}, {"value", "1"}},
         "application/json",
         {},
         400,
         "item"},
        {"a set both in parallel and in series",
         "/api/project/item",
         {{"project", "p"},
          {"name", "OH1-65-200-2900"},
          {"flow", "100"},
          {"head", "50"},
          {"parallel", "2"},
          {"series", "2"}},
         "application/json",
         {},
         400,
         "series"},
        {"a duty point without its head",
         "/api/project/item",
         {{"project", "p"}, {"name", "OH1-65-200-2900"}, {"flow", "100"}, {"head", "50"}, {"point", "Minimum:40"}},
         "application/json",
         {},
         400,
         "point"},
        {"a drive's lowest speed above its highest",
         "/api/project/item",
         {{"project", "p"},
          {"name", "OH1-65-200-2900"},
          {"flow", "100"},
          {"head", "50"},
          {"variable-speed", "true"},
          {"min-speed", "2500"},
          {"max-speed", "2000"}},
         "application/json",
         {},
         400,
         "max-speed"},
        {"a form of another site",
         "/api/project/set",
         {{"project", "p"}, {"field", "Offer.Terms"}, {"value", "x"}},
         "application/x-www-form-urlencoded",
         {},
         403,
         ""},
        {"another site's origin",
         "/api/project/set",
         {{"project", "p"}, {"field", "Offer.Terms"}, {"value", "x"}},
         "application/json",
         {{"Origin", "http://pumps.example.com"}},
         403,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = server.Post(c.path, c.body, c.type, c.headers);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.status) << r->body;
        if (!c.parameter.empty()) {
            EXPECT_EQ(json::parse(r->body)["error"]["parameter"], c.parameter) << r->body;
        }
    }
    // Checked once after the whole table: not one of the refusals may have touched the project,
    // including those for which the project and item were valid and only the value was wrong.
    EXPECT_EQ(ReadBytes(dir.Path() / "p.kvp"), before);
    // The name ../out would have landed one level above the project folder.
    EXPECT_FALSE(fs::exists(dir.Path().parent_path() / "out.kvp"));
    // An address that changes a project does not answer to GET, so following a link cannot change
    // anything.
    EXPECT_EQ(server.Get("/api/project/set")->status, 405);
    // The list also shows that no refused name left a project behind in the folder.
    EXPECT_EQ(json::parse(server.Get("/api/projects")->body)["projects"], json::array({"p"}));

    // Without a folder the page is read-only.
    const Server readOnly("");
    // An empty folder name turns the project addresses off altogether: they answer 404, not 403.
    EXPECT_EQ(readOnly.Post("/api/project/new", {{"project", "r"}})->status, 404);
    EXPECT_EQ(readOnly.Get("/api/projects")->status, 404);
}

// A set with its drive, system, load, liquid and further duty point, added by the page, is the item
// `project item add` stores from the same options, on the project's basis.
TEST_F(ProjectApiTest, APageAddedSetIsTheItemTheCommandLineAdds) {
    const Server server(dir.Path().string());
    ASSERT_EQ(server.Post("/api/project/new", {{"project", "set"}})->status, 200);
    const std::string file = (dir.Path() / "set.kvp").string();
    const std::string made = (dir.Path() / "cli.kvp").string();
    ASSERT_EQ(RunKorvane({"project", "new", made}, dir.Path()).code, 0);
    // Both projects at 60 Hz: the item is rated on the basis the project holds.
    for (const auto& f : {file, made}) {
        // The command line changes set.kvp while the server is running, so the item posted next
        // has to be rated on what the file holds by then, not on what the server wrote when it
        // made the project.
        const auto basis = RunKorvane({"project", "basis", f, "--frequency", "60"}, dir.Path());
        ASSERT_EQ(basis.code, 0) << basis.err;
    }
    const auto r = server.Post("/api/project/item", {{"project", "set"},
                                                     {"name", "OH1-65-200-2900"},
                                                     {"flow", "160"},
                                                     {"head", "45"},
                                                     {"parallel", "2"},
                                                     {"standby", "1"},
                                                     {"variable-speed", "true"},
                                                     {"min-speed", "1500"},
                                                     {"impeller", "trimmed"},
                                                     {"static-head", "20"},
                                                     {"profile", "1:2000,0.75:3000"},
                                                     {"tariff", "0.15"},
                                                     {"liquid-temperature", "60"},
                                                     {"water", "true"},
                                                     {"suction-pressure", "1.01325"},
                                                     {"suction-level", "2"},
                                                     {"point", "Minimum:80:35"}});
    ASSERT_EQ(r->status, 200) << r->body;
    // The same options in the command line's form. The page's parallel is --running here, its
    // comma-separated profile becomes one --profile for each part, and its "true" values become
    // bare flags.
    const auto added = RunKorvane({"--catalogue",
                                   KORVANE_DEMO_CATALOGUE,
                                   "project",
                                   "item",
                                   "add",
                                   made,
                                   "--flow=160",
                                   "--head=45",
                                   "--running=2",
                                   "--standby=1",
                                   "--variable-speed",
                                   "--min-speed=1500",
                                   "--impeller=trimmed",
                                   "--static-head=20",
                                   "--profile=1:2000",
                                   "--profile=0.75:3000",
                                   "--tariff=0.15",
                                   "--liquid-temperature=60",
                                   "--water",
                                   "--suction-pressure=1.01325",
                                   "--suction-level=2",
                                   "--point=Minimum:80:35",
                                   "--pump=OH1-65-200-2900"},
                                  dir.Path());
    ASSERT_EQ(added.code, 0) << added.err;
    // Compares what the two files store, before any rating is shown, so a difference in how the
    // options are read cannot hide behind equal results.
    const json item = json::parse(ReadBytes(file))["ProjectItems"][0];
    EXPECT_EQ(item, json::parse(ReadBytes(made))["ProjectItems"][0]);
    // Guards against two items that are equal only because both lost the option: parallel has to
    // arrive as Running, and the further duty point has to be there.
    EXPECT_EQ(item["Arrangement"]["Running"], "2");
    EXPECT_EQ(item["DutyPoints"].size(), 1u);

    // The page's project shows the set as `project show --json` does.
    const auto shown =
        RunKorvane({"--catalogue", KORVANE_DEMO_CATALOGUE, "project", "show", file, "--json"}, dir.Path());
    ASSERT_EQ(shown.code, 0) << shown.err;
    // Uses the answer to the add request, since the project has not changed since then.
    json page = json::parse(r->body)["items"][0];
    // In the record, plain fields have dotted names as single keys, while the duty points stay an
    // array.
    EXPECT_EQ(page["record"]["Arrangement.Standby"], "1");
    EXPECT_EQ(page["record"]["DutyPoints"][0]["Name"], "Minimum");
    page.erase("typed");
    page.erase("record");
    EXPECT_EQ(json::parse(shown.out)["items"][0], page);

    // The panel's edits: a point added by naming the line after the last, one removed whole, the basis.
    const struct {
        // An empty item means a field of the project itself, and the request then leaves the item
        // out.
        std::string item, field, value;
    } edits[] = {{"1", "DutyPoints[1]", "Normal:120:40"},
                 {"1", "DutyPoints[0]", ""},
                 {"", "Basis.Units", "US"},
                 {"", "Basis.bBothUnits", "true"}};
    json last;
    // The order matters. The item starts with Minimum at index 0; setting index 1, one past the
    // end, appends Normal; emptying index 0 then removes Minimum and moves Normal down to index 0.
    for (const auto& e : edits) {
        SCOPED_TRACE(e.field);
        json body = {{"project", "set"}, {"field", e.field}, {"value", e.value}};
        if (!e.item.empty()) body["item"] = e.item;
        const auto changed = server.Post("/api/project/set", body);
        ASSERT_EQ(changed->status, 200) << changed->body;
        last = json::parse(changed->body);
    }
    EXPECT_EQ(last["items"][0]["record"]["DutyPoints"],
              json::parse(R"([{"Name": "Normal", "Flow": "120", "Head": "40"}])"));
    // Read from the disk, to show that the edits were saved and not only shown in the answers.
    const json stored = json::parse(ReadBytes(file));
    EXPECT_EQ(stored["ProjectItems"][0]["DutyPoints"].size(), 1u);
    EXPECT_EQ(stored["Basis"]["Units"], "US");
    // The frequency set by the command line at the start has survived the later changes to the
    // units.
    EXPECT_EQ(last["fields"]["Basis.Frequency"], "60");
    // One duty point is left, at index 0. Index 1 is therefore free for adding but has nothing to
    // remove, and index 3 would leave a gap, so both name the field. A point without a head or
    // with a negative flow is at fault in its value.
    const struct {
        std::string field, value, parameter;
    } refused[] = {{"DutyPoints[1]", "", "field"},         {"DutyPoints[3]", "Far:1:1", "field"},
                   {"DutyPoints[1]", "Half:120", "value"}, {"DutyPoints[1]", "Low:-5:40", "value"},
                   {"Basis.Units", "metric", "value"},     {"Basis.Colour", "x", "field"}};
    for (const auto& e : refused) {
        SCOPED_TRACE(e.field);
        json body = {{"project", "set"}, {"field", e.field}, {"value", e.value}};
        // Only the duty points belong to an item; rfind from position 0 tests whether the name
        // begins with Duty.
        if (e.field.rfind("Duty", 0) == 0) body["item"] = "1";
        const auto answer = server.Post("/api/project/set", body);
        EXPECT_EQ(answer->status, 400) << answer->body;
        EXPECT_EQ(json::parse(answer->body)["error"]["parameter"], e.parameter) << answer->body;
    }
}

// With `serve --prices` an added item takes its set's list price, the one compare states for the pump.
TEST_F(ProjectApiTest, TheServersPriceListPricesAnAddedItem) {
    const Server server(dir.Path().string(), KORVANE_DEMO_PRICES);
    ASSERT_EQ(server.Post("/api/project/new", {{"project", "p"}})->status, 200);
    const auto r = server.Post("/api/project/item",
                               {{"project", "p"}, {"name", "OH1-65-200-2900"}, {"flow", "100"}, {"head", "50"}});
    ASSERT_EQ(r->status, 200) << r->body;
    const json line = json::parse(r->body)["quotation"]["lines"][0];
    // Compares at the same duty of 100 and 50 and with the same price list, so both sides price
    // the same selection. The pump added to the project is named first and is read back as entry
    // 0.
    const auto compared =
        RunKorvane({"--catalogue", KORVANE_DEMO_CATALOGUE, "compare", "OH1-65-200-2900", "OH1-50-200-2900", "--flow",
                    "100", "--head", "50", "--prices", KORVANE_DEMO_PRICES, "--json"},
                   dir.Path());
    ASSERT_EQ(compared.code, 0) << compared.err;
    const double price = json::parse(compared.out)["pumps"][0]["price"].get<double>();
    // A price rounded to two decimals is off by at most 0.005, so either side may round.
    EXPECT_NEAR(line["unitPrice"].get<double>(), price, 0.005);
    // The price has to be filled in as an item field too, where the page can edit it, and not only
    // appear in the quotation line.
    EXPECT_FALSE(line["fields"]["Price.UnitPrice"].get<std::string>().empty());
}

}  // namespace
}  // namespace korvane
