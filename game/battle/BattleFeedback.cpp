#include "game/battle/BattleFeedback.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/battle/Gyro.h"
#include "game/core/GameManager.h"

eng::AudioSource* BattleFeedback::StartSpinningSound(eng::GameObject& gyro) {
    auto* source = gyro.AddComponent<eng::AudioSource>();
    source->SetLoop(true);
    source->Play();
    return source;
}

void BattleFeedback::SetSpinningVolume(eng::AudioSource* source, float volume) {
    if (source) source->SetVolume(volume);
}

void BattleFeedback::PlayClash() {}
void BattleFeedback::PlaySpawn() {}
void BattleFeedback::ShakeCamera() {}
void BattleFeedback::RaiseCamera(int) {}
void BattleFeedback::FollowWithCamera(Gyro*) {}
void BattleFeedback::RetargetCameraIfLost(GameManager&) {}
void BattleFeedback::ResetCameraToStart() {}
void BattleFeedback::PlayDeathRing(eng::Animator*) {}
