/*
 * Draws the status line from a thread of its own, which exists only when stderr is a terminal; the
 * destructor sets stop_ under the mutex, wakes that thread and joins it, so no status output
 * follows destruction.
 */
#include "Progress.hpp"

#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace korvane::cli {

Progress::Progress(std::string task, int total)
    : task_(std::move(task)), total_(total), active_(isatty(STDERR_FILENO) == 1) {
    if (active_) thread_ = std::thread([this] { Run(); });
}

Progress::~Progress() {
    if (!active_) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void Progress::Run() {
    using namespace std::chrono;
    const auto start = steady_clock::now();
    bool shown = false;
    std::unique_lock lock(mutex_);
    // The first line appears after one second; then it is refreshed twice a second.
    auto next = start + seconds(1);
    while (!wake_.wait_until(lock, next, [this] { return stop_; })) {
        const double elapsed = duration<double>(steady_clock::now() - start).count();
        if (total_ > 0)
            std::fprintf(stderr, "\rkorvane: %s... %d/%d (%.0f s)", task_.c_str(), done_.load(), total_, elapsed);
        else
            std::fprintf(stderr, "\rkorvane: %s... %.0f s", task_.c_str(), elapsed);
        std::fflush(stderr);
        shown = true;
        // Adding to the old deadline, not to the current time, keeps the redraws due at 1.0, 1.5,
        // 2.0 s and so on without drift.
        next += milliseconds(500);
    }
    if (shown) {
        std::fputs("\r\x1b[K", stderr);
        std::fflush(stderr);
    }
}

}  // namespace korvane::cli
