#include "game/core/GameBootstrap.h"

#include <chrono>
#include <thread>

#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Clock.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/PlatformBackends.h"
#include "engine/platform/Url.h"
#include "engine/render/BackgroundPaint.h"
#include "engine/resources/Resources.h"
#include "engine/text/Font.h"
#include "engine/ui/UiImage.h"
#include "game/content/GameContent.h"
#include "game/content/SceneSettings.h"
#include "game/core/GameInfo.h"
#include "game/core/GameManager.h"
#include "game/core/ResourceManager.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/data/TableCheck.h"
#include "game/data/Language.h"
#include "game/services/ServiceSetup.h"

namespace {

// Finishes web requests once per frame, before anything else runs.
class WebRequestPump : public eng::Subsystem {
public:
    explicit WebRequestPump(eng::WebRequests& web) : web_(web) {}
    void BeginFrame(eng::Engine& e) override {
        if (!e.inFrozenFrame()) web_.Poll();
    }

private:
    eng::WebRequests& web_;
};

// Headless runs: the wall clock moves with the frames, so a run is the same every time.
class ClockFeed : public eng::Subsystem {
public:
    explicit ClockFeed(eng::ManualClock& clock) : clock_(clock) {}
    void BeginFrame(eng::Engine& e) override {
        if (!e.inFrozenFrame()) clock_.AdvanceSeconds(e.time().unscaledDeltaTime);
    }

private:
    eng::ManualClock& clock_;
};

std::string StripLeadingSlashes(std::string s) {
    while (!s.empty() && s.front() == '/') s.erase(s.begin());
    return s;
}

}  // namespace

namespace {

// The pictures of the interface built so far (the loading screen's), hidden parts too.
std::vector<eng::ImagePtr> LoadingScreenPictures(const eng::Scene& scene) {
    std::vector<eng::ImagePtr> pictures;
    for (const eng::UiImage* image : scene.FindObjectsOfType<eng::UiImage>(true))
        if (image->sprite) pictures.push_back(image->sprite->image);
    return pictures;
}

// Runs the loading that follows a loadInFrames constructor, a step each frame, then goes away.
class StartUpLoader : public eng::Component {
public:
    GameBootstrap* game = nullptr;
    void Update() override {
        if (!firstFrameDrawn_) {  // the loading screen is drawn before anything loads
            firstFrameDrawn_ = true;
            return;
        }
        if (game && game->LoadStep()) gameObject()->scene().Destroy(gameObject());
    }

private:
    bool firstFrameDrawn_ = false;
};

}  // namespace

GameBootstrap::GameBootstrap(Options options) : options_(std::move(options)) {
    engine_ = std::make_unique<eng::Engine>();
    engine_->SetFixedFrameDelta(1.0f / 30.0f);
    eng::Time::SetTargetFrameRate(30);
    SingletonRegistry::ResetAll();

    ProvideServices();
    if (options_.gameContent) InstallServices(*engine_, {options_.profileDir, options_.dataDir});
    if (options_.loadInFrames) {
        // The loading screen stands before the window opens, and its pictures are painted while
        // it does (a window and its GL driver take far longer than they do).
        ChooseLanguage();
        if (options_.buildLoadingScreen) options_.buildLoadingScreen(*this);
        eng::BackgroundPaint pictures(LoadingScreenPictures(engine_->scene()));
        if (options_.addServices) options_.addServices(*engine_);
        pictures.Finish();
        engine_->scene().CreateObject("StartUpLoader")->AddComponent<StartUpLoader>()->game = this;
        return;
    }
    if (options_.addServices) options_.addServices(*engine_);
    if (options_.addLateServices) options_.addLateServices(*engine_);
    ChooseLanguage();
    while (!LoadStep()) {
    }
}

bool GameBootstrap::LoadStep() {
    if (loaded()) return true;
    if (loadStep_ == 0) {
        LoadDatabase();
    } else {
        // In one go: GameManager must not start before the scene around it is complete.
        BuildContent();
        BuildScene();
    }
    ++loadStep_;
    if (options_.loadInFrames && options_.loadProgress)
        options_.loadProgress(static_cast<float>(loadStep_) / static_cast<float>(kLoadSteps));
    return loaded();
}

void GameBootstrap::BuildContent() {
    if (options_.loadInFrames && options_.addLateServices) options_.addLateServices(*engine_);
    // The clock starts moving with the game, not with the loading of its data.
    if (manualClock_) engine_->Provide<ClockFeed, ClockFeed>(std::make_unique<ClockFeed>(*manualClock_));

    auto& scene = engine_->scene();
    scene.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
    auto* gm = scene.CreateObject("GameManager")->AddComponent<GameManager>();
    gm->deviceLanguage = language_;
    if (options_.gameContent) {
        RegisterGameContent(*engine_->Service<eng::Resources>());
        BuildGameScene(*gm);
        CreateServiceObjects();
    }
}

void GameBootstrap::BuildScene() {
    if (options_.buildScene) options_.buildScene(*this);

    // Once, before anything plays; with the game's content the stages' arenas must exist too.
    if (DatabaseManager* db = database()) {
        dataProblems_ = TableCheck::Problems(*db, options_.gameContent ? engine_->Service<eng::Resources>() : nullptr);
        for (const std::string& p : dataProblems_) Tarvo::LogError("game data: " + p);
    }
    // Loaded in frames, the game has started running: data it cannot play ends it here.
    if (options_.loadInFrames && !dataProblems_.empty()) engine_->RequestQuit();
}

GameBootstrap::~GameBootstrap() { engine_->Shutdown(); }

void GameBootstrap::ProvideServices() {
    eng::Engine& e = *engine_;
    e.Provide<eng::Resources, eng::Resources>(std::make_unique<eng::Resources>());
    e.Provide<eng::Input, eng::Input>(std::make_unique<eng::Input>());

    if (options_.profileDir)
        settings_ = e.Provide<eng::SettingsStore>(eng::OpenSettingsStore(*options_.profileDir));
    else
        settings_ = e.Provide<eng::SettingsStore, eng::MemorySettingsStore>(std::make_unique<eng::MemorySettingsStore>());

    auto* web = e.Provide<eng::WebRequests>(eng::CreateWebRequests(GameUserAgent()));
    e.Provide<WebRequestPump, WebRequestPump>(std::make_unique<WebRequestPump>(*web));

    eng::Clock* clock = nullptr;
    if (options_.headless) {
        manualClock_ = e.Provide<eng::Clock, eng::ManualClock>(
            std::make_unique<eng::ManualClock>(options_.now.value_or(std::chrono::system_clock::now())));
        clock = manualClock_;
    } else if (options_.now) {
        clock = e.Provide<eng::Clock, eng::OffsetClock>(std::make_unique<eng::OffsetClock>(*options_.now));
    } else {
        clock = e.Provide<eng::Clock, eng::SystemClock>(std::make_unique<eng::SystemClock>());
    }

    const uint64_t seed = options_.seed.value_or(
        static_cast<uint64_t>(clock->Now().time_since_epoch().count()));
    eng::Random::Shared().Seed(seed);
}

std::string GameBootstrap::ResolveDataFolder(const std::string& dataDir, const std::string& languageCode) {
    std::string folder = MapDeviceLanguage(languageCode).folder;
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(dataDir) / StripLeadingSlashes(folder) / "dbs.txt", ec)) {
        if (folder != "/DB/") Tarvo::Log("no data folder " + folder + " for language " + languageCode + "; using /DB/");
        folder = "/DB/";
    }
    return folder;
}

void GameBootstrap::ChooseLanguage() {
    // --lang, else the language chosen in Settings, else the device's.
    language_ = options_.lang;
    if (language_.empty())
        if (auto stored = settings_->Get(kLanguageSettingKey); stored && !stored->empty()) language_ = *stored;
    if (language_.empty()) language_ = DetectDeviceLanguage();
    dataFolder_ = ResolveDataFolder(options_.dataDir, language_);
    eng::FontLibrary::Get().SetLanguage(LanguageOptionFor(language_).code);
}

void GameBootstrap::LoadDatabase() {
    auto* db = engine_->scene().CreateObject("DatabaseManager")->AddComponent<DatabaseManager>();
    std::error_code ec;
    auto dir = std::filesystem::absolute(options_.dataDir, ec);
    db->dataLocation = eng::PathToFileUrl((ec ? std::filesystem::path(options_.dataDir) : dir).lexically_normal().string());
    Tarvo::Log("game data: " + (ec ? std::filesystem::path(options_.dataDir) : dir).lexically_normal().string() +
               dataFolder_);

    // Between two frames of the window game: the local files at once.
    if (options_.loadInFrames) {
        db->LoadNow(dataFolder_);
        return;
    }
    // The loader waits for file reads and fixed steps: run frames until it ends, without
    // spinning while a file is on its way.
    auto loading = db->StartSequence(db->Init(dataFolder_));
    auto* web = engine_->Service<eng::WebRequests>();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (loading.IsRunning() && std::chrono::steady_clock::now() < deadline) {
        engine_->RunFrame();
        if (web && web->PendingCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (loading.IsRunning()) Tarvo::LogError("the game data did not finish loading from " + db->DBPath);
}

GameManager* GameBootstrap::gameManager() const { return GameManager::Instance(); }
DatabaseManager* GameBootstrap::database() const { return DatabaseManager::Instance(); }
ResourceManager* GameBootstrap::resources() const { return ResourceManager::Instance(); }

bool GameBootstrap::RunUntilStarted(int maxFrames) {
    GameManager* gm = gameManager();
    return gm && engine_->RunUntil([gm] { return gm->checkFPS; }, maxFrames);
}
