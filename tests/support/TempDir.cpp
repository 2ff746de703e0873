/*
 * Makes a uniquely named folder on construction and deletes its tree on destruction.
 */
#include "support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace test_support {

namespace {

std::filesystem::path MakeFolder(std::string_view tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("gyro-" + std::string(tag) + "-XXXXXX")).string();
    // mkdtemp overwrites the X's in pattern, so it holds the real name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder " + pattern + ": " + std::strerror(errno));
    return pattern;
}

}  // namespace

TempDir::TempDir(std::string_view tag) : path(MakeFolder(tag)) {}

TempDir::~TempDir() {
    std::error_code ec;
    // Passing ec keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ec);
}

}  // namespace test_support
