#pragma once
// Stored settings in one file, settings.json (a JSON object of key to string) in the profile
// folder. Flush replaces the file atomically and durably (temp file, fdatasync, rename, fsync
// of the folder), so a crash or power cut at any instant leaves the last good record. A record
// that cannot be read at start is kept aside as settings.json.corrupt-<time> and never
// overwritten; the store then starts empty.
#include <filesystem>
#include <functional>
#include <map>

#include "engine/platform/SettingsStore.h"

namespace eng {

class FileSettingsStore : public SettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // Creates the folder when missing and loads the file. Never throws; problems are logged.
    explicit FileSettingsStore(std::filesystem::path folder);
    ~FileSettingsStore() override;  // flushes pending changes
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    std::optional<std::string> Get(std::string_view key) const override;
    void Set(std::string_view key, std::string value) override;
    bool Has(std::string_view key) const override;
    void Remove(std::string_view key) override;
    bool Flush() override;

    std::filesystem::path FilePath() const { return folder_ / kFileName; }
    bool IsDirty() const { return dirty_; }
    // Where an unreadable record found at start was moved; empty when there was none.
    const std::filesystem::path& SetAsidePath() const { return setAside_; }

private:
    bool OpenFolder();
    void Load();
    bool SetAside();
    bool WriteDurably(const std::string& text);

    std::filesystem::path folder_;
    int dirFd_ = -1;  // kept open: the folder is fsynced after every rename
    std::map<std::string, std::string, std::less<>> values_;
    bool dirty_ = false;
    bool asidePending_ = false;  // an unreadable record is still in place and must not be replaced
    std::filesystem::path setAside_;
};

}  // namespace eng
