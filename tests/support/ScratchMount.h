#pragma once
// A small tmpfs of its own for one test process: mounted on a new temp folder inside a private
// mount namespace, so a full disk or a read-only folder can be made without touching any real
// file system. Each test runs as its own process (ctest), so the namespace ends with it.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace test_support {

class ScratchMount {
public:
    // Not ok(), with why(), where mounting is impossible (no privileges, no namespaces).
    explicit ScratchMount(std::size_t kib) {
        if (!EnterPrivateNamespace()) return;
        char pattern[] = "/tmp/gyro-mount-XXXXXX";
        if (!mkdtemp(pattern)) {
            Fail("mkdtemp");
            return;
        }
        path_ = pattern;
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
        if (::mount("gyro-scratch", pattern, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            Fail("mount tmpfs");
            return;
        }
        mounted_ = true;
    }
    ~ScratchMount() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return path_; }

    // Makes the whole mount read-only (or writable again).
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | MS_NOSUID | MS_NODEV | (readOnly ? MS_RDONLY : 0);
        return ::mount("gyro-scratch", path_.c_str(), "tmpfs", flags, nullptr) == 0;
    }

    // Fills the mount up to the last byte.
    void Fill(const std::string& name = "filler") {
        const int fd = ::open((path_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return;
        char block[4096];
        std::memset(block, 'x', sizeof block);
        while (::write(fd, block, sizeof block) > 0) {
        }
        while (::write(fd, block, 1) > 0) {
        }
        ::close(fd);
    }

private:
    bool EnterPrivateNamespace() {
        if (::unshare(CLONE_NEWNS) != 0) {
            // Without root: a user namespace of our own brings the right to mount.
            const uid_t uid = ::getuid();
            const gid_t gid = ::getgid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Fail("unshare");
            WriteProc("/proc/self/setgroups", "deny");
            WriteProc("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
            WriteProc("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
        }
        // Nothing mounted here may reach the real mount table.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return Fail("make / private");
        return true;
    }
    static void WriteProc(const char* file, const std::string& text) {
        const int fd = ::open(file, O_WRONLY);
        if (fd < 0) return;
        [[maybe_unused]] ssize_t n = ::write(fd, text.data(), text.size());
        ::close(fd);
    }
    bool Fail(const char* step) {
        why_ = std::string("cannot make a scratch file system (") + step + ": " + std::strerror(errno) + ")";
        return false;
    }

    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

}  // namespace test_support

// Skips the test, with the reason, where no scratch file system can be made.
#define GYRO_SCRATCH_MOUNT_OR_SKIP(name, kib)        \
    test_support::ScratchMount name(kib);            \
    if (!name.ok()) GTEST_SKIP() << name.why()
