#pragma once
// Stored settings in one file, settings.json (a JSON object of key to string) in the profile
// folder. Every write replaces the file atomically and durably (a new temp file of a unique name,
// fdatasync, rename, fsync of the folder), so a crash or power cut at any instant leaves the last
// good record. Writes happen on a writer thread of the store's own: Commit hands it a copy of the
// values and returns at once, without taking a lock the writer may hold (several commits before it
// wakes make one write); the writer turns the newest copy into text and writes it. Flush waits for
// the write. A record that cannot be read at start, or holds values the store cannot use, is kept
// aside as settings.json.corrupt-<time> and never overwritten. Files are never opened through a
// symbolic link (see FolderFiles.h).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <semaphore>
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

    // What Commit hands over: the values as they stood, and the commit's number.
    struct Snapshot {
        SettingsValues values;
        uint64_t generation = 0;
        Snapshot* nextSpent = nullptr;
    };
    void FreeSpent();

    std::filesystem::path folder_;

    FolderFd dir_;               // kept open: files are opened relative to it
    bool asidePending_ = false;  // an unreadable record is still in place and must not be replaced
    std::optional<std::string> copyPending_;  // a record with unusable values, to be copied aside

    // The hand-over never blocks the committing thread: the newest snapshot not yet taken sits in
    // one atomic slot (a newer commit swaps an older one out), and a semaphore wakes the writer.
    // A mutex would let a writer that is descheduled while holding it stall the game's frame.
    std::atomic<Snapshot*> pending_{nullptr};
    // Written snapshots go back to the committing thread to be freed there: freeing another
    // thread's allocation takes its allocator arena's lock, which a descheduled writer would hold.
    std::atomic<Snapshot*> spent_{nullptr};
    std::counting_semaphore<> wake_{0};
    std::atomic<uint64_t> submitted_{0};  // snapshots handed over
    std::atomic<bool> stop_{false};
    std::atomic<bool> failed_{false};     // error_ is set: SaveError without the lock when clear

    // The writer's results, for Flush and the counters (these may wait).
    mutable std::mutex mutex_;
    std::condition_variable done_;
    uint64_t finished_ = 0;               // the newest snapshot whose write ended
    uint64_t written_ = 0;                // the newest snapshot written successfully
    uint64_t writes_ = 0;
    std::optional<std::string> error_;    // why the newest finished write failed
    std::filesystem::path setAside_;
    std::thread writer_;
};

}  // namespace eng
