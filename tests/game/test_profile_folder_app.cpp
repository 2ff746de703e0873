// The game's executable on awkward profile folders: in use by another process, not a folder,
// read-only or full, and report files that must not or cannot be written.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GameProcessSupport.h"
#include "engine/platform/ProfileLock.h"
#include "support/ScratchMount.h"
#include "support/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using test_support::GameRun;
using test_support::RunGame;
using test_support::ReadFile;
using test_support::TempDir;

// Counts line ends, so a last line without one is not counted. The runs print one line per match,
// which makes this the number of matches reported.
int Lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// One match with a fixed seed, so a run that is allowed to play ends by itself and prints one
// line.
std::vector<std::string> Headless(const fs::path& profile, std::vector<std::string> more = {}) {
    std::vector<std::string> args{"--headless", "--matches", "1", "--seed", "3", "--profile-dir", profile.string()};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

TEST(ProfileFolderApp, ASecondInstanceOnTheSameProfileIsRefusedOrWaitsHeadless) {
    TempDir dir;
    std::string error;
    // The test process plays the other instance. With a wait of 0 ms it either gets the lock at
    // once or fails here.
    auto lock = eng::ProfileLock::Acquire(dir.path, std::chrono::milliseconds(0), error);
    ASSERT_TRUE(lock) << error;

    // With a window: refused at once, before any window opens.
    const GameRun window = RunGame({"--profile-dir", dir.path.string(), "--frames", "1"});
    EXPECT_TRUE(window.exitedWith(1)) << window.err;
    EXPECT_NE(window.err.find("is in use by another instance of the game"), std::string::npos) << window.err;

    // Headless: it waits, and plays once the other process lets go.
    const GameRun waited = RunGame(Headless(dir.path), [&lock](const std::string& err) {
        // Lets go only after the child has said that it is waiting. Released earlier, the lock
        // might never have been in its way and the run would prove nothing.
        if (err.find("waiting up to") == std::string::npos) return false;
        lock.reset();
        return true;
    });
    EXPECT_TRUE(waited.exitedWith(0)) << waited.err;
    EXPECT_EQ(Lines(waited.out), 1);
    // Kept to compare with after the refused run further down.
    const std::string stored = ReadFile(dir.path / "settings.json");
    ASSERT_FALSE(stored.empty());

    // Headless, held all along: refused after the wait, the profile untouched.
    lock = eng::ProfileLock::Acquire(dir.path, std::chrono::milliseconds(0), error);
    // Getting the lock again also shows that the finished child no longer holds it.
    ASSERT_TRUE(lock) << error;
    const GameRun refused = RunGame(Headless(dir.path));
    EXPECT_TRUE(refused.exitedWith(1)) << refused.err;
    EXPECT_NE(refused.err.find("is in use by another instance of the game"), std::string::npos) << refused.err;
    EXPECT_EQ(Lines(refused.out), 0);
    EXPECT_EQ(ReadFile(dir.path / "settings.json"), stored);
}

TEST(ProfileFolderApp, UnusableProfileFoldersAndReportPathsAreRefusedAtStart) {
    TempDir dir;
    // An ordinary file where a folder is expected. Used directly it is "not a folder"; used as a
    // parent, it makes creating "sub" fail.
    const fs::path file = dir.path / "a-file";
    std::ofstream(file) << "not a folder";
    const fs::path profile = dir.path / "profile";
    fs::create_directories(profile);
    std::ofstream(profile / "settings.json") << R"({"_data":"{\"bit\":4321}"})";
    // Compared byte for byte at the end, so even a rewrite with the same meaning but another
    // layout would be noticed.
    const std::string before = ReadFile(profile / "settings.json");

    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* says;
    };
    // The last path passes through "." and through an "x" that does not exist, yet ends up at
    // profile/r.jsonl. Comparing the raw text of the two paths would miss it.
    const std::vector<Case> cases = {
        {"profile folder is a file", Headless(file), "is not a folder"},
        {"profile folder cannot be created", Headless(file / "sub"), "cannot create"},
        {"window, profile folder is a file", {"--profile-dir", file.string(), "--frames", "1"}, "is not a folder"},
        {"report is the profile's own file", Headless(profile, {"--report", (profile / "settings.json").string()}),
         "is inside the profile folder"},
        {"report inside the profile folder, by another path",
         Headless(profile, {"--report", (dir.path / "." / "profile" / "x" / ".." / "r.jsonl").string()}),
         "is inside the profile folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameRun run = RunGame(c.args);
        EXPECT_TRUE(run.exitedWith(1)) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.out), 0);
    }
    EXPECT_EQ(ReadFile(profile / "settings.json"), before);
    // The refusal has to come before the report file is opened, or an empty one would be left
    // behind.
    EXPECT_FALSE(fs::exists(profile / "r.jsonl"));
}

// A folder that turns read-only or full after the profile was made: every save fails, the run
// says so and exits non-zero, the stored profile stays as it was, and the game never crashes.
TEST(ProfileFolderApp, AProfileThatCannotBeSavedFailsTheHeadlessRun) {
    GYRO_SCRATCH_MOUNT_OR_SKIP(mount, 2048);
    const fs::path profile = mount.path() / "profile";
    // This run has to succeed while the folder is still usable: it makes the good profile that the
    // failing runs must leave alone.
    const GameRun first = RunGame(Headless(profile));
    ASSERT_TRUE(first.exitedWith(0)) << first.err;
    const std::string stored = ReadFile(profile / "settings.json");
    ASSERT_FALSE(stored.empty());

    struct Case {
        const char* name;
        // They return nothing because gtest's fatal assertions need a void function. A failed one
        // leaves only the lambda, not the test around it.
        std::function<void()> spoil, mend;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"read-only", [&] { ASSERT_TRUE(mount.SetReadOnly(true)); }, [&] { ASSERT_TRUE(mount.SetReadOnly(false)); },
         "Read-only file system"},
        {"full", [&] { mount.Fill(); }, [&] { fs::remove(mount.path() / "filler"); }, "No space left on device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        const GameRun run = RunGame(Headless(profile));
        // Mended straight after the run: the next case needs a writable mount, or "full" would
        // fail for the reason of "read-only".
        c.mend();
        EXPECT_TRUE(run.exitedWith(1)) << run.err;
        EXPECT_NE(run.err.find("profile could not be saved: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.out), 0) << "a match was reported that is not stored";
        EXPECT_EQ(ReadFile(profile / "settings.json"), stored);
    }
}

TEST(ProfileFolderApp, AReportThatCannotBeWrittenFailsTheRun) {
    GYRO_SCRATCH_MOUNT_OR_SKIP(mount, 256);
    // The profile lies outside the full mount, so it can still be saved and only the report is
    // left to fail.
    TempDir profile;
    const fs::path report = mount.path() / "report.jsonl";
    // Created before the mount is filled, so that the file is already there and the failure met is
    // that of writing to it.
    std::ofstream(report) << "";
    mount.Fill();
    const GameRun run = RunGame(Headless(profile.path, {"--report", report.string()}));
    EXPECT_TRUE(run.exitedWith(1)) << run.err;
    EXPECT_NE(run.err.find("--report: writing " + report.string() + " failed"), std::string::npos) << run.err;
}

}  // namespace
