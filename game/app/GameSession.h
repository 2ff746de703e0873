#pragma once
// The whole game, put together: the start-up (GameBootstrap) with physics, audio, the UI
// system, the outside services, the battle content and every screen. The window app, headless
// runner, screenshots and the flow tests all start the game through this.
//
//     GameSessionOptions o;
//     o.profileDir = dir;
//     GameSession game(o);
//     game.RunUntilHome();
//     game.ui()->uiHome->buttonPlay->Click();
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "game/core/GameBootstrap.h"
#include "game/replay/Replay.h"

class GameManager;
class MatchTape;
class ReplayShelf;
class UIManager;

// The data, profile, language, seed and clock (GameStartOptions), and:
struct GameSessionOptions : GameStartOptions {
    // Fixed frame time, the clock fed by the frames, no sound device. A window may still be
    // opened (screenshots render with the fixed frame time).
    bool headless = true;
    // The real sound device even without a window, with frames paced in real time so that the
    // device plays them as they happen (recording or listening to the mix of a headless run).
    bool realTimeSound = false;
    // The UI system: pointer routing to the widgets and the UI drawn into the renderer's
    // overlay. Balance runs leave it off; buttons still work through UiButton::Click.
    bool uiSystem = true;
    // The player's gyro steered by the autopilot (headless runner, tests).
    bool autopilot = false;
    // The screen of runs without a window (window pixels).
    glm::ivec2 headlessScreen{540, 960};
    // Opens the window and registers its renderer and input (WindowApp::Open); false when that
    // failed. None: the headless renderer.
    std::function<bool(eng::Engine&)> openWindow;
    // Plays this recorded match back from the next Play on (its profile, language and clock;
    // nothing is stored). The caller checks Replay::Incompatible first.
    std::optional<Replay> playback;
    // The window game: the first frame shows the loading screen, and the tables, content and
    // screens load in the frames after it (GameBootstrap::Options::loadInFrames).
    bool loadInFrames = false;
    // More scene content, after the screens (tests).
    std::function<void(GameBootstrap&)> buildScene;
};

class GameSession {
public:
    explicit GameSession(GameSessionOptions options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    GameBootstrap& bootstrap() { return *bootstrap_; }
    eng::Engine& engine() { return bootstrap_->engine(); }
    GameManager* gm() const;
    UIManager* ui() const;
    // Every match is recorded on the tape; the shelf keeps them (in the profile folder's
    // replays/ when there is one).
    MatchTape& tape() const { return *tape_; }
    ReplayShelf& replays() const { return *replays_; }
    // The version of the game and the fingerprint of its data folder, as replays carry them
    // (the fingerprint from when the scene is built).
    static std::string GameVersion();
    const std::string& dataHash() const { return dataHash_; }

    // The window opened (false also when no window was asked for).
    bool windowOpened() const { return windowOpened_; }

    // Runs frames until the start-up has reached the home screen and its show sequence has
    // made it visible; false when that did not happen within maxFrames.
    bool RunUntilHome(int maxFrames = 900);
    // Runs frames until `done` holds; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    GameBootstrap::Options BootstrapOptions();

    GameSessionOptions options_;
    std::string dataHash_;
    MatchTape* tape_ = nullptr;
    ReplayShelf* replays_ = nullptr;
    bool windowOpened_ = false;
    std::unique_ptr<GameBootstrap> bootstrap_;
};
