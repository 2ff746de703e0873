#pragma once
// Reading back what the code under test wrote.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace test_support {

// The whole file, byte for byte ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& file);
// The file's lines without their line ends.
std::vector<std::string> ReadLines(const std::filesystem::path& file);
// A log of one JSON object per line; a torn or non-JSON line throws.
std::vector<nlohmann::json> ReadRecords(const std::filesystem::path& file);

}  // namespace test_support
