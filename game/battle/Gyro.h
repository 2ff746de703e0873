#pragma once
// One participant of a match: the player's spinning top or a computer-controlled one. Builds up
// spin power, steers (joystick or seek), pushes whatever it clashes with, grows with its
// knock-outs, picks up power-ups, and is knocked out when it touches a "Bound" body.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/EnemySkill.h"
#include "game/battle/Enums.h"
#include "game/battle/GyroBuild.h"
#include "game/data/P_Gyro.h"

namespace eng {
class Rigidbody;
class MeshRenderer;
class Collider;
class GameObject;
class AudioSource;
}  // namespace eng
class GyroCanvas;

class Gyro : public eng::Component {
public:
    GyroType gyroType = GyroType::Player;
    std::optional<P_Gyro> pGyro;
    std::string participantName;
    glm::vec4 colorParticipant{0.0f};
    float speed = 50.0f;
    float baseSpeed = 50.0f;
    float defaultSpeed = 50.0f;
    float maxSpeed = 90.0f;
    float defaultMaxSpeed = 90.0f;
    float bounce = 1.2f;
    float baseBounce = 1.2f;
    float defaultBounce = 1.2f;
    float maxBounce = 2.0f;
    float defaultMaxBounce = 1.2f;
    float currentSpinPower = 0.0f;
    float spinPowerIncrement = 100.0f;  // per frame, in ten-thousandths
    float defaultSize = 1.0f;
    std::string clashVfxId = "VFX_CLASH";
    std::string trailVfxId = "VFX_TRAIL";
    std::string maxVfxId = "VFX_MAX";
    int killed = 0;
    float moveHorizontal = 0.0f, moveVertical = 0.0f;
    eng::Rigidbody* rigidBody = nullptr;   // own body, taken at Start
    eng::MeshRenderer* mesh = nullptr;     // the spinning visual (first child)
    float rotTime = 100.0f;
    eng::Ref<GyroCanvas> gyroCanvas;
    eng::Ref<Gyro> lastHitGyro;
    eng::Ref<eng::GameObject> maxVfx;
    glm::vec3 direction{0.0f};
    float ticker = 0.0f;
    float alreadyCollideTicker = 0.0f;
    bool alreadyCollide = false;
    bool isCollide = false;
    float tickerEnemy = 0.0f;
    float maxTickerEnemy = 0.0f;
    eng::AudioSource* audio = nullptr;     // the looping spinning sound, added at Start
    bool isBoss = false;
    GyroBuild build;        // set by the template: the body its stats make and their factors
    EnemySkill skill;       // computer gyro: set from the player's level at SetData
    int shovedFrames = 0;   // frames left without grip after a clash's shove: no steering
    float lastShove = 0.0f; // speed (units/s) of the last shove this gyro gave, for effects

    // How strongly a clash shoves the other gyro: its velocity times this (engaged or not), times
    // this gyro's bounce.
    static constexpr float kClashForceEngaged = 30.0f;
    static constexpr float kClashForceOpening = 2.0f;
    // The separating shove along the line between the two centres, as a velocity change of a
    // reference gyro: kShove x bounce x (kShoveAtRest + spin power) x the other's guard / its
    // mass. With the full-spin bounce a full-spin clash throws about five times as far as one at
    // no spin. A stage's share of the bounce scales that hit, but never below what sends the other
    // gyro off at kPartingSpeed (units/s, along the centre line, away from the hitter): slow
    // computer gyros hit softly, yet two tops always bounce apart instead of stopping dead.
    static constexpr float kShove = 6.0f;
    static constexpr float kShoveAtRest = 1.0f;
    static constexpr float kPartingSpeed = 1.0f;
    // Frames without grip per unit/s of shove, and at most.
    static constexpr float kShovedFramesPerSpeed = 1.2f;
    static constexpr int kMaxShovedFrames = 24;
    static constexpr float kPlayerGripShare = 0.25f;  // the player's gyro: this share of those frames
    // The same two gyros touching again within this many game seconds is still the same clash.
    static constexpr float kClashCooldown = 0.4f;
    // A gyro still reeling from a clash takes no new one, from any gyro, for this long.
    static constexpr float kReelSeconds = 1.45f;

    // The velocity change a clash by `hitter` gives `target` (along the centre line).
    static float ShoveSpeed(const Gyro& hitter, float hitterSpin, const Gyro& target);
    // Mass of the body for the gyro's current scale: the template's mass times the scale squared.
    void UpdateMassForScale();

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void OnTriggerEnter(eng::Collider& other) override;

    void SetData(const P_Gyro& gyroData, const std::string& participant, GyroCanvas* canvas, glm::vec4 color,
                 float bSpeed, float mSpeed, float bBounce, float mBounce);
    void Death();
    void AddPoin();
    void SetActiveMaxParticle(bool active);
    void GetDIrection();
    void GyroMoveToTarget();

    // Project(a, b): the part of a along b; zero when b is (nearly) zero.
    static glm::vec3 Project(const glm::vec3& a, const glm::vec3& b);
    // A colour as 8-bit channels: clamped to 0..1, times 255, rounded half to even.
    static glm::u8vec4 ToColor32(const glm::vec4& c);

private:
    // Engages the gyro 1 s of game time after its first clash (owned by GameManager, so it takes
    // a handle: the gyro may be gone by then).
    static eng::Sequence _SetAlreadyCollide(eng::Ref<Gyro> gyro);
    void SeekStep();
    void FreezeAll();
    void KeepHeading();
    void SetSpinVolume();
    void Aim();             // the seek direction, with the computer gyro's reaction and aim
    void ChooseTarget();    // a computer gyro's next target after it has recovered
    bool Recovering() const;
    // Still reeling from a clash, or this partner's clash is recent: a touch now is the same clash.
    bool ClashCoolingDown(const Gyro* other, double now);
    void RememberClash(const Gyro* other, double now);
    std::vector<std::pair<const Gyro*, double>> recentClashes_;  // partner, game time of the clash
    double lastClashTime_ = -1.0;  // game time of this gyro's last clash
    float unscaledMass_ = 0.0f;    // the body's mass at scale 1, taken on the first update
    int aimTicker_ = 0;
    bool recovering_ = false;
    // The effect template GYRO_VFX_PREFAB_PATH + id, created as a child at local zero; none when missing.
    eng::GameObject* AttachEffect(const std::string& id);
};
