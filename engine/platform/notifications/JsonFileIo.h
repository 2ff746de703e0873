#pragma once
// Small JSON files of the platform stand-ins (notification schedule, social progress): read
// with a reason on failure, written atomically (a new temp file of a unique name, fsync, rename)
// so a crash mid-save leaves the previous file. Neither follows a symbolic link.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {

struct JsonFileRead {
    bool missing = false;       // no file: not an error
    std::optional<nlohmann::json> value;
    std::string error;          // set when the file exists but cannot be read or parsed
};

JsonFileRead ReadJsonFile(const std::filesystem::path& file);
// False, with the reason in error, when the file could not be replaced.
bool WriteJsonFileAtomic(const std::filesystem::path& file, const nlohmann::json& value, std::string& error);
// Moves an unreadable file aside as <name>.corrupt so that it is not overwritten.
void SetAsideUnreadable(const std::filesystem::path& file);

}  // namespace eng
