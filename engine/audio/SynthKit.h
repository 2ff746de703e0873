#pragma once
// Small building blocks for synthesizing our sounds in code: oscillators, envelopes, filters,
// noise and buffer helpers. Everything is deterministic (seeded noise) and runs at 44.1 kHz.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

namespace eng::synth {

constexpr float kRate = 44100.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

inline size_t Frames(double seconds) { return size_t(seconds * kRate + 0.5); }
inline float MidiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

// floor() without the library call (the phases here stay far inside the int64 range).
inline double Floor(double x) {
    const double i = double(int64_t(x));
    return i > x ? i - 1.0 : i;
}

// sin(2 pi x) for a phase in cycles, from a table (much cheaper than std::sin per sample).
constexpr int kSineTableSize = 4096;
const float* SineTable();  // kSineTableSize + 1 entries
inline float SinCycles(double phase) {
    static const float* const table = SineTable();
    phase -= Floor(phase);
    const double x = phase * kSineTableSize;
    const int i = int(x);
    const float f = float(x - i);
    return table[i] + (table[i + 1] - table[i]) * f;
}

// White noise in [-1, 1] (xorshift32).
class Noise {
public:
    explicit Noise(uint32_t seed = 0x1234567u) : s_(seed ? seed : 1u) {}
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return float(s_) * (2.0f / 4294967295.0f) - 1.0f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * 0.5f * (Next() + 1.0f); }

private:
    uint32_t s_;
};

// The polyBLEP residual that rounds off a waveform's jump at phase 0.
inline float PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.0f;
}

// A phase accumulator with the usual waveforms; saw and square are band-limited (polyBLEP) so
// high notes do not alias into harshness.
class Osc {
public:
    explicit Osc(double phase = 0.0) : phase_(phase) {}
    float Sine(float hz) { return SinCycles(Advance(hz)); }
    float Triangle(float hz) {
        const double p = Advance(hz);
        return float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
    }
    float Saw(float hz) {
        const double p = Advance(hz);
        return float(2.0 * p - 1.0) - PolyBlep(p, dt_);
    }
    float Square(float hz, float width = 0.5f) {
        const double p = Advance(hz);
        const double q = p - width;
        return (p < width ? 1.0f : -1.0f) + PolyBlep(p, dt_) - PolyBlep(q - Floor(q), dt_);
    }
    double phase() const { return phase_; }

private:
    double Advance(float hz) {  // returns the phase before the step
        double p = phase_;
        dt_ = hz / kRate;
        phase_ += dt_;
        phase_ -= Floor(phase_);
        return p;
    }
    double phase_;
    double dt_ = 0.0;
};

// One-pole low-pass / high-pass (6 dB per octave).
class OnePole {
public:
    void SetCutoff(float hz) { a_ = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float LowPass(float x) { return z_ += a_ * (x - z_); }
    float HighPass(float x) { return x - LowPass(x); }
    float state() const { return z_; }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// State-variable filter (trapezoidal, stable while the cutoff moves). Q ~ 0.7 is gentle.
class Svf {
public:
    void Set(float hz, float q);
    void Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        low_ = v2;
        band_ = v1;
        high_ = x - k_ * v1 - v2;
    }
    float low() const { return low_; }
    float band() const { return band_; }
    float high() const { return high_; }

private:
    float g_ = 0.0f, k_ = 1.4f, a1_ = 0.0f, a2_ = 0.0f, a3_ = 0.0f;
    float ic1_ = 0.0f, ic2_ = 0.0f;
    float low_ = 0.0f, band_ = 0.0f, high_ = 0.0f;
};

// Envelopes (t in seconds). Each starts at 0 so that a sound never begins with a click.
inline float Attack(float t, float attack) { return attack <= 0.0f || t >= attack ? 1.0f : t / attack; }
inline float Decay(float t, float tau) { return std::exp(-t / tau); }
// Attack, then exponential decay toward `sustain`; a linear release over `release` after `hold`.
inline float Adsr(float t, float attack, float decayTau, float sustain, float hold, float release) {
    if (t < 0.0f) return 0.0f;
    auto level = [&](float u) {
        if (u < attack) return u / attack;
        return sustain + (1.0f - sustain) * std::exp(-(u - attack) / decayTau);
    };
    if (t < hold) return level(t);
    if (release <= 0.0f || t >= hold + release) return 0.0f;
    return level(hold) * (1.0f - (t - hold) / release);
}

// The same shapes, stepped one sample at a time at a multiply each (for long notes).
class DecayGen {
public:
    explicit DecayGen(float tau) : k_(std::exp(-1.0f / (tau * kRate))) {}
    float Next() {
        const float v = v_;
        v_ *= k_;
        return v;
    }

private:
    float v_ = 1.0f;
    float k_;
};
class AdsrGen {
public:
    AdsrGen(float attack, float decayTau, float sustain, float hold, float release);
    float Next();

private:
    size_t n_ = 0, attack_, hold_, release_;
    float sustain_, decay_ = 1.0f, k_, level_ = 0.0f, releaseStep_ = 0.0f;
};

// Buffer helpers.
void AddAt(std::vector<float>& dst, size_t offset, const std::vector<float>& src, float gain = 1.0f);
float Peak(const std::vector<float>& s);
void NormalizePeak(std::vector<float>& s, float peak);
// Linear fade to zero over the last `seconds`.
void FadeOut(std::vector<float>& s, float seconds, int channels = 1);
// Gentle saturation that stays within (-1, 1).
inline float SoftClip(float x) { return std::tanh(x); }

}  // namespace eng::synth
