#include "engine/platform/notifications/JsonFileIo.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "engine/platform/LocalFile.h"

namespace eng {

JsonFileRead ReadJsonFile(const std::filesystem::path& file) {
    JsonFileRead out;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        out.missing = true;
        return out;
    }
    FileReadResult read = ReadFileSync(file.string(), 8u << 20);
    if (!read.ok()) {
        out.error = read.error;
        return out;
    }
    out.value = nlohmann::json::parse(read.text, nullptr, false);
    if (out.value->is_discarded()) {
        out.value.reset();
        out.error = "not valid JSON";
    }
    return out;
}

bool WriteJsonFileAtomic(const std::filesystem::path& file, const nlohmann::json& value, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    const std::string text = value.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::generic_category().message(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::generic_category().message(errno) : "short write";
            ok = false;
        } else {
            done += static_cast<size_t>(n);
        }
    }
    if (ok && ::fsync(fd) != 0) {
        error = std::generic_category().message(errno);
        ok = false;
    }
    ::close(fd);
    if (ok) {
        std::filesystem::rename(temp, file, ec);
        if (ec) {
            error = ec.message();
            ok = false;
        }
    }
    if (!ok) std::filesystem::remove(temp, ec);
    return ok;
}

void SetAsideUnreadable(const std::filesystem::path& file) {
    std::error_code ec;
    std::filesystem::rename(file, file.string() + ".corrupt", ec);
}

}  // namespace eng
