/*
 * Turns the session's options into the start-up options of a GameBootstrap and then runs the
 * engine through it. The work sits in callbacks: the bootstrap calls them for services, loading
 * screen and scene, and they write the window flag, the data hash and the tape and shelf pointers
 * back into the session. The tape and the shelf therefore exist only once the scene has been
 * built. The callbacks refer to the session's own members, so the session has to outlive its
 * bootstrap and stay at one address.
 */
#include "game/app/GameSession.h"

#include <chrono>
#include <thread>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiSystem.h"
#include "game/battle/Autopilot.h"
#include "game/content/ui/CanvasScreens.h"
#include "game/core/FrameRateProbe.h"
#include "game/data/UserData.h"
#include "game/replay/DataHash.h"
#include "game/replay/MatchTape.h"
#include "game/replay/ReplayShelf.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"

namespace {

// Holds each frame to its share of wall time (the engine's fixed frame time).
class RealTimePacer : public eng::Subsystem {
public:
    void EndFrame(eng::Engine& e) override {
        const auto now = std::chrono::steady_clock::now();
        // A short delay is made up and a long one is dropped. With frames of 1/30 s, a deadline
        // missed by 100 ms leaves next_ in the past, and the next few frames run without sleeping
        // until it catches up. After 400 ms it restarts from now.
        if (next_ < now - std::chrono::milliseconds(250)) next_ = now;  // fell behind: no rush to catch up
        // Counts on from the last deadline, not from the time of waking, so that late wake-ups do
        // not add up.
        next_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(e.fixedFrameDelta()));
        std::this_thread::sleep_until(next_);
    }

private:
    std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

}  // namespace

std::string GameSession::GameVersion() { return GYRO_VERSION; }

GameBootstrap::Options GameSession::BootstrapOptions() {
    // Both references name members, so the callbacks that capture them stay valid after this
    // function has returned.
    GameSessionOptions& o = options_;
    bool& windowOpened = windowOpened_;
    if (o.playback) {
        // A replay plays with its own profile and language, and leaves no trace.
        o.profileDir.reset();
        o.lang = o.playback->language;
    }
    GameBootstrap::Options b;
    b.From(o);
    b.headless = o.headless;
    b.gameContent = true;
    b.loadInFrames = o.loadInFrames;
    // The physics world (its pools) and the sound device take a while to set up: the window game
    // makes them behind the loading screen, before the content that uses them.
    auto addPhysicsAndAudio = [&o](eng::Engine& e) {
        // Runs once per session, either as addLateServices or from addServices, depending on
        // loadInFrames.
        e.Provide<eng::PhysicsWorld, eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
        e.Provide<eng::AudioDevice, eng::AudioDevice>(
            eng::CreateAudioDevice((o.headless || !o.openWindow) && !o.realTimeSound));
    };
    if (o.loadInFrames) b.addLateServices = addPhysicsAndAudio;
    b.buildLoadingScreen = [](GameBootstrap& game) { BuildLoadingCanvas(game.engine().scene()); };
    b.loadProgress = [](float done) {
        if (auto* loading = eng::FindObjectOfType<UILoading>(true)) loading->ShowStartUpProgress(done);
    };
    b.addServices = [&o, &windowOpened, addPhysicsAndAudio](eng::Engine& e) {
        if (!o.loadInFrames) addPhysicsAndAudio(e);
        if (o.realTimeSound) e.Provide<RealTimePacer>(std::make_unique<RealTimePacer>());
        if (o.openWindow) windowOpened = o.openWindow(e);
        // Covers a run without a window as well as an openWindow that registered no renderer, so a
        // renderer is there in both cases.
        if (!e.Service<eng::Renderer>())
            e.Provide<eng::Renderer, eng::NullRenderer>(
                std::make_unique<eng::NullRenderer>(o.headlessScreen.x, o.headlessScreen.y));
        // After the input and the renderer: it routes this frame's pointer and fills the overlay.
        if (o.uiSystem) {
            auto* ui = e.Provide<eng::UiSystem, eng::UiSystem>(std::make_unique<eng::UiSystem>());
            if (!windowOpened) ui->SetScreenSize(o.headlessScreen);
        }
    };
    b.buildScene = [this, &o](GameBootstrap& game) {
        eng::Engine& e = game.engine();
        // The hash comes first because the tape's context carries it into the recorded matches.
        dataHash_ = DataHash(o.dataDir);  // reads every data file: after the window game's first frame
        tape_ = e.Provide<MatchTape, MatchTape>(
            std::make_unique<MatchTape>(e, MatchTape::Context{GameVersion(), dataHash_, game.language()}));
        replays_ = e.Provide<ReplayShelf, ReplayShelf>(
            std::make_unique<ReplayShelf>(o.playback ? std::nullopt : o.profileDir));
        // Set after replays_, which the callback uses for every recorded match.
        tape_->onRecorded = [this](const Replay& r) { replays_->Keep(r); };
        if (o.playback) {
            // The recorded profile replaces the stored one before the screens are built.
            game.settings().Set(UserData::kKey, o.playback->profile);
            tape_->Arm(*o.playback);
        }
        RegisterScreenTemplates(*game.engine().Service<eng::Resources>());
        BuildScreenCanvas(*game.gameManager());
        if (o.autopilot) game.engine().scene().CreateObject("Autopilot")->AddComponent<Autopilot>();
        if (o.buildScene) o.buildScene(game);
    };
    return b;
}

GameSession::GameSession(GameSessionOptions options) : options_(std::move(options)) {
    bootstrap_ = std::make_unique<GameBootstrap>(BootstrapOptions());
}

// bootstrap_ is the last member and so is destroyed first, while the options and strings its
// callbacks refer to still exist.
GameSession::~GameSession() = default;

GameManager* GameSession::gm() const { return bootstrap_->gameManager(); }
UIManager* GameSession::ui() const { return UIManager::Instance(); }

bool GameSession::RunUntil(const std::function<bool()>& done, int maxFrames) {
    return engine().RunUntil(done, maxFrames);
}

bool GameSession::RunUntilHome(int maxFrames) {
    return RunUntil(
        [this] {
            // Both are looked up again on each frame and may be null, since they can appear while
            // the start-up is still running. The home object counts only when it is active in the
            // hierarchy.
            UIManager* u = ui();
            FrameRateProbe* g = FrameRateProbe::Instance();
            return u && g && g->checkFPS && u->isInitDone() && u->home && u->home->activeInHierarchy();
        },
        maxFrames);
}
