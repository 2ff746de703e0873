#pragma once
// Stored settings in the browser: settings.json (a JSON object of key to string) in a folder
// that the page mounts on IndexedDB and loads before the game starts. Flush writes the whole
// record to a temporary file and renames it over the old one, then syncs the folder to
// IndexedDB; the folder is synced again whenever the page is hidden. A record that cannot be
// read at start is kept aside as settings.json.corrupt-<time> and never overwritten.
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/MapSettingsStore.h"

namespace eng {

class BrowserSettingsStore : public MapSettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    explicit BrowserSettingsStore(std::filesystem::path folder);
    ~BrowserSettingsStore() override;  // flushes pending changes
    BrowserSettingsStore(const BrowserSettingsStore&) = delete;
    BrowserSettingsStore& operator=(const BrowserSettingsStore&) = delete;

    bool Flush() override;

private:
    void Load();
    bool Write(const std::string& text);

    std::filesystem::path folder_;
    int visibilityListener_ = 0;
};

}  // namespace eng
