/*
 * Builds clips and hands out their samples. An eager clip arrives with its data and its once-flag
 * already spent, a lazy one fills its buffer inside call_once on first access, and a looped copy
 * holds no samples but forwards to the clip it was made from. Both ways of filling a buffer end in
 * Sanitize, so readers get finite values in [-1, 1].
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
void Sanitize(std::vector<float>& s) {
    for (float& v : s) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}
int ValidChannels(int channels) { return channels == 2 ? 2 : 1; }
}  // namespace

AudioClip::AudioClip(std::string name, int channels, int sampleRate, size_t frames)
    : name_(std::move(name)), channels_(ValidChannels(channels)), sampleRate_(std::max(1, sampleRate)),
      frames_(frames), loopEnd_(frames) {}

AudioClipPtr AudioClip::FromFloat(std::string name, int channels, std::vector<float> samples, int sampleRate) {
    channels = ValidChannels(channels);
    // Integer division drops a partial frame: 7 stereo samples give 7 / 2 * 2 = 6, so 3 frames.
    samples.resize(samples.size() / size_t(channels) * size_t(channels));
    Sanitize(samples);
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, samples.size() / size_t(channels));
    clip->samples_ = std::move(samples);
    // Spends the once-flag, so samples() skips its render step and leaves the data already in
    // place alone.
    std::call_once(clip->once_, [] {});
    clip->rendered_ = true;
    return clip;
}

AudioClipPtr AudioClip::FromInt16(std::string name, int channels, const std::vector<int16_t>& samples,
                                  int sampleRate) {
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(), [](int16_t v) { return float(v) / 32768.0f; });
    return FromFloat(std::move(name), channels, std::move(f), sampleRate);
}

AudioClipPtr AudioClip::Lazy(std::string name, int channels, size_t frames, RenderFn render, int sampleRate) {
    auto clip = std::make_shared<AudioClip>(std::move(name), channels, sampleRate, frames);
    clip->render_ = std::move(render);
    return clip;
}

AudioClipPtr AudioClip::WithLoop(const AudioClipPtr& clip, size_t loopStart, size_t loopEnd) {
    if (!clip) return nullptr;
    auto copy = std::make_shared<AudioClip>(clip->name_, clip->channels_, clip->sampleRate_, clip->frames_);
    // Links to the root clip, so looping a looped copy builds no chain.
    copy->source_ = clip->source_ ? clip->source_ : clip;
    loopEnd = std::min(loopEnd, clip->frames_);
    // In a clip of 100 frames, 80 to 500 becomes 80 to 100, while 120 to 500 is empty after the
    // clamp and falls back to 0 to 100.
    if (loopStart >= loopEnd) {
        loopStart = 0;
        loopEnd = clip->frames_;
    }
    copy->loopStart_ = loopStart;
    copy->loopEnd_ = loopEnd;
    return copy;
}

const std::vector<float>& AudioClip::samples() const {
    if (source_) return source_->samples();
    std::call_once(once_, [this] {
        if (render_) samples_ = render_();
        // Sample() relies on this size when it indexes any frame below frames_.
        samples_.resize(frames_ * size_t(channels_), 0.0f);
        Sanitize(samples_);
        rendered_ = true;
    });
    return samples_;
}

bool AudioClip::rendered() const { return source_ ? source_->rendered() : rendered_.load(); }

float AudioClip::Sample(size_t frame, int channel) const {
    // Tested before samples(), so a frame past the end does not trigger a render.
    if (frame >= frames_) return 0.0f;
    const auto& s = samples();
    return s[frame * size_t(channels_) + size_t(channels_ == 2 ? std::clamp(channel, 0, 1) : 0)];
}

}  // namespace eng
