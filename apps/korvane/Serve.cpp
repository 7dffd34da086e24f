// The local web server: the selection page and its JSON API over one catalogue, until interrupted.

#include "Cli.hpp"

#include "web/WebServer.hpp"

#include "korvane/korvane.hpp"

#include <pthread.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <thread>

namespace korvane::cli {

namespace {

struct ServeArgs {
    std::string bind = "127.0.0.1", port = "8080", threads, units, prices, projects;
    std::vector<std::string> hosts;
};

bool IsLoopback(const std::string& address) {
    return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0;
}

void RunServe(Context& ctx, const ServeArgs& a) {
    sServeOptions options;
    options.bind = a.bind;
    options.hosts = a.hosts;
    options.port = ParseInt(a.port, "--port");
    if (options.port < 0 || options.port > 65535) throw UserError("--port: expected 0 to 65535 (0 for any free port)");
    if (!a.threads.empty()) {
        options.threads = ParseInt(a.threads, "--threads");
        if (options.threads < 1 || options.threads > 256) throw UserError("--threads: expected 1 to 256");
        options.renders = options.threads;  // pictures are drawn side by side as the requests are answered
    }
    // The page starts in the user's default units.
    // The built-in ones otherwise: a project item the page adds keeps its units as `project item add` does.
    if (!a.units.empty())
        LoadUnits(a.units);
    else
        DefaultUnits::Reset();
    if (!a.prices.empty()) {
        try {
            options.prices = PriceList::Read(a.prices);
        } catch (const Error& e) {
            throw UserError(std::string("--prices: ") + e.what());
        }
    }
    if (!a.projects.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(a.projects, ec))
            throw UserError("--projects: " + Quoted(a.projects) + " is not a folder");
        // Requests name projects, never paths: every name is taken inside this one folder.
        options.projects = std::filesystem::absolute(a.projects).lexically_normal().string();
    }
    // The server only reads the catalogue: it is opened read-only before anything touches it.
    SqlQuery::bReadOnly = true;
    options.catalogue = ctx.OpenCatalogue();

    // SIGINT and SIGTERM are taken by one thread, which stops the server; every other thread, the request
    // threads included, inherits the blocked mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    WebServer server(options);
    std::int32_t port = 0;
    try {
        port = server.Bind();
    } catch (const Error& e) {
        throw UserError(e.what());
    }
    std::thread waiter([&server, &stopSignals] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    const std::string host = a.bind.find(':') != std::string::npos ? "[" + a.bind + "]" : a.bind;
    std::cout << "serving " << options.catalogue << " at http://" << host << ':' << port << "/ (Ctrl-C to stop)"
              << std::endl;
    if (!IsLoopback(a.bind))
        std::cerr << "korvane: note: listening on " << a.bind << ": anyone who can reach this machine can use the page"
                  << std::endl;
    // Behind a wildcard address the machine's own names are unknown: requests by them are refused unless named.
    if ((a.bind == "0.0.0.0" || a.bind == "::") && a.hosts.empty())
        std::cerr << "korvane: note: only requests to localhost are answered; name this machine with --allow-host"
                  << std::endl;
    server.Run();
    // Run returned without a signal (it cannot, short of a failure): wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    std::cout << "stopped" << std::endl;
}

}  // namespace

void AddServeCommand(CLI::App& app, Context& ctx) {
    auto* cmd = app.add_subcommand("serve", "serve the selection page and its JSON API on this machine");
    auto a = std::make_shared<ServeArgs>();
    cmd->add_option("--bind", a->bind, "address to listen on (default 127.0.0.1: this machine only)");
    cmd->add_option("--port", a->port, "TCP port (default 8080; 0 for any free port)");
    cmd->add_option("--threads", a->threads, "requests answered and pictures drawn at once (default: one per core)");
    cmd->add_option("--allow-host", a->hosts,
                    "another name the page may be reached by, e.g. pumps.example.com (repeatable; the loopback "
                    "names and the --bind address are always answered)");
    cmd->add_option("--prices", a->prices,
                    "price list (see docs/formats.md) for the cost ranking and compare of the page's API");
    cmd->add_option("--projects", a->projects,
                    "folder of project files the page may create and change (default: none, the page is read-only)");
    cmd->add_option("--units", a->units, "default-units file whose units the page starts in (default: m3/h, m, kw)");
    cmd->footer(
        "Opens the catalogue read-only and serves until interrupted (Ctrl-C or SIGTERM).\n"
        "The page is at the address printed; docs/web.md describes the API.");
    OnRun(*cmd, ctx, [a, &ctx] { RunServe(ctx, *a); });
}

}  // namespace korvane::cli
