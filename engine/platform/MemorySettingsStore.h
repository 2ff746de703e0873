#pragma once
// Stored settings kept in memory, for tests and headless runs. Counts flushes so a test can
// check that a change was saved, and can be told to fail them.
#include <functional>
#include <map>

#include "engine/platform/SettingsStore.h"

namespace eng {

class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> Get(std::string_view key) const override;
    void Set(std::string_view key, std::string value) override;
    bool Has(std::string_view key) const override;
    void Remove(std::string_view key) override;
    bool Flush() override;
    std::optional<std::string> SaveError() const override;

    // The values as of the last successful Flush, i.e. what a restart would see.
    const std::map<std::string, std::string, std::less<>>& Flushed() const { return flushed_; }
    int FlushCount() const { return flushCount_; }
    bool IsDirty() const { return dirty_; }
    void SetFailFlush(bool fail) { failFlush_ = fail; }

private:
    std::map<std::string, std::string, std::less<>> values_;
    std::map<std::string, std::string, std::less<>> flushed_;
    int flushCount_ = 0;
    bool dirty_ = false;
    bool failFlush_ = false;
    bool lastFailed_ = false;
};

}  // namespace eng
