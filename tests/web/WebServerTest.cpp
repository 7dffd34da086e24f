// The JSON API of the local web server, over the demo catalogue: its answers against the command line's,
// its errors, many requests at once, and a stop in the middle of a drawing.

#include "web/WebServer.hpp"

#include "RunKorvane.hpp"
#include "TempDir.hpp"

#include "korvane/korvane.hpp"

#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <future>
#include <string_view>
#include <thread>

extern char** environ;

namespace korvane {
namespace {

namespace fs = std::filesystem;
using test::RunKorvane;

class WebServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sServeOptions options;
        options.catalogue = KORVANE_DEMO_CATALOGUE;
        options.port = 0;
        server_ = new WebServer(options);
        port_ = server_->Bind();
        thread_ = new std::thread([] { server_->Run(); });
    }
    static void TearDownTestSuite() {
        server_->Stop();
        thread_->join();
        delete thread_;
        delete server_;
    }

    static httplib::Result Get(const std::string& target) {
        httplib::Client client("127.0.0.1", port_);
        client.set_read_timeout(60, 0);
        return client.Get(target);
    }

    static WebServer* server_;
    static std::thread* thread_;
    static int port_;
};

WebServer* WebServerTest::server_ = nullptr;
std::thread* WebServerTest::thread_ = nullptr;
int WebServerTest::port_ = 0;

TEST_F(WebServerTest, EveryEndpointAnswersWithTheCommandLinesDocument) {
    const std::string pump = "OH1-65-200-2900";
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
          "4000", "--tariff", "0.2", "--json"}},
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
        args.insert(args.begin(), {"--catalogue", KORVANE_DEMO_CATALOGUE});
        const auto cli = RunKorvane(args, dir.Path());
        ASSERT_EQ(cli.code, 0) << cli.err;
        const auto res = Get(c.target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << res->body;
        EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
        EXPECT_EQ(res->get_header_value("Cache-Control"), "no-store");
        EXPECT_EQ(res->body, cli.out);
    }
}

TEST_F(WebServerTest, ABadRequestIsRefusedWithTheErrorDocument) {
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
        EXPECT_NE(doc["error"]["message"].get<std::string>().find(c.message), std::string::npos)
            << doc["error"]["message"];
    }
    httplib::Client client("127.0.0.1", port_);
    const auto post = client.Post("/api/select", "flow=100", "application/x-www-form-urlencoded");
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 405);
    const auto huge = Get("/api/select?flow=100&head=50&types=" + std::string(20000, 'A'));
    ASSERT_TRUE(huge);
    EXPECT_GE(huge->status, 400);
}

TEST_F(WebServerTest, PicturesAndThePageComeWithTheirTypes) {
    const std::string duty = "name=OH1-65-200-2900&flow=100&head=50";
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
        EXPECT_EQ(res->status, 200) << res->body.substr(0, 300);
        EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
        EXPECT_EQ(res->body.substr(0, c.start.size()), c.start);
        EXPECT_FALSE(res->get_header_value("Cache-Control").empty());
    }
}

TEST_F(WebServerTest, ManyRequestsAtOnceGetTheSameAnswers) {
    const std::vector<std::string> targets = {"/api/select?flow=100&head=50&viscosity=100",
                                              "/api/rate?name=OH1-65-200-2900&flow=100&head=50",
                                              "/api/sheet.png?name=OH1-65-200-2900&flow=100&head=50"};
    std::vector<std::string> expected;
    for (const auto& t : targets) expected.push_back(Get(t)->body);
    std::vector<std::future<std::pair<int, std::string>>> answers;
    for (int i = 0; i < 32; ++i)
        answers.push_back(std::async(std::launch::async, [&, i] {
            const auto res = Get(targets[static_cast<std::size_t>(i) % targets.size()]);
            return res ? std::pair{res->status, res->body} : std::pair{-1, std::string()};
        }));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const auto [status, body] = answers[i].get();
        EXPECT_EQ(status, 200) << i;
        EXPECT_TRUE(body == expected[i % targets.size()]) << "answer " << i << " differs";
    }
}

// The calculators read no catalogue: they still answer when the catalogue file has gone.
TEST(WebServerCatalogueTest, TheCalculatorsAnswerWithoutTheCatalogue) {
    test::TempDir tmp;
    const fs::path catalogue = tmp.Path() / "catalogue.db";
    fs::copy_file(KORVANE_DEMO_CATALOGUE, catalogue);
    sServeOptions options;
    options.catalogue = catalogue.string();
    options.port = 0;
    WebServer server(options);
    const int port = server.Bind();
    std::thread running([&server] { server.Run(); });
    httplib::Client client("127.0.0.1", port);
    ASSERT_EQ(client.Get("/api/pumps")->status, 200);
    fs::remove(catalogue);
    EXPECT_EQ(client.Get("/api/pumps")->status, 500);
    for (const char* target : {"/api/convert?value=440&unit=USgpm", "/api/units",
                               "/api/viscosity?qbep=100&hbep=50&speed=2900&viscosity=100&beff=0.75&flow=100"}) {
        const auto res = client.Get(target);
        ASSERT_TRUE(res) << target;
        EXPECT_EQ(res->status, 200) << target << ": " << res->body;
    }
    server.Stop();
    running.join();
}

// `korvane serve` as a process: it takes a signal in the middle of drawing a large sheet, finishes the
// drawing, exits 0 and leaves no file behind in its temporary folder.
TEST(ServeCommandTest, AStopInTheMiddleOfADrawingLeavesNothingBehind) {
    test::TempDir tmp;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> args = {KORVANE_BIN, "--catalogue", KORVANE_DEMO_CATALOGUE, "serve", "--port", "0"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The test's own environment (sanitizer options included), with the temporary folder to watch.
    std::vector<std::string> env = {"TMPDIR=" + tmp.Path().string(), "LC_ALL=C"};
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0 && std::string_view(*e).rfind("LC_ALL=", 0) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, KORVANE_BIN, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[256];
    while (printed.find('\n') == std::string::npos) {
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        ASSERT_GT(n, 0) << "serve ended before it listened";
        printed.append(buffer, static_cast<std::size_t>(n));
    }
    const auto colon = printed.rfind(':');
    const int port = std::stoi(printed.substr(colon + 1));
    ASSERT_GT(port, 0) << printed;

    auto drawing = std::async(std::launch::async, [port] {
        httplib::Client client("127.0.0.1", port);
        client.set_read_timeout(120, 0);
        return client.Get("/api/sheet.png?name=OH2-150-400-1450&flow=400&head=40&width=6000");
    });
    // Stop once the drawing has begun: its scratch file is there.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool started = false;
    while (!started && std::chrono::steady_clock::now() < until) {
        for (const auto& folder : fs::recursive_directory_iterator(tmp.Path()))
            started = started || folder.is_regular_file();
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(started) << "no drawing was seen in progress";
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const auto res = drawing.get();
    if (res) {
        EXPECT_EQ(res->status, 200);  // the drawing under way is finished and sent
    }
    close(out[0]);
    EXPECT_TRUE(fs::is_empty(tmp.Path())) << "the server left files in its temporary folder";
}

}  // namespace
}  // namespace korvane
