#pragma once

// A small HTTP/1.1 server for many connections on few threads: one thread waits on every socket and reads
// each request head whole, under a deadline, before a worker sees it; an idle or slow connection costs a
// socket and a little memory, never a worker. Answers may come later, from any thread.

#include "web/HttpRequest.hpp"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korvane {

// An answer.
struct sHttpResponse {
    int status = 200;                                          // HTTP status
    std::vector<std::pair<std::string, std::string>> headers;  // besides Content-Length and Connection
    std::string body;                                          // the content
};

// One request under way: answered once, from any thread. Dropped without an answer, its connection is
// closed.
class HttpExchange {
public:
    virtual ~HttpExchange() = default;
    virtual void Answer(sHttpResponse response) = 0;
    // Whether the client has closed its side or the server is stopping: an answer would be wasted.
    virtual bool Gone() const = 0;
};

struct sHttpServerOptions {
    std::string bind = "127.0.0.1";                // address to listen on
    std::int32_t port = 8080;                      // TCP port; 0 for any free port
    std::int32_t threads = 8;                      // workers that answer requests
    sHttpLimits limits;                            // bounds of one request
    std::chrono::milliseconds requestTime{10000};  // from a request's first byte to its last
    std::chrono::milliseconds idleTime{30000};     // an open connection with no request under way
    std::chrono::milliseconds writeTime{30000};    // an answer's sending without progress
    std::chrono::milliseconds stopTime{1000};      // for answers under way once stopping
    std::int32_t maxConnections = 4096;            // beyond it the longest idle connection is closed
};

class HttpServer {
public:
    // Runs on a worker for each whole request.
    using Handler = std::function<void(const sHttpRequest&, std::shared_ptr<HttpExchange>)>;
    // The answer to a request refused before any handler sees it (status and reason).
    using Refusal = std::function<sHttpResponse(int status, const std::string& message)>;

    HttpServer(sHttpServerOptions options, Handler handler, Refusal refusal);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the listening socket; an Error naming the address when it cannot (a port in use included).
    // Returns the port.
    std::int32_t Bind();

    // Serves until Stop(): answers under way are sent, for at most `stopTime`, then every connection closes.
    void Run();

    // Makes Run() return; safe from any thread, also before Run.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace korvane
