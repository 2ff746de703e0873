/*
 * Loads a whole regular file into memory in one blocking call, taking either a plain path or a
 * file address, which is decoded to a path first. Failures come back as text in the result,
 * without partial contents.
 */
#include "engine/platform/LocalFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/platform/FolderFiles.h"
#include "engine/platform/Url.h"

namespace eng {

FileReadResult ReadFileSync(std::string_view pathOrFileUrl, std::size_t maxBytes) {
    std::string path(pathOrFileUrl);
    if (UrlScheme(pathOrFileUrl) == "file" || pathOrFileUrl.find("://") != std::string_view::npos) {
        auto decoded = FileUrlToPath(pathOrFileUrl);
        if (!decoded) return {{}, "not a local file address: " + path};
        path = std::move(*decoded);
    }
    const auto fail = [&](const std::string& why) { return FileReadResult{{}, path + ": " + why}; };

    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::generic_category().message(errno));
    struct stat st {};
    // Opening a folder read-only succeeds, so the type is checked on the open descriptor.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    FileReadResult result;
    const bool read = folder_files::ReadAll(fd, result.text, maxBytes);
    // Saved before the close, which may overwrite errno; after a failed read, 0 means the size
    // limit was hit.
    const int err = errno;
    ::close(fd);
    if (!read) return fail(err ? std::generic_category().message(err) : "larger than " + std::to_string(maxBytes) + " bytes");
    return result;
}

}  // namespace eng
