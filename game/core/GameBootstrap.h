#pragma once
// Builds a running game: the engine with its services, the game data of the chosen language, and
// the scene's singletons, in that order (the tables are filled before GameManager starts).
//
//     GameBootstrap::Options o;
//     o.lang = "id";
//     GameBootstrap game(o);
//     game.RunUntilStarted();               // home screen reached
//     game.gameManager()->SetBit(1200);
//
// One at a time per process: building it resets the singletons' static state.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/core/GameStartOptions.h"

class GameManager;
class DatabaseManager;
class ResourceManager;
namespace eng {
class SettingsStore;
class ManualClock;
}

class GameBootstrap {
public:
    // The data, profile, language, seed and clock (GameStartOptions), and:
    struct Options : GameStartOptions {
        bool headless = true;  // fixed frame time, clock fed by frames
        // The game's templates and battle scene (RegisterGameContent, BuildGameScene), before
        // buildScene runs. The game itself turns it on; tests with their own rig leave it off.
        bool gameContent = false;
        // For the subsystems added later: services after the platform ones...
        std::function<void(eng::Engine&)> addServices;
        // ...and scene content, once the tables are filled and GameManager exists (before it starts).
        std::function<void(GameBootstrap&)> buildScene;
        // The window game: the constructor returns as soon as the services are up and
        // buildLoadingScreen has run, so that the first frame shows the loading screen; the
        // tables, the content and buildScene follow in the next frames, one step a frame
        // (loaded() tells when), each reported to loadProgress as the share done (0 to 1].
        bool loadInFrames = false;
        std::function<void(GameBootstrap&)> buildLoadingScreen;
        // Services that can wait until the loading screen is up (physics, the sound device): added
        // with the content, before it; right after addServices when not loading in frames.
        std::function<void(eng::Engine&)> addLateServices;
        std::function<void(float done)> loadProgress;
    };

    explicit GameBootstrap(Options options);
    ~GameBootstrap();
    GameBootstrap(const GameBootstrap&) = delete;
    GameBootstrap& operator=(const GameBootstrap&) = delete;

    eng::Engine& engine() { return *engine_; }
    const Options& options() const { return options_; }
    GameManager* gameManager() const;
    DatabaseManager* database() const;
    ResourceManager* resources() const;
    eng::SettingsStore& settings() const { return *settings_; }
    // The clock that moves with the frames (headless runs); null on the wall clock.
    eng::ManualClock* manualClock() const { return manualClock_; }
    // The language code in use and the data folder the tables came from ("/DB/", "_vn/").
    const std::string& language() const { return language_; }
    const std::string& dataFolder() const { return dataFolder_; }
    // What is wrong with the loaded tables (TableCheck), file, row and key each; empty when they
    // can be played. The game's executable refuses to start on any (loaded in frames, the
    // engine is asked to quit once they are known).
    const std::vector<std::string>& dataProblems() const { return dataProblems_; }

    // The tables, content and scene are in place (at once unless loadInFrames).
    bool loaded() const { return loadStep_ >= kLoadSteps; }

    // Runs frames until GameManager's start-up sequence has ended (the home screen is up and
    // the frame-rate probe armed); false when that did not happen within maxFrames.
    bool RunUntilStarted(int maxFrames = 600);

    // The data folder for a language code under `dataDir`: its own folder when that holds a
    // "dbs.txt", else "/DB/".
    static std::string ResolveDataFolder(const std::string& dataDir, const std::string& languageCode);

    // One step of the loading that follows the constructor with loadInFrames; true once done.
    bool LoadStep();

private:
    void ProvideServices();
    void ChooseLanguage();
    void LoadDatabase();
    void BuildContent();
    void BuildScene();
    static constexpr int kLoadSteps = 2;  // the tables, then the content and the scene


    Options options_;
    std::unique_ptr<eng::Engine> engine_;
    eng::SettingsStore* settings_ = nullptr;
    eng::ManualClock* manualClock_ = nullptr;
    std::string language_;
    std::string dataFolder_;
    std::vector<std::string> dataProblems_;
    int loadStep_ = 0;
};
