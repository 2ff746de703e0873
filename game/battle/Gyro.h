#pragma once
// One participant of a match: the player's spinning top or a computer-controlled one. Builds up
// spin power, steers (joystick or seek), pushes whatever it clashes with, grows with its
// knock-outs, picks up power-ups, and is knocked out when it touches a "Bound" body.
#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/battle/Enums.h"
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

    // How strongly a clash shoves the other gyro: its velocity times this (engaged or not), times
    // this gyro's bounce.
    static constexpr float kClashForceEngaged = 30.0f;
    static constexpr float kClashForceOpening = 2.0f;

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
    // The effect template GYRO_VFX_PREFAB_PATH + id, created as a child at local zero; none when missing.
    eng::GameObject* AttachEffect(const std::string& id);
};
