#pragma once
// What the clashes of one match looked like, kept for balance runs and tests: for every clash a
// gyro handled, the game time, which gyro, its spin power just before the clash took it, and
// whether that gyro is a boss (bosses stay at full spin, so their figures say nothing).
#include <cstdint>
#include <vector>

class ClashLog {
public:
    struct Entry {
        double time = 0.0;     // game seconds
        uintptr_t gyro = 0;    // identifies the gyro within the match
        float spin = 0.0f;     // spin power at the moment of the clash, 0..1
        bool boss = false;
    };

    void Clear() { entries_.clear(); }
    void Add(const Entry& e) { entries_.push_back(e); }
    const std::vector<Entry>& entries() const { return entries_; }

    // Seconds between two consecutive clashes of the same non-boss gyro, every gyro pooled.
    std::vector<float> NonBossGaps() const;
    // Spin power at each clash of a non-boss gyro.
    std::vector<float> NonBossSpins() const;

private:
    std::vector<Entry> entries_;
};
