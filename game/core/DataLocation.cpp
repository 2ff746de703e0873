/*
 * Picks the data folder by trying the sources in order of precedence and stopping at the first
 * that applies. Only the installed candidate is checked on disk; an override is returned as given,
 * so a wrong one is not replaced by a later source.
 */
#include "game/core/DataLocation.h"

#include <cstdlib>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The layout of an install: bin/gyro-arena and share/gyro-arena/data/.
fs::path InstalledDataDir(const fs::path& exePath) {
    if (exePath.empty()) return {};
    // For example, /usr/bin/gyro-arena leads to /usr/share/gyro-arena/data.
    fs::path dir = (exePath.parent_path() / ".." / "share" / "gyro-arena" / "data").lexically_normal();
    std::error_code ec;
    return fs::is_regular_file(dir / "DB" / "dbs.txt", ec) ? dir : fs::path();
}

}  // namespace

std::filesystem::path ExecutablePath(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    // A name without a slash was found through PATH, so resolving it against the working directory
    // could give a wrong path.
    if (!argv0 || std::string_view(argv0).find('/') == std::string_view::npos) return {};
    fs::path given = fs::absolute(argv0, ec);
    if (ec) return {};
    fs::path real = fs::canonical(given, ec);
    return ec ? given : real;
}

std::string FindDataDir(const std::string& cliOverride, const char* envValue, const fs::path& exePath) {
    if (!cliOverride.empty()) return cliOverride;
    if (envValue && *envValue) return envValue;
    if (fs::path installed = InstalledDataDir(exePath); !installed.empty()) return installed.string();
    return GYRO_DEFAULT_DATA_DIR;
}

std::string FindDataDir(const std::string& cliOverride, const char* argv0) {
    return FindDataDir(cliOverride, std::getenv("GYRO_DATA_DIR"), ExecutablePath(argv0));
}
