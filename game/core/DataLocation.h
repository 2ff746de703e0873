#pragma once
// Where the game's data folder (the one holding DB/dbs.txt) is, for a build tree and an
// installed game alike.
#include <filesystem>
#include <string>

// The first of: the --data option (when not empty), the GYRO_DATA_DIR environment variable
// (when set and not empty), the installed data beside the executable
// (<exe dir>/../share/gyro-arena/data, when it holds DB/dbs.txt) and the build's own data
// folder (GYRO_DEFAULT_DATA_DIR). `argv0` is only used when /proc/self/exe cannot be read.
std::string FindDataDir(const std::string& cliOverride, const char* argv0);

// The same choice with the environment value and the executable's path given.
std::string FindDataDir(const std::string& cliOverride, const char* envValue, const std::filesystem::path& exePath);

// The running executable's path: /proc/self/exe, else `argv0` when it names a path; empty when
// neither is known.
std::filesystem::path ExecutablePath(const char* argv0);
