// The web server's answer time for a small request: on one kept-alive connection, on a fresh connection
// each, and beside 500 idle connections and 8 clients sending a head a byte at a time.

#include "RunningServer.hpp"
#include "web/WebServer.hpp"

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

using korvane::sServeOptions;
using korvane::WebServer;

const char* const kTarget = "/api/convert?value=440&unit=USgpm";

// A server for the length of one benchmark.
using Running = korvane::bench::RunningServer;

// Opens a blocking loopback connection and sends nothing on it. The caller owns the descriptor and
// must close it.
int Connect(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

// The client outlives the loop, so its connection is reused and the cost of connecting is not paid
// on each pass.
void KeptAlive(benchmark::State& state) {
    Running server;
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    for (auto _ : state) {
        const auto res = client.Get(kTarget);
        // Marks the run as failed, so an error is reported instead of a time.
        if (!res || res->status != 200) state.SkipWithError("no answer");
    }
}
// Wall time counts here, since this thread mostly waits for the server to answer.
BENCHMARK(KeptAlive)->UseRealTime();

// A client built inside the loop puts connecting and closing into each measured pass.
void FreshConnection(benchmark::State& state) {
    Running server;
    for (auto _ : state) {
        httplib::Client client("127.0.0.1", server.Port());
        const auto res = client.Get(kTarget);
        if (!res || res->status != 200) state.SkipWithError("no answer");
    }
}
BENCHMARK(FreshConnection)->UseRealTime();

void BesideIdleAndTrickling(benchmark::State& state) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // Raises the soft limit to at least 4096, capped by the hard one: soft 1024 with hard 2048
    // gives 2048. This comes before the sockets are opened.
    files.rlim_cur = std::min<rlim_t>(std::max<rlim_t>(files.rlim_cur, 4096), files.rlim_max);
    setrlimit(RLIMIT_NOFILE, &files);
    Running server;
    std::vector<int> idle;
    for (int i = 0; i < 500; ++i) idle.push_back(Connect(server.Port()));
    std::atomic<bool> done{false};
    std::vector<std::thread> trickling;
    for (int i = 0; i < 8; ++i)
        trickling.emplace_back([&] {
            const int fd = Connect(server.Port());
            // No blank line ends this head, so the request stays incomplete. Its 1050 bytes at 200
            // ms each would last about 210 s.
            const std::string head = "GET /api/units HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + std::string(1000, 'a');
            for (std::size_t k = 0; k < head.size() && !done; ++k) {
                // MSG_NOSIGNAL turns a closed connection into an error return; SIGPIPE would end
                // the process.
                if (send(fd, head.data() + k, 1, MSG_NOSIGNAL) != 1) break;
                // Sleeping in 10 ms slices lets the thread notice done quickly.
                for (int t = 0; t < 20 && !done; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            close(fd);
        });
    httplib::Client client("127.0.0.1", server.Port());
    client.set_keep_alive(true);
    for (auto _ : state) {
        const auto res = client.Get(kTarget);
        if (!res || res->status != 200) state.SkipWithError("no answer");
    }
    // Must be set before the joins, which would otherwise wait for the whole head to be sent.
    done = true;
    for (auto& t : trickling) t.join();
    for (const int fd : idle) close(fd);
}
BENCHMARK(BesideIdleAndTrickling)->UseRealTime();

}  // namespace
