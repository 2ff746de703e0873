#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes. A folder that cannot be made throws, so the test fails at once instead of
// writing into "".
#include <filesystem>
#include <string_view>

namespace test_support {

class TempDir {
public:
    // The folder is named gyro-<tag>-XXXXXX, so a leftover one tells which test made it.
    explicit TempDir(std::string_view tag = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path path;
};

}  // namespace test_support
