#pragma once
// Stored settings in one file, settings.json (a JSON object of key to string) in the profile
// folder. Every write replaces the file atomically and durably (a new temp file of a unique name,
// fdatasync, rename, fsync of the folder), so a crash or power cut at any instant leaves the last
// good record. Writes happen on a writer thread of the store's own: Commit hands it the newest
// snapshot and returns at once (several commits before it wakes make one write); Flush waits for
// the write. A record that cannot be read at start, or holds values the store cannot use, is kept
// aside as settings.json.corrupt-<time> and never overwritten. Files are never opened through a
// symbolic link (see FolderFiles.h).
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/platform/FolderFiles.h"
#include "engine/platform/MapSettingsStore.h"

namespace eng {

class FileSettingsStore : public MapSettingsStore {
public:
    static constexpr const char* kFileName = "settings.json";

    // Creates the folder when missing and loads the file. Never throws; problems are logged.
    explicit FileSettingsStore(std::filesystem::path folder);
    ~FileSettingsStore() override;  // writes pending changes, then stops the writer
    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    bool Flush() override;
    void Commit() override;
    std::optional<std::string> SaveError() const override;

    std::filesystem::path FilePath() const { return folder_ / kFileName; }
    // Where a record found at start was kept aside; empty when there was none.
    std::filesystem::path SetAsidePath() const;
    // Snapshots written so far (each commit that reached the disk, merged ones count once).
    uint64_t WriteCount() const;
    // Each Commit that handed a snapshot over numbers it (1, 2, ...); the newest number whose
    // snapshot (or a newer one) is on disk. What a caller may report as stored.
    uint64_t CommittedGeneration() const;
    uint64_t WrittenGeneration() const;

private:
    bool OpenFolder();
    void Load();
    // Writer-thread side: everything that touches the disk after the start.
    bool SetAside();
    bool KeepCopy();
    bool WriteSnapshot(const std::string& text, std::string& error);
    void WriterLoop();
    std::string Serialize() const;

    std::filesystem::path folder_;

    FolderFd dir_;               // kept open: files are opened relative to it
    bool asidePending_ = false;  // an unreadable record is still in place and must not be replaced
    std::optional<std::string> copyPending_;  // a record with unusable values, to be copied aside

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::optional<std::string> pending_;  // the newest snapshot not yet taken by the writer
    uint64_t submitted_ = 0;              // snapshots handed over
    uint64_t finished_ = 0;               // the newest snapshot whose write ended
    uint64_t written_ = 0;                // the newest snapshot written successfully
    uint64_t writes_ = 0;
    std::optional<std::string> error_;    // why the newest finished write failed
    std::filesystem::path setAside_;
    bool stop_ = false;
    std::thread writer_;
};

}  // namespace eng
