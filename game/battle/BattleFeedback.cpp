/*
 * Turns events of the fight into sound, camera movement and short slowdowns. It keeps no state:
 * each call looks up the audio manager, camera or match anew and does nothing for a part that is
 * absent. A clash's shove speed becomes an impact from 0 to 1 through ImpactOf, and that one
 * figure can then set the clash volume, the shake and whether time slows. The slowdown runs as a
 * sequence that shares the global time scale with the rest of the game.
 */
#include "game/battle/BattleFeedback.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/battle/AudioManager.h"
#include "game/battle/Gyro.h"
#include "game/battle/MainCamera.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"

namespace {
MainCamera* Camera() {
    ControllerScene* gm = ControllerScene::Instance();
    return gm ? gm->mainCamera.Get() : nullptr;
}
}  // namespace

eng::AudioSource* BattleFeedback::StartSpinningSound(eng::GameObject& gyro) {
    auto* source = gyro.AddComponent<eng::AudioSource>();
    if (AudioManager* audio = AudioManager::Instance()) source->SetClip(audio->GetClip(AudioManager::SFX_CLIP::SPINNING));
    source->SetLoop(true);
    // A sound effect like the others: silent with them switched off, at their level.
    if (ProfileProperties* gm = ProfileProperties::Instance()) {
        source->SetMute(!gm->IsSfxOn());
        source->SetGain(gm->SfxVolume());
    }
    source->Play();
    return source;
}

void BattleFeedback::SetSpinningVolume(eng::AudioSource* source, float volume) {
    // Sets the volume only on a change, so repeated calls with the same value cost little.
    if (source && source->volume() != volume) source->SetVolume(volume);
}

void BattleFeedback::PlayClash() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::CLASH);
}

// A shove of 8 units/s gives 0.5 and one of 16 or more gives 1; a negative speed gives 0.
float BattleFeedback::ImpactOf(float shoveSpeed) { return std::clamp(shoveSpeed / kHardShove, 0.0f, 1.0f); }

// An impact of 0.5 plays at 0.675 of the source's volume. The clamp keeps the scale within 0.35 to
// 1 for callers that pass an impact of their own.
void BattleFeedback::PlayClash(float impact) {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PLaySfx(AudioManager::SFX_CLIP::CLASH, 0.35f + 0.65f * std::clamp(impact, 0.0f, 1.0f));
}

void BattleFeedback::ShakeCamera(float impact) {
    if (MainCamera* cam = Camera()) cam->DoShake(impact);
}

namespace {
// Counts frames because a wait in game seconds would itself be stretched by the lowered time
// scale.
eng::Sequence HitStopFor(int frames) {
    eng::Time::SetTimeScale(BattleFeedback::kHitStopScale);
    for (int i = 0; i < frames; ++i) co_await eng::NextFrame{};
    // Resets the scale only if it still holds the value set above; a pause that has set another
    // value meanwhile is left in force.
    if (eng::Time::timeScale() == BattleFeedback::kHitStopScale) eng::Time::SetTimeScale(1.0f);
}
}  // namespace

void BattleFeedback::HitStop(float impact) {
    // The impact limit of 0.75 is reached at a shove of 12 units/s. A second hard clash during a
    // hit-stop finds the scale at 0.15 and is ignored, so slowdowns neither stack nor extend.
    MatchState* gm = MatchState::Instance();
    // Only from full speed: never over a pause, the end of a match, or a running hit-stop.
    if (!gm || !gm->isGameplay || impact < kHitStopImpact || eng::Time::timeScale() != 1.0f) return;
    GameManagerCalls::StartSequence(HitStopFor(kHitStopFrames));
}

void BattleFeedback::PlaySpawn() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::SPAWN);
}

void BattleFeedback::ShakeCamera() {
    if (MainCamera* cam = Camera()) cam->DoShake();
}

void BattleFeedback::RaiseCamera(int amount) {
    if (MainCamera* cam = Camera()) cam->increment += amount;
}

void BattleFeedback::FollowWithCamera(Gyro* gyro) {
    MainCamera* cam = Camera();
    if (!cam || !gyro) return;
    cam->target = gyro->gameObject();
    cam->ResetCamera();
}

// An active target is kept. Otherwise the camera moves to another active gyro, or to no target if
// none is left, without the ResetCamera that FollowWithCamera does.
void BattleFeedback::RetargetCameraIfLost(const ControllerScene& scene, MatchState& match) {
    MainCamera* cam = scene.mainCamera.Get();
    if (!cam) return;
    eng::GameObject* followed = cam->target.Get();
    if (followed && followed->activeInHierarchy()) return;
    Gyro* next = match.GetActiveGyro();
    cam->target = next ? next->gameObject() : nullptr;
}

void BattleFeedback::ResetCameraToStart() {
    MainCamera* cam = Camera();
    if (!cam) return;
    cam->ResetCamera();
    cam->SetCameraPosition(MainCamera::CAMERA_POSITION::START);
}

void BattleFeedback::PlayDeathRing(eng::Animator* animator) {
    if (animator) animator->Play("DeathRing");
}
