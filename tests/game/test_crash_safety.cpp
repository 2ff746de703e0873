// Killing the game (SIGKILL, no chance to clean up) at random instants never costs the player
// the profile: afterwards settings.json holds a complete "_data" record that was written before
// the kill, never the defaults, never half a record, and nothing is set aside as unreadable.
//
// Two kinds of victims: a child process that saves the profile as fast as it can (most kills land
// inside a save), and the real game playing headless matches on a profile folder.
#include <gtest/gtest.h>

#include <deque>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/file/FileSettingsStore.h"
#include "game/data/UserData.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "gyro-crash-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// What is on disk after a kill, read without the game's loader (which would fall back to
// defaults on a bad record): the "_data" object, or an empty object with the reason.
struct StoredProfile {
    nlohmann::json data = nlohmann::json::object();
    std::string problem;
};

StoredProfile ReadStored(const fs::path& folder) {
    StoredProfile out;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("corrupt") != std::string::npos)
            out.problem = "a record was set aside as unreadable: " + entry.path().filename().string();
    if (!out.problem.empty()) return out;
    std::ifstream in(folder / eng::FileSettingsStore::kFileName);
    if (!in) {
        out.problem = "no settings.json";
        return out;
    }
    std::stringstream text;
    text << in.rdbuf();
    const auto settings = nlohmann::json::parse(text.str(), nullptr, false);
    if (!settings.is_object() || !settings.contains(UserData::kKey) || !settings[UserData::kKey].is_string()) {
        out.problem = "settings.json is not a settings object with a profile: " + text.str().substr(0, 200);
        return out;
    }
    out.data = nlohmann::json::parse(settings[UserData::kKey].get<std::string>(), nullptr, false);
    if (!out.data.is_object()) {
        out.problem = "the profile is not a JSON object";
        out.data = nlohmann::json::object();
        return out;
    }
    // A complete record has every field the game writes.
    const auto full = UserData{}.ToJson();
    for (const auto& [key, value] : full.items())
        if (!out.data.contains(key) || (out.data[key].type() != value.type() &&
                                        !(out.data[key].is_number_integer() && value.is_number_integer())))
            out.problem += " missing or mistyped: " + key;
    return out;
}

// A long-played profile (about 4 KB), so that each save writes a realistic amount.
UserData BigProfile() {
    UserData d;
    for (int i = 2; i <= 60; ++i) d.gyroCollected.push_back("GD" + std::to_string(100 + i));
    for (int i = 1; i <= 120; ++i) d.unlockedAchievements.push_back("ACH_" + std::to_string(i));
    for (int i = 1; i <= 60; ++i) d.unlockedDailyQuests.push_back("DQ_" + std::to_string(i));
    return d;
}

// The child: reports 0 once the store is open, then saves records numbered 1, 2, 3... as the
// game does (the store's writer puts them on disk) and reports each number on `ack` once the
// store reports it stored. Never returns.
[[noreturn]] void SaveForever(const fs::path& folder, int ack) {
    eng::FileSettingsStore store(folder);
    UserData d = BigProfile();
    const int32_t ready = 0;
    if (::write(ack, &ready, sizeof ready) != sizeof ready) ::_exit(4);
    std::deque<std::pair<uint64_t, int32_t>> inFlight;  // generation of each save, its number
    for (int32_t n = 1;; ++n) {
        d.killCount = n;
        d.bit = 1000 + n;
        if (!d.Save(store)) ::_exit(3);
        inFlight.emplace_back(store.CommittedGeneration(), n);
        int32_t stored = 0;
        for (const uint64_t written = store.WrittenGeneration(); !inFlight.empty() && inFlight.front().first <= written;
             inFlight.pop_front())
            stored = inFlight.front().second;
        if (stored > 0 && ::write(ack, &stored, sizeof stored) != sizeof stored) ::_exit(4);
    }
}

TEST(CrashSafety, KilledMidSaveTheProfileIsTheLastSavedOrTheOneBeingSaved) {
    constexpr int kKills = 200;
    TempFolder dir;
    std::mt19937 rng(20261223);
    int32_t lastOnDisk = 0;
    int killedAfterASave = 0;  // kills that came after this run's first save returned
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            SaveForever(dir.path, fds[1]);
        }
        ::close(fds[1]);
        int32_t acked = 0, n = 0;
        ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the child did not start";
        // Each run carries on from the record on disk, like the game reopening its profile.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 15000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child stopped by itself (status " << status << ")";
        while (::read(fds[0], &n, sizeof n) == sizeof n) acked = n;
        ::close(fds[0]);
        if (acked > 0) ++killedAfterASave;

        StoredProfile stored = ReadStored(dir.path);
        if (lastOnDisk == 0 && stored.problem == "no settings.json") continue;  // nothing saved yet
        ASSERT_EQ(stored.problem, "") << "kill " << kill;
        const int32_t onDisk = stored.data["killCount"].get<int32_t>();
        // The child numbers from 1 on every start, so only this run's acknowledgement bounds it:
        // never older than the last save the store reported stored.
        if (acked > 0) {
            EXPECT_GE(onDisk, acked) << "kill " << kill << ": on disk " << onDisk << ", last stored " << acked;
        }
        // Killed before a save was reported stored: the record of the run before or one of this
        // run's, whole either way (checked here).
        EXPECT_EQ(stored.data["bit"].get<int32_t>(), 1000 + onDisk) << "a record mixed from two saves";
        EXPECT_EQ(stored.data["unlockedAchievements"].size(), 120u);
        lastOnDisk = onDisk;
    }
    EXPECT_GE(killedAfterASave, kKills / 4) << "most kills came before the first save: the test shows little";
}

// The real game binary, playing matches headless on the profile folder, killed at random times.
// Every report line is written after that match's payout was saved, so the profile on disk must
// hold at least what the last line reported; and it never goes back between runs.
TEST(CrashSafety, TheGameKilledWhilePlayingKeepsItsProgress) {
    constexpr int kKills = 40;
    TempFolder dir;
    std::mt19937 rng(7);
    auto run = [&](int matches, double killAfterSeconds, std::vector<nlohmann::json>& lines) {
        int out[2];
        if (::pipe(out) != 0) return -1;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const std::string exe = GYRO_GAME_EXE, matchText = std::to_string(matches), folder = dir.path.string(),
                          seed = std::to_string(rng());
        std::vector<std::string> args{exe,      "--headless", "--matches", matchText, "--profile-dir",
                                      folder,   "--seed",     seed,        "--report", "-"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (rc != 0) {
            ::close(out[0]);
            return -1;
        }
        std::string text;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfterSeconds);
        bool eof = false;
        while (!eof) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (killAfterSeconds > 0 && left.count() <= 0) break;
            pollfd p{out[0], POLLIN, 0};
            if (::poll(&p, 1, killAfterSeconds > 0 ? static_cast<int>(left.count()) : 1000) <= 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0) eof = true;
            else text.append(buffer, static_cast<size_t>(n));
        }
        if (killAfterSeconds > 0) ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        char buffer[4096];
        for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
        ::close(out[0]);
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (auto j = nlohmann::json::parse(line, nullptr, false); j.is_object()) lines.push_back(j);
        return status;
    };

    // A first match to the end, so that there is a stored profile to lose.
    std::vector<nlohmann::json> lines;
    const int first = run(1, 0.0, lines);
    ASSERT_TRUE(WIFEXITED(first) && WEXITSTATUS(first) == 0) << "the game could not play one match headless";
    ASSERT_EQ(lines.size(), 1u);
    StoredProfile stored = ReadStored(dir.path);
    ASSERT_EQ(stored.problem, "");
    int bit = stored.data["bit"].get<int>(), level = stored.data["levelPlayer"].get<int>();
    ASSERT_EQ(bit, lines[0]["bitAfter"].get<int>());
    const int defaultBit = UserData{}.bit;
    ASSERT_GT(bit, defaultBit) << "the first match paid nothing: the defaults could not be told apart";

    int reportedMatches = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        lines.clear();
        const double after = std::uniform_real_distribution<double>(0.05, 1.2)(rng);
        const int status = run(1000, after, lines);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "kill " << kill << ": status " << status;
        reportedMatches += static_cast<int>(lines.size());
        stored = ReadStored(dir.path);
        ASSERT_EQ(stored.problem, "") << "kill " << kill;
        const int bitNow = stored.data["bit"].get<int>(), levelNow = stored.data["levelPlayer"].get<int>();
        EXPECT_GE(bitNow, bit) << "kill " << kill << ": coins went back";
        EXPECT_GE(levelNow, level) << "kill " << kill << ": the level went back";
        if (!lines.empty()) {
            EXPECT_GE(bitNow, lines.back()["bitAfter"].get<int>()) << "kill " << kill << ": a reported payout was lost";
            EXPECT_GE(levelNow, lines.back()["levelAfter"].get<int>());
        }
        bit = bitNow;
        level = levelNow;
    }
    RecordProperty("reported_matches", reportedMatches);
}

}  // namespace
