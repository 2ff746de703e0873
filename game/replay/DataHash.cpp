/*
 * Hashes the data folder in two passes: it first collects and sorts the relative paths, since
 * directory listing order is not fixed, then feeds each path and the file's bytes into one running
 * hash.
 */
#include "game/replay/DataHash.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

void Mix(uint64_t& h, const char* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<uint8_t>(p[i]);
        h *= 0x100000001b3ull;
    }
}

}  // namespace

std::string DataHash(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dataDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dataDir, ec).generic_string());
    }
    if (ec || files.empty()) return {};
    std::sort(files.begin(), files.end());
    uint64_t h = 0xcbf29ce484222325ull;
    std::vector<char> buf(1 << 16);
    for (const std::string& rel : files) {
        // The extra byte is the path's terminating zero; without it path "ab" with content "c"
        // would hash like path "a" with content "bc".
        Mix(h, rel.c_str(), rel.size() + 1);
        std::ifstream in(dataDir / rel, std::ios::binary);
        if (!in) return {};
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            // The last read comes up short, so gcount() is used: 70000 bytes are mixed as 65536,
            // then 4464.
            Mix(h, buf.data(), static_cast<size_t>(in.gcount()));
        }
        Mix(h, "", 1);
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}
