// The JSON API of the local web server, over the demo catalogue: its answers against the command line's,
// its errors, many requests at once, slow and idle clients, the drawing queue, and a stop in the middle of
// a drawing.

#include "web/WebServer.hpp"

#include "RunKorvane.hpp"
#include "ServedCatalogue.hpp"
#include "TempDir.hpp"

#include "korvane/korvane.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <string_view>
#include <thread>

// Drives the server over real loopback connections and judges it by the status, headers and bytes
// that come back. The fixture starts one server for its whole suite, and its tests reach that
// server through short-lived library clients or, where exact bytes, pipelining or an early hang-up
// matter, through a plain socket whose answers small string helpers take apart. Tests that need
// other limits, a vanishing catalogue or a process to signal start a server of their own. Such a
// server runs on a second thread, so it has to be stopped before that thread is joined.
extern char** environ;

namespace korvane {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::RunKorvane;

// A plain socket to the server on loopback, for requests no HTTP library would send; it gives up on a
// server that does not answer within `seconds`.
class RawClient {
public:
    // Construction does not report failure: a refused connection only leaves connected_ false,
    // which the first Send then returns. Both time-outs are set before connect, so no later send
    // or recv can block a test for longer than the given seconds.
    explicit RawClient(int port, int seconds = 20) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval limit{seconds, 0};
        setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd_, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { close(fd_); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // One send may take only part of the bytes, so the loop drops what was accepted and offers the
    // rest. MSG_NOSIGNAL turns writing to a connection the server has closed into a failed send;
    // without it SIGPIPE would end the whole test process.
    bool Send(std::string_view bytes) {
        while (connected_ && !bytes.empty()) {
            const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return connected_;
    }

    // The next whole answer (head and Content-Length bytes; the head alone for HEAD), or what came before the
    // connection closed.
    std::string Answer(bool head = false) {
        // Bytes beyond the answer returned stay in buffer_ for the next call, which is what lets
        // one connection carry several answers. With the blank line found at 80 and a
        // Content-Length of 5, the answer is complete at 80 + 4 + 5 = 89 bytes.
        for (;;) {
            const auto end = buffer_.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::size_t length = 0;
                const auto at = buffer_.find("Content-Length: ");
                // The 16 skips the text "Content-Length: " itself, and stoul stops at the line's
                // end. A match past the blank line belongs to the body and is ignored. An answer
                // to HEAD names a length but brings no body, so waiting for those bytes would run
                // into the time-out. Without the header the length counts as 0.
                if (at != std::string::npos && at < end && !head) length = std::stoul(buffer_.substr(at + 16));
                if (buffer_.size() >= end + 4 + length) {
                    std::string answer = buffer_.substr(0, end + 4 + length);
                    buffer_.erase(0, end + 4 + length);
                    return answer;
                }
            }
            char chunk[65536];
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            // A closed connection, an error and a time-out all end here. The caller gets the
            // partial bytes, perhaps none, and the buffer is left empty.
            if (n <= 0) return std::exchange(buffer_, {});
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    // Whether the server has closed the connection (waits up to the time-out for it).
    bool Closed() {
        // Only an orderly close makes recv return 0; a time-out or an unexpected byte gives false.
        // This reads past buffer_ and consumes what it reads, so call it after the last answer has
        // been taken.
        char c = 0;
        return recv(fd_, &c, 1, 0) == 0;
    }

private:
    // Owned by this object and closed in the destructor, hence no copying: two copies would close
    // the same descriptor twice.
    int fd_;
    bool connected_ = false;
    std::string buffer_;
};

// Gives -1 for anything that does not start with an HTTP/1.1 status line, such as the empty string
// left by a time-out, so a lost answer never matches an expected status. The prefix is 9
// characters long, and the three after it are the code.
int StatusOf(const std::string& answer) {
    return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : -1;
}

// Matches the name with its exact case and only within the head, so the same text in a body is not
// mistaken for a header. The 4 covers the line break before the name and the colon and space after
// it: for "Allow" the value starts 9 characters past the match. An absent header and an empty one
// both give an empty string.
std::string HeaderOf(const std::string& answer, const std::string& name) {
    const auto at = answer.find("\r\n" + name + ": ");
    if (at == std::string::npos || at > answer.find("\r\n\r\n")) return {};
    const auto start = at + 4 + name.size();
    return answer.substr(start, answer.find("\r\n", start) - start);
}

// An answer whose head never ended has no body, so the result is empty rather than a piece of the
// head.
std::string BodyOf(const std::string& answer) {
    const auto end = answer.find("\r\n\r\n");
    return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// Enough descriptors for some hundreds of connections at both ends in this one process; returns how many
// connections the process can hold open beside its other files.
int RaiseFileLimit() {
    // Only the soft limit is raised, to 4096 or the hard limit if that is lower, which needs no
    // privilege. Calling it again changes nothing once the limit is there.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_cur < 4096 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = std::min<rlim_t>(4096, files.rlim_max);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    // Read again because setrlimit may have failed: the count must follow from the limit in force,
    // not from the one asked for.
    getrlimit(RLIMIT_NOFILE, &files);
    // Each connection takes two descriptors, as client and server share this process, and 100 are
    // kept back for other files. A limit of 1024 gives 1024 / 2 - 100 = 412, and 4096 gives 1948.
    // The cap at 100000 keeps an unlimited value from overflowing the int.
    return static_cast<int>(std::min<rlim_t>(files.rlim_cur, 100000) / 2) - 100;
}

// The members are static because GoogleTest makes a new fixture object for each test, while the
// server is to live for the whole suite. Tests therefore share its state, and load left behind by
// one can be felt by the next.
class WebServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RaiseFileLimit();
        sServeOptions options;
        options.catalogue = KORVANE_DEMO_CATALOGUE;
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // number really taken is read from Port() below.
        options.port = 0;
        // Written with capitals on purpose: RequestsAreReadStrictly sends this name in lower case
        // with a final dot and expects 200.
        options.hosts = {"Pumps.Example"};
        // Short, so that the slow clients' 408 comes soon. Every request to this server has to
        // arrive in full within it.
        options.requestTime = std::chrono::seconds(2);
        // The server's own price list, as `serve --prices` gives it: used by rank=cost and compare.
        options.prices = PriceList::Read(KORVANE_DEMO_PRICES);
        // Kept for the picture queue test, which reads the drawing bounds from it and copies it
        // for a second server. Its port is still 0, so that copy binds a port of its own beside
        // the shared server.
        options_ = options;
        served_ = new test::ServedCatalogue(options);
        port_ = served_->Port();
    }
    // The destructor of ServedCatalogue stops the server and joins its thread, so no request is
    // being served once this returns.
    static void TearDownTestSuite() { delete served_; }

    // Opens a new connection on each call and touches no shared state but port_, so several
    // threads may call it at once. The result is false when no answer came at all, which callers
    // check before reading through it. The long read time-out leaves room for a picture that waits
    // behind others.
    static httplib::Result Get(const std::string& target) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(60, 0);
        return client.Get(target);
    }

    static test::ServedCatalogue* served_;
    static int port_;
    static sServeOptions options_;
};

test::ServedCatalogue* WebServerTest::served_ = nullptr;
int WebServerTest::port_ = 0;
sServeOptions WebServerTest::options_;

TEST_F(WebServerTest, EveryEndpointAnswersWithTheCommandLinesDocument) {
    const std::string pump = "OH1-65-200-2900";
    // Each row pairs an address with the arguments that must give the same document. Parameters
    // mostly bear the names of the flags, but lists travel as one value: profile=1:2000,0.5:3000
    // stands for two --profile flags, and names= for positional arguments. The price file appears
    // only among the arguments, because the server got its prices at start.
    const struct {
        std::string target;
        std::vector<std::string> args;
    } cases[] = {
        {"/api/pumps", {"pumps", "list", "--json"}},
        {"/api/pumps?type=OH2", {"pumps", "list", "--type", "OH2", "--json"}},
        {"/api/select?flow=100&head=50", {"select", "--flow", "100", "--head", "50", "--json"}},
        {"/api/select?flow=440&flow-unit=USgpm&head=164&head-unit=ft&npsha=4&types=OH1,SEW&limit=3",
         {"select", "--flow", "440", "--flow-unit", "USgpm", "--head", "164", "--head-unit", "ft", "--npsha", "4",
          "--types", "OH1,SEW", "--limit", "3", "--json"}},
        {"/api/select?flow=60&head=35&npsha=2.5&near=3&npsh-ratio=1.2&rank=energy&hours=4000",
         {"select", "--flow", "60", "--head", "35", "--npsha", "2.5", "--near", "3", "--npsh-ratio", "1.2", "--rank",
          "energy", "--hours", "4000", "--json"}},
        {"/api/compare?names=OH1-50-200-2900,SEW-65-200-2900&flow=60&head=35&npsha=2.5&hours=4000&tariff=0.2",
         {"compare", "OH1-50-200-2900", "SEW-65-200-2900", "--flow", "60", "--head", "35", "--npsha", "2.5", "--hours",
          "4000", "--tariff", "0.2", "--prices", KORVANE_DEMO_PRICES, "--json"}},
        {"/api/select?flow=60&head=35&rank=cost&hours=4000&tariff=0.2&years=10",
         {"select", "--flow", "60", "--head", "35", "--rank", "cost", "--hours", "4000", "--tariff", "0.2", "--years",
          "10", "--prices", KORVANE_DEMO_PRICES, "--json"}},
        {"/api/select?flow=100&head=50&viscosity=120&density=900",
         {"select", "--flow", "100", "--head", "50", "--viscosity", "120", "--density", "900", "--json"}},
        {"/api/rate?name=" + pump + "&flow=100&head=50&npsha=3",
         {"rate", pump, "--flow", "100", "--head", "50", "--npsha", "3", "--json"}},
        {"/api/motor?name=" + pump + "&flow=100&head=50&area=EExd%20II%20T4&temperature=55&altitude=1800",
         {"motor", pump, "--flow", "100", "--head", "50", "--area", "EExd II T4", "--temperature", "55", "--altitude",
          "1800", "--json"}},
        {"/api/equipment?name=" + pump + "&shafts=55,32", {"equipment", pump, "--shafts", "55,32", "--json"}},
        {"/api/viscosity?qbep=100&hbep=50&speed=2900&viscosity=100&beff=0.75&flow=100",
         {"viscosity", "--qbep", "100", "--hbep", "50", "--speed", "2900", "--viscosity", "100", "--beff", "0.75",
          "--flow", "100", "--json"}},
        {"/api/convert?value=440&unit=USgpm", {"convert", "440", "USgpm", "--json"}},
        {"/api/convert?value=250&unit=kPa", {"convert", "250", "kPa", "--json"}},
        {"/api/npsha?pressure=0.5&pressure-unit=barg&level=-2.5&losses=0.6&temperature=176&temperature-unit=F&npshr=3",
         {"npsha", "--pressure", "0.5", "--pressure-unit", "barg", "--level", "-2.5", "--losses", "0.6",
          "--temperature", "176", "--temperature-unit", "F", "--npshr", "3", "--json"}},
        {"/api/motor?name=" + pump + "&flow=100&head=50&area=Safe%20Area&power-unit=hp&recommended=20%20hp",
         {"motor", pump, "--flow", "100", "--head", "50", "--area", "Safe Area", "--power-unit", "hp", "--recommended",
          "20 hp", "--json"}},
        {"/api/select?flow=100&head=50&variable-speed=true&min-speed=1000",
         {"select", "--flow", "100", "--head", "50", "--variable-speed", "--min-speed", "1000", "--json"}},
        {"/api/rate?name=" + pump + "&flow=100&head=50&static-head=20&parallel=2",
         {"rate", pump, "--flow", "100", "--head", "50", "--static-head", "20", "--parallel", "2", "--json"}},
        // One pump of the set alone runs out: the set is red.
        {"/api/rate?name=" + pump + "&flow=200&head=50&static-head=20&parallel=2&npsha=5",
         {"rate", pump, "--flow", "200", "--head", "50", "--static-head", "20", "--parallel", "2", "--npsha", "5",
          "--json"}},
        {"/api/select?flow=200&head=50&static-head=20&parallel=2",
         {"select", "--flow", "200", "--head", "50", "--static-head", "20", "--parallel", "2", "--json"}},
        {"/api/energy?name=" + pump +
             "&flow=100&head=50&static-head=20&profile=1:2000,0.5:3000&tariff=0.2"
             "&variable-speed=1",
         {"energy", pump, "--flow", "100", "--head", "50", "--static-head", "20", "--profile", "1:2000", "--profile",
          "0.5:3000", "--tariff", "0.2", "--variable-speed", "--json"}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto args = c.args;
        // The catalogue option goes in front of the subcommand. The row is const, so the insertion
        // works on a copy.
        args.insert(args.begin(), {"--catalogue", KORVANE_DEMO_CATALOGUE});
        const auto cli = RunKorvane(args, dir.Path());
        // Checked first and fatally: the output of a command that failed would be no measure for
        // the server's answer.
        ASSERT_EQ(cli.code, 0) << cli.err;
        const auto res = Get(c.target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
        // Compared as text, not as parsed JSON, so field order, number formatting and any final
        // newline have to agree too.
        EXPECT_EQ(res->body, cli.out);
    }
}

// The page names every figure of the motor and equipment panels from the table the command line's text
// uses: a field the table lacks would show by its bare name.
TEST_F(WebServerTest, EveryFigureOfTheMotorAndEquipmentHasItsWordsAndUnit) {
    const json units = json::parse(Get("/api/units")->body);
    for (const std::string target : {"/api/motor?name=OH1-65-200-2900&flow=100&head=50",
                                     "/api/equipment?name=OH1-65-200-2900&shafts=55,32&baseplate=900,350",
                                     "/api/equipment?name=VS4-100-300-1450&length=3.5"}) {
        SCOPED_TRACE(target);
        const auto res = Get(target);
        ASSERT_EQ(res->status, 200) << res->body;
        const json doc = json::parse(res->body);
        std::vector<std::pair<std::string, json>> fields;
        // The document is flattened by one level: its own fields first, then those of the four
        // named parts. A part that is absent or not an object is passed over, since not every
        // pump's document has them all.
        for (const auto& [k, v] : doc.items()) fields.emplace_back(k, v);
        for (const auto& part : {"dimensions", "bearings", "coupling", "baseplate"})
            if (doc.contains(part) && doc[part].is_object())
                for (const auto& [k, v] : doc[part].items()) fields.emplace_back(k, v);
        for (const auto& [field, value] : fields) {
            // Containers have no unit of their own, and the listed names identify the pump or give
            // a verdict rather than a figure. Any other new field in these documents fails the
            // test until the units table knows it.
            if (value.is_object() || value.is_array() ||
                std::set<std::string>{"version", "name", "type", "model", "fits"}.count(field))
                continue;
            // An expectation rather than an assertion, so one run lists every field without words
            // instead of stopping at the first.
            EXPECT_TRUE(units["fields"].contains(field)) << field;
        }
    }
}

TEST_F(WebServerTest, ABadRequestIsRefusedWithTheErrorDocument) {
    // An empty parameter means that it is not checked. An empty message passes by itself, since
    // find of an empty string gives position 0; the status and the kind are compared in every row.
    const struct {
        std::string target;
        int status;
        std::string kind, parameter, message;
    } cases[] = {
        {"/api/select?flow=abc&head=50", 400, "input", "flow", "flow: 'abc' is not a number"},
        {"/api/select?flow=100", 400, "input", "head", "head: missing"},
        {"/api/select?flow=-5&head=50", 400, "input", "flow", "flow: the duty flow must be above 0"},
        {"/api/select?flow=100&head=50&flow-unit=furlong", 400, "input", "flow-unit", ""},
        // A unit is checked even where its number is left out.
        {"/api/motor?name=OH1-65-200-2900&flow=100&head=50&temperature-unit=K", 400, "input", "temperature-unit",
         "temperature-unit: unknown unit 'K' (use one of C, F)"},
        {"/api/motor?name=OH1-65-200-2900&flow=100&head=50&altitude-unit=furlong", 400, "input", "altitude-unit", ""},
        {"/api/equipment?name=OH1-65-200-2900&length-unit=furlong", 400, "input", "length-unit", ""},
        {"/api/energy?name=OH1-65-200-2900&flow=100&head=50&tariff=0.2&static-head-unit=furlong", 400, "input",
         "static-head-unit", ""},
        {"/api/select?flow=100&head=50&flow=7", 400, "input", "flow", "flow: given more than once"},
        {"/api/select?flow=100&head=50&path=/etc/passwd", 400, "input", "path", ""},
        {"/api/select?flow=1e40&head=50", 400, "input", "flow", "flow: '1e40' is too large"},
        {"/api/sheet.svg?name=OH1-65-200-2900&flow=100&head=50&width=20", 400, "input", "width", ""},
        {"/api/coverage.png?type=XX1&speeds=2900", 400, "input", "type",
         "type: unknown pump type 'XX1' (use OH1, OH2, OH3, VS4, SEW)"},
        {"/api/coverage.png?type=OH1&speeds=2900&viscosity=2000000", 400, "input", "viscosity",
         "viscosity: expected a viscosity above 0 and at most 1000000 cSt"},
        {"/api/coverage.png?type=OH1&speeds=2900&viscosity=0", 400, "input", "viscosity",
         "viscosity: the viscosity must be above 0 cSt"},
        {"/api/rate?name=NO-SUCH-PUMP&flow=100&head=50", 404, "not-found", "", "unknown pump 'NO-SUCH-PUMP'"},
        {"/api/sheet.png?name=NO-SUCH-PUMP&flow=100&head=50", 404, "not-found", "", ""},
        {"/api/nothing", 404, "not-found", "", "no such page: /api/nothing"},
        {"/../../etc/passwd", 404, "not-found", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto res = Get(c.target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        const auto doc = nlohmann::json::parse(res->body);
        EXPECT_EQ(doc["error"]["kind"], c.kind);
        if (!c.parameter.empty()) {
            EXPECT_EQ(doc["error"]["parameter"], c.parameter);
        }
        // Looks for the text anywhere in the message, so a row may quote just the part that
        // matters.
        EXPECT_NE(doc["error"]["message"].get<std::string>().find(c.message), std::string::npos)
            << doc["error"]["message"];
    }
    // Get can only send GET, so the refused POST needs a client of its own.
    httplib::Client client("127.0.0.1", port_);
    const auto post = client.Post("/api/select", "flow=100", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    const auto huge = Get("/api/select?flow=100&head=50&types=" + std::string(20000, 'A'));
    ASSERT_TRUE(huge);
    // Only some refusal is asked for here; RequestsAreReadStrictly pins the exact status for an
    // address that is too long.
    EXPECT_GE(huge->status, 400);
}

TEST_F(WebServerTest, PicturesAndThePageComeWithTheirTypes) {
    const std::string duty = "name=OH1-65-200-2900&flow=100&head=50";
    // start holds the first bytes of the format. They are checked beside the Content-Type because
    // a header can name the right type over a body of another kind, such as an error document.
    const struct {
        std::string target, type, start;
    } cases[] = {
        {"/api/sheet.png?" + duty, "image/png", "\x89PNG"},
        {"/api/sheet.svg?" + duty, "image/svg+xml", "<?xml"},
        {"/api/sheet.pdf?" + duty, "application/pdf", "%PDF-"},
        {"/api/datasheet.pdf?" + duty + "&npsha=4", "application/pdf", "%PDF-"},
        {"/api/sheet.png?" + duty + "&static-head=20&parallel=2", "image/png", "\x89PNG"},
        {"/api/coverage.png?type=OH1&speeds=2900", "image/png", "\x89PNG"},
        {"/api/coverage.svg?type=OH1&speeds=2900", "image/svg+xml", "<?xml"},
        {"/", "text/html; charset=utf-8", "<!doctype html>"},
        {"/app.js", "text/javascript; charset=utf-8", "//"},
        {"/style.css", "text/css; charset=utf-8", ":root"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        const auto res = Get(c.target);
        ASSERT_TRUE(res);
        // Cut to 300 bytes, so a failure does not print a whole picture.
        EXPECT_EQ(res->status, 200) << res->body.substr(0, 300);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->body.substr(0, c.start.size()), c.start);
        EXPECT_FALSE(res->get_header_value("Cache-Control").empty());
    }
}

TEST_F(WebServerTest, ManyRequestsAtOnceGetTheSameAnswers) {
    // Pictures of every kind side by side, each on scales of its own, beside selections and ratings.
    const std::vector<std::string> targets = {"/api/select?flow=100&head=50&viscosity=100",
                                              "/api/rate?name=OH1-65-200-2900&flow=100&head=50",
                                              "/api/sheet.png?name=OH1-65-200-2900&flow=100&head=50",
                                              "/api/sheet.svg?name=OH1-32-160-2900&flow=20&head=30&viscosity=50",
                                              "/api/sheet.svg?name=OH1-65-200-2900&flow=100&head=50&literal=1",
                                              "/api/sheet.svg?name=OH1-65-200-2900&flow=100&head=50&static-head=20"
                                              "&parallel=2",
                                              "/api/coverage.svg?type=OH1&speeds=2900",
                                              "/api/coverage.png?type=OH1&speeds=1450&literal=1",
                                              "/api/select?flow=40&head=30"};
    // Fetched one after another before the rush, so each is the answer of a server with nothing
    // else to do. An answer that held a time or a counter would fail the comparison below.
    std::vector<std::string> expected;
    for (const auto& t : targets) expected.push_back(Get(t)->body);
    std::vector<std::future<std::pair<int, std::string>>> answers;
    // Nine targets taken in turn make 36 requests, four of each: request 13 asks for target 13 % 9
    // = 4. Six of the nine are pictures, so 24 drawings may be asked for at once and none may be
    // turned away as busy.
    for (int i = 0; i < 36; ++i)
        answers.push_back(std::async(std::launch::async, [&, i] {
            // i is captured by value because the loop moves on while the task runs. The references
            // stay valid, since every future is collected before the test returns. A request
            // without an answer becomes status -1.
            const auto res = Get(targets[static_cast<std::size_t>(i) % targets.size()]);
            return res ? std::pair{res->status, res->body} : std::pair{-1, std::string()};
        }));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto [status, body] = answers[i].get();
        EXPECT_EQ(status, 200) << i;
        // A plain comparison inside EXPECT_TRUE keeps two whole pictures out of the output when
        // they differ; EXPECT_EQ would print both.
        EXPECT_TRUE(body == expected[i % targets.size()]) << "answer " << i << " differs";
    }
}

// Requests as a client may send them, byte for byte: each is answered by its status (and the error
// document's parameter where one is named) and nothing is taken on a guess.
TEST_F(WebServerTest, RequestsAreReadStrictly) {
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    // Extra headers must bring their own line ends, as the blank line that closes the head follows
    // them directly. Passing host as an extra header gives the request with two Hosts.
    const auto get = [&](const std::string& target, const std::string& headers = {}) {
        return "GET " + target + " HTTP/1.1\r\n" + host + headers + "\r\n";
    };
    std::string manyHeaders;
    // Each header is tiny, but together they come to 37,890 bytes, so it is the sum or the number
    // of headers that must be refused, not the size of one.
    for (int i = 0; i < 3000; ++i) manyHeaders += "X-Pad: " + std::to_string(i) + "\r\n";
    // The rows refused for their body send only the head that announces it, so the answer has to
    // come without waiting for bytes that never arrive. A parameter name that cannot be decoded is
    // reported as it was sent, escapes included: %c3%28.
    const struct {
        std::string name, request;
        int status;
        std::string parameter;
    } cases[] = {
        {"a value that is not UTF-8", get("/api/convert?value=%ff&unit=USgpm"), 400, "value"},
        {"a broken escape", get("/api/convert?value=44%2&unit=USgpm"), 400, "value"},
        {"a name that is not UTF-8", get("/api/convert?value=440&unit=USgpm&%c3%28=1"), 400, "%c3%28"},
        {"a raw = in a value", get("/api/convert?value=1=2&unit=USgpm"), 400, "value"},
        {"an escaped = is a value's own", get("/api/convert?value=440&unit=USgpm%3D"), 400, "unit"},
        {"many small headers", get("/api/units", manyHeaders), 431, ""},
        {"a long address", get("/api/units?x=" + std::string(9000, 'a')), 414, ""},
        {"a body too large", get("/api/units", "Content-Length: 20000\r\n"), 413, ""},
        {"a body in chunks", get("/api/units", "Transfer-Encoding: chunked\r\n"), 411, ""},
        {"OPTIONS", "OPTIONS /api/units HTTP/1.1\r\n" + host + "\r\n", 405, ""},
        {"DELETE", "DELETE /api/units HTTP/1.1\r\n" + host + "\r\n", 405, ""},
        {"an unknown method", "BREW /api/units HTTP/1.1\r\n" + host + "\r\n", 405, ""},
        {"no Host", "GET /api/units HTTP/1.1\r\n\r\n", 400, ""},
        {"two Hosts", get("/api/units", host), 400, ""},
        {"another site's name (DNS rebinding)", "GET /api/units HTTP/1.1\r\nHost: evil.example:8080\r\n\r\n", 403, ""},
        {"HTTP/2 on this port", "GET /api/units HTTP/2.0\r\n" + host + "\r\n", 505, ""},
        {"a folded header", get("/api/units", "X-A: 1\r\n  2\r\n"), 400, ""},
        {"localhost", "GET /api/units HTTP/1.1\r\nHost: localhost:1\r\n\r\n", 200, ""},
        {"the IPv6 loopback", "GET /api/units HTTP/1.1\r\nHost: [::1]:1\r\n\r\n", 200, ""},
        {"a name the server was given", "GET /api/units HTTP/1.1\r\nHost: pumps.example.\r\n\r\n", 200, ""},
        {"HTTP/1.0 without Host", "GET /api/units HTTP/1.0\r\n\r\n", 200, ""},
        {"a small body, set aside", get("/api/units", "Content-Length: 5\r\n") + "hello", 200, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection for each row, so bytes left over from a refused request cannot be taken
        // for the start of the next.
        RawClient client(port_);
        ASSERT_TRUE(client.Send(c.request));
        const std::string answer = client.Answer();
        // Fatal, because parsing the body of a wrong or missing answer as JSON below would throw
        // and hide the status that came.
        ASSERT_EQ(StatusOf(answer), c.status) << answer.substr(0, 400);
        if (c.status == 405) {
            EXPECT_EQ(HeaderOf(answer, "Allow"), "GET, HEAD");
        }
        if (c.status == 200) continue;
        EXPECT_EQ(HeaderOf(answer, "Content-Type"), "application/json");
        const auto doc = nlohmann::json::parse(BodyOf(answer));
        EXPECT_FALSE(doc["error"]["message"].get<std::string>().empty());
        if (!c.parameter.empty()) {
            EXPECT_EQ(doc["error"]["parameter"], c.parameter) << doc;
        }
    }
}

// Several requests on one connection, the second sent before the first is answered, and HEAD.
TEST_F(WebServerTest, OneConnectionCarriesManyRequests) {
    const std::string host = "Host: 127.0.0.1\r\n";
    RawClient client(port_);
    // All three requests leave in one go, so the server has to keep the bytes after the first head
    // and answer in order. Only the last asks for the connection to be closed.
    ASSERT_TRUE(client.Send("GET /api/convert?value=440&unit=USgpm HTTP/1.1\r\n" + host + "\r\n" +
                            "HEAD /api/units HTTP/1.1\r\n" + host + "\r\n" + "GET /api/units HTTP/1.1\r\n" + host +
                            "Connection: close\r\n\r\n"));
    // The initialisers run from left to right, each taking the next answer off the same
    // connection, so their order must match the requests. The second is read as an answer to HEAD,
    // without waiting for the length it names.
    const std::string first = client.Answer(), second = client.Answer(true), third = client.Answer();
    EXPECT_EQ(StatusOf(first), 200);
    EXPECT_NE(BodyOf(first).find("\"result\""), std::string::npos) << first;
    EXPECT_EQ(StatusOf(second), 200);
    EXPECT_EQ(BodyOf(second), "");
    // This also shows that HEAD sent no body: stray bytes would still be in the client's buffer,
    // and the third answer would then not begin with a status line.
    EXPECT_EQ(StatusOf(third), 200);
    // HEAD has to name the length that GET of the same address would send.
    EXPECT_EQ(HeaderOf(third, "Content-Length"), HeaderOf(second, "Content-Length"));
    EXPECT_EQ(HeaderOf(third, "Connection"), "close");
    EXPECT_TRUE(client.Closed());
}

// Idle connections, kept-alive ones and clients that send their head a byte at a time hold no worker: a
// plain request is answered beside 500 of them, and a head that takes too long is ended with 408.
TEST_F(WebServerTest, IdleAndSlowClientsDoNotHoldTheServer) {
    // Holds every connection open until the test ends; a client destroyed earlier would close its
    // socket and no longer be idle.
    std::vector<std::unique_ptr<RawClient>> idle;
    const int count = std::min(500, RaiseFileLimit());
    for (int i = 0; i < count; ++i) idle.push_back(std::make_unique<RawClient>(port_));
    // The first eight are used once and then left open, so the crowd holds kept-alive connections
    // as well as ones that never sent a byte.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(idle[static_cast<std::size_t>(i)]->Send("GET /api/units HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        EXPECT_EQ(StatusOf(idle[static_cast<std::size_t>(i)]->Answer()), 200);
    }
    // Declared before the futures: their destructors wait for the tasks, so the flag outlives
    // every task that reads it.
    std::atomic<bool> done{false};
    std::vector<std::future<std::string>> trickling;
    for (int i = 0; i < 8; ++i)
        trickling.push_back(std::async(std::launch::async, [this, &done] {
            RawClient client(port_, 10);
            // The head is never completed, and its 150 bytes at 100 ms each would take 15 s, far
            // beyond the 2 s allowed. Each byte arrives soon after the last, so a limit on silence
            // alone would not end it.
            const std::string head = "GET /api/units HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(100, 'a');
            for (std::size_t k = 0; k < head.size() && !done; ++k) {
                // A failed send means the server has given up on this connection; its answer is
                // then read below.
                if (!client.Send(head.substr(k, 1))) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            return client.Answer();
        }));
    // Long enough for the slow heads to be under way, and short enough that none has reached its 2
    // s, so the request below meets all of them.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    httplib::Client client("127.0.0.1", port_);
    // Limits of 5 s turn a starved request into a failure here. A longer wait could pass just
    // because the slow clients had been cut off in the meantime.
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    const auto res = client.Get("/api/select?flow=100&head=50");
    ASSERT_TRUE(res) << "a plain request was not answered beside idle and slow clients";
    EXPECT_EQ(res->status, 200);
    // The fixture gives a request 2 s from its first byte to its last.
    for (auto& t : trickling) EXPECT_EQ(StatusOf(t.get()), 408);
    done = true;
}

// A port in use is an error, not a second server sharing the traffic.
TEST_F(WebServerTest, APortInUseIsRefused) {
    sServeOptions options;
    options.catalogue = KORVANE_DEMO_CATALOGUE;
    // The fixture's server holds this port throughout the suite, so the conflict is certain. Bind
    // alone has to report it; Run is not called on this server.
    options.port = port_;
    WebServer second(options);
    try {
        second.Bind();
        FAIL() << "a second server took port " << port_;
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
}

// Pictures queue behind one drawing: beyond the queue's bound they are answered 503 at once, the API stays
// free meanwhile, and a picture whose client has gone is not drawn.
TEST_F(WebServerTest, PicturesQueueBoundedAndDropThoseWhoLeft) {
    const std::string sheet = "/api/sheet.png?name=OH1-65-200-2900&flow=100&head=50";
    {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 40; ++i) {
            // Nothing is read until all forty requests are out, so they are pending together. The
            // 60 s leave time for a picture that waits its turn behind others.
            clients.push_back(std::make_unique<RawClient>(port_, 60));
            ASSERT_TRUE(clients.back()->Send("GET " + sheet + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        }
        httplib::Client api("127.0.0.1", port_);
        api.set_read_timeout(5, 0);
        const auto units = api.Get("/api/units");
        ASSERT_TRUE(units) << "the API waited behind the pictures";
        EXPECT_EQ(units->status, 200);
        int drawn = 0, busy = 0;
        for (auto& c : clients) {
            const std::string answer = c->Answer();
            if (StatusOf(answer) == 200) ++drawn;
            if (StatusOf(answer) == 503) {
                ++busy;
                EXPECT_EQ(nlohmann::json::parse(BodyOf(answer))["error"]["kind"], "busy");
            }
        }
        // A client that timed out or was cut off counts as neither, so the sum falls short of 40
        // if any request was left without an answer.
        EXPECT_EQ(drawn + busy, 40);
        EXPECT_GE(drawn, 1);
        // Beyond those being drawn and those waiting (and a few the drawing threads took meanwhile), every one
        // is told to come back.
        EXPECT_GE(busy, 40 - options_.renders - options_.queuedRenders - 4) << "the queue held more than its bound";
    }
    // Sixteen large sheets asked for and left, of a server that draws one at a time: they take about 0.8 s
    // each to draw, so had they been drawn the next picture would wait for many seconds.
    sServeOptions one = options_;
    one.threads = 2;
    // With one drawing at a time the delays add up: 16 abandoned sheets at 0.8 s are about 13 s,
    // more than the 8 s the probe below waits.
    one.renders = 1;
    WebServer single(one);
    const int port = single.Bind();
    std::thread running([&single] { single.Run(); });
    // Stops and joins on every way out, a failed assertion included: destroying a thread that is
    // still joinable would end the process. It is declared after the server and the thread, so it
    // is destroyed first, while both still exist.
    struct Stop {
        WebServer& server;
        std::thread& thread;
        ~Stop() {
            server.Stop();
            thread.join();
        }
    } stop{single, running};
    for (int i = 0; i < 16; ++i) {
        // Lives for one turn of the loop: the request is sent and the socket closed at once, with
        // no answer read.
        RawClient gone(port);
        ASSERT_TRUE(gone.Send("GET " + sheet + "&width=2000 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    }
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(8, 0);
    const auto res = client.Get(sheet);
    ASSERT_TRUE(res) << "pictures of clients that left were drawn";
    EXPECT_EQ(res->status, 200);
    // One more than the width of 2000 used above, so this pins the upper limit.
    const auto wide = client.Get(sheet + "&width=2001");
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->status, 400);
}

// The calculators read no catalogue: they still answer when the catalogue file has gone.
TEST(WebServerCatalogueTest, TheCalculatorsAnswerWithoutTheCatalogue) {
    test::TempDir tmp;
    const fs::path catalogue = tmp.Path() / "catalogue.db";
    // A copy, because the test deletes the file and the demo catalogue serves the other tests.
    fs::copy_file(KORVANE_DEMO_CATALOGUE, catalogue);
    sServeOptions options;
    options.catalogue = catalogue.string();
    options.port = 0;
    WebServer server(options);
    const int port = server.Bind();
    std::thread running([&server] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    // Shows that the catalogue was readable at first, so the 500 after its removal comes from the
    // missing file. It also shows that the list is not answered from what an earlier request had
    // read.
    ASSERT_EQ(client.Get("/api/pumps")->status, 200);
    fs::remove(catalogue);
    EXPECT_EQ(client.Get("/api/pumps")->status, 500);
    for (const char* target : {"/api/convert?value=440&unit=USgpm", "/api/units",
                               "/api/viscosity?qbep=100&hbep=50&speed=2900&viscosity=100&beff=0.75&flow=100"}) {
        const auto res = client.Get(target);
        ASSERT_TRUE(res) << target;
        EXPECT_EQ(res->status, 200) << target << ": " << res->body;
    }
    // Run returns only after the stop, so joining first would wait for ever.
    server.Stop();
    running.join();
}

// `korvane serve` as a process: it takes a signal in the middle of drawing a large sheet with more waiting,
// stops within seconds (the drawing under way may still be sent, those waiting are told "busy"), exits 0
// and leaves no file behind in its temporary folder.
TEST(ServeCommandTest, AStopInTheMiddleOfADrawingLeavesNothingBehind) {
    test::TempDir tmp;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the write end of the pipe, through which the test learns
    // the port.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Two drawing at a time, so that most of the pictures below wait their turn.
    std::vector<std::string> args = {
        KORVANE_BIN, "--catalogue", KORVANE_DEMO_CATALOGUE, "serve", "--port", "0", "--threads", "2"};
    // These pointers lead into the strings of args, which must not change or go away before the
    // spawn. The null at the end marks the end of the list; envp below follows the same rule.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's own environment (sanitizer options included), with the temporary folder to watch.
    std::vector<std::string> env = {"TMPDIR=" + tmp.Path().string(), "LC_ALL=C"};
    // The parent's own TMPDIR and LC_ALL are left out, so each name occurs once and the values set
    // above are the ones that count.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0 && std::string_view(*e).rfind("LC_ALL=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, so 0 means that the child was started.
    ASSERT_EQ(posix_spawn(&pid, KORVANE_BIN, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, a child that died early would bring no end of file, and
    // the read below would wait for ever.
    close(out[1]);
    std::string printed;
    char buffer[256];
    // A read may bring only part of the line, so pieces are gathered until the line end; only then
    // is the port number sure to be complete.
    while (printed.find('\n') == std::string::npos) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "serve ended before it listened";
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    // The port is taken after the last colon, as the text may hold others before it; stoi stops at
    // the first character that is not a digit.
    const auto colon = printed.rfind(':');
    const int port = std::stoi(printed.substr(colon + 1));
    ASSERT_GT(port, 0) << printed;

    const std::string large = "/api/sheet.png?name=OH2-150-400-1450&flow=400&head=40&width=2000";
    auto drawing = std::async(std::launch::async, [port, large] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120, 0);
        return client.Get(large);
    });
    std::vector<std::unique_ptr<RawClient>> waiting;
    // With the request above this makes eleven large sheets for two drawing at a time, so some
    // nine are still waiting when the signal comes.
    for (int i = 0; i < 10; ++i) {
        waiting.push_back(std::make_unique<RawClient>(port));
        waiting.back()->Send("GET " + large + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    }
    // Stop once the drawing has begun: its scratch file is there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool started = false;
    // Looks every 2 ms, as the signal has to fall while a drawing is under way. After 30 s it
    // gives up, so a server that never draws fails the test instead of hanging it.
    while (!started && std::chrono::steady_clock::now() < until) {
        for (const auto& folder : fs::recursive_directory_iterator(tmp.Path()))
            started = started || folder.is_regular_file();
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(started) << "no drawing was seen in progress";
    kill(pid, SIGTERM);
    // Ten large drawings are a good many seconds of work: a server that drew them before stopping would
    // overrun this bound.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    pid_t ended = 0;
    // With WNOHANG, waitpid gives 0 while the child runs and its id once it has ended, which also
    // collects it. Polling is what allows a deadline here.
    while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (ended == 0) {
        // The child is killed and collected before the test fails, so no server outlives the run.
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "serve did not stop within 5 s of SIGTERM";
    }
    // The exit code means something only if the process ended by itself; death by a signal,
    // SIGTERM included, is a failure here.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The drawing under way is finished and sent (or cut off by the stop); those waiting are told "busy".
    const auto res = drawing.get();
    // A request cut off by the stop counts as 0 here and as -1 from the plain sockets, which is
    // why the last check accepts anything up to 0.
    std::vector<int> statuses = {res ? res->status : 0};
    // The server has ended by now, but answers it sent before remain in the sockets and can still
    // be read.
    for (auto& w : waiting) statuses.push_back(StatusOf(w->Answer()));
    // About nine of the eleven should be waiting at the signal; asking for five leaves room for
    // requests drawn before it or cut off by it.
    EXPECT_GE(std::count(statuses.begin(), statuses.end(), 503), 5);
    for (const int s : statuses) EXPECT_TRUE(s == 200 || s == 503 || s <= 0) << s;
    // Kept open until the server has ended, since writing to a pipe without a reader would have
    // killed it with SIGPIPE.
    close(out[0]);
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "the server left files in its temporary folder";
}

}  // namespace
}  // namespace korvane
