#pragma once
// The game headless with its screen manager and every screen: the match rig's
// arena and gyros, a local ad network whose callbacks the test delivers, event and game
// analytics written to a temporary profile folder, a recording URL opener, and one timeline of
// the vibrations and audible sounds in the order they happened. Started in SetUp; StartGame
// starts it again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <stdlib.h>

#include "engine/app/Haptics.h"
#include "engine/app/Platform.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "engine/platform/analytics/EventAnalytics.h"
#include "engine/platform/analytics/GameAnalyticsService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/AudioManager.h"
#include "game/battle/MatchState.h"
#include "game/battle/VibrateController.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/content/ui/ResultTemplates.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/data/TableParse.h"
#include "game/services/SDKController.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "tests/game/MatchRigSupport.h"
#include "support/CapturedLog.h"
#include "support/Files.h"
#include "support/TempDir.h"

class GameManager;

namespace screens_test {

namespace fs = std::filesystem;
using test_support::CapturedLog;
using test_support::ReadRecords;
using test_support::TempDir;

// Vibrations and audible sounds, in the order they happened.
struct Timeline {
    std::vector<std::string> events;  // "vibrate", "sound:<clip>"
    void Clear() { events.clear(); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }
};

class TimelineHaptics : public eng::Haptics {
public:
    explicit TimelineHaptics(Timeline& t) : timeline_(t) {}
    void Vibrate(int ms) override {
        timeline_.events.push_back("vibrate");
        Haptics::Vibrate(ms);
    }

private:
    Timeline& timeline_;
};

class TimelineAudio : public eng::NullAudioDevice {
public:
    explicit TimelineAudio(Timeline& t) : timeline_(t) {}
    eng::VoiceId Play(const eng::AudioClipPtr& clip, const eng::VoiceParams& params) override {
        if (clip && params.volume > 0.0f && !params.loop) timeline_.events.push_back("sound:" + clip->name());
        return NullAudioDevice::Play(clip, params);
    }

private:
    Timeline& timeline_;
};

class ScreensFixture : public ::testing::Test {
protected:
    using MENU = UIManager::MENU_STATE;

    void SetUp() override { StartGame(); }

    // Starts (or, with the same profile folder, restarts) the game.
    void StartGame(uint64_t seed = 7) {
        game.reset();
        GameBootstrap::Options o;
        o.seed = seed;
        o.profileDir = profile.path;
        o.lang = "en";
        o.addServices = [this](eng::Engine& e) {
            e.Provide<eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
            e.Provide<eng::AudioDevice, TimelineAudio>(std::make_unique<TimelineAudio>(timeline));
            e.Provide<eng::Haptics, TimelineHaptics>(std::make_unique<TimelineHaptics>(timeline));
            urls = e.Provide<eng::UrlOpener, eng::RecordingUrlOpener>(std::make_unique<eng::RecordingUrlOpener>());
            eng::AdNetworkSettings ads;
            ads.manualDelivery = true;
            ads.loadLatencySeconds = 0;
            ads.rewardSeconds = 5;
            network = e.Provide<eng::LocalAdNetwork>(
                std::make_unique<eng::LocalAdNetwork>(ads, [this] { return networkNow; }));
            e.Provide<eng::EventAnalytics>(std::make_unique<eng::EventAnalytics>(
                profile.path / "events.jsonl", eng::EventAnalytics::Settings{}));
            e.Provide<eng::GameAnalyticsService>(
                std::make_unique<eng::GameAnalyticsService>(profile.path / "game_analytics.jsonl"));
        };
        o.buildScene = [this](GameBootstrap& b) {
            eng::Scene& scene = b.engine().scene();
            auto& resources = *b.engine().Service<eng::Resources>();
            testrig::RegisterTemplates(resources, *b.database());
            testrig::BuildArena(*ArenaDirector::Instance(), *ControllerScene::Instance());
            RegisterScreenTemplates(resources);
            eng::GameObject* vibration = scene.CreateObject("Vibration");
            ControllerScene::Instance()->vibrationController = vibration->AddComponent<VibrateController>();
            ControllerScene::Instance()->parentDisplayGyro = &scene.CreateObject("DisplayGyro")->transform();
            SDKController::Instance();
            BuildScreenCanvas(*b.gameManager());
        };
        game = std::make_unique<GameBootstrap>(o);
        ASSERT_TRUE(game->RunUntilStarted());
        ASSERT_TRUE(engine().RunUntil([] { return SDKController::Instance()->isAnalyticsReady(); }, 300));
        DeliverAds();
        ASSERT_TRUE(ui()->uiResult);
        // The first start's login popup over the home screen, read and closed as a player would.
        if (UIHomePopups* popups = ui()->uiHome ? ui()->uiHome->popups : nullptr) {
            ASSERT_TRUE(RunUntil([popups] { return popups->showing() || popups->pending().empty(); }));
            if (popups->showing()) popups->okButton->Click();
        }
    }
    void TearDown() override { game.reset(); }

    GameManager* gm() const { return game->gameManager(); }
    eng::Engine& engine() const { return game->engine(); }
    UIManager* ui() const { return UIManager::Instance(); }
    UIResult* result() const { return ui()->uiResult; }
    AdsManager* ads() const { return SDKController::Instance()->adsManager.Get(); }
    bool RunUntil(const std::function<bool()>& cond, int maxFrames = 600) { return engine().RunUntil(cond, maxFrames); }
    void RunSeconds(double s) { engine().RunFrames(static_cast<int>(s * 30.0 + 0.5)); }
    void DeliverAds() { network->DeliverPending(); }
    static bool Active(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    static bool Active(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

    // One stage row for every level: `enemies` rivals, `bit` coins and `xp` experience of 100.
    void SetStages(int enemies = 3, int bit = 100, int xp = 40) {
        std::string rows;
        for (int s = 1; s <= 30; ++s)
            rows += std::string(rows.empty() ? "" : ",") + "{\"s\":" + std::to_string(s) + ",\"e\":" +
                    std::to_string(enemies) + ",\"ar\":1,\"am\":1,\"w\":1,\"wa\":1,\"o\":1,\"sz\":1,\"m\":1,\"xg\":" +
                    std::to_string(xp) + ",\"xn\":100,\"b\":" + std::to_string(bit) + "}";
        std::vector<B_Stage> parsed;
        std::string error;
        ASSERT_TRUE(ParseTableRows("{\"c\":[" + rows + "]}", parsed, error)) << error;
        game->database()->stages = B_Stages(std::move(parsed));
    }

    // Spawns a match and runs it to the release of the gyros.
    void StartFight(int level = 6) {
        ProfileProperties::Instance()->SetLevelPlayer(level);
        GameManagerCalls::SpawnRandomizeGyro();
        ASSERT_TRUE(RunUntil([this] { return MatchState::Instance()->isGameplay; }, 30 * 30));
    }
    Gyro* Player() const { return MatchState::Instance()->GetGyroByType(GyroType::Player); }
    std::vector<Gyro*> Enemies() const { return testrig::Enemies(*MatchState::Instance()); }
    static void KnockOut(Gyro* victim, Gyro* killer) { testrig::KnockOut(victim, killer); }
    // The end-of-match form is up, its buttons live.
    bool EndFormUp() const { return Active(result()) && result()->isEndGameForm() && Active(result()->endGameUI); }
    // The player knocks every rival out: a won match, its end-of-match screen up.
    void WinMatch(int level = 6) {
        StartFight(level);
        for (Gyro* e : Enemies()) KnockOut(e, Player());
        ASSERT_TRUE(RunUntil([this] { return EndFormUp(); }));
    }
    // The player is knocked out first: the mid-match form.
    void KnockedOutFirst(int level = 6) {
        StartFight(level);
        KnockOut(Player(), Enemies().front());
        ASSERT_TRUE(RunUntil([this] { return Active(result()) && Active(result()->skipButton); }));
    }
    // Runs until the result screen has been left (hidden, its cleanup done).
    void RunUntilLeft() {
        ASSERT_TRUE(RunUntil([this] { return !Active(result()) && !result()->hideRunning(); }));
        engine().RunFrames(2);
    }

    // The rewarded video on screen, watched for `seconds` and closed; the game hears of it in
    // the next frame.
    void WatchVideo(double seconds) {
        auto ad = network->ShowingAd();
        ASSERT_TRUE(ad);
        networkNow += seconds;
        DeliverAds();
        ad->Close();
        DeliverAds();
        engine().RunFrames(2);
        DeliverAds();  // the next video loads
    }
    // A paced interstitial that came up is closed, so that the next video can show.
    void CloseInterstitial() {
        if (auto ad = network->ShowingAd(); ad && ad->format() == eng::AdFormat::Interstitial) {
            ad->Close();
            DeliverAds();
            engine().RunFrame();
            DeliverAds();
        }
    }
    void PressBack() {
        engine().Service<eng::Input>()->PressKey(eng::Key::Escape);
        engine().RunFrame();
        engine().Service<eng::Input>()->ReleaseKey(eng::Key::Escape);
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& r : ReadRecords(profile.path / "events.jsonl"))
            if (r.value("name", "") == name) out.push_back(r);
        return out;
    }
    std::string ClipName(AudioManager::SFX_CLIP clip) const {
        auto& clips = AudioManager::Instance()->sfxClips;
        const auto i = static_cast<size_t>(clip);
        return i < clips.size() && clips[i] ? "sound:" + clips[i]->name() : "";
    }

    CapturedLog quiet;  // missing templates of the rig
    TempDir profile;
    Timeline timeline;
    double networkNow = 1000.0;
    eng::LocalAdNetwork* network = nullptr;
    eng::RecordingUrlOpener* urls = nullptr;
    std::unique_ptr<GameBootstrap> game;
};

}  // namespace screens_test
