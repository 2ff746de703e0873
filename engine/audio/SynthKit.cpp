/*
 * Does the slower setup work behind the per-sample code, plus whole-buffer operations. Svf::Set
 * turns cutoff and Q into the coefficients Process reads for each sample, and the AdsrGen
 * constructor converts times to frame counts and a decay factor that Next then steps through.
 */
#include "engine/audio/SynthKit.h"

#include <algorithm>
#include <array>

namespace eng::synth {

const float* SineTable() {
    static const auto table = [] {
        // The extra entry repeats the start of the cycle, so SinCycles can read i + 1 at the last
        // index, 4095.
        std::array<float, kSineTableSize + 1> t{};
        for (int i = 0; i <= kSineTableSize; ++i)
            t[size_t(i)] = float(std::sin(2.0 * std::numbers::pi * i / kSineTableSize));
        return t;
    }();
    return table.data();
}

void Svf::Set(float hz, float q) {
    // The upper limit keeps x near 1.41 rad at most, short of pi/2, where tan grows without bound.
    hz = std::clamp(hz, 10.0f, kRate * 0.45f);
    const float x = std::numbers::pi_v<float> * hz / kRate;
    // tan(x); the series is plenty below 0.5 rad (about 7 kHz) and much cheaper.
    const float x2 = x * x;
    g_ = x < 0.5f ? x * (1.0f + x2 * (1.0f / 3.0f + x2 * (2.0f / 15.0f + x2 * (17.0f / 315.0f)))) : std::tan(x);
    // Damping is the inverse of Q; the floor of 0.05 caps it at 20 and avoids dividing by zero.
    k_ = 1.0f / std::max(q, 0.05f);
    a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

AdsrGen::AdsrGen(float attack, float decayTau, float sustain, float hold, float release)
    : attack_(Frames(attack)), hold_(Frames(hold)), release_(Frames(release)), sustain_(sustain),
      k_(std::exp(-1.0f / (std::max(decayTau, 1e-4f) * kRate))) {}

// Relies on one call per sample: n_ passes hold_ exactly once, and that call fixes the release
// slope.
float AdsrGen::Next() {
    const size_t n = n_++;
    if (n < hold_) {
        if (n < attack_) level_ = float(n) / float(attack_);
        else {
            level_ = sustain_ + (1.0f - sustain_) * decay_;
            decay_ *= k_;
        }
        return level_;
    }
    // The release falls from whatever level was reached, even in mid-attack. From 0.5 over 100
    // frames the step is 0.005; with no release the level drops to 0 at once.
    if (n == hold_) releaseStep_ = release_ ? level_ / float(release_) : level_;
    level_ = std::max(0.0f, level_ - releaseStep_);
    return level_;
}

void AddAt(std::vector<float>& dst, size_t offset, const std::vector<float>& src, float gain) {
    // Also keeps the unsigned subtraction below from wrapping; samples past the end of dst are
    // dropped.
    if (offset >= dst.size()) return;
    const size_t n = std::min(src.size(), dst.size() - offset);
    for (size_t i = 0; i < n; ++i) dst[offset + i] += src[i] * gain;
}

float Peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

void NormalizePeak(std::vector<float>& s, float peak) {
    const float p = Peak(s);
    // A silent buffer stays as it is, since there is no peak to divide by.
    if (p <= 0.0f) return;
    const float g = peak / p;
    for (float& v : s) v *= g;
}

void FadeOut(std::vector<float>& s, float seconds, int channels) {
    const size_t frames = s.size() / size_t(channels);
    const size_t n = std::min(frames, Frames(seconds));
    // Counts back from the last frame: with n = 4 the gains from the end are 0, 0.25, 0.5 and
    // 0.75. A sound shorter than the fade is faded over its whole length.
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(std::max<size_t>(n, 1));  // 0 at the very end
        for (int c = 0; c < channels; ++c) s[(frames - 1 - i) * size_t(channels) + size_t(c)] *= g;
    }
}

}  // namespace eng::synth
