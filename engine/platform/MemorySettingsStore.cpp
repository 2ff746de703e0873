/*
 * Simulates saving: a successful Flush copies the values aside, a failing one leaves both the copy
 * and dirty_ untouched.
 */
#include "engine/platform/MemorySettingsStore.h"

namespace eng {

bool MemorySettingsStore::Flush() {
    ++flushCount_;
    lastFailed_ = failFlush_;
    if (failFlush_) return false;
    flushed_ = values_;
    dirty_ = false;
    return true;
}

std::optional<std::string> MemorySettingsStore::SaveError() const {
    if (!lastFailed_) return std::nullopt;
    return std::string("the store was told to fail");
}

}  // namespace eng
