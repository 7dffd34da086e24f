#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace korvane::cli {

// Shows "korvane: <task>... " with elapsed seconds (and a count when one is set) on stderr while a
// long operation runs, but only when stderr is a terminal and only after the first second, so
// quick commands and redirected runs print nothing.
class Progress {
public:
    explicit Progress(std::string task, int total = 0);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Number of items done so far (shown as done/total when a total was given).
    void Set(int done) { done_ = done; }

private:
    void Run();

    std::string task_;
    int total_;
    std::atomic<int> done_{0};
    bool active_;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
};

}  // namespace korvane::cli
