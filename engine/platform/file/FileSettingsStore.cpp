/*
 * Keeps settings as one record file in a profile folder, loaded on construction and saved by a
 * background thread. Commit serialises the values and hands over a snapshot under the mutex; the
 * writer takes the newest one, writes it unlocked, and publishes the outcome for Flush to wait on.
 * Generation numbers tie the two sides together. A record that could not be fully used is moved or
 * copied aside before it is replaced, and while that fails, no save goes through.
 */
#include "engine/platform/file/FileSettingsStore.h"

#include <cerrno>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/SettingsRecord.h"

namespace eng {
namespace {

namespace ff = folder_files;

// With stamp S, attempt 1 gives the file name plus ".corrupt-S" and attempt 2 ".corrupt-S-2".
std::string AsideName(const std::string& stamp, int attempt) {
    std::string name = std::string(FileSettingsStore::kFileName) + ".corrupt-" + stamp;
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name;
}

// rename that never replaces an existing target.
int RenameNoReplace(int dirFd, const char* from, const char* to) {
    if (::renameat2(dirFd, from, dirFd, to, RENAME_NOREPLACE) == 0) return 0;
    // EINVAL means the filesystem lacks the flag, ENOSYS that the kernel lacks the call; other
    // errors are real results, EEXIST among them.
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A link counts as taken even when its target is missing. EEXIST is set by hand so that
    // SetAside moves on to the next name, as after renameat2.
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
    // Started last: Load has used the folder and the pending flags without a lock, and from here
    // on the writer owns them.
    writer_ = std::thread([this] { WriterLoop(); });
}

FileSettingsStore::~FileSettingsStore() {
    // A snapshot already committed needs no flush here: the writer leaves its loop only once
    // nothing is pending.
    if (dirty_) Flush();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    writer_.join();
}

bool FileSettingsStore::OpenFolder() {
    std::string error;
    dir_ = FolderFd::Open(folder_, error);
    if (!dir_.ok()) Log::ErrorF("settings: cannot open the profile folder {}", error);
    return dir_.ok();
}

// The temp file of a write cut short by a crash: ours by its name ("<file>.tmp-<pid>-..."), and
// its process is gone. A live process may be writing it.
static bool IsStaleTemp(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    long pid = 0;
    // A non-digit before the dash means the name is not ours, and the bound stops the sum before
    // it can overflow. No digits leaves pid 0, which is rejected below.
    for (char ch : name.substr(0, name.find('-'))) {
        if (ch < '0' || ch > '9' || pid > 1 << 22) return false;
        pid = pid * 10 + (ch - '0');
    }
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 only probes. ESRCH alone proves the process gone; EPERM means it exists under
    // another user.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Only regular files go; unlinkat removes a link itself, never its target.
static void RemoveStaleTemps(int dirFd) {
    const std::string prefix = std::string(FileSettingsStore::kFileName) + ".tmp-";
    // closedir closes the descriptor it was given, so the scan works on a duplicate and dirFd
    // stays usable.
    const int fd = ::dup(dirFd);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) ::close(fd);
        return;
    }
    while (dirent* e = ::readdir(dir)) {
        if (e->d_type == DT_REG && IsStaleTemp(e->d_name, prefix)) ::unlinkat(dirFd, e->d_name, 0);
    }
    ::closedir(dir);
}

void FileSettingsStore::Load() {
    RemoveStaleTemps(dir_.get());
    std::string text;
    std::string problem;
    bool missing = false;
    if (!ff::Read(dir_.get(), kFileName, text, missing, problem)) {
        if (missing) return;  // first start
    }
    SettingsRecordRead record;
    if (problem.empty()) {
        record = ReadSettingsRecord(text);
        problem = record.problem;
    }
    if (!problem.empty()) {
        // The length only: the record is the player's data, not log material.
        Log::ErrorF("settings: {} ({} bytes) is unreadable ({}); starting with empty settings",
                    FilePath().string(), text.size(), problem);
        asidePending_ = true;
        // A failure is not fatal: asidePending_ stays set and WriteSnapshot tries again before the
        // first save.
        SetAside();
        return;
    }
    values_ = std::move(record.values);
    for (const auto& [key, type] : record.notStrings)
        Log::WarningF("settings: value of \"{}\" is a {}, not a string; ignored", key, type);
    // The first write drops what could not be used: keep the record as found beside it first.
    if (!record.notStrings.empty()) {
        copyPending_ = std::move(text);
        KeepCopy();
    }
}

bool FileSettingsStore::SetAside() {
    const std::string stamp = SettingsRecordStamp();
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string name = AsideName(stamp, attempt);
        if (RenameNoReplace(dir_.get(), kFileName, name.c_str()) == 0) {
            ::fsync(dir_.get());
            asidePending_ = false;
            {
                std::lock_guard lock(mutex_);
                setAside_ = folder_ / name;
            }
            Log::ErrorF("settings: the unreadable record was kept as {}", (folder_ / name).string());
            return true;
        }
        if (errno == ENOENT) {  // gone meanwhile: nothing left to protect
            asidePending_ = false;
            return true;
        }
        // Only a taken name is worth another attempt; the other errors would repeat under any
        // name.
        if (errno != EEXIST) break;
    }
    Log::ErrorF("settings: cannot move the unreadable record aside: {}", std::generic_category().message(errno));
    return false;
}

// Unlike SetAside, this leaves the record in place until the next save replaces it, since its
// string values are in use.
bool FileSettingsStore::KeepCopy() {
    const std::string stamp = SettingsRecordStamp();
    std::string error;
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const std::string name = AsideName(stamp, attempt);
        if (ff::CreateNew(dir_.get(), name, *copyPending_, 0600, error)) {
            ::fsync(dir_.get());
            copyPending_.reset();
            {
                std::lock_guard lock(mutex_);
                setAside_ = folder_ / name;
            }
            Log::WarningF("settings: the record as found was kept as {}", (folder_ / name).string());
            return true;
        }
        if (errno != EEXIST) break;
    }
    Log::ErrorF("settings: cannot keep a copy of the record as found: {}", error);
    return false;
}

std::filesystem::path FileSettingsStore::SetAsidePath() const {
    std::lock_guard lock(mutex_);
    return setAside_;
}

uint64_t FileSettingsStore::WriteCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
}

uint64_t FileSettingsStore::CommittedGeneration() const {
    std::lock_guard lock(mutex_);
    return submitted_;
}

uint64_t FileSettingsStore::WrittenGeneration() const {
    std::lock_guard lock(mutex_);
    return written_;
}

std::string FileSettingsStore::Serialize() const { return WriteSettingsRecord(values_); }

void FileSettingsStore::Commit() {
    // After a failed save the values are submitted again even if unchanged, so an error does not
    // stick.
    if (!dirty_ && !SaveError()) return;
    std::string text = Serialize();
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(text);  // an older snapshot not yet taken is simply replaced
        ++submitted_;
    }
    dirty_ = false;
    wake_.notify_one();
}

// Waits for earlier commits too, even when nothing is dirty now.
bool FileSettingsStore::Flush() {
    Commit();
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return finished_ >= submitted_; });
    if (!error_) return true;
    dirty_ = true;  // kept pending: the next flush tries again
    return false;
}

std::optional<std::string> FileSettingsStore::SaveError() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void FileSettingsStore::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
        if (!pending_) return;  // stopping with nothing left to write
        std::string text = std::move(*pending_);
        pending_.reset();
        // Taken together with the text under the lock, so it names the newest commit. If 5, 6 and
        // 7 were committed during one write, only 7 is written, and finishing it also satisfies
        // waiters for 5 and 6.
        const uint64_t generation = submitted_;
        lock.unlock();
        std::string error;
        const bool ok = WriteSnapshot(text, error);
        lock.lock();
        // Advances on failure too, or Flush would wait for ever; written_ moves on success only.
        // If 3 fails after 2 was saved, finished_ is 3 and written_ is 2.
        finished_ = generation;
        if (ok) {
            ++writes_;
            written_ = generation;
            error_.reset();
        } else {
            error_ = error;
        }
        done_.notify_all();
    }
}

bool FileSettingsStore::WriteSnapshot(const std::string& text, std::string& error) {
    // A folder that could not be opened at construction is tried again at each save.
    if (!dir_.ok() && !OpenFolder()) {
        error = "cannot open the profile folder " + folder_.string();
        return false;
    }
    // Never replace a record we could not read, nor drop values before a copy is kept.
    if (asidePending_ && !SetAside()) {
        error = "the unreadable record could not be moved aside";
        return false;
    }
    if (copyPending_ && !KeepCopy()) {
        error = "the record as found could not be kept aside";
        return false;
    }
    if (ff::Replace(dir_.get(), kFileName, text, 0600, /*durable=*/true, error)) return true;
    Log::ErrorF("settings: saving {} failed ({})", FilePath().string(), error);
    return false;
}

}  // namespace eng
