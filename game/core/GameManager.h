#pragma once
// The game controller: root of the game. Holds the match, arena and tuning state, the player's
// profile (with a property per profile field), and takes the application from launch to the
// home screen (Start -> Init -> _Init).
//
// Implemented in:
//   game/core/GameManager.cpp         start-up
//   game/core/GameManagerProfile.cpp  profile properties and their setters, level-up
//   game/battle/GameManager*.cpp       match, arena, effects (the "battle and shop" section below)
//   game/progression/GameManagerDisplay.cpp  the home stage's display gyro
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/battle/ClashLog.h"
#include "game/battle/Enums.h"
#include "game/core/SingletonComponent.h"
#include "game/data/UserData.h"

class MainCamera;
class Gyro;
class GyroCanvas;
class VibrateController;

namespace eng {
struct RenderSettings;
class Light;
class Animator;
class MeshRenderer;
struct Material;
}  // namespace eng

class GameManager : public SingletonComponent<GameManager> {
public:
    enum class PARTICLE_TYPE { SPAWN = 0, DEATH = 1, CLASH = 2 };
    enum class AMBIENT { DAY = 0, EVENING = 1, NIGHT = 2, RAINING = 3, FOGGY = 4, THUNDERSTORM = 5, HAUNTED = 6, BLOODMOON = 7 };
    enum class WEATHER { CLEAR = 1, RAIN = 2, STORM = 3, FOG = 4 };
    enum class Language {
        English = 0, Indonesia = 1, Japan = 2, Korea = 3, Thailand = 4, SimplifiedCantonese = 5,
        Tagalog = 6, Vietnam = 7, PortugueseBrazillian = 8, Hindi = 9,
    };
    enum class REWARD_TYPE { BIT = 1, CRYSTAL = 2, GYRO = 3 };

    // ---- State (declaration order of the design) ------------------------------------------
    std::shared_ptr<UserData> userData;  // loaded by the start-up sequence
    static constexpr const char* GYRO_PREFAB_PATH = "Prefabs/Gyro/";
    static constexpr const char* ARENA_PREFAB_PATH = "Prefabs/Arena/";
    static constexpr const char* OBSTACLE_PREFAB_PATH = "Prefabs/Obstacle/";
    std::string POWERUP_PREFAB_PATH = "Prefabs/PowerUp/";
    static constexpr const char* GYRO_CANVAS_PREFAB_PATH = "Prefabs/Gameplay/GyroCanvas";
    std::string GYRO_VFX_PREFAB_PATH = "Prefabs/VFX/";
    eng::Ref<MainCamera> mainCamera;                 // setting
    eng::RenderSettings* fog = nullptr;              // setting: the renderer's distance fog, following the ambient
    eng::Light* gameLighting = nullptr;              // setting: the scene's main light
    glm::vec3 startPoin{0.0f};                       // setting: every gyro steers here until it engages
    eng::Transform* rotatorSpawner = nullptr;        // setting: turned before each spawn
    eng::Transform* spawner = nullptr;               // setting: child of rotatorSpawner; spawn position
    std::shared_ptr<const eng::Template> gyroCanvas; // the name-label template, loaded at start-up
    eng::Transform* parentGyro = nullptr;            // setting
    std::vector<eng::Transform*> spawnPositionPowerup;  // setting
    bool isGameplay = false;
    int rankPlayer = 0;
    int joinedParticipant = 0;
    int totalParticipant = 0;
    int gyroLeft = 0;
    std::vector<eng::Ref<Gyro>> gyroParticipants;
    std::vector<eng::Ref<Gyro>> gyroParticipantsDeath;  // index = rank - 1
    std::vector<std::string> participantName;
    int bitEarned = 0;
    int xpGained = 0;
    int xpToNextLevel = 0;
    int xpTemp = 0;
    bool isLevelUp = false;
    eng::Ref<eng::GameObject> deathRing;             // setting
    eng::Transform* deathRingParent = nullptr;       // setting
    eng::Animator* deathRingAnimator = nullptr;      // setting
    std::vector<glm::vec4> participantColor;         // setting
    std::vector<eng::Ref<eng::GameObject>> powerUpSpawned;
    std::map<std::string, eng::Ref<eng::GameObject>> allDisplayedGyro;
    uint64_t displayGyroRequest = 0;               // the latest display request decides what shows
    std::map<std::string, bool> displayGyroLoading; // gyro ids whose display template is loading
    std::map<std::string, eng::Ref<eng::GameObject>> loadedWeather;
    eng::Transform* parentDisplayGyro = nullptr;     // setting
    AMBIENT currentAmbient = AMBIENT::DAY;
    WEATHER currentWeather = static_cast<WEATHER>(0);
    std::vector<glm::vec4> lightColor;               // setting, one per AMBIENT
    std::vector<glm::vec4> ambientColor;             // setting, one per AMBIENT
    std::vector<glm::vec4> ambientLightColor;        // setting, one per AMBIENT: the renderer's ambient light
    std::vector<std::shared_ptr<eng::Material>> listWaterMaterial;  // setting
    eng::MeshRenderer* water = nullptr;              // setting
    std::string currentArena;
    eng::Transform* parentArena = nullptr;           // setting
    std::map<std::string, eng::Ref<eng::GameObject>> loadedArena;
    std::string currentObstacle;
    eng::Animator* currentAnimatorObstacle = nullptr;
    eng::Transform* parentObstacle = nullptr;        // setting
    std::map<std::string, eng::Ref<eng::GameObject>> loadedObstacle;
    eng::Transform* parentWeather = nullptr;         // setting
    eng::Ref<VibrateController> vibrationController; // setting
    float timerGameplay = 0.0f;
    float baseSpeed = 30.0f;   // tuning settings
    float maxSpeed = 50.0f;
    float baseBounce = 1.2f;
    float maxBounce = 2.0f;
    std::deque<eng::Sequence> particleQueue;  // pending effect spawns, at most one started per frame
    float deltaTime = 0.0f, t = 0.0f, fps = 0.0f;  // frame-rate probe
    bool scrn = false;
    float aFps = 0.0f;
    int fCount = 0;
    int scrWidth = 0, scrHeight = 0;
    bool checkFPS = false;

    // ---- Language -------------------------------------------------------------------------
    // Setting: the device language code ("en", "id", "pt_BR"; --lang overrides it; empty: read
    // from the desktop's locale). Mapped by Init to `language` and `languageFolder`.
    std::string deviceLanguage;
    Language language = Language::English;
    std::string languageFolder = "/DB/";

    // ---- Links to the screens and the audio ------------------------------------------------
    // Calls out of the controller into subsystems that register themselves here; a link that is
    // not set is skipped.
    struct Links {
        std::function<eng::Sequence()> uiManagerInit;     // UIManager::Init, awaited by the start-up
        std::function<void(int level)> showPlayerLevel;   // home and result screens: level, level + 1
        std::function<void()> showRateUs;                 // UIManager::ShowRateUs (guards itself)
        std::function<void(int bit)> showBit;             // result screen and shop
        std::function<void(int crystal)> showCrystal;     // result screen and shop
        std::function<void()> refreshRewards;             // UIManager's RefreshRewarded(false, false)
        std::function<void()> switchSfx;                  // AudioManager::SwitchSfx
        std::function<void()> switchBgm;                  // AudioManager::SwitchBgm
    };
    Links links;

    // ---- Start-up (GameManager.cpp) -------------------------------------------------------
    void Start() override;
    // How many gyros of size `sizeEnemy` fit around the spawner's circle without overlapping.
    static int SpawnCapacity(float spawnRadius, int sizeEnemy);
    // Going to the background: the stored settings' writer gets whatever is pending.
    void OnApplicationPause(bool paused) override;
    void Init();
    eng::Sequence _Init(std::string languageFolderName);

    // ---- Profile properties (GameManagerProfile.cpp) --------------------------------------
    // Getters read userData; every setter writes the field, saves the whole profile and does
    // the follow-up work of that field (screens, reward refresh, audio, rate-us).
    const std::string& PlayerName() const;
    void SetPlayerName(const std::string& value);
    int32_t LevelPlayer() const;
    void SetLevelPlayer(int32_t value);
    int32_t CurrentXpPoint() const;
    void SetCurrentXpPoint(int32_t value);
    int32_t Bit() const;
    void SetBit(int32_t value);  // a rise of the balance also counts as Bit gathered today
    int32_t Crystal() const;
    void SetCrystal(int32_t value);
    const std::string& GyroIdEquipped() const;
    void SetGyroIdEquipped(const std::string& value);
    const std::vector<std::string>& GyroColledted() const;
    void SetGyroColledted(const std::vector<std::string>& value);
    const std::vector<std::string>& UnlockedAchievements() const;
    void SetUnlockedAchievements(const std::vector<std::string>& value);
    const std::vector<std::string>& UnlockedDailyQuests() const;
    void SetUnlockedDailyQuests(const std::vector<std::string>& value);
    const std::vector<std::string>& UnlockedDailyLogins() const;
    void SetUnlockedDailyLogins(const std::vector<std::string>& value);
    int32_t KillCount() const;
    void SetKillCount(int32_t value);
    int32_t LoginCount() const;
    void SetLoginCount(int32_t value);
    int32_t LastLogin() const;
    void SetLastLogin(int32_t value);
    int32_t DailyKill() const;
    void SetDailyKill(int32_t value);
    int32_t DailyWin() const;
    void SetDailyWin(int32_t value);
    int32_t DailyUseMaxSpinPower() const;
    void SetDailyUseMaxSpinPower(int32_t value);
    int32_t DailyCollectXp() const;
    void SetDailyCollectXp(int32_t value);
    int32_t DailyBattleTime() const;
    void SetDailyBattleTime(int32_t value);
    int32_t DailyCollectBit() const;
    void SetDailyCollectBit(int32_t value);
    int32_t UpgradeGyroCount() const;
    void SetUpgradeGyroCount(int32_t value);
    int32_t UseMaxSpinPowerCount() const;
    void SetUseMaxSpinPowerCount(int32_t value);
    int32_t CompleteDailyMissionCount() const;
    void SetCompleteDailyMissionCount(int32_t value);
    int32_t LastDayLogin() const;
    void SetLastDayLogin(int32_t value);
    int64_t LastDateLogin() const;
    void SetLastDateLogin(int64_t value);
    bool IsSfxOn() const;
    void SetIsSfxOn(bool value);
    bool IsBgmOn() const;
    void SetIsBgmOn(bool value);
    bool IsVibrateOn() const;
    void SetIsVibrateOn(bool value);
    bool isAlreadyRateUs() const;
    void SetIsAlreadyRateUs(bool value);
    // Levels 0 to 1, applied to the playing sound at once; `save` false while a slider is
    // dragged (the release saves).
    float MusicVolume() const;
    void SetMusicVolume(float value, bool save = true);
    float SfxVolume() const;
    void SetSfxVolume(float value, bool save = true);
    // The window mode, applied at once where there is a window.
    bool IsFullscreen() const;
    void SetIsFullscreen(bool value);
    bool IsControlsHintShown() const;
    void SetIsControlsHintShown(bool value);

    // Level-up rule, for the experience bar: when the experience reaches the "xn" of the current
    // level's stage row, the experience drops to 0 (the rest is lost) and the level rises by one.
    // At most one level per call; true when it rose.
    bool ApplyLevelUp();

    // ---- Battle and shop (game/battle, game/progression) ----------------------------------
    // Match start and participants
    void Update() override;  // effect queue, power-up timer, frame-rate probe
    void SpawnRandomizeGyro();
    eng::Sequence _SpawnRandomizeGyro();
    void SetDifficult();
    Gyro* GetRandomGyroOnArena();
    Gyro* GetActiveGyro();
    Gyro* GetGyroByType(GyroType type);
    // The gyros' knock-out guard: open while a match is fought, and for the rest of the physics
    // step that decided it, so that a second gyro out in that same step still takes its place.
    bool AcceptsKnockOut(const Gyro* gyro) const;
    // The four tuning settings as the scene set them, taken by the first SetDifficult; every call
    // scales these (never its own last result) by the stage's MultiplierEnemy.
    struct TuningBase {
        float baseSpeed, maxSpeed, baseBounce, maxBounce;
    };
    std::optional<TuningBase> tuningBase;
    std::optional<uint64_t> decidingFixedStep;
    ClashLog clashLog;  // the current match's clashes, cleared at every match start
    // Set by balance runs, empty in the game: every computer gyro of a match is this variant,
    // and a positive rivalCount replaces the stage's EnemysCount.
    std::string rivalGyroId;
    int rivalCount = 0;  // physics step in which the current match was decided
    eng::SequenceHandle endGameSequence;
    static constexpr int kPowerUpKinds = 3;  // POWERUP_001 (speed), 002 (bounce), 003 (size)
    void SpawnPowerUp();
    void ChangeScreenResolution(float _fps);
    // Deaths and end of match
    void GyroDeath(Gyro* gyro);
    void EndGame();
    eng::Sequence _EndGame();
    void CleanArena();
    void AddXpPlayer(int xp);
    eng::Sequence _AddXpPlayer(int xp);
    // Arena and death ring
    void LoadArena();
    eng::Sequence _LoadArena();
    void SetAmbient(bool isHome);
    void SetActiveObstacle(bool isActive);
    void LoadWeather();
    void LoadWater();
    eng::Sequence _LoadWeather();
    eng::Sequence _LoadWater();
    void ResetDeathRing();
    // Builds the death ring under its (inactive) parent when it is not there yet. A recorded match
    // starts with it built, so that it plays the same whether or not an earlier match built it.
    void EnsureDeathRing();
    // The ambient colour as the fog holds it: 8 bits per channel, halves rounded to even.
    static glm::u8vec4 ToFogColor32(const glm::vec4& color);
    void SetDeathRing(float size);
    eng::Sequence _SetDeathRing(float size);
    // Effects and vibration
    // impact (0..1): how hard a clash was; its effect is drawn at 0.5 to 1.5 times the gyro's size (1 at 0.5).
    void SpawnParticle(PARTICLE_TYPE type, Gyro* gyro, glm::vec3 pos, float impact = 0.5f);
    eng::Sequence _SpawnParticle(PARTICLE_TYPE type, eng::Ref<Gyro> gyro, glm::vec3 pos, float impact);
    void Vibrate(bool isButton);
    // Home-stage display gyro
    void ChangeDisplayGyro(std::string id);
    eng::Sequence _ChangeDisplayGyro(std::string id);

private:
    eng::Sequence _ShowObstacles();
    eng::SequenceHandle obstacleShow;  // the pending show of SetActiveObstacle(true)

    UserData& Profile();
    const UserData& Profile() const;
    void SaveProfile();
    void RefreshRewards();
    void SetCounter(int32_t UserData::*field, int32_t value);
};
