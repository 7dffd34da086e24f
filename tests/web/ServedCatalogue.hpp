#pragma once

// A web server on an ephemeral loopback port, running on a thread of its own until destroyed.

#include "web/WebServer.hpp"

#include <thread>
#include <utility>

namespace korvane::test {

class ServedCatalogue {
public:
    explicit ServedCatalogue(sServeOptions options) : server_(std::move(options)) {
        port_ = server_.Bind();
        thread_ = std::thread([this] { server_.Run(); });
    }
    ~ServedCatalogue() {
        server_.Stop();
        thread_.join();
    }
    ServedCatalogue(const ServedCatalogue&) = delete;
    ServedCatalogue& operator=(const ServedCatalogue&) = delete;

    int Port() const { return port_; }

private:
    WebServer server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace korvane::test
