// Start-up of the game controller: from launch to the home screen.
#include "game/core/GameManager.h"

#include "game/core/GameManagerCalls.h"

#include "engine/core/Engine.h"
#include "engine/platform/SettingsStore.h"
#include "engine/render/Renderer.h"
#include "game/core/Tarvo.h"
#include "game/data/Language.h"

// Bases are constructed in the order the class lists them, not the order written here. The parts
// listed before ArenaDirector therefore already exist when it receives this object; listing
// ArenaDirector earlier would hand it parts not yet built.
GameManager::GameManager() : ArenaDirector(*this, *this, *this, mainCamera) {}

// The parts reached on their own find the same controller as GameManager::Instance().
ProfileProperties* ProfileProperties::Instance() { return GameManager::Instance(); }
// The conversion to a base pointer keeps null as null, so once the controller has been destroyed
// each part's Instance() gives null too.
MatchState* MatchState::Instance() { return GameManager::Instance(); }
ArenaDirector* ArenaDirector::Instance() { return GameManager::Instance(); }
FrameRateProbe* FrameRateProbe::Instance() { return GameManager::Instance(); }
MatchTuning* MatchTuning::Instance() { return GameManager::Instance(); }
ControllerScene* ControllerScene::Instance() { return GameManager::Instance(); }
LanguageSetting* LanguageSetting::Instance() { return GameManager::Instance(); }
// ...and the ones looked for, like eng::FindObjectOfType<GameManager>, the same one or none.
ProfileProperties* ProfileProperties::Find(bool includeInactive) {
    // Unlike Instance(), this search never creates a controller, so callers must handle null.
    return eng::FindObjectOfType<GameManager>(includeInactive);
}
ArenaDirector* ArenaDirector::Find(bool includeInactive) { return eng::FindObjectOfType<GameManager>(includeInactive); }

// Without a controller the sequence is dropped unstarted when this call returns, and the caller
// gets an empty handle.
eng::SequenceHandle GameManagerCalls::StartSequence(eng::Sequence seq) {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->StartSequence(std::move(seq)) : eng::SequenceHandle{};
}
void GameManagerCalls::StopSequence(const eng::SequenceHandle& handle) {
    // Instance() creates a controller when the scene has none, so this test fails only after one
    // has been destroyed.
    if (GameManager* gm = GameManager::Instance()) gm->StopSequence(handle);
}
void GameManagerCalls::Vibrate(bool isButton) {
    if (GameManager* gm = GameManager::Instance()) gm->Vibrate(isButton);
}
void GameManagerCalls::SpawnRandomizeGyro() {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnRandomizeGyro();
}
void GameManagerCalls::SetDifficult() {
    if (GameManager* gm = GameManager::Instance()) gm->SetDifficult();
}
void GameManagerCalls::SpawnPowerUp() {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnPowerUp();
}
void GameManagerCalls::EndGame() {
    if (GameManager* gm = GameManager::Instance()) gm->EndGame();
}
void GameManagerCalls::CleanArena() {
    if (GameManager* gm = GameManager::Instance()) gm->CleanArena();
}
void GameManagerCalls::AddXpPlayer(int xp) {
    if (GameManager* gm = GameManager::Instance()) gm->AddXpPlayer(xp);
}
void GameManagerCalls::GyroDeath(Gyro* gyro) {
    if (GameManager* gm = GameManager::Instance()) gm->GyroDeath(gyro);
}
void GameManagerCalls::SpawnParticle(GameManagerTypes::PARTICLE_TYPE type, Gyro* gyro, glm::vec3 pos, float impact) {
    if (GameManager* gm = GameManager::Instance()) gm->SpawnParticle(type, gyro, pos, impact);
}
void GameManagerCalls::ChangeDisplayGyro(std::string id) {
    if (GameManager* gm = GameManager::Instance()) gm->ChangeDisplayGyro(std::move(id));
}

void GameManager::Start() {
    // Without a renderer (a bare test scene) the reference resolution of the screens stands in.
    auto* renderer = eng::Renderer::Get();
    scrWidth = renderer ? renderer->screenWidth() : 1080;
    scrHeight = renderer ? renderer->screenHeight() : 1920;
    Init();
}

void GameManager::OnApplicationPause(bool paused) {
    if (!paused) return;
    // A mobile system may end a background application without further notice, so pending settings
    // are committed now; coming back needs no work.
    if (auto* store = eng::GetService<eng::SettingsStore>()) store->Commit();
}

void GameManager::Init() {
    // A deviceLanguage that is already set takes precedence, and detection runs only when it is
    // empty.
    LanguageChoice choice = MapDeviceLanguage(deviceLanguage.empty() ? DetectDeviceLanguage() : deviceLanguage);
    language = choice.language;
    languageFolder = choice.folder;
    // The folder name is passed by value because the sequence can outlive this call.
    StartSequence(_Init(languageFolder));
}

// The tables are already filled when this runs (GameBootstrap reads them first); the folder
// name is carried for the record only.
eng::Sequence GameManager::_Init(std::string /*languageFolderName*/) {
    co_await eng::NextFixedStep{};

    // This start-up sets userData only here, after the first fixed-step wait, so steps that need
    // the loaded profile belong below.
    userData = std::make_shared<UserData>(UserData::Load());
    co_await eng::NextFixedStep{};

    co_await eng::NextFixedStep{};

    isGameplay = false;
    // Without a resource service gyroCanvas stays as it was. A missing template only causes a
    // warning, and start-up continues.
    if (auto* resources = eng::GetService<eng::Resources>()) gyroCanvas = resources->Load(GYRO_CANVAS_PREFAB_PATH);
    if (!gyroCanvas) Tarvo::LogWarning(std::string("no name-label template at ") + GYRO_CANVAS_PREFAB_PATH);
    co_await eng::NextFixedStep{};

    // Not awaited, so nothing below may assume that the arena is complete.
    StartSequence(_LoadArena());  // runs on beside the screen loading
    co_await eng::NextFixedStep{};

    // The link is optional: when set, the remaining steps wait for its sequence to finish; when
    // empty, start-up goes straight on.
    if (links.uiManagerInit) co_await links.uiManagerInit();

    co_await eng::NextFixedStep{};

    SetDifficult();
    // Raised last, so the flag is not set here while the screens are still loading.
    checkFPS = true;
}
