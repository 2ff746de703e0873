#pragma once
// The gyro's feedback through the camera and the audio: one place for the calls into MainCamera
// and AudioManager, each skipped when that part of the scene is missing.
namespace eng {
class Animator;
class AudioSource;
class GameObject;
}  // namespace eng
class GameManager;
class Gyro;

class BattleFeedback {
public:
    // Adds a looping audio source with the SPINNING clip to `gyro` and starts it; none without audio.
    static eng::AudioSource* StartSpinningSound(eng::GameObject& gyro);
    static void SetSpinningVolume(eng::AudioSource* source, float volume);
    static void PlayClash();      // AudioManager PLaySfx(CLASH)
    static void PlaySpawn();      // AudioManager PLaySfx(SPAWN)
    static void ShakeCamera();    // MainCamera DoShake
    static void RaiseCamera(int amount);  // MainCamera increment += amount
    static void FollowWithCamera(Gyro* gyro);            // MainCamera target = gyro, ResetCamera
    static void RetargetCameraIfLost(GameManager& gm);   // a target gone inactive -> GetActiveGyro()
    static void ResetCameraToStart();                    // ResetCamera, SetCameraPosition(START)
    static void PlayDeathRing(eng::Animator* animator);  // the ring's "DeathRing" state
};
