#pragma once
// A sound: interleaved float PCM (mono or stereo, 44.1 kHz unless said otherwise) with an
// optional loop region. Immutable once made. A clip may be "lazy": its samples are produced by a
// render function the first time anyone asks for them (from any thread, exactly once), so long
// clips such as the music cost nothing until they are played.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace eng {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
public:
    static constexpr int kDefaultRate = 44100;
    using RenderFn = std::function<std::vector<float>()>;

    // Samples are interleaved; their count must be a multiple of channels (a partial frame at
    // the end is dropped). Values are clamped into [-1, 1]; NaN becomes 0.
    static AudioClipPtr FromFloat(std::string name, int channels, std::vector<float> samples,
                                  int sampleRate = kDefaultRate);
    static AudioClipPtr FromInt16(std::string name, int channels, const std::vector<int16_t>& samples,
                                  int sampleRate = kDefaultRate);
    // The render function must return exactly frames * channels samples (shorter output is
    // padded with silence, longer output cut).
    static AudioClipPtr Lazy(std::string name, int channels, size_t frames, RenderFn render,
                             int sampleRate = kDefaultRate);
    // A copy of `clip` (same name, shared samples) with a loop region [loopStart, loopEnd) in frames: a
    // looping voice plays the start once and then repeats the region. The region is clamped to
    // the clip; an empty region means the whole clip.
    static AudioClipPtr WithLoop(const AudioClipPtr& clip, size_t loopStart, size_t loopEnd);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }
    double length() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }
    size_t loopStart() const { return loopStart_; }
    size_t loopEnd() const { return loopEnd_; }
    bool hasIntro() const { return loopStart_ > 0; }

    // Interleaved samples; renders a lazy clip on first use.
    const std::vector<float>& samples() const;
    bool rendered() const;  // false while a lazy clip has not been rendered yet
    // The sample of one channel at a frame (a mono clip answers the same for every channel).
    float Sample(size_t frame, int channel) const;

    AudioClip(std::string name, int channels, int sampleRate, size_t frames);  // use the factories

private:
    std::string name_;
    int channels_;
    int sampleRate_;
    size_t frames_;
    size_t loopStart_ = 0;
    size_t loopEnd_ = 0;
    mutable std::once_flag once_;
    mutable std::atomic<bool> rendered_{false};
    mutable std::vector<float> samples_;
    std::shared_ptr<const AudioClip> source_;  // WithLoop: shares the original's samples
    RenderFn render_;
};

}  // namespace eng
