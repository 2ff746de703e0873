// A save loop killed with SIGKILL at random instants must always leave a complete, earlier
// record on disk: never a torn file, never an empty one, never a step back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/file/FileSettingsStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A record whose size moves with its counter, so a torn or mixed write cannot look whole.
std::string Record(long counter) {
    const size_t padLength = 100 + static_cast<size_t>(counter % 3000);
    return json{{"counter", counter}, {"pad", std::string(padLength, static_cast<char>('a' + counter % 26))},
                {"tail", counter}}
        .dump();
}

// Parses the record out of the settings file text; -1 with a reason when it is not whole.
long CheckedCounter(const std::string& fileText, std::string& why) {
    json outer = json::parse(fileText, nullptr, false);
    if (!outer.is_object() || !outer.contains("_data") || !outer["_data"].is_string()) {
        why = "settings file is not an object holding _data (" + std::to_string(fileText.size()) + " bytes)";
        return -1;
    }
    json record = json::parse(outer["_data"].get<std::string>(), nullptr, false);
    if (!record.is_object() || !record["counter"].is_number_integer()) {
        why = "_data is not a whole record";
        return -1;
    }
    const long counter = record["counter"].get<long>();
    if (record["tail"] != counter || record["pad"].get<std::string>() != json::parse(Record(counter))["pad"]) {
        why = "record of counter " + std::to_string(counter) + " is mixed";
        return -1;
    }
    return counter;
}

[[noreturn]] void SaveForever(const fs::path& folder) {
    try {
        eng::FileSettingsStore store(folder);
        long counter = 0;
        if (auto data = store.Get("_data")) counter = json::parse(*data)["counter"].get<long>();
        for (;;) {
            store.Set("_data", Record(++counter));
            if (!store.Flush()) _exit(3);
        }
    } catch (...) {
        _exit(4);
    }
}

TEST(PlatformFileSettingsCrash, SigkillAtRandomInstantsOfASaveLoopNeverLosesTheRecord) {
    char pattern[] = "/tmp/gyro-crash-XXXXXX";
    const fs::path folder = mkdtemp(pattern);
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Mostly short lives, some long enough for many saves, a few inside the child's start-up.
    std::uniform_int_distribution<int> lifeMicros(0, 6000);

    constexpr int kKills = 150;
    long last = 0;
    int distinct = 0;
    for (int i = 0; i < kKills; ++i) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(folder);
        std::this_thread::sleep_for(std::chrono::microseconds(lifeMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop stopped by itself, exit " << WEXITSTATUS(status);

        const fs::path file = folder / "settings.json";
        if (!fs::exists(file)) {
            ASSERT_EQ(last, 0) << "the record vanished after kill " << i;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        const long counter = CheckedCounter(text.str(), why);
        ASSERT_GE(counter, 0) << why << " after kill " << i;
        ASSERT_GE(counter, last) << "the record went back after kill " << i;
        distinct += counter != last;
        last = counter;
    }
    for (const auto& e : fs::directory_iterator(folder))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << "a start found a bad record";
    EXPECT_GT(last, 0) << "no save ever completed";
    RecordProperty("saves", static_cast<int>(last));
    RecordProperty("distinctRecords", distinct);
    fs::remove_all(folder);
}

}  // namespace
