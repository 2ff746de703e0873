// The two music loops: instruments and the notes they play.
#include <array>

#include "game/content/ClipSynth.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/SynthKit.h"

using namespace eng;
using namespace eng::synth;

namespace {

// Renders `seconds` of f(t) (t is the note's local time).
template <class F>
std::vector<float> RenderNote(double seconds, F&& f) {
    // Every call gives the note a buffer of its own, and the instruments build their oscillators,
    // noise and filters afresh, so no state carries over between notes. Instruments with a release
    // must add it to the length they ask for, or the tail is cut off.
    std::vector<float> s(Frames(seconds));
    for (size_t i = 0; i < s.size(); ++i) s[i] = f(float(i) / kRate);
    return s;
}

// --- drums -------------------------------------------------------------------------------
std::vector<float> Kick(float, float) {
    // The unnamed pitch and length are ignored; they give the drums the same signature as the
    // pitched instruments, so that both kinds can be passed to AddTrack.
    Osc o;
    Noise n(201);
    OnePole lp;
    lp.SetCutoff(3000.0f);
    return RenderNote(0.5, [&](float t) {
        // The pitch falls from 160 Hz towards 50 Hz within a few hundredths of a second, which
        // gives the thump. The noise click below has no attack ramp, so it speaks at once.
        const float hz = 50.0f + 110.0f * Decay(t, 0.035f);
        return Attack(t, 0.002f) * Decay(t, 0.22f) * o.Sine(hz) + 0.3f * Decay(t, 0.004f) * lp.LowPass(n.Next());
    });
}

// A drum struck once: a sine tone and band-passed noise, each dying away at its own rate.
struct StruckDrum {
    // Snare and Rim fill this struct with designated initializers, which must follow the order of
    // declaration, so moving a field means changing them too.
    uint32_t seed;  // of the noise
    float bandHz, bandQ;
    double seconds;
    float attack;
    float toneLevel, toneDecay, toneHz;
    float noiseLevel, noiseDecay;
};

std::vector<float> Struck(const StruckDrum& d) {
    Osc o;
    Noise n(d.seed);
    Svf bp;
    bp.Set(d.bandHz, d.bandQ);
    return RenderNote(d.seconds, [&](float t) {
        // The filter has to take in the new noise sample before band() is read for it. It must run
        // exactly once per sample.
        bp.Process(n.Next());
        return Attack(t, d.attack) *
               (d.toneLevel * Decay(t, d.toneDecay) * o.Sine(d.toneHz) + d.noiseLevel * Decay(t, d.noiseDecay) * bp.band());
    });
}

std::vector<float> Snare(float, float) {
    return Struck({.seed = 202, .bandHz = 2500.0f, .bandQ = 0.8f, .seconds = 0.35, .attack = 0.001f,
                   .toneLevel = 0.5f, .toneDecay = 0.06f, .toneHz = 185.0f, .noiseLevel = 1.3f, .noiseDecay = 0.11f});
}

std::vector<float> Rim(float, float) {  // the soft side-stick of the menu groove
    return Struck({.seed = 203, .bandHz = 1800.0f, .bandQ = 1.2f, .seconds = 0.2, .attack = 0.0008f,
                   .toneLevel = 0.6f, .toneDecay = 0.02f, .toneHz = 420.0f, .noiseLevel = 0.8f, .noiseDecay = 0.05f});
}

// The hats and the crash are one recipe: high-passed noise that differs just in decay, length and
// seed. A longer decay needs a longer buffer, otherwise the tail stops abruptly.
std::vector<float> Hat(float decay, double seconds, uint32_t seed) {
    Noise n(seed);
    Svf hp;
    hp.Set(7000.0f, 0.7f);
    return RenderNote(seconds, [&](float t) {
        hp.Process(n.Next());
        return Attack(t, 0.0008f) * Decay(t, decay) * hp.high();
    });
}
std::vector<float> ClosedHat(float, float) { return Hat(0.025f, 0.12, 204); }
std::vector<float> OpenHat(float, float) { return Hat(0.16f, 0.5, 205); }
std::vector<float> Crash(float, float) { return Hat(0.6f, 2.2, 206); }

std::vector<float> Shaker(float, float) {
    Noise n(207);
    Svf bp;
    bp.Set(6000.0f, 1.0f);
    return RenderNote(0.12, [&](float t) {
        bp.Process(n.Next());
        // The 15 ms attack, against 0.8 ms for the hats, turns the noise into a soft swish instead
        // of a tick.
        return Attack(t, 0.015f) * Decay(t, 0.035f) * bp.band();
    });
}

// --- pitched -----------------------------------------------------------------------------
// Electric piano: two-operator FM whose brightness fades as the note rings.
std::vector<float> Keys(float hz, float seconds) {
    Osc car, mod;
    DecayGen bright(0.3f);
    const float release = 0.35f;
    // DecayGen and AdsrGen keep their own position instead of taking t, so Next must be called
    // exactly once per sample. A second call would run the envelope at double speed.
    AdsrGen env(0.003f, 1.0f, 0.35f, seconds, release);
    return RenderNote(seconds + release, [&](float) {
        // The modulation index starts near 1.55 and sinks to 0.15, so a bright strike mellows into
        // almost a sine. It is in radians, and dividing by kTwoPi turns it into the cycles that
        // SinCycles takes: 1.55 becomes about 0.25.
        const float index = 1.4f * bright.Next() + 0.15f;
        const float m = mod.Sine(hz) * index / kTwoPi;
        // Reads the carrier's phase and adds the modulation to it, without storing the sum. The
        // next call's result is dropped on purpose: without it the carrier would stand still.
        const float c = SinCycles(car.phase() + m);
        car.Sine(hz);  // advance the carrier's phase
        return env.Next() * c;
    });
}

// Warm pad: three detuned saws under a fixed low-pass, slow in and out.
std::vector<float> Pad(float hz, float seconds, float cutoff) {
    // The start phases are a third of a cycle apart, so the three saws don't all jump at the same
    // moment when the note begins.
    Osc a, b(0.33), c(0.66);
    Svf lp;
    lp.Set(cutoff, 0.7f);
    // The long release overlaps the 0.35 s attack of the next chord, so that held chords melt into
    // each other.
    const float release = 0.8f;
    AdsrGen env(0.35f, 1.0f, 1.0f, seconds, release);
    return RenderNote(seconds + release, [&](float) {
        lp.Process(a.Saw(hz * 0.9954f) + b.Saw(hz) + c.Saw(hz * 1.0046f));
        return 0.4f * env.Next() * lp.low();
    });
}
std::vector<float> SoftPad(float hz, float seconds) { return Pad(hz, seconds, 1100.0f); }
std::vector<float> DarkPad(float hz, float seconds) { return Pad(hz, seconds, 800.0f); }

// Round bass: sine with a touch of second harmonic.
std::vector<float> RoundBass(float hz, float seconds) {
    Osc a, b;
    // The 0.12 s release is repeated in the RenderNote length below; the two must change together.
    AdsrGen env(0.008f, 0.5f, 0.7f, seconds, 0.12f);
    return RenderNote(seconds + 0.12, [&](float) {
        return env.Next() * (a.Sine(hz) + 0.25f * b.Sine(2.0f * hz));
    });
}

// Driving bass: saw plus square sub through a plucked low-pass.
std::vector<float> DriveBass(float hz, float seconds) {
    Osc a, b;
    Svf lp;
    AdsrGen env(0.003f, 0.15f, 0.6f, seconds, 0.06f);
    return RenderNote(seconds + 0.06, [&](float t) {
        // The cutoff drops from 1800 Hz towards 400 Hz after each note starts, which makes the
        // pluck. The square below sounds an octave under the saw.
        lp.Set(400.0f + 1400.0f * Decay(t, 0.07f), 1.0f);
        lp.Process(0.7f * a.Saw(hz) + 0.5f * b.Square(hz * 0.5f));
        // The envelope is applied after the soft clip, so the amount of distortion doesn't fade
        // along with the note.
        return env.Next() * SoftClip(1.5f * lp.low());
    });
}

// Short chord stab / arpeggio pluck.
std::vector<float> Stab(float hz, float seconds) {
    Osc a, b;
    Svf lp;
    AdsrGen env(0.002f, 0.12f, 0.3f, seconds, 0.08f);
    return RenderNote(seconds + 0.08, [&](float t) {
        lp.Set(900.0f + 1800.0f * Decay(t, 0.05f), 0.8f);
        lp.Process(a.Saw(hz) + b.Saw(hz * 1.006f));
        return 0.5f * env.Next() * lp.low();
    });
}
std::vector<float> Pluck(float hz, float seconds) {
    Osc a;
    // With a sustain of zero the note dies away over its 0.09 s decay, however long it is held.
    AdsrGen env(0.002f, 0.09f, 0.0f, seconds, 0.1f);
    return RenderNote(seconds + 0.1, [&](float) { return env.Next() * a.Triangle(hz); });
}

// Menu lead: triangle with a sine an octave up, gentle delayed vibrato.
std::vector<float> Flute(float hz, float seconds) {
    Osc a, b, vib;
    const float release = 0.25f;
    AdsrGen env(0.012f, 0.6f, 0.8f, seconds, release);
    return RenderNote(seconds + release, [&](float t) {
        // Vibrato is absent for the first 0.2 s, at half depth by 0.35 s and full from 0.5 s, so
        // short notes stay steady.
        const float depth = 0.004f * std::clamp((t - 0.2f) / 0.3f, 0.0f, 1.0f);
        const float f = hz * (1.0f + depth * vib.Sine(5.0f));
        return env.Next() * (0.8f * a.Triangle(f) + 0.25f * b.Sine(2.0f * f));
    });
}

// Battle lead: narrow pulse under a low-pass, vibrato on held notes.
std::vector<float> Lead(float hz, float seconds) {
    Osc a, b, vib;
    Svf lp;
    lp.Set(2800.0f, 0.8f);
    const float release = 0.12f;
    AdsrGen env(0.006f, 0.3f, 0.75f, seconds, release);
    return RenderNote(seconds + release, [&](float t) {
        // An eighth note of the lead is held for 0.45 beat, about 0.19 s at 140 BPM, so it ends
        // with barely a fifth of the vibrato depth. Only longer notes reach all of it.
        const float depth = 0.005f * std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f);
        const float f = hz * (1.0f + depth * vib.Sine(6.0f));
        lp.Process(a.Square(f, 0.3f) + 0.5f * b.Saw(f * 1.003f));
        return 0.6f * env.Next() * lp.low();
    });
}

// One melody note: its start within the bar and its length, both in beats, then its MIDI pitch. A
// length of zero marks an unused slot.
struct Step {
    double beat, beats;
    float note;
};
using Chord = std::array<float, 4>;

// ------------------------------------------------------------------------------------------
// Relaxed: C major, 100 BPM, 16 bars of keys, pad, round bass, brushed groove and a flute.
std::vector<float> RenderMenu() {
    Sequencer seq(100.0, 16);
    // AddTrack returns the index by which the Note calls below address the track.
    const int keys = seq.AddTrack(Keys, 0.22f, -0.35f, 0.25f);
    const int pad = seq.AddTrack(SoftPad, 0.16f, 0.35f, 0.0f);
    const int bass = seq.AddTrack(RoundBass, 0.38f);
    const int kick = seq.AddTrack(Kick, 0.38f);
    const int rim = seq.AddTrack(Rim, 0.16f, 0.1f, 0.15f);
    const int hat = seq.AddTrack(ClosedHat, 0.18f, 0.4f);
    const int shaker = seq.AddTrack(Shaker, 0.08f, -0.5f);
    const int flute = seq.AddTrack(Flute, 0.28f, 0.05f, 0.35f);
    seq.SetEcho(0.75, 1.0, 0.3f);

    static constexpr std::array<Chord, 8> kChords{{
        {60, 64, 67, 71},  // Cmaj7
        {57, 60, 64, 67},  // Am7
        {53, 57, 60, 64},  // Fmaj7
        {55, 59, 62, 69},  // G add9
        {52, 55, 59, 62},  // Em7
        {57, 60, 64, 67},  // Am7
        {53, 57, 60, 62},  // Dm7
        {55, 60, 62, 65},  // G7sus4
    }};
    static constexpr std::array<float, 8> kRoots{36, 45, 41, 43, 40, 45, 38, 43};
    // The eight chords are played twice. The second time the pad is stronger and the shaker joins
    // in.
    for (int bar = 0; bar < 16; ++bar) {
        const double b0 = bar * 4.0;
        const Chord& ch = kChords[size_t(bar % 8)];
        const float root = kRoots[size_t(bar % 8)];
        for (float n : ch) {
            seq.Note(keys, b0, 3.5, n, 0.8f);
            // Bars count from zero, so the second, fourth and later even-numbered bars of the
            // piece strike the chord again at beat 2.5, over the first one that is still held.
            if (bar % 2 == 1) seq.Note(keys, b0 + 2.5, 1.5, n, 0.45f);
            seq.Note(pad, b0, 4.0, n + 12.0f, bar < 8 ? 0.6f : 1.0f);
        }
        seq.Note(bass, b0, 1.5, root, 1.0f);
        // Seven semitones up is the fifth: bar 0 plays 36, 43, 36.
        seq.Note(bass, b0 + 2.0, 1.0, root + 7.0f, 0.8f);
        seq.Note(bass, b0 + 3.0, 0.75, root, 0.7f);
        seq.Note(kick, b0, 0.5, 0, 1.0f);
        seq.Note(kick, b0 + 2.5, 0.5, 0, 0.8f);
        seq.Note(rim, b0 + 1.0, 0.2, 0, 1.0f);
        seq.Note(rim, b0 + 3.0, 0.2, 0, 1.0f);
        for (int e = 0; e < 8; ++e) {
            // Every second eighth comes 0.08 beat late, which is 48 ms at 100 BPM. The shaker adds
            // the same delay so that it keeps its distance from the hat.
            const double swing = e % 2 ? 0.08 : 0.0;
            seq.Note(hat, b0 + e * 0.5 + swing, 0.1, 0, e % 2 ? 0.6f : 1.0f);
            if (bar >= 8) seq.Note(shaker, b0 + e * 0.5 + 0.25 + swing, 0.1, 0, 0.8f);
        }
    }
    // Each row is one bar. Rows with fewer than five notes are filled up with zeroed steps, which
    // the loop below skips by their zero length.
    static constexpr std::array<std::array<Step, 5>, 16> kMelody{{
        {{{0, 1.5, 76}, {1.5, 0.5, 74}, {2, 1, 72}, {3, 1, 67}}},
        {{{0, 2, 69}, {2.5, 0.5, 72}, {3, 1, 76}}},
        {{{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 2, 72}}},
        {{{0, 1, 74}, {1, 1, 71}, {2, 2, 67}}},
        {{{0, 1.5, 71}, {1.5, 0.5, 74}, {2, 1, 76}, {3, 1, 79}}},
        {{{0, 3, 76}}},
        {{{0, 1, 77}, {1, 1, 76}, {2, 1, 74}, {3, 1, 72}}},
        {{{0, 2, 74}}},
        {{{0, 0.5, 79}, {0.5, 0.5, 76}, {1, 1, 79}, {2, 1.5, 81}, {3.5, 0.5, 79}}},
        {{{0, 2, 76}, {2, 1, 72}, {3, 1, 74}}},
        {{{0, 1, 77}, {1, 0.5, 81}, {1.5, 0.5, 79}, {2, 2, 76}}},
        {{{0, 1.5, 74}, {1.5, 0.5, 71}, {2, 2, 74}}},
        {{{0, 1, 79}, {1, 1, 76}, {2, 1, 71}, {3, 1, 74}}},
        {{{0, 2, 72}, {2, 1, 69}, {3, 1, 72}}},
        {{{0, 1.5, 74}, {1.5, 0.5, 77}, {2, 1, 76}, {3, 1, 74}}},
        {{{0, 3, 72}, {3, 0.5, 71}, {3.5, 0.5, 74}}},
    }};
    // Melody positions are relative to the bar, so four beats per bar are added. Shortening notes
    // to 95 % leaves a small gap in which each one is released before the next.
    for (int bar = 0; bar < 16; ++bar)
        for (const Step& s : kMelody[size_t(bar)])
            if (s.beats > 0) seq.Note(flute, bar * 4.0 + s.beat, s.beats * 0.95, s.note, 1.0f);
    return seq.Render(0.8f);
}

// Energetic: A minor, 140 BPM, 16 bars; four-on-the-floor, eighth-note bass, off-beat stabs,
// an arpeggio and, in the second half, the lead.
std::vector<float> RenderBattle() {
    Sequencer seq(140.0, 16);
    const int kick = seq.AddTrack(Kick, 0.45f);
    const int snare = seq.AddTrack(Snare, 0.40f, 0.05f, 0.12f);
    const int hat = seq.AddTrack(ClosedHat, 0.20f, 0.4f);
    const int ohat = seq.AddTrack(OpenHat, 0.13f, -0.4f);
    const int crash = seq.AddTrack(Crash, 0.10f, -0.2f);
    const int bass = seq.AddTrack(DriveBass, 0.36f);
    const int stabL = seq.AddTrack(Stab, 0.16f, -0.6f, 0.2f);
    const int stabR = seq.AddTrack(Stab, 0.16f, 0.6f, 0.2f);
    const int pad = seq.AddTrack(DarkPad, 0.12f, 0.0f);
    const int arp = seq.AddTrack(Pluck, 0.14f, 0.5f, 0.3f);
    const int lead = seq.AddTrack(Lead, 0.30f, -0.1f, 0.3f);
    seq.SetEcho(0.75, 0.5, 0.28f);

    static constexpr std::array<std::array<float, 3>, 8> kChords{{
        {57, 60, 64},  // Am
        {57, 60, 65},  // F
        {55, 60, 64},  // C
        {55, 59, 62},  // G
        {57, 60, 64},  // Am
        {57, 60, 65},  // F
        {55, 59, 62},  // G
        {56, 59, 64},  // E
    }};
    static constexpr std::array<float, 8> kRoots{33, 29, 36, 31, 33, 29, 31, 28};
    static constexpr std::array<int, 8> kOctave{0, 0, 12, 0, 0, 12, 0, 12};  // bass jumps per eighth
    for (int bar = 0; bar < 16; ++bar) {
        const double b0 = bar * 4.0;
        const auto& ch = kChords[size_t(bar % 8)];
        const float root = kRoots[size_t(bar % 8)];
        for (int beat = 0; beat < 4; ++beat) seq.Note(kick, b0 + beat, 0.5, 0, 1.0f);
        if (bar % 4 == 3) seq.Note(kick, b0 + 3.5, 0.5, 0, 0.7f);
        seq.Note(snare, b0 + 1, 0.3, 0, 1.0f);
        seq.Note(snare, b0 + 3, 0.3, 0, 1.0f);
        // Four sixteenths on the last beat of bars 7 and 15, growing from 0.45 to 0.90. Bar 15
        // thus leads back into the crash at the loop's start.
        if (bar % 8 == 7)  // fill into the next phrase
            for (int i = 0; i < 4; ++i) seq.Note(snare, b0 + 3.0 + 0.25 * i, 0.2, 0, 0.45f + 0.15f * i);
        if (bar % 8 == 0) seq.Note(crash, b0, 2.0, 0, 1.0f);
        for (int s = 0; s < 16; ++s) {
            // Sixteenth 2 of each beat lies half a beat in, exactly where the open hat is placed
            // below.
            if (s % 4 == 2) continue;  // the off-beat belongs to the open hat
            seq.Note(hat, b0 + s * 0.25, 0.1, 0, s % 2 ? 0.45f : 0.8f);
        }
        for (int beat = 0; beat < 4; ++beat) seq.Note(ohat, b0 + beat + 0.5, 0.3, 0, 0.8f);
        // Holding 0.42 of each half-beat step keeps the eighths apart. In bar 0 the line is 33 33
        // 45 33 33 45 33 45.
        for (int e = 0; e < 8; ++e) seq.Note(bass, b0 + e * 0.5, 0.42, root + float(kOctave[size_t(e)]), e % 2 ? 0.8f : 1.0f);
        // The middle note of the chord goes to one stab track and the outer two to the other. The
        // third hit falls a sixteenth after the off-beat at 2.5, which breaks the regular pattern.
        for (double at : {0.5, 1.5, 2.75, 3.5})
            for (size_t k = 0; k < ch.size(); ++k) seq.Note(k == 1 ? stabR : stabL, b0 + at, 0.3, ch[k], 1.0f);
        for (float n : ch) seq.Note(pad, b0, 4.0, n - 12.0f, 1.0f);
        for (int s = 0; s < 16; ++s) {  // up-and-down arpeggio two octaves above the chord
            static constexpr std::array<int, 4> kShape{0, 1, 2, 1};
            // Adds 12 semitones in the first half of the bar and 24 in the second: bar 0 repeats
            // 69 72 76 72 twice, then 81 84 88 84 twice. The arpeggio drops to 0.6 from bar 8 to
            // make room for the lead.
            seq.Note(arp, b0 + s * 0.25, 0.2, ch[size_t(kShape[size_t(s % 4)])] + 12.0f + (s >= 8 ? 12.0f : 0.0f),
                     bar < 8 ? 1.0f : 0.6f);
        }
    }
    static constexpr std::array<std::array<Step, 8>, 8> kLead{{
        {{{0, 0.5, 76}, {0.5, 0.5, 72}, {1, 0.5, 69}, {1.5, 0.5, 72}, {2, 1, 76}, {3, 0.5, 79}, {3.5, 0.5, 76}}},
        {{{0, 1.5, 77}, {1.5, 0.5, 76}, {2, 0.5, 74}, {2.5, 0.5, 72}, {3, 1, 69}}},
        {{{0, 0.5, 72}, {0.5, 0.5, 76}, {1, 0.5, 79}, {1.5, 0.5, 84}, {2, 1.5, 79}, {3.5, 0.5, 76}}},
        {{{0, 1, 74}, {1, 0.5, 71}, {1.5, 0.5, 74}, {2, 2, 79}}},
        {{{0, 0.5, 81}, {0.5, 0.5, 79}, {1, 0.5, 76}, {1.5, 0.5, 72}, {2, 1, 76}, {3, 1, 81}}},
        {{{0, 1, 84}, {1, 0.5, 81}, {1.5, 0.5, 77}, {2, 2, 81}}},
        {{{0, 0.5, 79}, {0.5, 0.5, 77}, {1, 0.5, 74}, {1.5, 0.5, 71}, {2, 1, 74}, {3, 1, 79}}},
        {{{0, 2, 80}, {2, 1, 76}, {3, 1, 71}}},
    }};
    // The lead rests for the first eight bars, so bar 8 reads row 0. The table must have a row for
    // every bar from here to the end.
    for (int bar = 8; bar < 16; ++bar)
        for (const Step& s : kLead[size_t(bar - 8)])
            if (s.beats > 0) seq.Note(lead, bar * 4.0 + s.beat, s.beats * 0.9, s.note, 1.0f);
    return seq.Render(0.8f);
}

// Calm, for the result screens: F major, 84 BPM, 8 bars of pad, sparse keys and a soft bass,
// no drums; rendered quieter than the other loops.
std::vector<float> RenderResult() {
    Sequencer seq(84.0, 8);
    const int pad = seq.AddTrack(SoftPad, 0.22f, 0.0f, 0.2f);
    const int keys = seq.AddTrack(Keys, 0.20f, 0.3f, 0.35f);
    const int bass = seq.AddTrack(RoundBass, 0.30f);
    seq.SetEcho(0.75, 1.0, 0.3f);
    static constexpr std::array<Chord, 4> kChords{{
        {53, 57, 60, 64},  // Fmaj7
        {50, 53, 57, 60},  // Dm7
        {46, 50, 53, 57},  // Bbmaj7
        {48, 52, 55, 58},  // C7
    }};
    static constexpr std::array<float, 4> kRoots{41, 38, 34, 36};
    // Four chords, played twice over the eight bars.
    for (int bar = 0; bar < 8; ++bar) {
        const double b0 = bar * 4.0;
        const Chord& ch = kChords[size_t(bar % 4)];
        for (float n : ch) seq.Note(pad, b0, 4.0, n, 0.8f);
        // Breaks the chord into single notes half a beat apart, an octave above the pad. Odd bars
        // start two beats later, so in bar 1 the notes fall on beats 2, 2.5, 3 and 3.5 and the
        // last rings into the next bar.
        for (size_t k = 0; k < ch.size(); ++k) seq.Note(keys, b0 + 0.5 * double(k) + (bar % 2 ? 2.0 : 0.0), 1.5, ch[k] + 12.0f, 0.6f);
        seq.Note(bass, b0, 3.0, kRoots[size_t(bar % 4)], 0.8f);
    }
    return seq.Render(0.5f);
}

// Builds a sequencer without tracks just to ask for the loop's length, so the clip's size is known
// before anything is rendered. For 100 BPM and 16 bars that is 64 beats of 0.6 s, or 38.4 s.
size_t LoopFrames(double bpm, int bars = 16) { return Sequencer(bpm, bars).loopFrames(); }

}  // namespace

// The tempo and bar count given to LoopFrames must equal those in the render function, or the
// promised length won't match the samples. The same holds for the two loops below.
AudioClipPtr ClipSynth::MenuMusic() { return AudioClip::Lazy("music_menu", 2, LoopFrames(100.0), RenderMenu); }
AudioClipPtr ClipSynth::BattleMusic() { return AudioClip::Lazy("music_battle", 2, LoopFrames(140.0), RenderBattle); }
// The bar count is spelled out because this loop has 8 bars, not the default 16.
AudioClipPtr ClipSynth::ResultMusic() { return AudioClip::Lazy("music_result", 2, LoopFrames(84.0, 8), RenderResult); }
