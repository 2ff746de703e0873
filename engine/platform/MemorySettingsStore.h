#pragma once
// Stored settings kept in memory, for tests and headless runs. Counts flushes so a test can
// check that a change was saved, and can be told to fail them.
#include "engine/platform/MapSettingsStore.h"

namespace eng {

class MemorySettingsStore : public MapSettingsStore {
public:
    bool Flush() override;
    std::optional<std::string> SaveError() const override;

    // The values as of the last successful Flush, i.e. what a restart would see.
    const SettingsValues& Flushed() const { return flushed_; }
    int FlushCount() const { return flushCount_; }
    void SetFailFlush(bool fail) { failFlush_ = fail; }

private:
    SettingsValues flushed_;
    int flushCount_ = 0;
    bool failFlush_ = false;
    bool lastFailed_ = false;
};

}  // namespace eng
