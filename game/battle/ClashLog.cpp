/*
 * Works out balance figures from the recorded clashes, leaving bosses out.
 */
#include "game/battle/ClashLog.h"

#include <unordered_map>

// Entries must be in time order. One gyro's clashes at 2, 5 and 9 seconds give gaps of 3 and 4;
// its first clash gives none.
std::vector<float> ClashLog::NonBossGaps() const {
    std::vector<float> gaps;
    std::unordered_map<uintptr_t, double> last;
    for (const Entry& e : entries_) {
        if (e.boss) continue;
        auto it = last.find(e.gyro);
        if (it != last.end()) gaps.push_back(static_cast<float>(e.time - it->second));
        last[e.gyro] = e.time;
    }
    return gaps;
}

std::vector<float> ClashLog::NonBossSpins() const {
    std::vector<float> spins;
    for (const Entry& e : entries_)
        if (!e.boss) spins.push_back(e.spin);
    return spins;
}
