#pragma once

// The local web face of the engine: a JSON API and the selection page over one catalogue, read-only, and
// the projects of one folder when it is given.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "korvane/project/PriceList.hpp"

namespace korvane {

// Requests answered and pictures drawn at once unless told otherwise: one of each per core.
inline std::int32_t DefaultServeThreads() {
    return static_cast<std::int32_t>(std::max(1U, std::thread::hardware_concurrency()));
}

struct sServeOptions {
    std::string catalogue;                         // catalogue file, opened read-only
    std::string bind = "127.0.0.1";                // address to listen on; the loopback address unless told otherwise
    std::int32_t port = 8080;                      // TCP port; 0 for any free port
    std::int32_t threads = DefaultServeThreads();  // requests served at once
    std::int32_t renders = DefaultServeThreads();  // pictures drawn at once, each on scales of its own
    std::int32_t queuedRenders = 16;               // pictures that may wait for a drawing slot
    std::size_t maxRequestBytes = 16384;           // longest request head (line and headers) and body accepted
    std::vector<std::string> hosts;                // names a request's Host may give besides the loopback and bind ones
    std::int32_t maxPictureWidth = 2000;           // widest curve sheet drawn, px
    std::chrono::milliseconds requestTime{10000};  // from a request's first byte to its last
    std::optional<sPriceList> prices;              // the sales team's prices, for rank=cost and compare; none without
    std::string projects;  // folder of the projects the page may make and change; none: read-only
};

class WebServer {
public:
    explicit WebServer(sServeOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds the listening socket; a FileError or Error naming the address when it cannot (a port in use
    // included). Returns the port.
    std::int32_t Bind();

    // Serves until Stop(); answers under way are sent first, for about a second.
    void Run();

    // Stops accepting, answers the pictures still waiting "busy" and makes Run() return once the answers under
    // way are sent; safe from any thread, also before Run.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
