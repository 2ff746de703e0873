/*
 * Keeps timed tasks in a heap under one mutex and runs them outside it, so a task may post further
 * tasks. Post and PostAt fill the heap and PopDue takes the earliest entry, for the lasting worker
 * in Run or, in manual mode, for the short-lived thread in DeliverDue. Stop ends both and discards
 * what is left.
 */
#include "engine/platform/ads/AdDispatcher.h"

#include <algorithm>
#include <chrono>

namespace eng {
namespace {

struct Later {
    template <class E>
    bool operator()(const E& a, const E& b) const {
        // Standard heaps keep the largest element in front, so the comparison is reversed: of (due
        // 2, seq 0), (1, 5) and (1, 3), the front is (1, 3).
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

AdDispatcher::AdDispatcher(bool manual, TimeSource time) : manual_(manual), time_(std::move(time)) {
    if (!time_) time_ = SteadySeconds;
    if (!manual_) worker_ = std::thread([this] { Run(); });
}

AdDispatcher::~AdDispatcher() { Stop(); }

double AdDispatcher::Now() const { return time_(); }

void AdDispatcher::Post(double delaySeconds, Task task) { PostAt(Now() + std::max(0.0, delaySeconds), std::move(task)); }

void AdDispatcher::PostAt(double due, Task task) {
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return;
        queue_.push_back({due, nextSeq_++, std::move(task)});
        std::push_heap(queue_.begin(), queue_.end(), Later{});
    }
    wake_.notify_one();
}

bool AdDispatcher::PopDue(double now, Task& out) {
    if (queue_.empty() || queue_.front().due > now) return false;
    std::pop_heap(queue_.begin(), queue_.end(), Later{});
    out = std::move(queue_.back().task);
    queue_.pop_back();
    return true;
}

int AdDispatcher::DeliverDue() {
    if (!manual_) return 0;
    int ran = 0;
    std::thread worker([this, &ran] {
        for (;;) {
            Task task;
            {
                std::lock_guard lock(mutex_);
                // The clock is read afresh for each task, so a zero-delay task posted by the
                // previous one is picked up in the same call.
                if (stopped_ || !PopDue(Now(), task)) return;
            }
            task();
            ++ran;
        }
    });
    worker.join();
    return ran;
}

void AdDispatcher::Run() {
    std::unique_lock lock(mutex_);
    while (!stopped_) {
        Task task;
        if (PopDue(Now(), task)) {
            lock.unlock();
            task();
            task = nullptr;  // captured state is released outside the lock
            lock.lock();
            continue;
        }
        // Sleep until the next task is due; a short cap keeps a custom time source honest.
        double wait = 0.05;
        // A task due in 0.02 s gives a wait of 0.02, one due in 3 s gives 0.05, and an overdue one
        // gives 0.
        if (!queue_.empty()) wait = std::clamp(queue_.front().due - Now(), 0.0, wait);
        wake_.wait_for(lock, std::chrono::duration<double>(wait));
    }
}

void AdDispatcher::Stop() {
    std::vector<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        dropped.swap(queue_);
    }
    wake_.notify_all();
    // A thread cannot join itself, so a Stop called from a task on the worker skips the join.
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) worker_.join();
    // `dropped` dies here, outside the lock: tasks may hold the last reference to their ads.
}

int AdDispatcher::PendingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size());
}

}  // namespace eng
