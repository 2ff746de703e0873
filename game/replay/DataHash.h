#pragma once
// A fingerprint of the game data folder: 64-bit FNV-1a over every regular file's path (relative,
// '/'-separated, sorted) and bytes, as 16 hex digits. Two installs with the same data have the
// same hash; a changed table, text or added file changes it. Empty when the folder is unreadable.
#include <filesystem>
#include <string>

std::string DataHash(const std::filesystem::path& dataDir);
