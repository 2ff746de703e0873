#pragma once
// Files of one folder inside the profile folder, each opened relative to the folder's
// descriptor with O_NOFOLLOW: a symlink found there is refused, never followed. A write goes to
// a new temp file (O_EXCL, unique name), is synced, then renamed over the target, and the
// folder is synced, so a crash leaves the old file or the new one, never half of one.
// Names are plain file names (no '/', not hidden); anything else is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class FolderFiles {
public:
    // Opens (creating when missing) `sub` inside `parent`; isOpen() is false, with a log line,
    // when either is missing, not a folder or a symlink.
    FolderFiles(const std::filesystem::path& parent, std::string_view sub);
    ~FolderFiles();
    FolderFiles(const FolderFiles&) = delete;
    FolderFiles& operator=(const FolderFiles&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

    static bool ValidName(std::string_view name);
    // False, with the reason in `error`, when it was not written whole.
    bool Write(std::string_view name, std::string_view bytes, std::string* error = nullptr);
    // The file's bytes; none when missing, not a regular file, a symlink or over maxBytes.
    std::optional<std::string> Read(std::string_view name, size_t maxBytes, std::string* error = nullptr) const;
    bool Remove(std::string_view name);
    // Something (a file, a folder, a symlink) has the name.
    bool Exists(std::string_view name) const;
    // The regular files in the folder, by name.
    std::vector<std::string> List() const;

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace eng
