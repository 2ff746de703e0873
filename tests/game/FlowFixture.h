#pragma once
// The whole game started headless for the screen tests: every screen, the battle content, the
// services, the autopilot, and helpers to move through the screens the way a player does.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"
#include "game/data/ProfileProperties.h"
#include "game/data/UserData.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "support/TempDir.h"

class GameManager;

namespace flowtest {

using MENU_STATE = UIManager::MENU_STATE;
using test_support::TempDir;
constexpr int kFps = 30;

inline bool Visible(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
inline bool Visible(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

class GameFixture : public ::testing::Test {
protected:
    // Starts the game and runs it to the home screen.
    void Start(GameSessionOptions o = {}) {
        if (!o.seed) o.seed = 5;
        if (o.lang.empty()) o.lang = "en";
        game = std::make_unique<GameSession>(std::move(o));
        ASSERT_TRUE(game->RunUntilHome()) << "the start-up did not reach the home screen";
    }
    void TearDown() override { game.reset(); }

    GameManager& gm() { return *game->gm(); }
    UIManager& ui() { return *game->ui(); }
    eng::Engine& engine() { return game->engine(); }

    bool RunUntil(const std::function<bool()>& done, double seconds) {
        return game->RunUntil(done, static_cast<int>(seconds * kFps));
    }
    void RunSeconds(double seconds) { engine().RunFrames(static_cast<int>(seconds * kFps + 0.5)); }
    void PressBack() {
        engine().Service<eng::Input>()->PressKey(eng::Key::Escape);
        engine().RunFrame();
        engine().Service<eng::Input>()->ReleaseKey(eng::Key::Escape);
    }

    // Play on the home screen, through to the fight.
    void PlayToFight() {
        ASSERT_TRUE(Visible(ui().uiHome->buttonPlay));
        ui().uiHome->buttonPlay->Click();
        ASSERT_TRUE(RunUntil([&] { return ui().currentState == MENU_STATE::GAMEPLAY && MatchState::Instance()->isGameplay; }, 30))
            << "the match did not start";
    }
    // The player's gyro is knocked out, as touching the boundary does.
    void KnockOutPlayer() {
        Gyro* player = MatchState::Instance()->GetGyroByType(GyroType::Player);
        ASSERT_NE(player, nullptr);
        player->Death();
    }
    // Waits for the end-of-match form of the result screen.
    void WaitForEndOfMatch(double seconds = 15) {
        ASSERT_TRUE(RunUntil([&] { return Visible(ui().result) && ui().uiResult->isEndGameForm(); }, seconds))
            << "no end-of-match result screen";
    }
    // Knocked out straight away, then Skip: the quickest way to a finished match.
    void PlayAndSkip() {
        PlayToFight();
        RunSeconds(1.0);
        KnockOutPlayer();
        ASSERT_TRUE(RunUntil([&] { return Visible(ui().uiResult->skipButton); }, 3));
        ui().uiResult->skipButton->Click();
        WaitForEndOfMatch();
    }
    bool BackHome(double seconds = 5) {
        return RunUntil(
            [&] {
                return ui().currentState == MENU_STATE::HOME && Visible(ui().home) && !Visible(ui().result) &&
                       !ui().uiResult->payoutPending();
            },
            seconds);
    }
    // Sets the profile's level and experience as stored, without a level-up.
    void SetProgress(int level, int xp) {
        ProfileProperties::Instance()->userData->levelPlayer = level;
        ProfileProperties::Instance()->userData->currentXpPoint = xp;
        ProfileProperties::Instance()->userData->Save();
    }

    std::unique_ptr<GameSession> game;
};

}  // namespace flowtest
