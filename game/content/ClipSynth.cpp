/*
 * Renders each sound effect as raw samples from oscillators, noise and filters, all summed into
 * one float buffer. Most effects hand a fill function to MonoEffect, which sizes the clip at once
 * and runs the fill later, on first use, before scaling and fading the result. The fills layer
 * notes and noise through Voice, either directly or by way of Bell, Beep and Sparkles, so only the
 * balance between layers matters there, not the absolute level. SpinLoop goes around MonoEffect
 * because a closing fade would be heard at its seam. Library registers what All returns, so a new
 * sound has to be added to All to be found there.
 */
#include "game/content/ClipSynth.h"

#include <algorithm>
#include <array>

#include "engine/audio/SynthKit.h"

using namespace eng;
using namespace eng::synth;

namespace {

// A mono effect of fixed length whose samples `fill` writes (into a zeroed buffer) on first use.
// The result is peak-normalized to `peak` and faded out over its last few milliseconds.
template <class Fill>
AudioClipPtr MonoEffect(const char* name, double seconds, float peak, Fill fill) {
    const size_t frames = Frames(seconds);
    // The lambda runs after this function has returned, so frames, peak and fill are captured by
    // value. A fill that holds references to its caller's locals would leave them dangling.
    return AudioClip::Lazy(name, 1, frames, [frames, peak, fill] {
        std::vector<float> s(frames, 0.0f);
        fill(s);
        // Scaling comes before the fade, so the fade can only lower samples and the peak stays
        // within the limit.
        NormalizePeak(s, peak);
        FadeOut(s, 0.005f);
        return s;
    });
}

// Adds f(t) for t in [0, seconds) from `start` seconds on; f gets the note's local time.
template <class F>
void Voice(std::vector<float>& out, double start, double seconds, F&& f) {
    // Samples are added, so voices may overlap in any order. The bound on out.size() silently cuts
    // a note that runs past the clip's end. f is called once per sample in time order, which is
    // what lets the oscillators and filters it captures advance one step per call.
    const size_t s = Frames(start);
    const size_t n = Frames(seconds);
    for (size_t i = 0; i < n && s + i < out.size(); ++i) out[s + i] += f(float(i) / kRate);
}

// A struck bell-like tone: a few partials, the higher ones dying faster.
void Bell(std::vector<float>& out, double start, float hz, float amp, float tau, double seconds) {
    Osc a, b, c;
    Voice(out, start, seconds, [&](float t) {
        // The envelope times are tau, tau / 2 and tau / 4: with the 0.35 that Win passes for its
        // arpeggio, the partials fade at 0.35, 0.175 and 0.0875 s. The factor 3.01 keeps the top
        // partial slightly out of tune with the others.
        const float env = Attack(t, 0.002f);
        return amp * env *
               (a.Sine(hz) * Decay(t, tau) + 0.35f * b.Sine(hz * 2.0f) * Decay(t, tau * 0.5f) +
                0.12f * c.Sine(hz * 3.01f) * Decay(t, tau * 0.25f));
    });
}

// A plain electronic beep with a soft edge.
void Beep(std::vector<float>& out, float hz, float hold, float release) {
    Osc a, b;
    Voice(out, 0.0, hold + release, [&](float t) {
        // With a sustain level of 1 the decay stage has nothing to do, so the beep stays at full
        // level until hold ends. The voice lasts hold + release, just long enough for the release
        // to finish.
        const float env = Adsr(t, 0.003f, 1.0f, 1.0f, hold, release);
        return env * (a.Sine(hz) + 0.18f * b.Sine(hz * 3.0f) * Decay(t, 0.06f));
    });
}

// Short random high pings, the glitter on top of gem and reward sounds.
void Sparkles(std::vector<float>& out, uint32_t seed, int count, double from, double to, float amp) {
    Noise rng(seed);
    for (int i = 0; i < count; ++i) {
        // Splits the span into count equal slots and puts one ping at a random place in each, so
        // pings never bunch up in one part. Win's 6 pings over 0.6 to 1.3 s get slots of about
        // 0.117 s, the first being 0.6 to 0.717. The fixed seed makes the pattern the same on
        // every run.
        const double at = from + (to - from) * (i + 0.5 * (rng.Next() + 1.0)) / count;
        const float hz = rng.Uniform(3000.0f, 6000.0f);
        Osc o;
        Voice(out, at, 0.12, [&](float t) { return amp * Attack(t, 0.001f) * Decay(t, 0.025f) * o.Sine(hz); });
    }
}

}  // namespace

AudioClipPtr ClipSynth::Click() {
    return MonoEffect("click", 0.06, 0.8f, [](std::vector<float>& s) {
        Osc a, b, c;
        Noise n(11);
        OnePole hp;
        hp.SetCutoff(3000.0f);
        Voice(s, 0.0, 0.06, [&](float t) {
            // The 4 ms decay applies to the 4800 Hz partial alone; the other two follow just the
            // 12 ms envelope below.
            const float tone = 0.6f * a.Sine(2000.0f) + 0.3f * b.Sine(3150.0f) + 0.15f * c.Sine(4800.0f) * Decay(t, 0.004f);
            return Attack(t, 0.0015f) * Decay(t, 0.012f) * tone +
                   0.3f * Attack(t, 0.0005f) * Decay(t, 0.003f) * hp.HighPass(n.Next());
        });
    });
}

AudioClipPtr ClipSynth::Back() {
    return MonoEffect("back", 0.09, 0.75f, [](std::vector<float>& s) {
        Osc a, b;
        Noise n(12);
        OnePole lp;
        lp.SetCutoff(1500.0f);
        Voice(s, 0.0, 0.09, [&](float t) {
            // Sine advances its own phase by the frequency given on each call, so the pitch can
            // glide without a jump in the waveform.
            const float hz = 480.0f + 220.0f * Decay(t, 0.02f);  // drops 700 -> 480 Hz
            const float tone = a.Sine(hz) + 0.25f * b.Sine(hz * 2.0f);
            return Attack(t, 0.002f) * (Decay(t, 0.025f) * tone + 0.2f * Decay(t, 0.004f) * lp.LowPass(n.Next()));
        });
    });
}

AudioClipPtr ClipSynth::Clash(int variant) {
    // Out-of-range variants are pulled to the nearest valid one, so 0 gives clash1 and 9 gives
    // clash3. Both kNames and kBase are indexed with variant - 1 and rely on this.
    variant = std::clamp(variant, 1, 3);
    static const char* kNames[] = {"clash1", "clash2", "clash3"};
    return MonoEffect(kNames[variant - 1], 0.7, 0.9f, [variant](std::vector<float>& s) {
        static constexpr std::array<float, 7> kRatios{1.0f, 1.59f, 2.14f, 2.83f, 3.61f, 4.47f, 5.95f};
        static constexpr std::array<float, 3> kBase{430.0f, 520.0f, 610.0f};
        // One generator supplies the tuning, level, decay, beat rate and start phases of every
        // partial, and then the noise of the hit. Adding, removing or reordering a draw in the
        // loop therefore changes everything that follows it.
        Noise rng(uint32_t(100 + variant));
        const float f0 = kBase[size_t(variant - 1)];
        // Inharmonic partials, each as a slightly detuned pair so the metal shimmers.
        for (size_t k = 0; k < kRatios.size(); ++k) {
            const float hz = f0 * kRatios[k] * rng.Uniform(0.98f, 1.02f);
            const float amp = rng.Uniform(0.7f, 1.3f) / std::pow(float(k + 1), 0.6f);
            // Higher partials die sooner: before the random 20 % spread, ratio 1 decays at 0.3 s
            // and ratio 5.95 at about 0.086 s.
            const float tau = rng.Uniform(0.8f, 1.2f) * 0.3f / std::pow(kRatios[k], 0.7f);
            const float beat = rng.Uniform(1.5f, 4.0f);
            Osc a(rng.Uniform(0.0f, 1.0f)), b(rng.Uniform(0.0f, 1.0f));
            Voice(s, 0.0, 0.7, [&](float t) {
                return amp * Attack(t, 0.0005f) * Decay(t, tau) * 0.5f * (a.Sine(hz) + b.Sine(hz + beat));
            });
        }
        // The hit itself: a bright noise burst and a short low thump.
        Svf bp;
        // Centres the burst at 4100, 4700 and 5300 Hz for variants 1 to 3.
        bp.Set(3500.0f + 600.0f * float(variant), 0.9f);
        Osc thump;
        Voice(s, 0.0, 0.2, [&](float t) {
            bp.Process(rng.Next());
            return 2.2f * Attack(t, 0.0005f) * Decay(t, 0.015f) * bp.band() +
                   0.8f * Attack(t, 0.001f) * Decay(t, 0.03f) * thump.Sine(140.0f);
        });
        // Saturates the finished mix rather than single layers, so that the partials and the hit
        // are squeezed together. It has to come after the last Voice.
        for (float& v : s) v = SoftClip(1.3f * v);
    });
}

AudioClipPtr ClipSynth::Win() {
    return MonoEffect("win", 2.2, 0.85f, [](std::vector<float>& s) {
        static constexpr std::array<float, 4> kArp{72.0f, 76.0f, 79.0f, 84.0f};  // C5 E5 G5 C6
        for (size_t i = 0; i < kArp.size(); ++i) Bell(s, 0.12 * double(i), MidiToHz(kArp[i]), 0.7f, 0.35f, 0.8);
        // The five bells start together and ring for 1.6 s from 0.6 s, which ends exactly at the
        // clip's 2.2 s.
        for (float n : {72.0f, 76.0f, 79.0f, 84.0f, 88.0f}) Bell(s, 0.6, MidiToHz(n), 0.45f, 0.7f, 1.6);
        Sparkles(s, 21, 6, 0.6, 1.3, 0.12f);
        // A soft echo widens it.
        std::vector<float> dry = s;
        // The echo is read from a copy because adding s to itself could pick up samples that
        // already contain the echo.
        AddAt(s, Frames(0.16), dry, 0.28f);
        FadeOut(s, 0.25f);
    });
}

AudioClipPtr ClipSynth::Lose() {
    return MonoEffect("lose", 2.2, 0.75f, [](std::vector<float>& s) {
        struct N { double at, len; float note; };
        static constexpr std::array<N, 4> kPhrase{{{0.0, 0.28, 67.0f}, {0.32, 0.28, 63.0f}, {0.64, 0.28, 62.0f},
                                                   {0.96, 1.0, 60.0f}}};  // G4 Eb4 D4 C4
        for (const N& n : kPhrase) {
            Osc o, vib;
            Svf lp;
            lp.Set(1400.0f, 0.7f);
            // Compares addresses, so the loop must iterate by reference; with a copied n this
            // would never be true.
            const bool last = &n == &kPhrase.back();
            Voice(s, n.at, n.len + 0.2, [&](float t) {
                float note = n.note;
                // The offsets are in semitones, as note is a MIDI number. The vibrato grows to a
                // quarter semitone over 0.3 s while the pitch sags by 0.4 over the first second.
                if (last) note += 0.25f * vib.Sine(5.0f) * std::min(1.0f, t / 0.3f) - 0.4f * std::min(1.0f, t);
                lp.Process(o.Square(MidiToHz(note), 0.3f));
                return 0.6f * Adsr(t, 0.015f, 0.4f, 0.7f, float(n.len), 0.18f) * lp.low();
            });
        }
        FadeOut(s, 0.3f);
    });
}

AudioClipPtr ClipSynth::Spawn() {
    return MonoEffect("spawn", 0.7, 0.7f, [](std::vector<float>& s) {
        Noise n(31);
        Svf bp;
        Osc shimmer;
        Voice(s, 0.0, 0.7, [&](float t) {
            const float u = std::min(t / 0.45f, 1.0f);
            // The sweep is exponential, so it rises evenly to the ear: 300 Hz at the start, about
            // 866 Hz halfway and 2500 Hz from 0.45 s on.
            bp.Set(300.0f * std::pow(2500.0f / 300.0f, u), 1.2f);
            bp.Process(n.Next());
            // Half a sine over the clip, squared below: silent at both ends and loudest at 0.35 s,
            // while the sweep is still rising.
            const float swell = std::sin(std::numbers::pi_v<float> * std::min(t / 0.7f, 1.0f));
            const float rise = 600.0f * std::pow(3.0f, u);
            return swell * swell * (bp.band() * 1.5f + 0.12f * shimmer.Sine(rise));
        });
    });
}

AudioClipPtr ClipSynth::SpinLoop() {
    // Two seconds; every tone and modulation makes a whole number of cycles in it, and the
    // noise filter is run over the loop twice so its state at the end matches the start.
    constexpr double kSeconds = 2.0;
    const size_t frames = Frames(kSeconds);
    return AudioClip::Lazy("spin_loop", 1, frames, [frames] {
        std::vector<float> s(frames, 0.0f);
        Osc h1, h2, h3, h5, trem, wob;
        for (size_t i = 0; i < frames; ++i) {
            // 5 Hz over two seconds is 10 whole cycles. Any change to a frequency here or to
            // kSeconds must keep their product a whole number, or the seam will click.
            const float am = 1.0f + 0.22f * trem.Sine(5.0f);
            const float tone = h1.Sine(110.0f) + 0.5f * h2.Sine(220.0f) + 0.3f * h3.Sine(330.0f) + 0.12f * h5.Sine(550.0f);
            s[i] = 0.5f * am * tone;
        }
        Noise n(41);
        // The noise is stored because both filter passes must be fed exactly the same samples.
        std::vector<float> noise(frames);
        for (float& v : noise) v = n.Next();
        Svf bp;
        bp.Set(900.0f, 2.0f);
        for (int pass = 0; pass < 2; ++pass)
            for (size_t i = 0; i < frames; ++i) {
                bp.Process(noise[i]);
                // The first pass only settles the filter. The wobble oscillator advances only in
                // the second, so it makes its 18 cycles exactly once.
                if (pass == 1) s[i] += 0.9f * (1.0f + 0.5f * wob.Sine(9.0f)) * bp.band();
            }
        NormalizePeak(s, 0.5f);
        return s;
    });
}

AudioClipPtr ClipSynth::Explosion() {
    return MonoEffect("explosion", 1.6, 0.9f, [](std::vector<float>& s) {
        Osc boom;
        Noise n(51);
        Svf lp;
        OnePole hp;
        hp.SetCutoff(2500.0f);
        Voice(s, 0.0, 1.6, [&](float t) {
            const float hz = 40.0f + 90.0f * Decay(t, 0.2f);
            lp.Set(300.0f + 3000.0f * Decay(t, 0.25f), 0.8f);
            // One noise sample feeds both filters, so the rumble and the opening crack are cut
            // from the same noise.
            const float x = n.Next();
            lp.Process(x);
            return 0.8f * Attack(t, 0.003f) * Decay(t, 0.45f) * boom.Sine(hz) +
                   1.8f * Attack(t, 0.002f) * Decay(t, 0.35f) * lp.low() +
                   0.8f * Attack(t, 0.001f) * Decay(t, 0.02f) * hp.HighPass(x);
        });
        for (float& v : s) v = SoftClip(1.6f * v);
        FadeOut(s, 0.3f);
    });
}

AudioClipPtr ClipSynth::Coin() {
    return MonoEffect("coin", 0.55, 0.75f, [](std::vector<float>& s) {
        // Each entry is start, frequency and length. The second note enters 5 ms before the first
        // ends and finishes at 0.55 s, the clip's length.
        for (const auto& note : {std::array<float, 3>{0.0f, 988.0f, 0.085f}, std::array<float, 3>{0.08f, 1319.0f, 0.47f}}) {
            const float at = note[0], hz = note[1], len = note[2];
            Osc a, b;
            OnePole lp;
            lp.SetCutoff(5000.0f);
            // Holding for 10 ms less than the note leaves room for the 8 ms release.
            const float hold = len - 0.01f;
            Voice(s, at, len, [&](float t) {
                const float env = Adsr(t, 0.001f, at > 0.0f ? 0.18f : 1.0f, 0.0f, hold, 0.008f);
                return env * (0.5f * a.Sine(hz) + 0.3f * lp.LowPass(b.Square(hz)));
            });
        }
    });
}

AudioClipPtr ClipSynth::Gem() {
    return MonoEffect("gem", 0.9, 0.7f, [](std::vector<float>& s) {
        static constexpr std::array<float, 4> kNotes{88.0f, 92.0f, 95.0f, 100.0f};  // E6 G#6 B6 E7
        for (size_t i = 0; i < kNotes.size(); ++i) {
            const float hz = MidiToHz(kNotes[i]);
            // Paired with the twin below, the fundamentals beat at 4 Hz and the second partials,
            // being doubled, at 8 Hz.
            Bell(s, 0.05 * double(i), hz, 0.5f, 0.25f, 0.7);
            Bell(s, 0.05 * double(i), hz + 4.0f, 0.25f, 0.25f, 0.7);  // a detuned twin shimmers
        }
        Sparkles(s, 61, 8, 0.1, 0.6, 0.2f);
    });
}

AudioClipPtr ClipSynth::Countdown() {
    return MonoEffect("countdown", 0.25, 0.7f, [](std::vector<float>& s) { Beep(s, 880.0f, 0.15f, 0.05f); });
}

AudioClipPtr ClipSynth::Go() {
    return MonoEffect("go", 0.5, 0.8f, [](std::vector<float>& s) {
        Beep(s, 1760.0f, 0.35f, 0.12f);
        Osc body;
        // Uses Beep's envelope times and the same total of 0.47 s, so this lower octave starts and
        // stops with the beep.
        Voice(s, 0.0, 0.47, [&](float t) { return 0.35f * Adsr(t, 0.003f, 1.0f, 1.0f, 0.35f, 0.12f) * body.Sine(880.0f); });
    });
}

AudioClipPtr ClipSynth::LevelUp() {
    return MonoEffect("levelup", 1.8, 0.85f, [](std::vector<float>& s) {
        // Brass: two detuned saws through a low-pass that opens at each note's start.
        auto brass = [&](double at, float note, float hold, float amp) {
            Osc a, b, vib;
            Svf lp;
            const float hz = MidiToHz(note);
            const float release = 0.12f;
            Voice(s, at, hold + release, [&](float t) {
                // Multiplying by Attack makes the filter open over the first 20 ms and then close
                // towards 1800 Hz, rather than start fully open.
                lp.Set(1800.0f + 1800.0f * Decay(t, 0.06f) * Attack(t, 0.02f), 0.8f);
                // Only notes held longer than 0.5 s get vibrato, which here means just the final
                // chord.
                const float v = hold > 0.5f ? 1.0f + 0.003f * vib.Sine(5.5f) * std::min(1.0f, t / 0.4f) : 1.0f;
                lp.Process(a.Saw(hz * v) + b.Saw(hz * v * 1.004f));
                return amp * Adsr(t, 0.02f, 0.3f, 0.75f, hold, release) * lp.low();
            });
        };
        brass(0.00, 67.0f, 0.09f, 0.6f);  // G4 C5 E5 triplet, then G5
        brass(0.11, 72.0f, 0.09f, 0.6f);
        brass(0.22, 76.0f, 0.09f, 0.6f);
        brass(0.33, 79.0f, 0.2f, 0.7f);
        for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) brass(0.6, n, 0.95f, 0.4f);
        FadeOut(s, 0.2f);
    });
}

AudioClipPtr ClipSynth::Claim() {
    return MonoEffect("claim", 1.0, 0.8f, [](std::vector<float>& s) {
        Osc gliss;
        Voice(s, 0.0, 0.17, [&](float t) {
            const float hz = 600.0f * std::pow(3.0f, std::min(t / 0.15f, 1.0f));
            // The linear ramp reaches zero at 0.17 s, when the voice ends, so the glide stops
            // without a click just after the bells enter at 0.15 s.
            return 0.35f * Attack(t, 0.01f) * (1.0f - t / 0.17f) * gliss.Sine(hz);
        });
        for (float n : {84.0f, 88.0f, 91.0f}) Bell(s, 0.15, MidiToHz(n), 0.5f, 0.4f, 0.85);  // C6 E6 G6
        Sparkles(s, 71, 7, 0.2, 0.7, 0.18f);
        FadeOut(s, 0.15f);
    });
}

std::vector<AudioClipPtr> ClipSynth::All() {
    return {Click(),     Back(),   Clash(1), Clash(2), Clash(3),  Win(),      Lose(),    Spawn(), SpinLoop(),
            Explosion(), Coin(),   Gem(),    Countdown(), Go(),   LevelUp(), Claim(),   MenuMusic(), BattleMusic(),
            ResultMusic()};
}

std::unique_ptr<AudioLibrary> ClipSynth::Library() {
    auto lib = std::make_unique<AudioLibrary>();
    // The vector returned by All lives until the loop ends, so its pointers can be moved out.
    // Registering renders nothing.
    for (auto& clip : All()) lib->Register(std::move(clip));
    return lib;
}
