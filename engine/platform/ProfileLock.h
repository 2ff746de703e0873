#pragma once
// One game at a time per profile folder: an advisory lock (flock) on the folder's lock file,
// held for as long as the object lives. A second instance gets no lock and is told who has it.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace eng {

class ProfileLock {
public:
    static constexpr const char* kFileName = "profile.lock";

    ~ProfileLock();
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;

    // Takes the lock on `folder` (which must exist), waiting up to `wait` while another process
    // holds it. None, with the reason in `error`, when it is held still or cannot be taken.
    static std::unique_ptr<ProfileLock> Acquire(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                                std::string& error);

private:
    explicit ProfileLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace eng
