#pragma once
// Files of the profile folder. Every file is opened relative to the folder's descriptor and never
// through a symbolic link (O_NOFOLLOW): a link planted under one of the game's file names is
// refused, so nothing outside the folder is ever truncated, chmodded or written. Replaced files
// go through a new temp file of a unique name (O_EXCL), then a rename over the old one.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace eng {

// An open descriptor of a folder; closed with the object.
class FolderFd {
public:
    FolderFd() = default;
    explicit FolderFd(int fd) : fd_(fd) {}
    ~FolderFd();
    FolderFd(FolderFd&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    FolderFd& operator=(FolderFd&& o) noexcept;
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;

    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

    // Creates the folder (and its parents) when missing and opens it. Not ok, with the reason in
    // `error`, when that fails or the path is not a folder.
    static FolderFd Open(const std::filesystem::path& folder, std::string& error, bool create = true);
    // A subfolder `name` of an open folder, created when missing; a link of that name is refused.
    static FolderFd OpenSub(int dirFd, const std::string& name, std::string& error);

private:
    int fd_ = -1;
};

namespace folder_files {

// The text used for a refused link, e.g. "settings.json.tmp is a symbolic link; refused".
std::string ErrorText(int err, const std::string& name);

// Opens (creating with `mode`) a regular file for appending. -1 with the reason on failure.
int OpenForAppend(int dirFd, const std::string& name, mode_t mode, std::string& error);
// The same for a file given by its path: its folder is opened first.
int OpenForAppend(const std::filesystem::path& file, mode_t mode, std::string& error);

// Replaces `name` with `text`: a new temp file of a unique name, written, synced when `durable`,
// then renamed over `name` (and the folder synced). On failure the old file stays and the temp
// file is removed.
bool Replace(int dirFd, const std::string& name, std::string_view text, mode_t mode, bool durable,
             std::string& error);
bool Replace(const std::filesystem::path& file, std::string_view text, mode_t mode, bool durable,
             std::string& error);

// Creates `name` holding `text`; fails when anything of that name exists already.
bool CreateNew(int dirFd, const std::string& name, std::string_view text, mode_t mode, std::string& error);

// Reads a regular file. `missing` is set (and false returned) when there is no such file.
bool Read(int dirFd, const std::string& name, std::string& text, bool& missing, std::string& error,
          std::size_t maxBytes = 64u << 20);
bool Read(const std::filesystem::path& file, std::string& text, bool& missing, std::string& error,
          std::size_t maxBytes = 64u << 20);

bool WriteAll(int fd, std::string_view data);
// Appends what is left of `fd` to `text`. False on a read error (errno is kept) or when `text`
// would grow by more than `maxBytes` (errno is then 0); `fd` stays open either way.
bool ReadAll(int fd, std::string& text, std::size_t maxBytes);

// A plain file name: not empty, not hidden (no leading '.'), no '/'.
bool IsPlainName(std::string_view name);
// Something (a file, a folder, a link) has the name; a link is not followed.
bool Exists(int dirFd, const std::string& name);
// Removes the file `name` (a link itself, never what it points to).
bool Remove(int dirFd, const std::string& name);
// The regular files of the folder with plain names, sorted; links and temp files are left out.
std::vector<std::string> List(int dirFd);

}  // namespace folder_files
}  // namespace eng
