// The installed game: `cmake --install` lays out the binary, the data, the desktop entry and
// the icon, and the data lookup finds the installed data from the installed binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "game/core/DataLocation.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The content is a throwaway byte, since the tests that use it only need the file to exist at that
// path.
void Touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
}

// Standard output of a command, and its exit status.
std::string RunCommand(const std::string& command, int& status) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        // No shell was started, so -1 makes a caller that compares the status with 0 fail instead
        // of reading empty output as success.
        status = -1;
        return out;
    }
    char buffer[4096];
    // Reads to the end of the output before closing the pipe, and appends by count, so output
    // longer than the buffer arrives whole.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    // pclose gives the wait status, not the bare exit code: on Linux an exit code of 1 arrives as
    // 256. Compare it with 0 only.
    status = ::pclose(pipe);
    return out;
}

}  // namespace

TEST(DataLocation, TakesTheOptionThenTheEnvironmentThenTheInstallThenTheBuildsData) {
    test_support::TempDir dir("install");
    const fs::path installed = dir.path / "prefix";
    Touch(installed / "share/gyro-arena/data/DB/dbs.txt");
    const fs::path installedExe = installed / "bin/gyro-arena";
    const fs::path bare = dir.path / "bare";  // a binary with no data beside it
    // This folder has the installed layout but lacks DB/dbs.txt, the index, so the lookup must
    // pass it over and fall back to GYRO_DEFAULT_DATA_DIR.
    Touch(bare / "share/gyro-arena/data/DB/stages.json");
    const fs::path bareExe = bare / "bin/gyro-arena";
    const std::string installedData = (installed / "share/gyro-arena/data").string();

    // The rows remove one source at a time, so each expected value shows which source comes next
    // in the order.
    struct Case {
        const char* what;
        std::string option;
        const char* env;
        fs::path exe;
        std::string expected;
    } cases[] = {
        {"the option wins", "/opt/mine", "/env/data", installedExe, "/opt/mine"},
        {"then the environment", "", "/env/data", installedExe, "/env/data"},
        {"an empty environment value is not set", "", "", installedExe, installedData},
        {"then the installed data", "", nullptr, installedExe, installedData},
        {"a folder without an index is not the data", "", nullptr, bareExe, GYRO_DEFAULT_DATA_DIR},
        {"no known executable", "", nullptr, fs::path(), GYRO_DEFAULT_DATA_DIR},
    };
    for (const Case& c : cases) EXPECT_EQ(FindDataDir(c.option, c.env, c.exe), c.expected) << c.what;
}

TEST(DataLocation, KnowsTheRunningExecutable) {
    const fs::path self = ExecutablePath(nullptr);
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::is_regular_file(self)) << self;
    // Tied to the name of the test binary: renaming that target breaks this check.
    EXPECT_EQ(self.filename(), "game_tests");
}

TEST(Install, PutsTheGameItsDataADesktopEntryAndAnIconInPlace) {
    test_support::TempDir dir("install");
    const fs::path prefix = dir.path / "usr";
    int status = 0;
    // Standard error is merged into the log, so a failed install prints its reason through the
    // assertion below.
    const std::string log = RunCommand("cmake --install '" + std::string(GYRO_TEST_BIN_DIR) + "' --prefix '" +
                                    prefix.string() + "' 2>&1",
                                status);
    ASSERT_EQ(status, 0) << log;

    const fs::path exe = prefix / "bin/gyro-arena";
    EXPECT_TRUE(fs::is_regular_file(exe));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/applications/gyro-arena.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix / "share/icons/hicolor/scalable/apps/gyro-arena.svg"));
    for (const char* file : {"DB/dbs.txt", "DB/stages.json", "DB_id/uis.json", "_pt_br/uis.json", "_vn/uis.json"})
        EXPECT_TRUE(fs::is_regular_file(prefix / "share/gyro-arena/data" / file)) << file;
    EXPECT_FALSE(fs::exists(prefix / "share/gyro-arena/data/README.md"));

    // The installed binary runs and, from where it lies, the lookup finds the installed data.
    const std::string version = RunCommand("'" + exe.string() + "' --version", status);
    EXPECT_EQ(status, 0);
    // The version must be the whole output: "1.2.3" with a newline passes, "v1.2.3" does not.
    EXPECT_TRUE(std::regex_search(version, std::regex(R"(^\d+\.\d+\.\d+\s*$)"))) << version;
    // With no option and no environment value, only the binary's own location can lead to this
    // prefix.
    EXPECT_EQ(FindDataDir("", nullptr, exe), (prefix / "share/gyro-arena/data").string());
}
