/*
 * Reads whole files into memory as bytes, lines or JSON, ReadRecords building on ReadLines.
 */
#include "support/Files.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace test_support {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A file that cannot be opened gives an empty list, not a throw; a blank line does throw, as empty
// text is not JSON.
std::vector<nlohmann::json> ReadRecords(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    for (const auto& line : ReadLines(file)) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace test_support
