#pragma once

// A web server on an ephemeral loopback port for as long as the object lives, with its default threads.

#include "web/WebServer.hpp"

#include <memory>
#include <string>
#include <thread>

namespace korvane::bench {

class RunningServer {
public:
    // The calculators read no catalogue, so a server for them needs none.
    explicit RunningServer(const std::string& catalogue = "none.db") {
        sServeOptions options;
        options.catalogue = catalogue;
        options.port = 0;
        server_ = std::make_unique<WebServer>(options);
        port_ = server_->Bind();
        thread_ = std::thread([this] { server_->Run(); });
    }
    ~RunningServer() {
        server_->Stop();
        thread_.join();
    }
    RunningServer(const RunningServer&) = delete;
    RunningServer& operator=(const RunningServer&) = delete;
    int Port() const { return port_; }

private:
    std::unique_ptr<WebServer> server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace korvane::bench
