/*
 * Turns a component's settings into voices on the audio device. One main voice and a list of
 * one-shots are tracked by id; changes to volume, gain, mute or pause are pushed to them at once,
 * while pitch and loop are read only when a voice starts. The device is looked up on first need,
 * and until then the methods that act on running voices have nothing to reach.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

AudioDevice* AudioSource::Device() {
    // Only a device that was found is cached; after a null result the next call looks again.
    if (!device_) {
        Engine* e = Engine::Current();
        device_ = e ? e->Service<AudioDevice>() : nullptr;
    }
    return device_;
}

VoiceParams AudioSource::Params(float volumeScale, bool loop, bool oneShot) const {
    VoiceParams p;
    p.volume = Audible(volumeScale);
    p.pitch = pitch_;
    p.loop = loop;
    p.oneShot = oneShot;
    if (gameObject()) p.source = name();
    return p;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetGain(float gain) {
    // Clamp would let a NaN through, so a non-finite gain counts as 1, which leaves the volume as
    // it is.
    gain_ = std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f);
    ApplyVolume();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    ApplyVolume();
}

void AudioSource::SetPitch(float pitch) {
    // Zero, negative and NaN values fail this test and keep the old pitch.
    if (pitch > 0.0f) pitch_ = pitch;
}

void AudioSource::Play() {
    AudioDevice* d = Device();
    if (!d) return;
    if (main_ != kNoVoice) d->Stop(main_);
    main_ = kNoVoice;
    // Restarting ends a pause. main_ is already cleared, so ApplyPause reaches only the one-shots,
    // which resume here.
    if (paused_) {
        paused_ = false;
        ApplyPause();
    }
    if (!clip_ || !isActiveAndEnabled()) return;
    main_ = d->Play(clip_, Params(1.0f, loop_, false));
}

void AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale) {
    AudioDevice* d = Device();
    if (!d || !clip || !isActiveAndEnabled()) return;
    // Forgets finished one-shots, so the list does not grow with every shot played.
    Prune();
    volumeScale = std::max(0.0f, volumeScale);
    const VoiceId v = d->Play(clip, Params(volumeScale, false, true));
    if (v == kNoVoice) return;
    // A shot started during a pause waits with the others until the pause is lifted.
    if (paused_) d->SetPaused(v, true);
    // The scale is kept so that ApplyVolume can recompute the level: volume 0.5, gain 0.5 and
    // scale 2 give 0.5.
    shots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    paused_ = false;
    if (!device_) return;
    if (main_ != kNoVoice) device_->Stop(main_);
    for (const Shot& s : shots_) device_->Stop(s.voice);
    main_ = kNoVoice;
    shots_.clear();
}

void AudioSource::Pause() {
    paused_ = true;
    ApplyPause();
}

void AudioSource::UnPause() {
    paused_ = false;
    ApplyPause();
}

bool AudioSource::isPlaying() const {
    if (!device_ || paused_) return false;
    if (main_ != kNoVoice && device_->IsActive(main_)) return true;
    return std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return device_->IsActive(s.voice); });
}

void AudioSource::OnApplicationPause(bool paused) {
    // This addresses the whole device, so several sources repeat the same call with the same
    // value; paused_ stays untouched.
    if (AudioDevice* d = Device()) d->SetApplicationPaused(paused);
}

void AudioSource::ApplyVolume() {
    if (!device_) return;
    if (main_ != kNoVoice) device_->SetVolume(main_, Audible(1.0f));
    for (const Shot& s : shots_) device_->SetVolume(s.voice, Audible(s.scale));
}

void AudioSource::ApplyPause() {
    if (!device_) return;
    if (main_ != kNoVoice) device_->SetPaused(main_, paused_);
    for (const Shot& s : shots_) device_->SetPaused(s.voice, paused_);
}

void AudioSource::Prune() {
    if (!device_) return;
    std::erase_if(shots_, [&](const Shot& s) { return !device_->IsActive(s.voice); });
}

}  // namespace eng
