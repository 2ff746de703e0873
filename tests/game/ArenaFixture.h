#pragma once
// The game started with its real content and battle scene, headless: physics, the silent audio
// device, haptics and the null renderer; a recorder of what the battle tells the screens.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Haptics.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/MatchScreens.h"
#include "game/core/GameBootstrap.h"
#include "game/data/DatabaseManager.h"
#include "tests/game/BootstrapFixture.h"

class GameManager;

struct HudRecorder : MatchScreens {
    std::vector<std::string> calls;  // "count 3", "disable", "endgame", "result"
    void HudShowShrinkCount(int count) override { calls.push_back("count " + std::to_string(count)); }
    void HudDisableWillShrink() override { calls.push_back("disable"); }
    void HudShowEndGame() override { calls.push_back("endgame"); }
    void ChangeMenuResult(bool isEndGame, bool) override {
        if (isEndGame) calls.push_back("result");
    }
};

class GameFixture : public BootstrapFixture {
protected:
    void StartGame(uint64_t seed = 5) {
        GameBootstrap::Options o;
        o.seed = seed;
        o.gameContent = true;
        o.addServices = [this](eng::Engine& e) {
            e.Provide<eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
            audio = e.Provide<eng::AudioDevice, eng::NullAudioDevice>(std::make_unique<eng::NullAudioDevice>());
            haptics = e.Provide<eng::Haptics>(std::make_unique<eng::Haptics>());
            renderer = e.Provide<eng::Renderer, eng::NullRenderer>(std::make_unique<eng::NullRenderer>());
        };
        Boot(std::move(o), hud);
    }

    eng::Resources& resources() const { return *game->engine().Service<eng::Resources>(); }

    // Wraps the template at `path` so that every build is counted in builds[path].
    void CountBuilds(const std::string& path) {
        auto original = resources().Load(path);
        ASSERT_TRUE(original) << path;
        resources().Register(path, [this, path, original](eng::Scene& s) {
            ++builds[path];
            return original->Build(s);
        });
    }
    // Runs frames until `cond` holds; false after maxFrames.
    bool RunUntil(const std::function<bool()>& cond, int maxFrames = 300) { return engine().RunUntil(cond, maxFrames); }

    HudRecorder hud;
    eng::NullAudioDevice* audio = nullptr;
    eng::Haptics* haptics = nullptr;
    eng::NullRenderer* renderer = nullptr;
    std::map<std::string, int> builds;
};
