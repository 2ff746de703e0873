#pragma once
// Stored settings held whole in memory as a map of strings and written out as one record (the
// settings file, the browser's storage, the in-memory stand-in). A change is one that alters
// the map: setting a key to the value it has changes nothing.
#include "engine/platform/SettingsRecord.h"
#include "engine/platform/SettingsStore.h"

namespace eng {

class MapSettingsStore : public SettingsStore {
public:
    std::optional<std::string> Get(std::string_view key) const override;
    void Set(std::string_view key, std::string value) override;
    bool Has(std::string_view key) const override;
    void Remove(std::string_view key) override;

    // Changes not yet written (or handed to the writer).
    bool IsDirty() const { return dirty_; }

protected:
    SettingsValues values_;
    bool dirty_ = false;
};

}  // namespace eng
