// Profile save latency: the whole "_data" record of a long-played profile (about 4 KB) stored
// through the file store, atomically and durably (temp file, fdatasync, rename, folder fsync),
// 1000 times; median, 99th percentile and worst single save, each waited for to the disk.
// Then the game thread's side of a save while another process floods the same disk: the longest
// a save held the game thread up (the durable write is the store's writer thread's).
// The folder is on the same disk as the working directory (GYRO_BENCH_SAVE_DIR overrides it):
// a tmpfs would make fsync free.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/file/FileSettingsStore.h"
#include "game/data/UserData.h"

namespace {

// A profile after months of play: most gyros bought, achievements, quests and a full login streak.
UserData LongPlayedProfile() {
    UserData d;
    d.playerName = "Gyro Player 4821";
    d.levelPlayer = 87;
    d.currentXpPoint = 5120;
    d.bit = 1843250;
    d.crystal = 9120;
    d.gyroIdEquipped = "GD037";
    d.gyroCollected.clear();
    for (int i = 1; i <= 60; ++i) d.gyroCollected.push_back("GD" + std::string(i < 10 ? "00" : "0") + std::to_string(i));
    for (int i = 1; i <= 150; ++i) d.unlockedAchievements.push_back("ACH_KILL_" + std::to_string(i) + "_" + std::to_string(i % 5 + 1));
    for (int i = 1; i <= 90; ++i) d.unlockedDailyQuests.push_back("DQ_" + std::to_string(i));
    for (int i = 1; i <= 7; ++i) d.unlockedDailyLogins.push_back("DL_" + std::to_string(i));
    d.loginCount = 240;
    d.killCount = 13004;
    d.highScore = 41;
    d.lastDateLogin = 639012672000000000;
    return d;
}

std::filesystem::path SaveFolder() {
    const char* env = std::getenv("GYRO_BENCH_SAVE_DIR");
    std::filesystem::path base = env && *env ? std::filesystem::path(env) : std::filesystem::current_path();
    return base / ("gyro-bench-save-" + std::to_string(::getpid()));
}

void BM_ProfileSave(benchmark::State& state) {
    const int saves = static_cast<int>(state.range(0));
    const std::filesystem::path folder = SaveFolder();
    UserData profile = LongPlayedProfile();
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(saves));
    bool allSaved = true;
    for (auto _ : state) {
        eng::FileSettingsStore store(folder);
        profile.Save(store);  // the first write creates the file
        for (int i = 0; i < saves; ++i) {
            profile.bit += 25;  // every save stores a changed record, as a match payout does
            const auto t0 = std::chrono::steady_clock::now();
            profile.Save(store);
            allSaved = store.Flush() && allSaved;  // to the disk: the durable latency
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!allSaved) state.SkipWithError("a save failed");
    std::sort(ms.begin(), ms.end());
    state.counters["record_bytes"] = static_cast<double>(profile.ToJsonText().size());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["worst_ms"] = ms.back();
    state.counters["saves"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_ProfileSave)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Another process writing and syncing big blocks to the same disk until it is killed.
pid_t StartDiskFlood(const std::filesystem::path& folder) {
    const pid_t pid = ::fork();
    if (pid != 0) return pid;
    const std::string file = (folder / "flood.bin").string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) ::_exit(1);
    std::vector<char> block(4u << 20, 'f');
    for (size_t written = 0;; written += block.size()) {
        if (written >= (256u << 20)) {  // stay within a bounded amount of disk
            if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) ::_exit(1);
            written = 0;
        }
        if (::write(fd, block.data(), block.size()) < 0) ::_exit(1);
        ::fdatasync(fd);
    }
}

void BM_SaveStallUnderDiskFlood(benchmark::State& state) {
    const int saves = static_cast<int>(state.range(0));
    const std::filesystem::path folder = SaveFolder();
    std::filesystem::create_directories(folder);
    UserData profile = LongPlayedProfile();
    std::vector<double> ms;
    bool allSaved = true;
    for (auto _ : state) {
        eng::FileSettingsStore store(folder);
        const pid_t flood = StartDiskFlood(folder);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the flood under way
        for (int i = 0; i < saves; ++i) {
            profile.bit += 25;
            const auto t0 = std::chrono::steady_clock::now();
            profile.Save(store);  // what a setter does on the game thread
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));  // the rest of a frame
        }
        ::kill(flood, SIGKILL);
        ::waitpid(flood, nullptr, 0);
        allSaved = store.Flush();
        state.counters["disk_writes"] = static_cast<double>(store.WriteCount());
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (!allSaved) state.SkipWithError("a save failed");
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["worst_ms"] = ms.back();
    state.counters["saves"] = static_cast<double>(ms.size());
}
BENCHMARK(BM_SaveStallUnderDiskFlood)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
