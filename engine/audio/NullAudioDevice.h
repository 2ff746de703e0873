#pragma once
// The silent device: plays nothing, remembers the latest kRecordLimit plays. Voices run on the device's own clock,
// which every frame advances by the frame's unscaled time, so a one-shot ends after its length
// and isPlaying-style questions answer as they would with sound.
#include <cstddef>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace eng {

// One Play call as the device saw it.
struct PlayRecord {
    VoiceId voice = kNoVoice;
    std::string clip;
    std::string source;
    float volume = 0.0f;  // the voice's volume when it started (0 when its source was muted)
    float master = 1.0f;  // the master volume then
    float pitch = 1.0f;
    bool loop = false;
    bool oneShot = false;
    bool startedPaused = false;  // during an application pause
    double time = 0.0;  // the engine's unscaled time when it started (the device clock without an engine)
    bool audible() const { return volume > 0.0f && master > 0.0f; }
};

class NullAudioDevice : public AudioDevice {
public:
    struct Voice {
        AudioClipPtr clip;
        VoiceParams params;
        bool paused = false;    // paused on its own
        double position = 0.0;  // seconds into the clip
    };

    const char* backendName() const override { return "null"; }
    VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params) override;
    void Stop(VoiceId voice) override;
    void StopAll() override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;
    bool IsActive(VoiceId voice) const override;
    int activeVoiceCount() const override { return int(voices_.size()); }
    void SetApplicationPaused(bool paused) override { applicationPaused_ = paused; }
    void SetMasterVolume(float volume) override;

    // Runs the clock: unpaused voices move on, finished non-looping voices end.
    void Advance(double seconds);
    void AfterUpdate(Engine& engine) override;

    // The newest plays, oldest first; a long run keeps only the last kRecordLimit.
    static constexpr size_t kRecordLimit = 1024;
    const std::deque<PlayRecord>& records() const { return records_; }
    void ClearRecords() { records_.clear(); }
    uint64_t playCount() const { return playCount_; }  // every Play that started a voice
    const Voice* voice(VoiceId id) const;
    // Names of the clips a listener would hear now: active, not paused, volume and master above 0.
    std::vector<std::string> AudibleClips() const;
    double clock() const { return clock_; }

private:
    std::unordered_map<VoiceId, Voice> voices_;
    std::deque<PlayRecord> records_;
    uint64_t playCount_ = 0;
    VoiceId next_ = 1;
    double clock_ = 0.0;
};

}  // namespace eng
