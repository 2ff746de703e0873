#pragma once
// The replays kept in the profile folder's replays/: the last kLastMatches matches as they were
// recorded ("match-<time>.gyroreplay", older ones removed), and the ones the player kept for
// good ("saved-<name>.gyroreplay", never removed by the game). Without a profile folder they
// live in memory only. File names are made here, never taken from a replay.
#include <filesystem>
#include <optional>
#include <string>

#include "engine/platform/FolderFiles.h"
#include "game/replay/Replay.h"

class ReplayShelf {
public:
    static constexpr size_t kLastMatches = 20;
    static constexpr const char* kFolder = "replays";
    static constexpr const char* kExtension = ".gyroreplay";

    explicit ReplayShelf(std::optional<std::filesystem::path> profileDir);
    ~ReplayShelf();

    // Keeps a finished match as the newest of the last matches; false (with `error`) when it
    // could not be written.
    bool Keep(const Replay& replay);
    // The match kept last, if any.
    const Replay* last() const { return last_ ? &*last_ : nullptr; }
    // Adds the line the match printed to the match kept last, and writes it again.
    bool SetLastReport(const nlohmann::ordered_json& line);
    // Keeps the last match for good under `name` (shown as given; the file name is made from
    // it). False when there is nothing to keep or it could not be written.
    bool SaveLast(const std::string& name);
    // The last match has been kept for good (SaveLast since the last Keep).
    bool lastSaved() const { return lastSaved_; }
    const std::string& lastSavedFile() const { return lastSavedFile_; }
    const std::string& error() const { return error_; }
    // The folder's path; empty without a profile folder.
    std::filesystem::path folder() const;

    // The file name a saved replay called `name` gets (letters, digits, '-' and '_').
    static std::string SavedFileName(const std::string& name);
    // The name shown for a match when the player keeps it without naming it.
    static std::string DefaultName(const Replay& replay);

private:
    bool Write(const std::string& file, const Replay& replay, bool createNew = false);
    void Prune();

    // Set with a profile folder; not ok (with folderError_) when replays/ could not be opened.
    std::optional<std::filesystem::path> folder_;
    eng::FolderFd dir_;
    std::string folderError_;
    std::optional<Replay> last_;
    std::string lastFile_;
    bool lastSaved_ = false;
    std::string lastSavedFile_;
    std::string error_;
};
