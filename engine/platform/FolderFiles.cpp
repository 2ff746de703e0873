#include "engine/platform/FolderFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "engine/platform/Log.h"

namespace eng {

namespace {

int OpenFolderAt(int at, const char* name) {
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

std::string Reason(const char* step, int err) { return std::string(step) + ": " + std::strerror(err); }

}  // namespace

FolderFiles::FolderFiles(const std::filesystem::path& parent, std::string_view sub) : path_(parent / sub) {
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0) {
        Log::ErrorF("{}: cannot open the folder: {}", parent.string(), std::strerror(errno));
        return;
    }
    const std::string name(sub);
    if (!ValidName(name)) {
        Log::ErrorF("{}: not a plain folder name", path_.string());
    } else {
        if (::mkdirat(parentFd, name.c_str(), 0700) != 0 && errno != EEXIST)
            Log::ErrorF("{}: cannot create the folder: {}", path_.string(), std::strerror(errno));
        fd_ = OpenFolderAt(parentFd, name.c_str());
        if (fd_ < 0) Log::ErrorF("{}: cannot open the folder (a symlink is refused): {}", path_.string(), std::strerror(errno));
    }
    ::close(parentFd);
}

FolderFiles::~FolderFiles() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderFiles::ValidName(std::string_view name) {
    if (name.empty() || name.size() > 160 || name.front() == '.') return false;
    return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\0'; });
}

bool FolderFiles::Write(std::string_view name, std::string_view bytes, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = why;
        Log::ErrorF("{}: writing {} failed: {}", path_.string(), name, why);
        return false;
    };
    if (fd_ < 0) return fail("the folder is not open");
    if (!ValidName(name)) return fail("not a plain file name");
    static std::atomic<unsigned> counter{0};
    const std::string temp = "." + std::string(name) + ".tmp-" + std::to_string(::getpid()) + "-" +
                             std::to_string(counter.fetch_add(1));
    const int fd = ::openat(fd_, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return fail(Reason("create", errno));
    if (!WriteAll(fd, bytes) || ::fdatasync(fd) != 0) {
        const int err = errno;
        ::close(fd);
        ::unlinkat(fd_, temp.c_str(), 0);
        return fail(Reason("write", err));
    }
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlinkat(fd_, temp.c_str(), 0);
        return fail(Reason("close", err));
    }
    const std::string target(name);
    // A symlink in the target's place is refused rather than replaced.
    struct stat st {};
    if (::fstatat(fd_, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode)) {
        ::unlinkat(fd_, temp.c_str(), 0);
        return fail("something other than a file is in its place");
    }
    if (::renameat(fd_, temp.c_str(), fd_, target.c_str()) != 0) {
        const int err = errno;
        ::unlinkat(fd_, temp.c_str(), 0);
        return fail(Reason("rename", err));
    }
    if (::fsync(fd_) != 0) return fail(Reason("sync folder", errno));
    return true;
}

std::optional<std::string> FolderFiles::Read(std::string_view name, size_t maxBytes, std::string* error) const {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (fd_ < 0) return fail("the folder is not open");
    if (!ValidName(name)) return fail("not a plain file name");
    const int fd = ::openat(fd_, std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return fail(Reason("open", errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd);
        return fail("not a regular file of at most " + std::to_string(maxBytes) + " bytes");
    }
    std::string out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return fail(Reason("read", err));
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {
            ::close(fd);
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
    }
    ::close(fd);
    return out;
}

bool FolderFiles::Exists(std::string_view name) const {
    struct stat st {};
    return fd_ >= 0 && ValidName(name) && ::fstatat(fd_, std::string(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool FolderFiles::Remove(std::string_view name) {
    if (fd_ < 0 || !ValidName(name)) return false;
    return ::unlinkat(fd_, std::string(name).c_str(), 0) == 0;
}

std::vector<std::string> FolderFiles::List() const {
    std::vector<std::string> names;
    if (fd_ < 0) return names;
    const int dup = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dup < 0) return names;
    DIR* d = ::fdopendir(dup);
    if (!d) {
        ::close(dup);
        return names;
    }
    while (dirent* e = ::readdir(d)) {
        if (!ValidName(e->d_name)) continue;
        struct stat st {};
        if (::fstatat(fd_, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
