#include "engine/platform/ProfileLock.h"

#include <cerrno>
#include <string_view>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/platform/FolderFiles.h"

namespace eng {

ProfileLock::~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

std::unique_ptr<ProfileLock> ProfileLock::Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                                  std::string& error) {
    FolderFd dir = FolderFd::Open(folder, error, /*create=*/false);
    if (!dir.ok()) return nullptr;
    int fd = ::openat(dir.get(), kFileName, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        // A folder the game cannot write: a lock on the file as it is (flock needs no write
        // access), and with no lock file nobody can write here to interleave with.
        fd = ::openat(dir.get(), kFileName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) return std::unique_ptr<ProfileLock>(new ProfileLock(-1));
    }
    if (fd < 0) {
        error = folder_files::ErrorText(errno, (folder / kFileName).string());
        return nullptr;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            error = err == EWOULDBLOCK ? "the profile " + folder.string() + " is in use by another instance of the game"
                                       : (folder / kFileName).string() + ": " + std::generic_category().message(err);
            return nullptr;
        }
        // Another process holds it: look again shortly (flock has no timed wait).
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The holder's process id, for a person looking at the folder.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

}  // namespace eng
