#pragma once
// A component that plays sound: its own clip (Play/Stop/Pause, optionally looping) and any
// number of one-shots on top (PlayOneShot). Volume and mute apply to everything it plays, at
// once; loop and pitch apply from the next Play. Mute keeps voices running silently, so
// unmuting continues where the sound has got to. Disabling or destroying the source stops its
// sound; an application pause pauses every voice of the device and resumes them afterwards.
// Without an AudioDevice service nothing plays and isPlaying stays false.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to [0, 1]
    // The listener's level for this source (a volume setting), on top of volume(): fades
    // change the volume and leave the gain alone. Clamped to [0, 1].
    float gain() const { return gain_; }
    void SetGain(float gain);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // > 0; 1 plays the clip as recorded

    // (Re)starts the clip from its beginning; one-shots keep playing.
    void Play();
    // Plays `clip` once on top of whatever plays, at volume() * volumeScale.
    void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // The clip or a one-shot is playing and the source is not paused.
    bool isPlaying() const;
    bool paused() const { return paused_; }

    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }
    void OnApplicationPause(bool paused) override;

private:
    struct Shot {
        VoiceId voice;
        float scale;
    };
    AudioDevice* Device();
    VoiceParams Params(float volumeScale, bool loop, bool oneShot) const;
    float Audible(float scale) const { return mute_ ? 0.0f : volume_ * gain_ * scale; }
    void ApplyVolume();
    void ApplyPause();
    void Prune();

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float gain_ = 1.0f;
    float pitch_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool paused_ = false;
    AudioDevice* device_ = nullptr;  // the device our voices play on
    VoiceId main_ = kNoVoice;
    std::vector<Shot> shots_;
};

}  // namespace eng
