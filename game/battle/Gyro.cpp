/*
 * Runs one gyro through a match, from its setup to its knock-out. Until the fight is on, Update
 * keeps the body frozen and only turns the mesh; then it charges spin power frame by frame and
 * moves the gyro, by its own aim or the player's stick. A clash spends the gathered power, pushes
 * the partner away and stores it in lastHitGyro, which serves both as the target to chase and as
 * the rival credited with a knock-out. Touching a bound leads to Death, which reports to the
 * controller and switches the object off.
 */
#include "game/battle/Gyro.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/battle/BattleFeedback.h"
#include "game/battle/GyroCanvas.h"
#include "game/battle/MatchScreens.h"
#include "game/battle/MatchState.h"
#include "game/battle/PowerUp.h"
#include "game/content/SceneSettings.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameManagerCalls.h"
#include "game/core/GameManagerTypes.h"
#include "game/core/Tarvo.h"
#include "game/data/ProfileProperties.h"
#include "game/services/SDKController.h"
#include "game/core/Saturating.h"
#include "game/replay/MatchTape.h"

namespace {
namespace RC = eng::RigidbodyConstraints;
}

// Clamped first, so values outside 0 to 1 cannot wrap around in a byte; 0.5 gives 127.5 and is
// rounded to 128.
glm::u8vec4 Gyro::ToColor32(const glm::vec4& c) {
    glm::vec4 v = glm::clamp(c, 0.0f, 1.0f) * 255.0f;
    return glm::u8vec4(std::nearbyint(v.r), std::nearbyint(v.g), std::nearbyint(v.b), std::nearbyint(v.a));
}

// The part of a that lies along b: (3, 4, 0) on (2, 0, 0) is b * 6 / 4 = (3, 0, 0). A b of almost
// no length gives zero instead of a division by zero.
glm::vec3 Gyro::Project(const glm::vec3& a, const glm::vec3& b) {
    const float bb = glm::dot(b, b);
    if (bb < std::numeric_limits<float>::min()) return glm::vec3(0.0f);
    return b * (glm::dot(a, b) / bb);
}

void Gyro::Start() {
    rigidBody = GetComponent<eng::Rigidbody>();
    // The template must keep its mesh as the first child; without one the gyro still plays, but
    // nothing is seen turning.
    if (transform().childCount() > 0) mesh = transform().GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
    killed = 0;
    FreezeAll();
    audio = BattleFeedback::StartSpinningSound(*gameObject());
}

// Takes over model, label and tuning. gyroType and the scale have to be final by now, since the
// skill and the mass depend on them. A null canvas is allowed and means no label.
void Gyro::SetData(const P_Gyro& gyroData, const std::string& participant, GyroCanvas* canvas, glm::vec4 color,
                   float bSpeed, float mSpeed, float bBounce, float mBounce) {
    pGyro = gyroData;
    participantName = participant;
    gyroCanvas = canvas;
    if (canvas) canvas->SetData(participant, ToColor32(color));
    colorParticipant = color;

    const std::string& h = gyroData.headerId();
    clashVfxId = "VFX_CLASH_" + h;
    trailVfxId = "VFX_TRAIL_" + h;
    maxVfxId = "VFX_MAX_" + h;

    killed = 0;
    // The handed-over speeds and bounce, through the family's factors (GyroBuild.h).
    speed = baseSpeed = defaultSpeed = bSpeed * build.paceFactor;
    maxSpeed = defaultMaxSpeed = mSpeed * build.paceFactor;
    bounce = baseBounce = defaultBounce = bBounce * build.hitFactor;
    maxBounce = defaultMaxBounce = mBounce * build.hitFactor * build.chargeFactor;
    spinPowerIncrement = 100.0f * build.spinGain;
    defaultSize = 1.0f;

    maxTickerEnemy = static_cast<float>(eng::Random::Shared().Range(100, 200));

    ProfileProperties* gm = ProfileProperties::Instance();
    if (gyroType == GyroType::Enemy) {
        // At levels 5, 10, 15 and so on the computer gyros of the match are bosses. Without a
        // profile the gyro is no boss and gets the skill of level 1.
        isBoss = gm && gm->LevelPlayer() % 5 == 0;
        skill = EnemySkill::ForLevel(gm ? gm->LevelPlayer() : 1, isBoss);
    } else if (gyroType == GyroType::Player) {
        if (auto* screens = eng::GetService<MatchScreens>()) screens->HudSetKillCount(0);
    }

    if (eng::GameObject* trail = AttachEffect(trailVfxId))
        trail->transform().SetLocalScale(trail->transform().localScale() / 3.0f);
    maxVfx = AttachEffect(maxVfxId);
    isCollide = false;
    UpdateMassForScale();
}

// Ties the mass to the size, so a grown gyro is harder to shove. It has to be called again after
// each change of scale.
void Gyro::UpdateMassForScale() {
    auto* body = rigidBody ? rigidBody : GetComponent<eng::Rigidbody>();
    if (!body) return;
    // Taken once and kept; reading the body's mass on later calls would scale an already scaled
    // value again.
    if (unscaledMass_ <= 0.0f) unscaledMass_ = body->mass();  // as the template made it
    const float s = std::max(transform().localScale().x, 0.05f);
    // The square of the scale: at scale 2 the mass is four times the template's, at 1.3 it is 1.69
    // times. Only x is read, so the scale is taken to be uniform.
    body->SetMass(unscaledMass_ * s * s);
}

// Loads, creates and centres an effect on the gyro. The result is null when the template is
// missing, and callers have to test for it.
eng::GameObject* Gyro::AttachEffect(const std::string& id) {
    const std::string path = GameManagerTypes::GYRO_VFX_PREFAB_PATH + id;
    auto* resources = eng::GetService<eng::Resources>();
    auto tmpl = resources ? resources->Load(path) : nullptr;
    if (!tmpl) {
        Tarvo::LogWarning("Gyro: no effect template at " + path);
        return nullptr;
    }
    eng::GameObject* fx = eng::Resources::Instantiate(*tmpl, transform().position(), glm::quat(1, 0, 0, 0));
    if (!fx) return nullptr;
    fx->transform().SetParent(&transform(), true);
    fx->transform().SetLocalPosition(glm::vec3(0.0f));
    return fx;
}

void Gyro::FreezeAll() {
    if (rigidBody && rigidBody->constraints() != RC::FreezeAll) rigidBody->SetConstraints(RC::FreezeAll);
}

void Gyro::KeepHeading() {
    // The heading is read from where the gyro faces: an Euler decomposition gives a level turn of more
    // than 90 degrees as (180, 180 - yaw, 180), which would mirror the gyro front to back.
    const glm::quat q = transform().rotation();
    const glm::vec3 up = q * glm::vec3(0.0f, 1.0f, 0.0f);
    if (std::abs(up.x) < 2e-6f && std::abs(up.z) < 2e-6f) return;  // already level
    const glm::vec3 forward = q * glm::vec3(0.0f, 0.0f, 1.0f);
    // Yaw from the flat part of the forward vector: facing +x gives 90 degrees, facing +z gives 0.
    const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
    transform().SetRotation(eng::EulerDegrees({0.0f, yaw, 0.0f}));
}

// One frame of the gyro, in a fixed order: input, mesh turn, spin power, movement, then the
// counters that end a clash or the opening. Several limits count frames and not seconds, so they
// pass faster at a higher frame rate.
void Gyro::Update() {
    MatchState* gm = MatchState::Instance();
    const float dt = eng::Time::deltaTime();
    if (!gm || !gm->isGameplay) {
        if (mesh) mesh->transform().Rotate({0.0f, -dt * 45.0f * 10.0f, 0.0f});
        FreezeAll();
        KeepHeading();
        BattleFeedback::SetSpinningVolume(audio, currentSpinPower);
        return;
    }
    // Paused (no game time): nothing of the fight moves on, not the frame counters nor the
    // pushes, whose forces would pile up in the bodies until the next physics step.
    if (dt <= 0.0f) return;

    if (gyroType == GyroType::Player) {
        // Held pointer, steering key or stick; released, the gyro goes on in the last direction.
        const PlayerStick stick = ReadPlayerStick();
        if (stick.held) {
            // The signs are turned round, so pushing the stick to the right moves the gyro towards
            // negative x.
            moveHorizontal = -stick.horizontal;
            moveVertical = -stick.vertical;
        }
    }

    // Only for the eye: the mesh turns at 450 degrees a second with no spin power and at 4500 with
    // full power.
    rotTime = currentSpinPower * 90.0f + 10.0f;
    if (mesh) mesh->transform().Rotate({0.0f, -dt * 45.0f * rotTime, 0.0f});

    if (gameObject()->activeSelf()) {
        // Read before the countdown below, so a shovedFrames of 5 blocks steering for exactly 5
        // frames.
        const bool steering = !isCollide && shovedFrames <= 0;
        if (shovedFrames > 0) --shovedFrames;
        if (!isBoss && currentSpinPower < 1.0f) {
            // With a spinGain of 1 this adds 0.01 a frame, so an empty gyro is full after about
            // 100 frames. A boss skips this branch and is at full power again the frame after a
            // clash.
            currentSpinPower += spinPowerIncrement / 10000.0f;
            SetActiveMaxParticle(false);
            speed = baseSpeed;
            bounce = baseBounce;
        } else {
            SetActiveMaxParticle(true);
            speed = maxSpeed;
            currentSpinPower = 1.0f;
            bounce = maxBounce;
        }

        switch (gyroType) {
            case GyroType::Enemy:
                if (steering) SeekStep();
                tickerEnemy += 1.0f;
                if (tickerEnemy >= maxTickerEnemy) {
                    tickerEnemy = 0.0f;
                    alreadyCollide = false;
                }
                break;
            case GyroType::Player:
                // During the opening the player's gyro drives itself to the start point and the
                // stick has no effect yet.
                if (!alreadyCollide) {
                    SeekStep();
                } else if (steering && rigidBody) {
                    // Sets the velocity outright instead of pushing. With next to no input the
                    // velocity is left alone, so the gyro coasts.
                    const glm::vec3 v = glm::vec3(moveHorizontal, 0.0f, moveVertical) * speed * 4.0f * dt;
                    if (glm::dot(v, v) >= 1e-10f) rigidBody->SetVelocity(v);
                }
                if (auto* screens = eng::GetService<MatchScreens>()) screens->HudSetSpinPower(currentSpinPower);
                break;
            case GyroType::None:
                break;
        }

        ticker += 1.0f;
        // Every tenth frame the clash flag is dropped, so a clash holds up steering for ten frames
        // at most, unless shovedFrames lasts longer.
        if (ticker >= 10.0f) {
            ticker = 0.0f;
            isCollide = false;
            if (!lastHitGyro || !lastHitGyro->gameObject()->activeInHierarchy()) {
                // Replaces a target that is gone or knocked out. If the draw returns this gyro
                // itself, the old reference stays and another draw follows ten frames later.
                Gyro* r = gm->GetRandomGyroOnArena();
                if (r != this) lastHitGyro = r;
            }
        }

        // Ends the opening after 100 counted frames even if no clash has done so.
        if (!alreadyCollide) {
            alreadyCollideTicker += 1.0f;
            if (alreadyCollideTicker >= 100.0f) alreadyCollide = true;
        }

        // Physics may move the body but not turn it; turning is left to SeekStep and KeepHeading.
        // The test avoids setting the same constraints each frame.
        if (rigidBody && rigidBody->constraints() != RC::FreezeRotation) rigidBody->SetConstraints(RC::FreezeRotation);
    }

    KeepHeading();
    BattleFeedback::SetSpinningVolume(audio, currentSpinPower);
}

// Turns the body to the present direction, then aims anew, then pushes along the body's forward
// axis. A fresh aim therefore shows in the rotation one step later. A zero direction leaves the
// rotation as it is.
void Gyro::SeekStep() {
    if (glm::dot(direction, direction) >= 1e-10f && rigidBody) rigidBody->SetRotation(eng::LookRotation(direction));
    Aim();
    GyroMoveToTarget();
}

// True for a computer gyro that has spent its power in a clash and has not yet charged up to its
// patience. Bosses never recover, they attack again at once.
bool Gyro::Recovering() const {
    return gyroType == GyroType::Enemy && recovering_ && !isBoss && currentSpinPower < skill.patience;
}

void Gyro::Aim() {
    if (gyroType != GyroType::Enemy) {
        GetDIrection();
        return;
    }
    // The flag is still set but its condition no longer holds: the recovery has just ended, so a
    // new target is chosen.
    if (recovering_ && !Recovering()) {
        recovering_ = false;
        ChooseTarget();
        aimTicker_ = skill.reactionFrames;  // charge at once
    }
    // Between two aims the gyro holds its heading, like a driver between two glances.
    if (++aimTicker_ < skill.reactionFrames && glm::dot(direction, direction) >= 1e-10f) return;
    aimTicker_ = 0;
    const glm::vec3 self = transform().position();
    if (Recovering() && lastHitGyro) {
        // Building up spin power again: away from the last partner, bending home near the edge.
        glm::vec3 away = self - lastHitGyro->transform().position();
        away.y = 0.0f;
        ControllerScene* gm = ControllerScene::Instance();
        glm::vec3 home = (gm ? gm->startPoin : glm::vec3(0.0f)) - self;
        home.y = 0.0f;
        const float la = glm::length(away), lh = glm::length(home);
        glm::vec3 d(0.0f);
        if (la > 1e-4f) d += away / la;
        // The pull home grows with the distance: nothing at the centre, as strong as the drive
        // away at 40 % of the radius, and 2.5 times as strong at the edge.
        if (lh > 1e-4f) d += home / lh * (lh / SceneSettings::kArenaRadius) * 2.5f;
        const float l = glm::length(d);
        // When both pulls cancel out, the last direction is kept.
        if (l > 1e-4f) direction = d / l;
        return;
    }
    GetDIrection();
    if (glm::dot(direction, direction) < 1e-10f) return;
    const float a = glm::radians(eng::Random::Shared().Range(-skill.aimErrorDegrees, skill.aimErrorDegrees));
    // Turns the aim about the vertical axis by the drawn error; the length of the direction does
    // not change.
    const float c = std::cos(a), sn = std::sin(a);
    direction = glm::vec3(direction.x * c - direction.z * sn, direction.y, direction.x * sn + direction.z * c);
}

// Picks whom to charge next: the player with the probability chasePlayer, else a random rival. If
// all three draws fail, the present target stays.
void Gyro::ChooseTarget() {
    MatchState* gm = MatchState::Instance();
    if (!gm) return;
    Gyro* player = gm->GetGyroByType(GyroType::Player);
    const bool playerUp = player && player != this && player->gameObject()->activeInHierarchy();
    if (playerUp && eng::Random::Shared().Value() < skill.chasePlayer) {
        lastHitGyro = player;
        return;
    }
    // Otherwise another computer gyro, when a few draws find one.
    for (int tries = 0; tries < 3; ++tries) {
        Gyro* next = gm->GetRandomGyroOnArena();
        if (next && next != this && next != player) {
            lastHitGyro = next;
            return;
        }
    }
}

// Two limits apply: no new clash with anyone for kReelSeconds, and none with the same partner for
// kClashCooldown. A negative lastClashTime_ means there has been no clash yet.
bool Gyro::ClashCoolingDown(const Gyro* other, double now) {
    if (lastClashTime_ >= 0.0 && now - lastClashTime_ < kReelSeconds) return true;
    // Drops expired entries, so the list stays short. Its pointers are only compared, never
    // followed, so an entry may outlive its gyro.
    std::erase_if(recentClashes_, [now](const auto& e) { return now - e.second >= kClashCooldown; });
    return std::any_of(recentClashes_.begin(), recentClashes_.end(), [other](const auto& e) { return e.first == other; });
}

void Gyro::RememberClash(const Gyro* other, double now) {
    recentClashes_.emplace_back(other, now);
    lastClashTime_ = now;
}

// Speed given to the target: it grows with the hitter's bounce and spin and falls with the
// target's mass, four times the mass meaning a quarter of the speed. The spin is a parameter
// because the hitter's own currentSpinPower is already zero when this is called.
float Gyro::ShoveSpeed(const Gyro& hitter, float hitterSpin, const Gyro& target) {
    const eng::Rigidbody* body = target.rigidBody ? target.rigidBody : target.GetComponent<eng::Rigidbody>();
    const float mass = std::max(body ? body->mass() : target.build.mass, 0.05f);
    const float spin = std::clamp(hitterSpin, 0.0f, 1.0f);
    return kShove * hitter.bounce * (kShoveAtRest + spin) * target.build.guardFactor / mass;
}

// Points to the start point during the opening and to lastHitGyro afterwards. Without a target the
// old direction stays; right on top of the target it becomes zero, which SeekStep and Aim treat as
// no direction.
void Gyro::GetDIrection() {
    glm::vec3 target;
    if (alreadyCollide) {
        if (!lastHitGyro) return;
        target = lastHitGyro->transform().position();
    } else {
        ControllerScene* gm = ControllerScene::Instance();
        target = gm ? gm->startPoin : glm::vec3(0.0f);
    }
    const glm::vec3 d = target - transform().position();
    const float len = glm::length(d);
    direction = len > 0.00001f ? d / len : glm::vec3(0.0f);
}

void Gyro::GyroMoveToTarget() {
    // Scaled by the mass, so that a heavy gyro keeps the pace its speed promises.
    if (rigidBody) rigidBody->AddRelativeForce({0.0f, 0.0f, speed * rigidBody->mass()}, eng::ForceMode::Force);
}

// Handles one side of a contact: this gyro spends its own spin and pushes the other, whose handler
// does the same in return. Cheap tests come first, and nothing changes until all of them have
// passed.
void Gyro::OnCollisionEnter(const eng::Collision& collision) {
    if (gyroType == GyroType::None || !collision.gameObject) return;
    eng::GameObject& other = *collision.gameObject;
    const bool isGyro = other.CompareTag("gyro");
    const bool isBound = other.CompareTag("Bound");
    if (!isGyro && !isBound) return;  // the floor and obstacles need no ray test
    // Gyros that bounce apart and touch again at once are still in the same clash. Asked before
    // the ray, which costs more: in a crowd most touches are such.
    Gyro* otherGyro = isGyro ? other.GetComponent<Gyro>() : nullptr;
    const double now = eng::Time::time();
    if (otherGyro && ClashCoolingDown(otherGyro, now)) return;
    // The touch counts only if something lies ahead within range. This holds for bounds too, and
    // what the ray met is not looked at.
    if (!eng::Physics::Raycast(transform().position(), transform().forward(), SceneSettings::kClashRayRange)) return;

    if (isGyro) {
        MatchState* gm = MatchState::Instance();
        // Noted only after the ray test, so a touch that did not count starts no cooldown.
        if (otherGyro) RememberClash(otherGyro, now);
        // Kept aside because the power is set to zero a few lines on, while the log and the shove
        // still need it.
        const float spin = std::min(currentSpinPower, 1.0f);
        isCollide = true;
        if (gm) gm->clashLog.Add({now, reinterpret_cast<uintptr_t>(this), spin, isBoss});
        currentSpinPower = 0.0f;
        if (gyroType == GyroType::Enemy) recovering_ = true;

        // The collider may sit on a child object, so its attached body is asked for first.
        eng::Rigidbody* otherBody = collision.collider ? collision.collider->attachedRigidbody() : nullptr;
        if (!otherBody) otherBody = other.GetComponent<eng::Rigidbody>();
        if (otherBody) {
            const glm::vec3 n = collision.normal;
            const glm::vec3 v = otherBody->velocity();
            // The partner's motion is split into a part along the surface and a part along the
            // normal. For n = (1, 0, 0) and v = (3, 0, 4), t is (0, 0, 4) and p is (3, 0, 0).
            const glm::vec3 t = Project(v, glm::cross(n, glm::cross(n, v)));
            const glm::vec3 p = Project(v, n);
            glm::vec3 force;
            if (alreadyCollide) {
                force = (t + p) * kClashForceEngaged;
            } else {
                force = (t + p) * kClashForceOpening;
                if (gm) GameManagerCalls::StartSequence(_SetAlreadyCollide(eng::Ref<Gyro>(this)));
            }
            otherBody->AddForce(force * bounce, eng::ForceMode::Force);
        }
        lastShove = 0.0f;
        if (otherGyro && otherBody) {
            // The separating shove: what makes two gyros fly apart instead of grinding.
            glm::vec3 d = other.transform().position() - transform().position();
            d.y = 0.0f;
            const float len = glm::length(d);
            // Two centres on the same spot give no direction, so the contact normal is used
            // instead.
            d = len > 1e-4f ? d / len : -collision.normal;
            // However weak the hit, the other leaves the clash moving away (each of the pair sees to
            // its partner, so the order of the two handlers does not matter).
            const float leaving = glm::dot(otherBody->velocity(), d);
            // The second term is what is missing to the parting speed: a partner still coming in
            // at 3 has leaving = -3 and needs kPartingSpeed + 3. The larger value wins.
            lastShove = std::max(ShoveSpeed(*this, spin, *otherGyro), kPartingSpeed - leaving);
            otherBody->AddForce(d * lastShove, eng::ForceMode::VelocityChange);
            // A gyro under the joystick finds its grip again sooner.
            const float perSpeed =
                kShovedFramesPerSpeed * (otherGyro->gyroType == GyroType::Player ? kPlayerGripShare : 1.0f);
            // The max keeps a weaker second shove from shortening the first, and the min limits
            // how long the partner is without control.
            otherGyro->shovedFrames = std::max(
                otherGyro->shovedFrames, std::min(kMaxShovedFrames, static_cast<int>(std::lround(lastShove * perSpeed))));
        }
        const float impact = BattleFeedback::ImpactOf(lastShove);
        BattleFeedback::PlayClash(impact);
        if (gm) GameManagerCalls::SpawnParticle(GameManagerTypes::PARTICLE_TYPE::CLASH, this, transform().position(), impact);
        // Stored after the shove; Death credits this gyro if the next thing touched is a bound.
        lastHitGyro = otherGyro;
        // Shake and hit stop are for clashes that involve the player; two rivals clashing
        // elsewhere leave the camera still.
        if (gyroType == GyroType::Player || (otherGyro && otherGyro->gyroType == GyroType::Player)) {
            BattleFeedback::ShakeCamera(impact);
            BattleFeedback::HitStop(impact);
        }
        if (gyroType == GyroType::Player && gm) GameManagerCalls::Vibrate(false);
    } else {
        Death();
    }
}

// Ends the opening one second after its first clash. The gyro is held by reference, since it may
// be destroyed or knocked out during the wait.
eng::Sequence Gyro::_SetAlreadyCollide(eng::Ref<Gyro> gyro) {
    co_await eng::WaitSeconds{1.0};
    if (gyro && gyro->gameObject()->activeInHierarchy()) gyro->alreadyCollide = true;
}

void Gyro::OnTriggerEnter(eng::Collider& other) {
    eng::GameObject* go = other.gameObject();
    if (!go || !go->CompareTag("PowerUp")) return;
    if (auto* powerUp = go->GetComponent<PowerUp>()) powerUp->SetPowerUp(*this);
}

// Knocks this gyro out, provided the match accepts it. The effect is asked for first, the killer
// is credited next, and the object is switched off last.
void Gyro::Death() {
    MatchState* gm = MatchState::Instance();
    if (!gm || !gm->AcceptsKnockOut(this)) return;
    GameManagerCalls::SpawnParticle(GameManagerTypes::PARTICLE_TYPE::DEATH, this, transform().position());

    // A rival that is already out earns nothing more: the knock-out goes to no one.
    Gyro* killer = lastHitGyro.Get();
    if (killer && !killer->gameObject()->activeInHierarchy()) killer = nullptr;
    if (killer) {
        // Credited before GyroDeath, which may already start the end of the match and its
        // reckoning.
        killer->AddPoin();
        MatchScreens* screens = eng::GetService<MatchScreens>();
        if (gyroType == GyroType::Player && screens) {
            screens->ResultSetKillBy(killer->participantName);
            screens->HudShowKilledByName(killer->participantName);
        }
        if (killer->gyroType == GyroType::Player && screens) screens->HudShowKillName(participantName);
    }
    GameManagerCalls::GyroDeath(this);
    // Switched off, not destroyed: places and leaderboard still refer to it until CleanArena.
    // Being inactive also makes the others drop it as a target.
    gameObject()->SetActive(false);
}

// Rewards a knock-out. Any gyro grows by 0.3 in scale and gains mass with it; score, camera and
// profile follow for the player alone.
void Gyro::AddPoin() {
    killed += 1;
    transform().SetLocalScale(transform().localScale() + glm::vec3(0.3f));
    UpdateMassForScale();
    if (gyroType != GyroType::Player) return;
    MatchState* gm = MatchState::Instance();
    ProfileProperties* profile = ProfileProperties::Instance();
    if (!gm) return;
    // Three knock-outs add 30 experience points and 60 bits to the match's running sums, which are
    // paid out later.
    gm->xpGained = SatAdd(gm->xpGained, 10);
    gm->bitEarned = SatAdd(gm->bitEarned, 20);
    MatchScreens* screens = eng::GetService<MatchScreens>();
    if (screens) screens->ResultSetKillCount(killed);
    BattleFeedback::RaiseCamera(2);
    if (screens) screens->HudSetKillCount(killed);
    if (!profile) return;
    profile->SetKillCount(SatAdd(profile->KillCount(), 1));
    profile->SetDailyKill(SatAdd(profile->DailyKill(), 1));
}

void Gyro::SetActiveMaxParticle(bool active) {
    eng::GameObject* fx = maxVfx.Get();
    // Update calls this each frame, so only a real change gets past this line. That way the event
    // and the counters below record each full charge once. With no effect attached nothing is
    // counted.
    if (!fx || fx->activeSelf() == active) return;
    fx->SetActive(active);
    if (!active) return;
    ProfileProperties* gm = ProfileProperties::Instance();
    const int level = gm ? gm->LevelPlayer() : 0;
    SDKController::SendAnalyticEvent("Max Spinning Power", "LevelPlayer", level);
    // The profile counts the player's own full-spin moments.
    if (gyroType == GyroType::Player && gm) {
        gm->SetUseMaxSpinPowerCount(SatAdd(gm->UseMaxSpinPowerCount(), 1));
        gm->SetDailyUseMaxSpinPower(SatAdd(gm->DailyUseMaxSpinPower(), 1));
    }
}
