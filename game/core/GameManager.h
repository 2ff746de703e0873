#pragma once
// The game controller: root of the game. Takes the application from launch to the home screen
// (Start -> Init -> _Init), owns the match sequences and the effect queue, and is the façade of
// the parts it is made of, each a class of one concern whose names stay the controller's own:
//   GameManagerTypes   game/core/GameManagerTypes.h      enumerations and template folders
//   ControllerScene    game/core/ControllerScene.h       the camera, spawners and holders of the scene
//   LanguageSetting    game/data/LanguageSetting.h       the device language and its data folder
//   ProfileProperties  game/data/ProfileProperties.*     the profile and a property per field
//   MatchState         game/battle/MatchState.*          the match in progress, its lookups
//   MatchTuning        game/battle/MatchTuning.h         the gyros' speed and bounce
//   ArenaDirector      game/battle/ArenaDirector.*       arena, obstacles, ambient, weather, ring
//   FrameRateProbe     game/core/FrameRateProbe.*        the one-time frame-rate probe
// Code that needs one part only includes that part's header, not this one, and reaches it through
// the part's own Instance(); the controller's sequences are in GameManagerCalls.h.
//
// The controller's own operations are implemented in:
//   game/core/GameManager.cpp                start-up
//   game/battle/GameManagerMatch.cpp         match start and participants, power-ups, per-frame work
//   game/battle/GameManagerEnd.cpp           knock-outs, end of match, experience
//   game/battle/GameManagerEffects.cpp       effect queue and vibration
//   game/progression/GameManagerDisplay.cpp  the home stage's display gyro
#include <deque>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/resources/Resources.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/Enums.h"
#include "game/battle/MatchState.h"
#include "game/battle/MatchTuning.h"
#include "game/core/ControllerScene.h"
#include "game/core/FrameRateProbe.h"
#include "game/core/GameManagerTypes.h"
#include "game/core/SingletonComponent.h"
#include "game/data/LanguageSetting.h"
#include "game/data/ProfileProperties.h"

class B_Stage;
class Gyro;
class GyroCanvas;
class MainCamera;
class P_Gyro;
class VibrateController;

class GameManager : public SingletonComponent<GameManager>,
                    public GameManagerTypes,
                    public ControllerScene,
                    public LanguageSetting,
                    public ProfileProperties,
                    public MatchState,
                    public MatchTuning,
                    public ArenaDirector,
                    public FrameRateProbe {
public:
    GameManager();
    using SingletonComponent<GameManager>::Instance;  // the whole controller, not one of its parts

    // ---- The home stage's display gyro and the effect queue ---------------------------------
    std::map<std::string, eng::Ref<eng::GameObject>> allDisplayedGyro;
    uint64_t displayGyroRequest = 0;               // the latest display request decides what shows
    std::map<std::string, bool> displayGyroLoading; // gyro ids whose display template is loading
    std::deque<eng::Sequence> particleQueue;  // pending effect spawns, at most one started per frame

    // ---- Start-up (GameManager.cpp) -------------------------------------------------------
    void Start() override;
    // How many gyros of size `sizeEnemy` fit around the spawner's circle without overlapping.
    static int SpawnCapacity(float spawnRadius, int sizeEnemy);
    // Going to the background: the stored settings' writer gets whatever is pending.
    void OnApplicationPause(bool paused) override;
    void Init();
    eng::Sequence _Init(std::string languageFolderName);

    // ---- Battle (game/battle, game/progression) -------------------------------------------
    // Match start and participants
    void Update() override;  // effect queue, power-up timer, frame-rate probe
    void SpawnRandomizeGyro();
    eng::Sequence _SpawnRandomizeGyro();
    void SetDifficult();
    void SpawnPowerUp();
    // Deaths and end of match
    void GyroDeath(Gyro* gyro);
    void EndGame();
    eng::Sequence _EndGame();
    void CleanArena();
    void AddXpPlayer(int xp);
    eng::Sequence _AddXpPlayer(int xp);
    // Effects and vibration
    // impact (0..1): how hard a clash was; its effect is drawn at 0.5 to 1.5 times the gyro's size (1 at 0.5).
    void SpawnParticle(PARTICLE_TYPE type, Gyro* gyro, glm::vec3 pos, float impact = 0.5f);
    eng::Sequence _SpawnParticle(PARTICLE_TYPE type, eng::Ref<Gyro> gyro, glm::vec3 pos, float impact);
    void Vibrate(bool isButton);
    // Home-stage display gyro
    void ChangeDisplayGyro(std::string id);
    eng::Sequence _ChangeDisplayGyro(std::string id);

private:
    // The steps of _SpawnRandomizeGyro: the match's set-up, each arrival, the start of the fight.
    void BeginMatchmaking();
    void TurnSpawner(float degrees);
    eng::GameObject* PlaceGyro(const eng::Template& gyroTemplate);
    void JoinParticipant(int index, Gyro& gyro, const P_Gyro& model, std::string name, GyroCanvas* label,
                         int sizeEnemy);
    void StartFight(const B_Stage* stage);
};
