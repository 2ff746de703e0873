/*
 * Turns SDL's performance counter into frame deltas, waits out the rest of each frame and
 * summarises recent timings. The caller brackets a frame: BeginFrame stamps the start in
 * lastBegin_, then WaitForNextFrame or EndFrame records the work done since that stamp. With a
 * positive target the wait moves deadline_ on by one period per frame, so small oversleeps do not
 * add up. Stats sorts copies of the two sample queues on demand.
 */
#include "engine/app/FramePacer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

FramePacer::FramePacer() : frequency_(static_cast<double>(SDL_GetPerformanceFrequency())) {}

double FramePacer::Now() const { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency_; }

float FramePacer::BeginFrame(int targetFps, float maxDelta) {
    double now = Now();
    double target = targetFps > 0 ? 1.0 / targetFps : 1.0 / 60.0;
    double dt = target;
    if (lastBegin_ >= 0.0) {
        dt = now - lastBegin_;
        Record(dt);
    }
    lastBegin_ = now;
    if (deadline_ < 0.0) deadline_ = now;
    // Only the returned delta is capped. Record has already stored the raw interval, so a long
    // stall still shows in the statistics.
    return static_cast<float>(std::clamp(dt, 0.0, static_cast<double>(maxDelta)));
}

void FramePacer::WaitForNextFrame(int targetFps) {
    if (targetFps <= 0) {
        deadline_ = -1.0;
        return;
    }
    ++waits_;
    const double period = 1.0 / targetFps;
    double now = Now();
    if (lastBegin_ >= 0.0) RecordWork(now - lastBegin_);
    // At 50 fps the period is 0.02 s: a deadline of 1.000 becomes 1.020, and if it is already
    // 1.050 the timeline restarts there, with no wait.
    deadline_ += period;
    // More than a frame late: start a new timeline instead of rushing to catch up.
    if (deadline_ < now - period) deadline_ = now;
    double remaining = deadline_ - now;
    // SDL_Delay sleeps at least as long as asked (often a little more): leave it a margin.
    const double spinTail = 0.002;
    // With 10 ms remaining this sleeps 8 ms, and the loop below spins out the rest.
    if (remaining > spinTail) SDL_Delay(static_cast<Uint32>((remaining - spinTail) * 1000.0));
    while (Now() < deadline_) {
    }
}

void FramePacer::EndFrame() {
    if (lastBegin_ >= 0.0) RecordWork(Now() - lastBegin_);
}

void FramePacer::Reset() {
    lastBegin_ = -1.0;
    deadline_ = -1.0;
}

void FramePacer::Record(double seconds) {
    intervals_.push_back(seconds);
    if (intervals_.size() > kKept) intervals_.pop_front();
}

void FramePacer::RecordWork(double seconds) {
    work_.push_back(seconds);
    if (work_.size() > kKept) work_.pop_front();
}

namespace {
std::vector<double> SortedMs(const std::deque<double>& d) {
    std::vector<double> v(d.begin(), d.end());
    for (double& x : v) x *= 1000.0;
    std::sort(v.begin(), v.end());
    return v;
}
// Nearest-rank percentile of sorted values.
double Percentile(const std::vector<double>& v, double q) {
    // For 150 samples and q = 0.99 the rank is ceil(148.5) = 149, so index 148. The vector must
    // not be empty.
    size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(v.size())));
    return v[std::clamp<size_t>(rank, 1, v.size()) - 1];
}
double Median(const std::vector<double>& v) {
    return v.size() % 2 ? v[v.size() / 2] : 0.5 * (v[v.size() / 2 - 1] + v[v.size() / 2]);
}
}  // namespace

FrameStats FramePacer::Stats(int targetFps) const {
    FrameStats s;
    s.targetMs = targetFps > 0 ? 1000.0 / targetFps : 0.0;
    s.intervals = intervals_.size();
    // Tested apart from the intervals: after the first frame there can be a work sample but no
    // interval yet.
    if (!work_.empty()) {
        std::vector<double> w = SortedMs(work_);
        s.workMedianMs = Median(w);
        s.workP99Ms = Percentile(w, 0.99);
    }
    if (intervals_.empty()) return s;
    std::vector<double> v = SortedMs(intervals_);
    double sum = 0.0;
    for (double x : v) sum += x;
    s.meanMs = sum / static_cast<double>(v.size());
    double var = 0.0;
    for (double x : v) var += (x - s.meanMs) * (x - s.meanMs);
    s.jitterMs = std::sqrt(var / static_cast<double>(v.size()));
    s.medianMs = Median(v);
    s.p99Ms = Percentile(v, 0.99);
    s.minMs = v.front();
    s.maxMs = v.back();
    return s;
}

}  // namespace eng
