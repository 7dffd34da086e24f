// The web server's targets for requests at once: 8 curve sheets asked for together against one alone, and 8
// selections together against one alone, wall time until the last answer. Ends with one line per target,
// as the other targets print them.
//
// Usage: server_targets --catalogue FILE [--rounds N]

#include "RunningServer.hpp"
#include "TargetLine.hpp"

#include <httplib.h>
#include <sys/resource.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using korvane::bench::Fixed;
using korvane::bench::Line;
using Clock = std::chrono::steady_clock;

constexpr int kAtOnce = 8;

std::string Get(int port, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(120, 0);
    const auto res = client.Get(target);
    if (!res || res->status != 200) {
        std::cerr << "server_targets: " << target << " was not answered 200\n";
        std::exit(1);
    }
    return res->body;
}

// What this process has used so far, all threads: processor seconds, and the times its threads gave way
// to wait (voluntary) or were put aside for other work (involuntary).
struct sUse {
    double cpu = 0;
    double waits = 0;
    double preempted = 0;
};

sUse Used() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return {seconds(use.ru_utime) + seconds(use.ru_stime), static_cast<double>(use.ru_nvcsw),
            static_cast<double>(use.ru_nivcsw)};
}

// Seconds until the last of `count` requests for target, all sent at once on connections of their own.
double Together(int port, const std::string& target, int count) {
    const auto start = Clock::now();
    std::vector<std::thread> clients;
    for (int i = 0; i < count; ++i) clients.emplace_back([&] { Get(port, target); });
    for (auto& c : clients) c.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The fastest round and what the process used in it.
struct sTimes {
    double wall = 1e300;  // s
    sUse use;             // processor seconds and switches of that round
};

// The fastest of `rounds` rounds, which leaves out the rounds another program on the machine slowed.
sTimes Fastest(int rounds, int port, const std::string& target, int count) {
    sTimes best;
    for (int r = 0; r < rounds; ++r) {
        const sUse before = Used();
        const double wall = Together(port, target, count);
        const sUse after = Used();
        if (wall < best.wall)
            best = {wall, {after.cpu - before.cpu, after.waits - before.waits, after.preempted - before.preempted}};
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    std::string catalogue;
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--catalogue") catalogue = argv[i + 1];
        if (option == "--rounds") rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    if (catalogue.empty()) {
        std::cerr << "usage: server_targets --catalogue FILE [--rounds N]\n";
        return 2;
    }
    korvane::bench::RunningServer server(catalogue);
    const int port = server.Port();
    const std::string select = "/api/select?flow=100&head=50";
    const auto candidates = nlohmann::json::parse(Get(port, select + "&limit=1"))["candidates"];
    if (candidates.empty()) {
        std::cerr << "server_targets: no pump of " << catalogue << " reaches 100 m3/h at 50 m\n";
        return 1;
    }
    const std::string sheet = "/api/sheet.png?name=" + candidates[0]["name"].get<std::string>() + "&flow=100&head=50";
    Get(port, sheet);  // fonts and the page's first drawing are loaded once, outside the rounds

    const unsigned cores = std::thread::hardware_concurrency();
    const std::string where = cores >= kAtOnce ? ""
                                               : " (on " + std::to_string(cores) + " cores; the target is for " +
                                                     std::to_string(kAtOnce) + " or more)";
    const sTimes sheets[] = {Fastest(rounds, port, sheet, 1), Fastest(rounds, port, sheet, kAtOnce)};
    const sTimes selects[] = {Fastest(rounds, port, select, 1), Fastest(rounds, port, select, kAtOnce)};
    // Against 8 times one's: requests that waited for each other (a lock) give way more often; requests that
    // waited for cores other programs hold are put aside more often instead.
    for (const auto& [what, t] : {std::pair{"sheet", sheets}, std::pair{"select", selects}})
        std::cout << "one " << what << " " << Fixed(t[0].wall * 1000, 1) << " ms, 8 at once "
                  << Fixed(t[1].wall * 1000, 1) << " ms; 8 at once vs 8 alone: processor time "
                  << Fixed(t[1].use.cpu / (kAtOnce * t[0].use.cpu)) << " x, waits "
                  << Fixed(t[1].use.waits / (kAtOnce * std::max(t[0].use.waits, 1.0))) << " x, put aside "
                  << Fixed(t[1].use.preempted / (kAtOnce * std::max(t[0].use.preempted, 1.0))) << " x (" << cores
                  << " cores)\n";
    const double sheetOne = sheets[0].wall, sheetMany = sheets[1].wall;
    const double selectOne = selects[0].wall, selectMany = selects[1].wall;
    Line("serve 8 sheets at once vs one", sheetMany / sheetOne, "x (at most 1.60)", sheetMany <= 1.6 * sheetOne, where);
    Line("serve 8 selects at once vs one", selectMany / selectOne, "x (at most 1.30)", selectMany <= 1.3 * selectOne,
         where);
    return 0;
}
