#pragma once
// The game started through GameBootstrap, headless, with a recorder of the test's own lent to the
// engine as the MatchScreens the battle tells; the recorder is taken back before the game goes.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "game/battle/MatchScreens.h"
#include "game/core/GameBootstrap.h"

class GameManager;

struct BootstrapFixture : ::testing::Test {
    std::unique_ptr<GameBootstrap> game;

    GameManager* gm() const { return game->gameManager(); }
    eng::Engine& engine() const { return game->engine(); }

    // Starts the game with `o`, `screens` lent from its first frame, and runs it until started.
    void Boot(GameBootstrap::Options o, MatchScreens& screens) {
        game = std::make_unique<GameBootstrap>(std::move(o));
        lent_ = &screens;
        game->engine().Lend<MatchScreens>(lent_);
        ASSERT_TRUE(game->RunUntilStarted());
    }
    void TearDown() override {
        if (game) game->engine().Withdraw<MatchScreens>(lent_);
        game.reset();
    }

private:
    MatchScreens* lent_ = nullptr;
};
