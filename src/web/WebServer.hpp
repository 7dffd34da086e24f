#pragma once

// The local web face of the engine: a JSON API and the selection page over one catalogue, read-only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace korvane {

struct sServeOptions {
    std::string catalogue;                // catalogue file, opened read-only
    std::string bind = "127.0.0.1";       // address to listen on; the loopback address unless told otherwise
    std::int32_t port = 8080;             // TCP port; 0 for any free port
    std::int32_t threads = 8;             // requests served at once
    std::int32_t renders = 1;             // pictures drawn at once (the chart scales are process-wide, so one)
    std::int32_t queuedRenders = 16;      // pictures that may wait for a drawing slot
    std::size_t maxRequestBytes = 16384;  // longest request line and headers accepted
};

class WebServer {
public:
    explicit WebServer(sServeOptions options);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Binds the listening socket; a FileError or Error naming the address when it cannot. Returns the port.
    std::int32_t Bind();

    // Serves until Stop(); requests being answered are finished first.
    void Run();

    // Stops accepting and makes Run() return once the running requests are answered; safe from any thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
