#pragma once
// The whole game for the progression tests: started headless on a settable clock, with its
// profile in a temporary folder so that a test can stop it and start it again later ("the next
// day"), and the time zone of the test set through TZ.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>
#include <time.h>

#include "engine/core/Engine.h"
#include "engine/platform/Clock.h"
#include "engine/platform/file/FileSettingsStore.h"
#include "engine/platform/LocalTime.h"
#include "engine/platform/Log.h"
#include "game/app/GameSession.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"
#include "game/data/UserData.h"
#include "game/progression/AchievementUI.h"
#include "game/progression/DailyLoginUI.h"
#include "game/progression/DailyQuestUI.h"
#include "game/progression/ListAchievement.h"
#include "game/progression/ListDailyLogin.h"
#include "game/progression/ListDailyQuest.h"
#include "game/progression/LocalDay.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "support/CapturedLog.h"
#include "support/TempDir.h"

class GameManager;

namespace rewards_test {

namespace fs = std::filesystem;
using test_support::CapturedLog;
using test_support::TempDir;

// The local time zone for as long as it lives (POSIX rules, so no zone files are needed).
class ZoneScope {
public:
    explicit ZoneScope(const std::string& tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz.c_str(), 1);
        tzset();
    }
    ~ZoneScope() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

inline eng::WallTime At(const std::string& localIso) {
    std::optional<eng::WallTime> t = eng::ParseIsoLocal(localIso);
    EXPECT_TRUE(t) << localIso;
    return t.value_or(eng::WallTime{});
}

inline int64_t Ticks(int year, int month, int day) { return LocalDay::Ticks({year, month, day}); }

class Game {
public:
    static constexpr int kFps = 30;

    explicit Game(fs::path profile) : profile_(std::move(profile)) {}
    ~Game() { Stop(); }

    // Starts the game at `now` (local time) and runs it to the home screen and the second
    // reward refresh of the start-up. `tweak` runs once the tables are filled, before the start.
    void Start(eng::WallTime now, std::function<void(GameBootstrap&)> tweak = {}) {
        Stop();
        GameSessionOptions o;
        o.profileDir = profile_;
        o.now = now;
        o.seed = 5;
        o.buildScene = std::move(tweak);
        session_ = std::make_unique<GameSession>(o);
        ASSERT_TRUE(session_->RunUntilHome()) << "the home screen did not come up";
        Seconds(1.0);
    }
    void Stop() { session_.reset(); }

    // The stored profile, read or written while the game is stopped.
    UserData StoredProfile() const {
        eng::FileSettingsStore store(profile_);
        return UserData::Load(store);
    }
    void StoreProfile(const UserData& data) const {
        eng::FileSettingsStore store(profile_);
        data.Save(store);
    }
    bool running() const { return session_ != nullptr; }

    GameSession& session() { return *session_; }
    eng::Engine& engine() { return session_->engine(); }
    GameManager& gm() { return *session_->gm(); }
    UIManager& ui() { return *session_->ui(); }
    DatabaseManager& db() { return *DatabaseManager::Instance(); }
    UIReward& rewards() { return *ui().uiRewards; }
    DailyLoginUI& login() { return *rewards().dailyLoginUI; }
    DailyQuestUI& quests() { return *rewards().dailyQuestUI; }
    AchievementUI& achievements() { return *rewards().achievementUI; }
    UIGyroMenu& shop() { return *ui().uiGyroMenu; }
    UIHomeMenu& home() { return *ui().uiHome; }
    eng::ManualClock& clock() { return *static_cast<eng::ManualClock*>(engine().Service<eng::Clock>()); }

    void Frames(int n) { engine().RunFrames(n); }
    void Seconds(double s) { Frames(static_cast<int>(s * kFps + 0.5)); }
    // A reward refresh as the game starts them (a counter setter, a return to HOME), run to its end.
    void Refresh(bool isNewLogin = false) {
        ui().RefreshRewarded(isNewLogin, false);
        Seconds(0.5);
    }

    // The rewards screen opened on a tab, as the home screen's buttons do (its rows start, and
    // with them their buttons, once the screen shows).
    void OpenRewards(UIReward::RewardsMenuTab tab) {
        rewards().ChangeTab(tab);
        ui().ChangeMenu(UIManager::MENU_STATE::REWARD);
        Seconds(1.0);
        EXPECT_TRUE(ui().rewards->activeInHierarchy());
    }

    // The daily counter a quest type reads, set through its property.
    void SetDailyCounter(B_DailyQuest::TYPE type, int value) {
        ProfileProperties& profile = *ProfileProperties::Instance();
        switch (type) {
            case B_DailyQuest::TYPE::KILL: profile.SetDailyKill(value); break;
            case B_DailyQuest::TYPE::WIN: profile.SetDailyWin(value); break;
            case B_DailyQuest::TYPE::USE_MAX_SPIN_POWER: profile.SetDailyUseMaxSpinPower(value); break;
            case B_DailyQuest::TYPE::COLLECT_XP: profile.SetDailyCollectXp(value); break;
            case B_DailyQuest::TYPE::BATTLE_TIME: profile.SetDailyBattleTime(value); break;
            case B_DailyQuest::TYPE::COLLECT_BIT: profile.SetDailyCollectBit(value); break;
            default: break;
        }
    }

    ListDailyQuest* QuestRow(const std::string& id) {
        for (auto& row : quests().dailyQuestList)
            if (row && row->id == id && row->gameObject()->activeSelf()) return row.Get();
        return nullptr;
    }
    ListAchievement* AchievementRow(const std::string& id) {
        for (auto& row : achievements().achievementList)
            if (row && row->id == id) return row.Get();
        return nullptr;
    }
    std::vector<std::string> ActiveQuestIds() {
        std::vector<std::string> ids;
        for (auto& row : quests().dailyQuestList)
            if (row && row->gameObject()->activeSelf()) ids.push_back(row->id);
        return ids;
    }

private:
    fs::path profile_;
    std::unique_ptr<GameSession> session_;
};

}  // namespace rewards_test
