#include "engine/platform/LocalFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    FileReadResult result;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            return fail(std::generic_category().message(err));
        }
        if (n == 0) break;
        if (result.text.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return fail("larger than " + std::to_string(maxBytes) + " bytes");
        }
        result.text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return result;
}

}  // namespace eng
