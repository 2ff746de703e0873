#pragma once
// The callback thread of the local ad network. Like a real ad SDK it hands every result back on
// a thread of its own, at the moment the result is due (load latency, video length).
//
// Two modes:
//  - threaded: one worker thread runs each task when its time has come;
//  - manual (tests): tasks wait until DeliverDue(), which runs every task due by then on a
//    fresh worker thread and joins it, so a test sees worker-thread callbacks deterministically.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace eng {

class AdDispatcher {
public:
    // Monotonic seconds. Empty: the steady clock.
    using TimeSource = std::function<double()>;
    using Task = std::function<void()>;

    AdDispatcher(bool manual, TimeSource time);
    ~AdDispatcher();  // Stop()
    AdDispatcher(const AdDispatcher&) = delete;
    AdDispatcher& operator=(const AdDispatcher&) = delete;

    double Now() const;
    // Runs task on the worker once delaySeconds have passed. Safe from any thread; dropped after Stop.
    void Post(double delaySeconds, Task task);
    // Runs task on the worker at time `due` (of Now()); tasks due at the same time run in posting order.
    void PostAt(double due, Task task);
    // Manual mode: runs the tasks due now (and those they post that are due as well) on a worker
    // thread, in due order, and returns when they have run. Returns how many ran.
    int DeliverDue();
    // Joins the worker; tasks not yet run are dropped.
    void Stop();
    int PendingCount() const;
    bool manual() const { return manual_; }

private:
    struct Entry {
        double due;
        uint64_t seq;
        Task task;
    };
    bool PopDue(double now, Task& out);  // caller holds mutex_
    void Run();

    const bool manual_;
    TimeSource time_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Entry> queue_;  // a heap ordered by (due, seq)
    uint64_t nextSeq_ = 0;
    bool stopped_ = false;
    std::thread worker_;
};

}  // namespace eng
