#pragma once
// The real output: SDL2_mixer at 44.1 kHz, 16-bit stereo (SDL converts to whatever the
// hardware wants). Each voice is a mixer channel playing a chunk made from the clip's samples;
// chunks are converted once per clip and kept while the device is open. A looping clip with an
// intro plays the intro once and then repeats its loop region; the region takes over on the first
// frame after the intro ends. The voices mix with headroom and the bus ends in a limiter, so
// that many voices at once never clip; a clip's one-shots are capped (see the .cpp). SDL2_mixer
// is process-wide, so only one device can be open at a time.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace eng {

class MixerAudioDevice : public AudioDevice {
public:
    // Opens the default output; null, with the reason in *error, when that fails.
    static std::unique_ptr<MixerAudioDevice> Open(std::string* error = nullptr);
    ~MixerAudioDevice() override;
    MixerAudioDevice(const MixerAudioDevice&) = delete;
    MixerAudioDevice& operator=(const MixerAudioDevice&) = delete;

    const char* backendName() const override { return "sdl2_mixer"; }
    std::string driverName() const;  // the SDL audio driver in use ("pulseaudio", "dummy", ...)

    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    int activeVoiceCount() const override;
    void SetApplicationPaused(bool paused) override;
    void SetMasterVolume(float volume) override;

    // Frees finished voices and hands intros over to their loop regions.
    void Update();
    void BeginFrame(Engine&) override { Update(); }

private:
    struct Impl;
    MixerAudioDevice();
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
