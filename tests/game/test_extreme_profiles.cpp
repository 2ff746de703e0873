// Stored profiles at the ends of every number's range, played through whole matches: nothing
// wraps (the sanitizer build aborts on a signed overflow), every number ends in its valid range,
// and a balance at the top stays at the top.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>

#include "engine/platform/file/FileSettingsStore.h"
#include "game/app/HeadlessRunner.h"
#include "game/data/UserData.h"
#include "tests/game/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Gives each case its own profile folder and removes it with its contents at the end of the scope,
// so no case starts from the numbers of another.
struct TempDir {
    fs::path path;
    TempDir() {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place.
        char pattern[] = "/tmp/gyro-extreme-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { fs::remove_all(path); }
};

// Every number of the record set to `v32` (and the int64 one to `v64`).
UserData Everything(int32_t v32, int64_t v64) {
    UserData d;
    // Lists the fields one by one, so a number added to the record is not tested at its ends until
    // it is added here too.
    for (int32_t* f : {&d.levelPlayer, &d.currentXpPoint, &d.bit, &d.crystal, &d.loginCount, &d.lastLogin,
                       &d.killCount, &d.highScore, &d.upgradeGyroCount, &d.useMaxSpinPowerCount,
                       &d.completeDailyMissionCount, &d.dailyKill, &d.dailyWin, &d.dailyUseMaxSpinPower,
                       &d.dailyCollectXp, &d.dailyBattleTime, &d.dailyCollectBit, &d.lastDayLogin})
        *f = v32;
    d.lastDateLogin = v64;
    return d;
}

TEST(ExtremeProfiles, MatchesOnProfilesAtTheEndsOfTheRangesKeepEveryNumberValid) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    // Only the level differs from a new profile, so this case tests a level below the first one
    // without other extreme values around it.
    UserData levelZero;
    levelZero.levelPlayer = 0;
    struct Case {
        const char* name;
        UserData stored;
    };
    const Case cases[] = {
        {"every number at the top", Everything(kMax, std::numeric_limits<int64_t>::max())},
        {"every number at the bottom", Everything(kMin, std::numeric_limits<int64_t>::min())},
        {"level 0", levelZero},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            // The inner scope closes this store before the run opens its own on the same folder.
            eng::FileSettingsStore store(dir.path);
            // Save writes into the store and Flush brings it to disk, where the run will look for
            // it.
            ASSERT_TRUE(c.stored.Save(store) && store.Flush());
        }
        HeadlessRunOptions o;
        o.matches = 2;
        o.seed = 11;
        o.profileDir = dir.path;
        // A fixed time, so that the daily numbers do not depend on the day the test runs.
        o.now = eng::ParseIsoLocal("2027-03-01T10:00:00");
        std::ostringstream report;
        CapturedLog log;
        const HeadlessRunResult r = RunHeadlessMatches(o, report);
        ASSERT_TRUE(r.ok()) << r.error;
        ASSERT_FALSE(r.saveError) << *r.saveError;
        EXPECT_EQ(r.matchesPlayed, 2);

        // Opened anew after the run, so the checks see what was really stored and not values left
        // in memory.
        eng::FileSettingsStore store(dir.path);
        const UserData after = UserData::Load(store);
        // The stored levels 0 and the lowest integer must both have been raised to at least 1.
        EXPECT_GE(after.levelPlayer, 1);
        for (int32_t v : {after.currentXpPoint, after.bit, after.crystal, after.loginCount, after.killCount,
                          after.upgradeGyroCount, after.useMaxSpinPowerCount, after.completeDailyMissionCount,
                          after.dailyKill, after.dailyWin, after.dailyUseMaxSpinPower, after.dailyCollectXp,
                          after.dailyBattleTime, after.dailyCollectBit, after.lastDayLogin})
            EXPECT_GE(v, 0);
        EXPECT_GE(after.lastDateLogin, 0);
        // The stored balance tells which case this is. Two matches add coins and kills to numbers
        // already at 2147483647, so they must stop there rather than wrap to a negative value.
        if (c.stored.bit == kMax) {
            EXPECT_EQ(after.bit, kMax) << "a balance at the top wrapped or fell";
            EXPECT_EQ(after.killCount, kMax);
            EXPECT_EQ(after.levelPlayer, kMax);
        }
    }
}

}  // namespace
