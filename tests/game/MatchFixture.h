#pragma once
// Whole matches headless: the game started through GameBootstrap with physics, the test rig of
// MatchRigSupport.h, the autopilot steering the player, and a screens recorder that keeps what the
// battle told the screens.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/Autopilot.h"
#include "game/battle/MatchScreens.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/data/TableParse.h"
#include "tests/game/BootstrapFixture.h"
#include "tests/game/MatchRigSupport.h"

class GameManager;

struct RecordingScreens : MatchScreens {
    struct Result {
        bool isEndGame, isWin;
        int rankPlayer, bitEarned, xpGained, xpToNextLevel;
        std::vector<std::string> finishingOrder;  // names, entry k = place k + 1
        double atGameTime;
        double fightSeconds = 0;  // game time from the release of the gyros to this result
        int playerKills = 0;
    };
    std::vector<Result> results;
    std::vector<std::string> killedBy, killNames, killedByNotices;
    std::vector<int> leftCounts;
    std::vector<std::string> joined, totals;
    int gameplayMenus = 0;
    int xpBarRefreshes = 0;

    void ChangeMenuGameplay() override { ++gameplayMenus; }
    void ChangeMenuResult(bool isEndGame, bool isWin) override {
        MatchState* gm = MatchState::Instance();
        Result r{isEndGame, isWin, gm->rankPlayer, gm->bitEarned, gm->xpGained, gm->xpToNextLevel, {},
                 eng::Time::time()};
        for (auto& g : gm->gyroParticipantsDeath) r.finishingOrder.push_back(g ? g->participantName : "");
        results.push_back(r);
    }
    void HudSetLeftCount(int left) override { leftCounts.push_back(left); }
    void HudShowKillName(const std::string& n) override { killNames.push_back(n); }
    void HudShowKilledByName(const std::string& n) override { killedByNotices.push_back(n); }
    void ResultSetKillBy(const std::string& n) override { killedBy.push_back(n); }
    void MatchmakingSetJoined(const std::string& t) override { joined.push_back(t); }
    void MatchmakingSetTotal(const std::string& t) override { totals.push_back(t); }
    void HomeRefreshXpBar(bool) override { ++xpBarRefreshes; }
    int Ends() const {
        int ends = 0;
        for (auto& r : results) ends += r.isEndGame;
        return ends;
    }
    const Result* EndResult() const {
        for (auto& r : results)
            if (r.isEndGame) return &r;
        return nullptr;
    }
};

struct MatchFixture : BootstrapFixture {
    RecordingScreens screens;
    Autopilot* autopilot = nullptr;
    std::set<std::string> missingTemplates;
    testrig::GyroBody body;

    void StartGame(uint64_t seed) {
        GameBootstrap::Options o;
        o.seed = seed;
        o.addServices = [](eng::Engine& e) {
            e.Provide<eng::PhysicsWorld, eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
        };
        o.buildScene = [this](GameBootstrap& b) {
            testrig::RegisterTemplates(*b.engine().Service<eng::Resources>(), *b.database(), missingTemplates, body);
            testrig::BuildArena(*ArenaDirector::Instance(), *ControllerScene::Instance());
            autopilot = b.engine().scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
        };
        Boot(std::move(o), screens);
    }

    // Spawns a match at `level` and runs it until the end-of-match result (or the frame budget).
    std::optional<RecordingScreens::Result> PlayMatch(int level, int maxFrames = 30 * 400) {
        ProfileProperties::Instance()->SetLevelPlayer(level);
        const size_t before = screens.results.size();
        GameManagerCalls::SpawnRandomizeGyro();
        if (!RunUntilFight()) return std::nullopt;
        const double fightStart = eng::Time::time();
        eng::Ref<Gyro> playerRef(Player());
        int kills = 0;
        engine().RunUntil(
            [&] {
                if (playerRef) kills = playerRef->killed;
                for (size_t i = before; i < screens.results.size(); ++i)
                    if (screens.results[i].isEndGame) return true;
                return false;
            },
            maxFrames);
        for (size_t i = before; i < screens.results.size(); ++i)
            if (screens.results[i].isEndGame) {
                RecordingScreens::Result r = screens.results[i];
                r.fightSeconds = r.atGameTime - fightStart;
                r.playerKills = kills;
                return r;
            }
        return std::nullopt;
    }
    // Replaces the stage table with one row for `level` (the others keep a plain row).
    void SetStage(int level, int enemies, int bit, int xp, int xpNeed, float multiplier = 1.0f, int size = 1) {
        std::string rows;
        for (int s = 1; s <= 30; ++s) {
            const bool mine = s == level;
            rows += std::string(rows.empty() ? "" : ",") + "{\"s\":" + std::to_string(s) + ",\"e\":" +
                    std::to_string(mine ? enemies : 3) + ",\"ar\":1,\"am\":1,\"w\":1,\"wa\":1,\"o\":1,\"sz\":" +
                    std::to_string(mine ? size : 1) + ",\"m\":" + std::to_string(mine ? multiplier : 1.0f) +
                    ",\"xg\":" + std::to_string(mine ? xp : 40) + ",\"xn\":" + std::to_string(mine ? xpNeed : 100) +
                    ",\"b\":" + std::to_string(mine ? bit : 70) + "}";
        }
        std::vector<B_Stage> parsed;
        std::string error;
        ASSERT_TRUE(ParseTableRows("{\"c\":[" + rows + "]}", parsed, error)) << error;
        game->database()->stages = B_Stages(std::move(parsed));
    }
    // Spawns a match at `level` and runs it to the release of the gyros.
    bool StartFight(int level) {
        ProfileProperties::Instance()->SetLevelPlayer(level);
        GameManagerCalls::SpawnRandomizeGyro();
        return RunUntilFight();
    }
    // The player's gyro and the computer gyros of the match in progress.
    static Gyro* Player() { return MatchState::Instance()->GetGyroByType(GyroType::Player); }
    std::vector<Gyro*> Enemies() const { return testrig::Enemies(*MatchState::Instance()); }
    static void KnockOut(Gyro* victim, Gyro* killer) { testrig::KnockOut(victim, killer); }
    // Runs frames until the fight has begun (all gyros released).
    bool RunUntilFight(int maxFrames = 30 * 30) {
        return engine().RunUntil([&] { return MatchState::Instance()->isGameplay; }, maxFrames);
    }
    // Runs frames until the screens have been told the end-of-match result.
    bool RunUntilEnd(int maxFrames = 300) {
        return engine().RunUntil([&] { return screens.EndResult() != nullptr; }, maxFrames);
    }
};
