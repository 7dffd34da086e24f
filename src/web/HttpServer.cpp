/*
 * Serves HTTP over epoll: one loop thread owns the listener and the connections, and a set of
 * worker threads runs the handler. Bytes read by the loop are parsed into a request, queued as a
 * job, and answered through an exchange that posts into a mutex-guarded mailbox and wakes the loop
 * by an eventfd. The loop then looks the connection up by id, writes the answer, and goes back to
 * reading or closes. Connection state belongs to the loop thread; workers share with it just the
 * job queue, the mailbox and an atomic flag for a client that has gone. Bind must come before Run.
 */
#include "web/HttpServer.hpp"

#include "web/WorkQueue.hpp"

#include "korvane/Error.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>

namespace korvane {

namespace {

using Clock = std::chrono::steady_clock;

// Ids carried in the epoll data for the two descriptors that are not connections; connection ids
// start at 2, so the three kinds cannot collide.
constexpr std::uint64_t kListener = 0, kWake = 1;

// Answers on their way back from the workers. It outlives the loop: an answer may come after the loop has
// ended, and is then dropped.
struct Mailbox {
    // Guards both `answers` and `wake`.
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::optional<sHttpResponse>>> answers;  // none: dropped unanswered
    int wake = -1;                                                                // -1 once the loop is gone

    // The write happens under the lock, so ~Impl cannot close the eventfd between the check of
    // `wake` and its use.
    void Post(std::uint64_t id, std::optional<sHttpResponse> response) {
        std::lock_guard lock(mutex);
        if (wake < 0) return;
        answers.emplace_back(id, std::move(response));
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto ignored = write(wake, &one, sizeof one);
    }
};

// The worker's end of one request. It names the connection by id and never touches it, so it may
// outlive the connection and even the server.
class Exchange : public HttpExchange {
public:
    Exchange(std::shared_ptr<Mailbox> mailbox, std::uint64_t id, std::shared_ptr<std::atomic<bool>> gone)
        : mailbox_(std::move(mailbox)), id_(id), gone_(std::move(gone)) {}
    ~Exchange() override {
        // exchange(true) returns the earlier value, so just the first caller posts. An exchange
        // destroyed unanswered posts an empty answer, on which Deliver closes the connection
        // rather than leave the client waiting.
        if (!answered_.exchange(true)) mailbox_->Post(id_, std::nullopt);
    }
    void Answer(sHttpResponse response) override {
        if (!answered_.exchange(true)) mailbox_->Post(id_, std::move(response));
    }
    bool Gone() const override { return gone_->load(); }

private:
    std::shared_ptr<Mailbox> mailbox_;
    std::uint64_t id_;
    std::shared_ptr<std::atomic<bool>> gone_;
    std::atomic<bool> answered_{false};
};

struct Connection {
    // Reading leads to Busy once a request is whole, Busy to Writing when its answer comes, and
    // Writing back to Reading or, when closing, to Draining. A refusal goes from Reading straight
    // to Writing.
    enum class eState { Reading, Busy, Writing, Draining };
    int fd = -1;
    eState state = eState::Reading;
    // `in` may hold bytes of a following request behind the current one; `out` is the whole
    // serialized answer, of which the first `sent` bytes have gone out.
    std::string in, out;
    std::size_t sent = 0;
    bool bStarted = false;  // a request has begun to arrive
    bool bClose = false;    // close once the answer is sent
    bool bHttp10 = false, bHead = false;
    // The meaning of `deadline` follows the state: idle time, request time, write time or the
    // drain's second. It is ignored while Busy. `idleSince` orders connections for eviction.
    Clock::time_point deadline, idleSince;
    // Null until the first request; replaced for each new one, so a worker still holding an
    // earlier request's flag is unaffected.
    std::shared_ptr<std::atomic<bool>> gone;
};

struct Job {
    sHttpRequest request;
    std::shared_ptr<HttpExchange> exchange;
};

// An IPv6 address is bracketed to keep its colons apart from the port's: "::1" and 8080 give
// "[::1]:8080".
std::string Describe(const std::string& bind, std::int32_t port) {
    return (bind.find(':') != std::string::npos ? "[" + bind + "]" : bind) + ":" + std::to_string(port);
}

}  // namespace

struct HttpServer::Impl {
    sHttpServerOptions options;
    Handler handler;
    Refusal refusal;
    int listener = -1, epoll = -1, wake = -1;
    bool bListenerPaused = false;
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::atomic<bool> stopping{false};
    std::unordered_map<std::uint64_t, Connection> connections;
    // Ids are never reused, unlike descriptors, so a late answer or event for a closed connection
    // finds nothing instead of reaching another client.
    std::uint64_t nextId = 2;

    WorkQueue<Job> jobs;

    Impl(sHttpServerOptions o, Handler h, Refusal r)
        : options(std::move(o)), handler(std::move(h)), refusal(std::move(r)) {
        epoll = epoll_create1(EPOLL_CLOEXEC);
        wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        if (epoll < 0 || wake < 0) throw Error(std::string("cannot start the server: ") + std::strerror(errno));
        mailbox->wake = wake;
        // Each connection takes a descriptor; keep some for the catalogue, the pictures and the rest.
        rlimit files{};
        // With a limit of 1024 descriptors, the default 4096 connections become 1024 - 64 = 960;
        // the result is never below 16.
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
            options.maxConnections = std::max<std::int32_t>(
                16, std::min<std::int32_t>(options.maxConnections, static_cast<std::int32_t>(files.rlim_cur) - 64));
    }

    ~Impl() {
        {
            // Must come before the eventfd is closed: an exchange may still post, and would
            // otherwise write to a closed descriptor or one reused for something else.
            std::lock_guard lock(mailbox->mutex);
            mailbox->wake = -1;
        }
        for (auto& [id, c] : connections) close(c.fd);
        if (listener >= 0) close(listener);
        close(wake);
        close(epoll);
    }

    // Without EPOLLET the watch is level-triggered: a condition is reported again until it is
    // dealt with or no longer watched. An `events` of 0 still lets EPOLLHUP and EPOLLERR through.
    void Watch(std::uint64_t id, int fd, std::uint32_t events, int op = EPOLL_CTL_MOD) {
        epoll_event e{};
        e.events = events;
        e.data.u64 = id;
        epoll_ctl(epoll, op, fd, &e);
    }

    // Destroys the Connection, so a reference to it is dead afterwards. Respond, Refuse, Flush,
    // Parse and Read can all end here; their callers must look the id up again before touching the
    // connection.
    void Close(std::uint64_t id) {
        const auto found = connections.find(id);
        if (found == connections.end()) return;
        if (found->second.gone) *found->second.gone = true;
        close(found->second.fd);  // also takes it off the epoll set
        connections.erase(found);
    }

    void Accept(Clock::time_point now) {
        for (;;) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                // When an eviction does free a descriptor, returning is enough: the listener is
                // still readable and the next epoll_wait reports it again.
                if ((errno == EMFILE || errno == ENFILE) && !EvictIdle()) {
                    // Out of descriptors with nothing idle to close: wait a moment rather than spin.
                    Watch(kListener, listener, 0);
                    // Loop watches the listener again after its next sweep.
                    bListenerPaused = true;
                }
                return;
            }
            // At the limit a newcomer takes the place of the longest idle connection; if all have
            // requests or answers under way, the newcomer is closed without an answer.
            if (static_cast<std::int32_t>(connections.size()) >= options.maxConnections && !EvictIdle()) {
                close(fd);
                continue;
            }
            const int one = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            const std::uint64_t id = nextId++;
            Connection& c = connections[id];
            c.fd = fd;
            c.deadline = now + options.idleTime;
            c.idleSince = now;
            Watch(id, fd, EPOLLIN | EPOLLRDHUP, EPOLL_CTL_ADD);
        }
    }

    // Closes the connection idle longest; false when none is idle.
    bool EvictIdle() {
        std::optional<std::uint64_t> oldest;
        Clock::time_point since{};
        // A connection with part of a request received is not idle, hence the test of `bStarted`.
        for (const auto& [id, c] : connections)
            if (c.state == Connection::eState::Reading && !c.bStarted && (!oldest || c.idleSince < since)) {
                oldest = id;
                since = c.idleSince;
            }
        if (oldest) Close(*oldest);
        return oldest.has_value();
    }

    // Builds the answer in `out` and tries to send it at once; epoll is used only if the socket
    // cannot take it all.
    void Respond(std::uint64_t id, Connection& c, const sHttpResponse& r, Clock::time_point now) {
        if (stopping) c.bClose = true;
        std::string& out = c.out;
        out = "HTTP/1.1 " + std::to_string(r.status) + " " + HttpRequest::Reason(r.status) + "\r\n";
        for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
        // The length is that of the body even for HEAD, where the body itself is left out below.
        out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
        // HTTP/1.1 connections persist unless told otherwise, so keep-alive needs saying to an
        // HTTP/1.0 client alone.
        if (c.bClose)
            out += "Connection: close\r\n";
        else if (c.bHttp10)
            out += "Connection: keep-alive\r\n";
        out += "\r\n";
        if (!c.bHead) out += r.body;
        c.sent = 0;
        c.state = Connection::eState::Writing;
        c.deadline = now + options.writeTime;
        Flush(id, c, now);
    }

    // After a refusal the start of a next request cannot be told, so the connection closes.
    // `bHead` may be left from an earlier request and would suppress the message's body.
    void Refuse(std::uint64_t id, Connection& c, int status, const std::string& message, Clock::time_point now) {
        c.bClose = true;
        c.bHead = false;
        Respond(id, c, refusal(status, message), now);
    }

    // Resumes from `sent`: if send takes 60000 of 100000 bytes, the next EPOLLOUT continues at
    // byte 60000.
    void Flush(std::uint64_t id, Connection& c, Clock::time_point now) {
        while (c.sent < c.out.size()) {
            // MSG_NOSIGNAL makes a send to a closed peer fail with EPIPE, which closes this
            // connection; a SIGPIPE would by default end the process.
            const ssize_t n = send(c.fd, c.out.data() + c.sent, c.out.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) {
                c.sent += static_cast<std::size_t>(n);
                // Renewed on progress, so `writeTime` limits a stall and not the whole transfer.
                c.deadline = now + options.writeTime;
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Input is not watched while writing, so further requests wait in the kernel until
                // this answer is out.
                Watch(id, c.fd, EPOLLOUT);
                return;
            } else {
                Close(id);
                return;
            }
        }
        // clear() alone would keep the capacity, leaving a connection that may now sit idle
        // holding the memory of a large answer.
        c.out.clear();
        c.out.shrink_to_fit();
        if (c.bClose) {
            // Half-close and read what the client still sends, so that closing does not reset the connection
            // under an answer it has not read yet.
            shutdown(c.fd, SHUT_WR);
            c.state = Connection::eState::Draining;
            c.deadline = now + std::chrono::milliseconds(1000);
            Watch(id, c.fd, EPOLLIN | EPOLLRDHUP);
            return;
        }
        // The state must be back to Reading with `bStarted` false before the Parse below, which
        // may start the next request and set its own deadline.
        c.state = Connection::eState::Reading;
        c.bStarted = false;
        c.deadline = now + options.idleTime;
        c.idleSince = now;
        Watch(id, c.fd, EPOLLIN | EPOLLRDHUP);
        if (!c.in.empty()) Parse(id, c, now);  // a request sent before this answer
    }

    // Parses from the front of `in` on each call; an incomplete request leaves the bytes as they
    // are for the next read.
    void Parse(std::uint64_t id, Connection& c, Clock::time_point now) {
        if (!c.bStarted && !c.in.empty()) {
            c.bStarted = true;
            // Set once, at the first byte, so a client sending a byte at a time does not gain time
            // with each one.
            c.deadline = now + options.requestTime;
        }
        sHttpParse p = HttpRequest::Parse(c.in, options.limits);
        if (p.state == sHttpParse::eState::Incomplete) return;
        if (p.state == sHttpParse::eState::Refused) {
            c.in.clear();
            Refuse(id, c, p.status, p.message, now);
            return;
        }
        // Removes just this request: if 150 bytes are in and it used 100, the other 50 stay for
        // Flush to parse after the answer.
        c.in.erase(0, p.used);
        c.state = Connection::eState::Busy;
        // What the answer needs to know is copied here, before the request is moved into the job.
        c.bClose = !p.request.bKeepAlive;
        c.bHttp10 = p.request.bHttp10;
        c.bHead = p.request.method == "HEAD";
        c.gone = std::make_shared<std::atomic<bool>>(false);
        // While the answer is made, only a client that goes away is of interest.
        Watch(id, c.fd, EPOLLRDHUP);
        auto exchange = std::make_shared<Exchange>(mailbox, id, c.gone);
        jobs.Push(Job{std::move(p.request), std::move(exchange)});
    }

    void Read(std::uint64_t id, Connection& c, Clock::time_point now) {
        bool eof = false;
        char buffer[16384];
        // With the default limits 16384 + 16384 + 16384 = 49152 bytes, which bounds what one
        // client can make the server hold.
        const std::size_t most = options.limits.maxHead + options.limits.maxBody + sizeof buffer;
        for (;;) {
            const ssize_t n = recv(c.fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                // While draining, bytes are read and thrown away; the aim is to empty the socket
                // until the client closes.
                if (c.state == Connection::eState::Draining) continue;
                c.in.append(buffer, static_cast<std::size_t>(n));
                if (c.in.size() > most) break;  // more than any request may be: the parse refuses it
            } else if (n == 0) {
                eof = true;
                break;
            } else if (errno == EINTR) {
                continue;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
                break;
            } else {
                Close(id);
                return;
            }
        }
        if (c.state == Connection::eState::Draining) {
            if (eof) Close(id);
            return;
        }
        Parse(id, c, now);
        if (eof) {
            // Parse may have closed the connection, which leaves `c` dangling, so it is looked up
            // anew.
            auto found = connections.find(id);
            if (found == connections.end()) return;
            if (found->second.state == Connection::eState::Busy) {
                // Asked and gone (or at least done sending): the answer may go out, a drawing need not start.
                *found->second.gone = true;
                found->second.bClose = true;
                Watch(id, found->second.fd, 0);
            } else if (found->second.state == Connection::eState::Reading) {
                // The rest of this request can no longer come. In the Writing state nothing is
                // done here, and the answer goes on being sent.
                Close(id);
            }
        }
    }

    void Event(std::uint64_t id, std::uint32_t events, Clock::time_point now) {
        // An earlier event of the same batch may have closed this connection, for instance Accept
        // evicting it.
        const auto found = connections.find(id);
        if (found == connections.end()) return;
        Connection& c = found->second;
        switch (c.state) {
            case Connection::eState::Reading:
            case Connection::eState::Draining:
                Read(id, c, now);
                break;
            case Connection::eState::Busy:
                // A hang-up or error means no answer can be delivered. EPOLLRDHUP alone means the
                // client has stopped sending but may still read, so the answer is kept and the
                // connection closes after it.
                if ((events & (EPOLLHUP | EPOLLERR)) != 0) {
                    Close(id);
                } else if ((events & EPOLLRDHUP) != 0) {
                    *c.gone = true;
                    c.bClose = true;
                    // The half-close would otherwise be reported on every wait until the answer is
                    // ready, spinning the loop.
                    Watch(id, c.fd, 0);
                }
                break;
            case Connection::eState::Writing:
                if ((events & (EPOLLHUP | EPOLLERR)) != 0)
                    Close(id);
                else
                    Flush(id, c, now);
                break;
        }
    }

    void Deliver(Clock::time_point now) {
        std::uint64_t count = 0;
        // Resets the eventfd before the answers are taken. The other way round, an answer posted
        // between the two would have its wake-up swallowed and wait for another.
        [[maybe_unused]] const auto ignored = read(wake, &count, sizeof count);
        std::vector<std::pair<std::uint64_t, std::optional<sHttpResponse>>> answers;
        {
            // Swapping keeps the lock short: workers can post while these answers are being sent.
            std::lock_guard lock(mailbox->mutex);
            answers.swap(mailbox->answers);
        }
        for (auto& [id, response] : answers) {
            const auto found = connections.find(id);
            if (found == connections.end() || found->second.state != Connection::eState::Busy) continue;
            if (!response)
                Close(id);
            else
                Respond(id, found->second, *response, now);
        }
    }

    void Sweep(Clock::time_point now) {
        // Ids are collected first, since Close erases from the map being walked.
        std::vector<std::uint64_t> late;
        for (const auto& [id, c] : connections)
            if (c.state != Connection::eState::Busy && now >= c.deadline) late.push_back(id);
        for (const auto id : late) {
            Connection& c = connections.at(id);
            // A request that has begun gets a 408 telling the client why; idle, stalled and
            // draining connections are just closed. Busy ones have no deadline, so a handler's
            // time is not limited here.
            if (c.state == Connection::eState::Reading && c.bStarted) {
                c.in.clear();
                Refuse(id, c, 408, "the request did not arrive in time", now);
            } else {
                Close(id);
            }
        }
    }

    void Work() {
        while (auto job = jobs.Pop()) {
            try {
                handler(job->request, job->exchange);
            } catch (...) {
                // Has no effect if the handler answered before it threw. Letting the exception out
                // of the thread would end the process.
                job->exchange->Answer(refusal(500, "internal error"));
            }
        }
    }

    void Loop() {
        Watch(kListener, listener, EPOLLIN, EPOLL_CTL_ADD);
        Watch(kWake, wake, EPOLLIN, EPOLL_CTL_ADD);
        std::optional<Clock::time_point> stopAt;
        auto nextSweep = Clock::now();
        epoll_event events[256];
        for (;;) {
            auto now = Clock::now();
            // Runs once, as `stopAt` is then set. Connections still reading close at once, even
            // mid-request; Busy and Writing ones stay to finish, marked to close afterwards.
            if (stopping && !stopAt) {
                stopAt = now + options.stopTime;
                close(listener);
                listener = -1;
                std::vector<std::uint64_t> idle;
                for (auto& [id, c] : connections) {
                    if (c.state == Connection::eState::Reading) idle.push_back(id);
                    c.bClose = true;
                }
                for (const auto id : idle) Close(id);
            }
            if (stopAt && (connections.empty() || now >= *stopAt)) break;
            // The 100 ms timeout keeps deadlines and `stopAt` checked when no event comes. A
            // failed wait, such as one interrupted by a signal, gives -1 and skips the event loop
            // below.
            const int n = epoll_wait(epoll, events, 256, 100);
            now = Clock::now();
            for (int i = 0; i < n; ++i) {
                const std::uint64_t id = events[i].data.u64;
                if (id == kListener) {
                    if (listener >= 0) Accept(now);
                } else if (id == kWake) {
                    Deliver(now);
                } else {
                    Event(id, events[i].events, now);
                }
            }
            // Sweep walks all the connections, so under heavy traffic it runs at most once per 100
            // ms instead of after each batch.
            if (now >= nextSweep) {
                Sweep(now);
                if (bListenerPaused && listener >= 0) {
                    Watch(kListener, listener, EPOLLIN);
                    bListenerPaused = false;
                }
                nextSweep = now + std::chrono::milliseconds(100);
            }
        }
        for (auto& [id, c] : connections) {
            // Tells handlers still at work that their answer is no longer wanted, so that they can
            // stop early and Run can join them.
            if (c.gone) *c.gone = true;
            close(c.fd);
        }
        connections.clear();
    }
};

HttpServer::HttpServer(sHttpServerOptions options, Handler handler, Refusal refusal)
    : impl_(std::make_unique<Impl>(std::move(options), std::move(handler), std::move(refusal))) {
    if (impl_->options.threads < 1) throw Error("the server needs at least one thread");
}

// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares it.
HttpServer::~HttpServer() = default;

std::int32_t HttpServer::Bind() {
    Impl& impl = *impl_;
    const auto& o = impl.options;
    if (o.port < 0 || o.port > 65535) throw Error("port " + std::to_string(o.port) + " is not a TCP port (0 to 65535)");
    const std::string where = Describe(o.bind, o.port);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(o.bind.c_str(), std::to_string(o.port).c_str(), &hints, &found) != 0 || found == nullptr)
        throw Error("cannot listen on " + where + ": '" + o.bind + "' is not an address of this machine");
    int failure = 0;
    // A name may resolve to several addresses; the first that can be bound and listened on wins,
    // and `failure` keeps the last error for the message.
    for (const addrinfo* a = found; a != nullptr && impl.listener < 0; a = a->ai_next) {
        const int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            failure = errno;
            continue;
        }
        // SO_REUSEADDR lets a restarted server take its port at once; SO_REUSEPORT is never set, since it
        // would let a second server share the port (and the traffic) with this one.
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd, a->ai_addr, a->ai_addrlen) == 0 && listen(fd, 1024) == 0) {
            impl.listener = fd;
        } else {
            failure = errno;
            close(fd);
        }
    }
    freeaddrinfo(found);
    if (impl.listener < 0) {
        if (failure == EADDRINUSE) throw Error("cannot listen on " + where + ": the port is in use");
        if (failure == EADDRNOTAVAIL) throw Error("cannot listen on " + where + ": the address is not this machine's");
        throw Error("cannot listen on " + where + ": " + std::strerror(failure));
    }
    // Asks the socket for its port, since with port 0 the system has picked one.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    getsockname(impl.listener, reinterpret_cast<sockaddr*>(&address), &length);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

void HttpServer::Run() {
    Impl& impl = *impl_;
    if (impl.listener < 0) throw Error("the server is not bound to an address");
    // A Stop that came before Run is honoured without starting a thread.
    if (impl.stopping) return;
    std::vector<std::thread> workers;
    // Declared after `workers`, so it is destroyed first and joins them, also when Loop or the
    // start of a thread throws; destroying a joinable std::thread would terminate the process.
    struct Join {
        Impl& impl;
        std::vector<std::thread>& workers;
        ~Join() {
            impl.jobs.Close();  // requests not begun are dropped: their connections are closed already
            for (auto& w : workers) w.join();
        }
    } join{impl, workers};
    for (std::int32_t i = 0; i < impl.options.threads; ++i) workers.emplace_back([&impl] { impl.Work(); });
    impl.Loop();
}

void HttpServer::Stop() {
    Impl& impl = *impl_;
    // The flag is set before the wake-up, so the loop sees it on the pass the wake-up causes.
    impl.stopping = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto ignored = write(impl.wake, &one, sizeof one);
}

}  // namespace korvane
