/*
 * Holds string settings in a map and mirrors them to one JSON file. The constructor opens the
 * folder and loads the record; Set and Remove only change the map and mark it dirty; Flush, which
 * the destructor also runs when changes are pending, writes the whole map to a temp file and
 * renames it over the record. While an unreadable record is still in place, no save goes ahead
 * until SetAside has moved it away.
 */
#include "engine/platform/FileSettingsStore.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace eng {
namespace {

constexpr const char* kTempName = "settings.json.tmp";

std::string ErrnoText(int err) { return std::generic_category().message(err); }

// write may take fewer bytes than asked, or a signal may interrupt it before it takes any, so the
// loop goes on from where it stopped. On false, errno is left for the caller to report.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads the whole file; false with errno set on failure.
bool ReadAll(int fd, std::string& out) {
    char buffer[16384];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        out.append(buffer, static_cast<size_t>(n));
    }
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// rename that never replaces an existing target.
int RenameNoReplace(int dirFd, const char* from, const char* to) {
    // The kernel checks and renames in one step here. EINVAL and ENOSYS mean that the file system
    // or kernel lacks the flag, and only then the separate check below stands in.
    if (::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::faccessat(dirFd, to, F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(dirFd, from, dirFd, to);
}

}  // namespace

FileSettingsStore::FileSettingsStore(std::filesystem::path folder) : folder_(std::move(folder)) {
    if (OpenFolder()) {
        Load();
    } else {
        // Whatever record appears there later was never read: keep it rather than replace it.
        asidePending_ = true;
    }
}

FileSettingsStore::~FileSettingsStore() {
    if (dirty_) Flush();
    if (dirFd_ >= 0) ::close(dirFd_);
}

bool FileSettingsStore::OpenFolder() {
    std::error_code ec;
    // The result in ec is not looked at: if the folder is still missing, open fails and supplies
    // the reason to log.
    std::filesystem::create_directories(folder_, ec);
    dirFd_ = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) {
        Log::ErrorF("settings: cannot open folder {}: {}", folder_.string(), ErrnoText(errno));
        return false;
    }
    return true;
}

void FileSettingsStore::Load() {
    int fd = ::openat(dirFd_, kFileName, O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) return;  // first start

    std::string text;
    std::string problem;
    if (fd < 0) {
        problem = "cannot open it: " + ErrnoText(errno);
    } else {
        if (!ReadAll(fd, text)) problem = "cannot read it: " + ErrnoText(errno);
        ::close(fd);
    }
    nlohmann::json parsed;
    if (problem.empty()) {
        // With exceptions off, bad input comes back as a discarded value. A file of 0 bytes counts
        // as bad and is set aside, while {} loads as empty settings.
        parsed = nlohmann::json::parse(text, nullptr, false);
        if (parsed.is_discarded()) problem = "it is not valid JSON";
        else if (!parsed.is_object()) problem = "it is not a JSON object";
    }
    if (!problem.empty()) {
        // The length only: the record is the player's data, not log material.
        Log::ErrorF("settings: {} ({} bytes) is unreadable, {}; starting with empty settings",
                    FilePath().string(), text.size(), problem);
        // Raised before the attempt, so if the move fails, Flush finds it still set and tries
        // again before saving.
        asidePending_ = true;
        SetAside();
        return;
    }
    for (auto& [key, value] : parsed.items()) {
        if (value.is_string()) {
            values_[key] = value.get<std::string>();
        } else {
            Log::WarningF("settings: value of \"{}\" is a {}, not a string; ignored", key, value.type_name());
        }
    }
}

bool FileSettingsStore::SetAside() {
    const std::string stamp = UtcStamp();
    // Records set aside within the same second share a stamp, so a taken name gets a suffix: none
    // at first, then -2, -3 and so on up to -999. Only a taken name is worth another round.
    for (int attempt = 1; attempt < 1000; ++attempt) {
        std::string name = std::string(kFileName) + ".corrupt-" + stamp;
        if (attempt > 1) name += "-" + std::to_string(attempt);
        if (RenameNoReplace(dirFd_, kFileName, name.c_str()) == 0) {
            ::fsync(dirFd_);
            asidePending_ = false;
            setAside_ = folder_ / name;
            Log::ErrorF("settings: the unreadable record was kept as {}", setAside_.string());
            return true;
        }
        if (errno == ENOENT) {  // gone meanwhile: nothing left to protect
            asidePending_ = false;
            return true;
        }
        if (errno != EEXIST) break;
    }
    Log::ErrorF("settings: cannot move the unreadable record aside: {}", ErrnoText(errno));
    return false;
}

std::optional<std::string> FileSettingsStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void FileSettingsStore::Set(std::string_view key, std::string value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        // An equal value leaves dirty_ alone, so setting the same thing again causes no write.
        return;
    }
    dirty_ = true;
}

bool FileSettingsStore::Has(std::string_view key) const { return values_.find(key) != values_.end(); }

void FileSettingsStore::Remove(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool FileSettingsStore::Flush() {
    if (!dirty_) return true;
    // A folder that could not be opened at start is tried again on each save.
    if (dirFd_ < 0 && !OpenFolder()) return false;
    if (asidePending_ && !SetAside()) return false;  // never replace a record we could not read

    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : values_) object[key] = value;
    std::string text;
    try {
        text = object.dump();
    } catch (const nlohmann::json::type_error&) {
        Log::Warning("settings: a value is not valid UTF-8; the bad bytes are stored as U+FFFD");
        text = object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    if (!WriteDurably(text)) return false;
    // Cleared only once the write has succeeded; after a failure the next Flush or the destructor
    // tries again.
    dirty_ = false;
    return true;
}

// The order matters: the data is synced before the rename, or a power cut could leave the record's
// name on an unfinished file. Until the rename the old record is untouched, so a failure before it
// needs only the temp file removed.
bool FileSettingsStore::WriteDurably(const std::string& text) {
    // Takes the error number as an argument because unlinkat can change errno before the message
    // is built.
    auto fail = [&](const char* step, int err, bool removeTemp) {
        if (removeTemp) ::unlinkat(dirFd_, kTempName, 0);
        Log::ErrorF("settings: saving {} failed ({}): {}", FilePath().string(), step, ErrnoText(err));
        return false;
    };
    int fd = ::openat(dirFd_, kTempName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("create", errno, false);
    // fchmod: a temp file left behind by a crash keeps its old mode under O_TRUNC.
    if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, text.data(), text.size()) || ::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        return fail("write", err, true);
    }
    if (::close(fd) != 0) return fail("close", errno, true);
    if (::renameat(dirFd_, kTempName, dirFd_, kFileName) != 0) return fail("rename", errno, true);
    // Only now is the rename itself durable; on failure the change stays pending and is retried.
    if (::fsync(dirFd_) != 0) return fail("sync folder", errno, false);
    return true;
}

}  // namespace eng
