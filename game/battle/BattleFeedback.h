#pragma once
// The gyro's feedback through the camera and the audio: one place for the calls into MainCamera
// and AudioManager, each skipped when that part of the scene is missing.
namespace eng {
class Animator;
class AudioSource;
class GameObject;
}  // namespace eng
class ControllerScene;
class MatchState;
namespace eng {
class Sequence;
}
class Gyro;

class BattleFeedback {
public:
    // Adds a looping audio source with the SPINNING clip to `gyro` and starts it; none without audio.
    static eng::AudioSource* StartSpinningSound(eng::GameObject& gyro);
    static void SetSpinningVolume(eng::AudioSource* source, float volume);
    static void PlayClash();      // AudioManager PLaySfx(CLASH)
    // How hard a clash was, 0..1, from the speed (units/s) of the shove it gave: 1 from kHardShove.
    static constexpr float kHardShove = 16.0f;
    static float ImpactOf(float shoveSpeed);
    static void PlayClash(float impact);   // louder the harder: from 35 % to full volume
    static void ShakeCamera(float impact); // MainCamera DoShake(impact)
    // A hard clash (impact from kHitStopImpact) freezes the fight for a moment: the time scale
    // drops to kHitStopScale for a few rendered frames, then comes back to 1 unless something
    // else (the pause, the end of a match) has set it meanwhile.
    static constexpr float kHitStopImpact = 0.75f;
    static constexpr float kHitStopScale = 0.15f;
    static constexpr int kHitStopFrames = 4;
    static void HitStop(float impact);
    static void PlaySpawn();      // AudioManager PLaySfx(SPAWN)
    static void ShakeCamera();    // MainCamera DoShake
    static void RaiseCamera(int amount);  // MainCamera increment += amount
    static void FollowWithCamera(Gyro* gyro);            // MainCamera target = gyro, ResetCamera
    // A target gone inactive -> GetActiveGyro().
    static void RetargetCameraIfLost(const ControllerScene& scene, MatchState& match);
    static void ResetCameraToStart();                    // ResetCamera, SetCameraPosition(START)
    static void PlayDeathRing(eng::Animator* animator);  // the ring's "DeathRing" state
};
