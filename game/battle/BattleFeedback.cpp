#include "game/battle/BattleFeedback.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/battle/AudioManager.h"
#include "game/battle/Gyro.h"
#include "game/battle/MainCamera.h"
#include "game/core/GameManager.h"

namespace {
MainCamera* Camera() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->mainCamera.Get() : nullptr;
}
}  // namespace

eng::AudioSource* BattleFeedback::StartSpinningSound(eng::GameObject& gyro) {
    auto* source = gyro.AddComponent<eng::AudioSource>();
    if (AudioManager* audio = AudioManager::Instance()) source->SetClip(audio->GetClip(AudioManager::SFX_CLIP::SPINNING));
    source->SetLoop(true);
    // A sound effect like the others: silent with them switched off, at their level.
    if (GameManager* gm = GameManager::Instance()) {
        source->SetMute(!gm->IsSfxOn());
        source->SetGain(gm->SfxVolume());
    }
    source->Play();
    return source;
}

void BattleFeedback::SetSpinningVolume(eng::AudioSource* source, float volume) {
    if (source && source->volume() != volume) source->SetVolume(volume);
}

void BattleFeedback::PlayClash() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PLaySfx(AudioManager::SFX_CLIP::CLASH);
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

void BattleFeedback::RetargetCameraIfLost(GameManager& gm) {
    MainCamera* cam = gm.mainCamera.Get();
    if (!cam) return;
    eng::GameObject* followed = cam->target.Get();
    if (followed && followed->activeInHierarchy()) return;
    Gyro* next = gm.GetActiveGyro();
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
