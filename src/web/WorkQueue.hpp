#pragma once

// A queue of work that threads wait on until it is closed.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

namespace korvane {

template <class T>
class WorkQueue {
public:
    // Adds `item` when `admit` (given the waiting items, which it may prune) agrees and the queue is open.
    template <class Admit>
    bool Push(T item, Admit&& admit) {
        {
            std::lock_guard lock(mutex_);
            if (bClosed_ || !admit(items_)) return false;
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
        return true;
    }

    bool Push(T item) {
        return Push(std::move(item), [](const std::deque<T>&) { return true; });
    }

    // The next item, waiting for one; none once the queue is closed.
    std::optional<T> Pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return bClosed_ || !items_.empty(); });
        if (bClosed_) return std::nullopt;
        T item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    // Closes the queue and wakes every thread waiting on it; returns the items that were waiting.
    std::deque<T> Close() {
        std::deque<T> left;
        {
            std::lock_guard lock(mutex_);
            bClosed_ = true;
            left.swap(items_);
        }
        ready_.notify_all();
        return left;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<T> items_;
    bool bClosed_ = false;
};

}  // namespace korvane
