/*
 * Keeps the books of playback without making sound. Play files a voice in the map and a record in
 * the history; each frame AfterUpdate feeds unscaled time to Advance, which moves the voices and
 * drops those that have run out. A voice is active exactly as long as it is in the map, and its
 * record outlives it there.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace eng {

VoiceId NullAudioDevice::Play(const AudioClipPtr& clip, const VoiceParams& params) {
    if (!clip || clip->frames() == 0) return kNoVoice;
    const VoiceId id = next_++;
    Voice v{clip, params, false, 0.0};
    // The record below copies these corrected values, not the raw request. With a pitch of 0 or
    // less, a non-looping voice would never reach its end.
    v.params.volume = std::clamp(params.volume, 0.0f, 1.0f);
    v.params.pitch = params.pitch > 0.0f ? params.pitch : 1.0f;
    PlayRecord r;
    r.voice = id;
    r.clip = clip->name();
    r.source = params.source;
    r.volume = v.params.volume;
    r.master = masterVolume_;
    r.pitch = v.params.pitch;
    r.loop = params.loop;
    r.oneShot = params.oneShot;
    r.startedPaused = applicationPaused_;
    Engine* engine = Engine::Current();
    r.time = engine ? engine->time().unscaledTime : clock_;
    // The oldest record makes room at the limit, while playCount_ goes on counting.
    if (records_.size() >= kRecordLimit) records_.pop_front();
    records_.push_back(std::move(r));
    ++playCount_;
    voices_.emplace(id, std::move(v));
    return id;
}

void NullAudioDevice::Stop(VoiceId voice) { voices_.erase(voice); }
void NullAudioDevice::StopAll() { voices_.clear(); }

void NullAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.params.volume = std::clamp(volume, 0.0f, 1.0f);
}

void NullAudioDevice::SetPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

bool NullAudioDevice::IsActive(VoiceId voice) const { return voices_.count(voice) != 0; }

void NullAudioDevice::SetMasterVolume(float volume) { masterVolume_ = std::clamp(volume, 0.0f, 1.0f); }

void NullAudioDevice::Advance(double seconds) {
    if (seconds <= 0.0) return;
    clock_ += seconds;
    // The clock has already moved on by now; only the voices stand still during an application
    // pause.
    if (applicationPaused_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // Pitch scales the progress: at pitch 2 a clip of 1 second ends after 0.5 seconds of clock
        // time.
        if (!v.paused) v.position += seconds * v.params.pitch;
        // Erase returns the next iterator, so only the other branch steps forward.
        if (!v.params.loop && v.position >= v.clip->length()) it = voices_.erase(it);
        else ++it;
    }
}

void NullAudioDevice::AfterUpdate(Engine& engine) { Advance(engine.time().unscaledDeltaTime); }

const NullAudioDevice::Voice* NullAudioDevice::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<std::string> NullAudioDevice::AudibleClips() const {
    std::vector<std::string> out;
    if (applicationPaused_ || masterVolume_ <= 0.0f) return out;
    for (const auto& [id, v] : voices_)
        if (!v.paused && v.params.volume > 0.0f) out.push_back(v.clip->name());
    // The map has no fixed order, so sorting makes the result repeatable. A clip playing on two
    // voices is listed twice.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace eng
