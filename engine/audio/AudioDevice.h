#pragma once
// The audio output service. A device plays voices: one clip each, with its own volume, pitch
// and loop flag, identified by a VoiceId. AudioSource components are the usual way in; game
// code rarely calls a device itself. MixerAudioDevice plays through SDL2_mixer,
// NullAudioDevice keeps a record of what would have played (headless runs, tests, machines
// without a sound card). Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Subsystem.h"

namespace eng {

using VoiceId = uint64_t;
constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
    float volume = 1.0f;  // 0..1, before the master volume
    float pitch = 1.0f;   // playback speed; 1 is the clip as recorded
    bool loop = false;
    bool oneShot = false;  // started by PlayOneShot (for the record only)
    std::string source;    // who asked (the source's object name), for the record and logs
};

class AudioDevice : public Subsystem {
public:
    ~AudioDevice() override = default;

    virtual const char* backendName() const = 0;

    // Starts a voice; kNoVoice when it cannot play (no clip, an empty clip, no free channel).
    virtual VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void StopAll() = 0;
    // Changes a playing voice; unknown or finished voices are ignored.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    // Started and neither finished nor stopped (a paused voice is still active).
    virtual bool IsActive(VoiceId voice) const = 0;
    virtual int activeVoiceCount() const = 0;

    // The application going to the background pauses every voice; coming back resumes those
    // that were not paused on their own. Voices started meanwhile begin paused. Every
    // AudioSource forwards the engine's application pause here.
    virtual void SetApplicationPaused(bool paused) = 0;
    bool applicationPaused() const { return applicationPaused_; }

    // The listener's volume, applied on top of every voice (0..1).
    virtual void SetMasterVolume(float volume) = 0;
    float masterVolume() const { return masterVolume_; }

protected:
    bool applicationPaused_ = false;
    float masterVolume_ = 1.0f;
};

// The device the game should use: the null one when `headless`, otherwise SDL2_mixer, falling
// back to the null one with a single warning line when no sound device can be opened.
std::unique_ptr<AudioDevice> CreateAudioDevice(bool headless);

}  // namespace eng
