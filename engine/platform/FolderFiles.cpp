/*
 * File operations on names inside an open folder, reporting failures as text. FolderFd owns the
 * folder's descriptor, and the functions taking a dirFd borrow it without closing it; those taking
 * a path open the parent folder and pass on to them. Opening by name refuses a symbolic link, and
 * opening for append or reading also refuses anything but a regular file. Replace goes through a
 * uniquely named temp file, which List leaves out.
 */
#include "engine/platform/FolderFiles.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

FolderFd::~FolderFd() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is set to -1 so that its destructor does not close the same descriptor again. Without
// the self check, a move onto itself would close the folder and lose it.
FolderFd& FolderFd::operator=(FolderFd&& o) noexcept {
    if (this != &o) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = o.fd_;
        o.fd_ = -1;
    }
    return *this;
}

FolderFd FolderFd::Open(const std::filesystem::path& folder, std::string& error, bool create) {
    std::error_code ec;
    if (create && !folder.empty()) std::filesystem::create_directories(folder, ec);
    // An empty path means the current folder. A failed create_directories shows up here as a
    // failed open.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        error = folder.string() + ": " + (err == ENOTDIR ? std::string("not a folder")
                                                         : std::generic_category().message(err));
        return FolderFd();
    }
    return FolderFd(fd);
}

FolderFd FolderFd::OpenSub(int dirFd, const std::string& name, std::string& error) {
    // An existing entry is fine at this point; the open below then fails if it is a link or not a
    // folder.
    if (::mkdirat(dirFd, name.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder_files::ErrorText(errno, name);
        return FolderFd();
    }
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        error = folder_files::ErrorText(errno, name);
        return FolderFd();
    }
    return FolderFd(fd);
}

namespace folder_files {
namespace {

// A name no other writer (thread or process) picks: pid, a per-process counter and a random part.
std::string UniqueTempName(const std::string& name) {
    static std::atomic<unsigned> counter{0};
    // One generator per thread, since the generator itself is not synchronised; the counter is
    // shared and therefore atomic.
    thread_local std::minstd_rand random(std::random_device{}());
    return name + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
           std::to_string(random() % 100000);
}

// Looks at the open descriptor rather than the name, so the answer holds for the very file that
// will be used, even if the name is given to another one meanwhile.
bool IsRegular(int fd, const std::string& name, std::string& error) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = ErrorText(errno, name);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = name + " is not a regular file; refused";
        return false;
    }
    return true;
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

}  // namespace

std::string ErrorText(int err, const std::string& name) {
    if (err == ELOOP) return name + " is a symbolic link; refused";
    return name + ": " + std::generic_category().message(err);
}

// Appends to text and counts only the bytes added by this call. With maxBytes 10, a file of 10
// bytes passes and one of 11 fails. Going over the limit sets errno to 0, which is how Read tells
// it from a real read error.
bool ReadAll(int fd, std::string& text, std::size_t maxBytes) {
    const std::size_t start = text.size();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (text.size() - start + static_cast<size_t>(n) > maxBytes) {
            errno = 0;
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {
            // Without an error here, a write that takes nothing would repeat forever.
            errno = ENOSPC;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Returns a descriptor the caller must close, or -1 with error filled. F_SETFL replaces the status
// flags as a whole, so naming O_APPEND alone switches O_NONBLOCK off again for the later writes.
int OpenForAppend(int dirFd, const std::string& name, mode_t mode, std::string& error) {
    // O_NONBLOCK: a FIFO planted under the name must not hang the game; it is refused below.
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) {
        error = ErrorText(errno, name);
        return -1;
    }
    if (!IsRegular(fd, name, error)) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, O_APPEND);
    return fd;
}

int OpenForAppend(const std::filesystem::path& file, mode_t mode, std::string& error) {
    FolderFd dir = FolderFd::Open(FolderOf(file), error);
    if (!dir.ok()) return -1;
    const int fd = OpenForAppend(dir.get(), file.filename().string(), mode, error);
    if (fd < 0) error = FolderOf(file).string() + "/" + error;
    return fd;
}

// O_EXCL makes this fail when the name exists, so the unlink at the end can only concern a file
// this call made. Of several errors the first is kept: a failing close is reported only if the
// write went well.
bool CreateNew(int dirFd, const std::string& name, std::string_view text, mode_t mode, std::string& error) {
    const int fd = ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd < 0) {
        error = ErrorText(errno, name);
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fdatasync(fd) == 0;
    if (!ok) error = ErrorText(errno, name);
    if (::close(fd) != 0 && ok) {
        error = ErrorText(errno, name);
        ok = false;
    }
    if (!ok) ::unlinkat(dirFd, name.c_str(), 0);
    return ok;
}

// The old file stays whole until the rename swaps in the new one. Without durable both syncs are
// skipped: readers still see either the old or the new text, but a power cut may lose it.
bool Replace(int dirFd, const std::string& name, std::string_view text, mode_t mode, bool durable,
             std::string& error) {
    std::string temp;
    int fd = -1;
    // Only a taken name is worth another try; other errors end the loop at once.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temp = UniqueTempName(name);
        fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "create: " + ErrorText(errno, temp);
        return false;
    }
    const auto fail = [&](const char* step, int err) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        error = std::string(step) + ": " + std::generic_category().message(err);
        return false;
    };
    if (!WriteAll(fd, text) || (durable && ::fdatasync(fd) != 0)) {
        const int err = errno;
        ::close(fd);
        return fail("write", err);
    }
    if (::close(fd) != 0) return fail("close", errno);
    // rename replaces a link of that name itself, never what it points to.
    if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) return fail("rename", errno);
    // By now the new text is in place and the temp name is gone, so false here means only that the
    // change may not outlast a power cut.
    if (durable && ::fsync(dirFd) != 0) {
        error = "sync folder: " + std::generic_category().message(errno);
        return false;
    }
    return true;
}

bool Replace(const std::filesystem::path& file, std::string_view text, mode_t mode, bool durable,
             std::string& error) {
    FolderFd dir = FolderFd::Open(FolderOf(file), error);
    return dir.ok() && Replace(dir.get(), file.filename().string(), text, mode, durable, error);
}

bool Read(int dirFd, const std::string& name, std::string& text, bool& missing, std::string& error,
          std::size_t maxBytes) {
    missing = false;
    text.clear();
    const int fd = ::openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Lets the caller tell a file that is not there from one that cannot be opened; error is
        // filled in both cases.
        missing = errno == ENOENT;
        error = ErrorText(errno, name);
        return false;
    }
    if (!IsRegular(fd, name, error)) {
        ::close(fd);
        return false;
    }
    const bool read = ReadAll(fd, text, maxBytes);
    const int err = errno;
    ::close(fd);
    if (!read) {
        error = err ? ErrorText(err, name) : name + " is larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    return true;
}

bool Read(const std::filesystem::path& file, std::string& text, bool& missing, std::string& error,
          std::size_t maxBytes) {
    missing = false;
    FolderFd dir = FolderFd::Open(FolderOf(file), error, /*create=*/false);
    if (!dir.ok()) {
        // A folder that does not exist counts as a missing file; one that exists but cannot be
        // opened does not.
        missing = !std::filesystem::exists(FolderOf(file));
        return false;
    }
    return Read(dir.get(), file.filename().string(), text, missing, error, maxBytes);
}

// The leading dot rules out "." and ".." along with hidden names. A zero byte is refused because
// c_str() would end there: "a", zero, "b" would open "a". A name of 160 bytes passes, 161 does
// not.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 160 || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; });
}

bool Exists(int dirFd, const std::string& name) {
    struct stat st {};
    // Does not follow links, so a link pointing nowhere still counts as existing.
    return ::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool Remove(int dirFd, const std::string& name) { return ::unlinkat(dirFd, name.c_str(), 0) == 0; }

std::vector<std::string> List(int dirFd) {
    std::vector<std::string> names;
    // A fresh open has its own read position, which a dup would share with dirFd. closedir closes
    // this descriptor and leaves the caller's open.
    const int dup = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dup < 0) return names;
    DIR* d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return names;
    }
    while (const dirent* e = ::readdir(d)) {
        if (!IsPlainName(e->d_name) || std::string_view(e->d_name).find(".tmp-") != std::string_view::npos) continue;
        struct stat st {};
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace folder_files
}  // namespace eng
