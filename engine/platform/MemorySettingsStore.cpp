#include "engine/platform/MemorySettingsStore.h"

namespace eng {

std::optional<std::string> MemorySettingsStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettingsStore::Set(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    dirty_ = true;
}

bool MemorySettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettingsStore::Remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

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
