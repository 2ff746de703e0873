/*
 * Keeps the latest match in memory and, with a profile folder, on disk. Keep starts a new latest
 * match, SetLastReport rewrites that match's file with its report, and SaveLast writes a named
 * copy that Prune leaves alone; the latter two fail until Keep has been called. All of them go
 * through Write, which counts as a success when there is no profile folder.
 */
#include "game/replay/ReplayShelf.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "game/core/Tarvo.h"

namespace {

constexpr const char* kMatchPrefix = "match-";
constexpr const char* kSavedPrefix = "saved-";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "2026-12-25T07:57:33" -> "20261225-075733"
std::string Compact(const std::string& iso) {
    std::string out;
    for (char c : iso) {
        if (std::isdigit(static_cast<unsigned char>(c))) out.push_back(c);
        else if (c == 'T') out.push_back('-');
    }
    return out;
}

}  // namespace

ReplayShelf::ReplayShelf(std::optional<std::filesystem::path> profileDir) {
    if (!profileDir) return;
    // Set before anything is opened: a folder that fails to open must make Write fail, while no
    // folder at all lets it succeed.
    folder_ = *profileDir / kFolder;
    eng::FolderFd parent = eng::FolderFd::Open(*profileDir, folderError_);
    if (parent.ok()) dir_ = eng::FolderFd::OpenSub(parent.get(), kFolder, folderError_);
    if (!dir_.ok()) Tarvo::LogError("replays folder " + folder_->string() + ": " + folderError_);
}

ReplayShelf::~ReplayShelf() = default;

std::filesystem::path ReplayShelf::folder() const { return folder_.value_or(std::filesystem::path()); }

bool ReplayShelf::Write(const std::string& file, const Replay& replay, bool createNew) {
    if (!folder_) return true;
    // Stays the reason when replays/ could not be opened.
    std::string why = folderError_;
    if (dir_.ok() && eng::folder_files::IsPlainName(file)) {
        const std::string bytes = replay.Encode();
        // A saved replay must not replace an existing file, but a match file is meant to be
        // replaced when its report arrives.
        const bool written = createNew ? eng::folder_files::CreateNew(dir_.get(), file, bytes, 0600, why)
                                       : eng::folder_files::Replace(dir_.get(), file, bytes, 0600, /*durable=*/true, why);
        if (written) return true;
    } else if (dir_.ok()) {
        why = "not a plain file name";
    }
    error_ = "the replay " + file + " could not be written: " + why;
    Tarvo::LogError(error_);
    return false;
}

bool ReplayShelf::Keep(const Replay& replay) {
    // Stored before the write, so a match that fails to reach the disk can still be passed to
    // SaveLast.
    last_ = replay;
    lastSaved_ = false;
    lastSavedFile_.clear();
    char micros[8];
    // The second modulo keeps a time before the epoch in range: -1 gives 999999. Six padded digits
    // keep the names in time order within a second.
    std::snprintf(micros, sizeof micros, "%06lld", static_cast<long long>(((replay.playedAtMicros % 1000000) + 1000000) % 1000000));
    lastFile_ = std::string(kMatchPrefix) + Compact(replay.playedAt) + "-" + micros + kExtension;
    if (!Write(lastFile_, replay)) return false;
    Prune();
    return true;
}

bool ReplayShelf::SetLastReport(const nlohmann::ordered_json& line) {
    if (!last_) return false;
    last_->report = line;
    return Write(lastFile_, *last_);
}

void ReplayShelf::Prune() {
    if (!dir_.ok()) return;
    std::vector<std::string> matches;
    for (const std::string& n : eng::folder_files::List(dir_.get()))
        if (StartsWith(n, kMatchPrefix) && EndsWith(n, kExtension)) matches.push_back(n);
    // The names sort by the time of play.
    std::sort(matches.begin(), matches.end());
    // Adding on the left avoids an unsigned wrap with few files. With 22 matches, indexes 0 and 1,
    // the oldest, are removed.
    for (size_t i = 0; i + kLastMatches < matches.size(); ++i) eng::folder_files::Remove(dir_.get(), matches[i]);
}

// Separators collapse into one dash: "Level 3 #1 2026-12-25 07:57" gives
// "saved-Level-3-1-2026-12-25-07-57.gyroreplay". Different names can therefore share a file name,
// which SaveLast resolves with a number.
std::string ReplayShelf::SavedFileName(const std::string& name) {
    std::string slug;
    for (unsigned char c : name) {
        if (std::isalnum(c) || c == '-' || c == '_') slug.push_back(static_cast<char>(c));
        else if ((c == ' ' || c == '.' || c == '#' || c == ':' || c == '/' || c == '\\') && !slug.empty() &&
                 slug.back() != '-')
            slug.push_back('-');
        if (slug.size() >= 48) break;
    }
    while (!slug.empty() && slug.back() == '-') slug.pop_back();
    // Reached when the name had no usable character.
    if (slug.empty()) slug = "replay";
    return kSavedPrefix + slug + kExtension;
}

std::string ReplayShelf::DefaultName(const Replay& r) {
    std::string name = "Level " + std::to_string(r.level);
    // The report may be null or lack a rank. The key must be known to exist before the const
    // operator[] below.
    if (r.report.is_object() && r.report.contains("rank") && r.report["rank"].is_number_integer())
        name += " #" + std::to_string(r.report["rank"].get<int>());
    // Drops the seconds: "2026-12-25T07:57:33" ends up as "2026-12-25 07:57".
    std::string when = r.playedAt.substr(0, 16);
    std::replace(when.begin(), when.end(), 'T', ' ');
    return name + " " + when;
}

bool ReplayShelf::SaveLast(const std::string& given) {
    if (!last_) return false;
    // Works on a copy, so a failed write leaves the last match's name and saved state as they
    // were.
    Replay kept = *last_;
    std::string name;
    for (unsigned char c : given)
        if (c >= 0x20 && name.size() < 64) name.push_back(static_cast<char>(c));
    kept.name = name.empty() ? DefaultName(kept) : name;
    std::string file = SavedFileName(kept.name);
    if (dir_.ok()) {
        // Never over another saved replay: a second one of the same name gets a number.
        const std::string stem = file.substr(0, file.size() - std::string(kExtension).size());
        for (int n = 2; eng::folder_files::Exists(dir_.get(), file); ++n) file = stem + "-" + std::to_string(n) + kExtension;
    }
    // Created new: should something appear under the name meanwhile, it is left alone.
    if (!Write(file, kept, /*createNew=*/true)) return false;
    last_->name = kept.name;
    lastSaved_ = true;
    lastSavedFile_ = file;
    return true;
}
