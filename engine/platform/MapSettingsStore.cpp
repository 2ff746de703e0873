/*
 * Answers lookups from the in-memory map and raises dirty_ when a call really alters it; clearing
 * the flag is left to the derived stores.
 */
#include "engine/platform/MapSettingsStore.h"

namespace eng {

std::optional<std::string> MapSettingsStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MapSettingsStore::Set(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        // Equal value: dirty_ keeps its state, so an earlier unsaved change still counts.
        return;
    }
    dirty_ = true;
}

bool MapSettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void MapSettingsStore::Remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

}  // namespace eng
