#pragma once
// Synchronous read of a local file, for start-up data that the game needs before its first
// frame. Everything later goes through WebRequests.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct FileReadResult {
    std::string text;   // empty on failure
    std::string error;  // empty when ok
    bool ok() const { return error.empty(); }
};

// `pathOrFileUrl` is an absolute or relative path, or a file:// address.
FileReadResult ReadFileSync(std::string_view pathOrFileUrl, std::size_t maxBytes = 64u << 20);

}  // namespace eng
