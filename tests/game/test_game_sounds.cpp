// The game's synthesized sounds: every clip audible, clean and fit for its use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/AudioLibrary.h"
#include "game/content/ClipSynth.h"

using namespace eng;

namespace {

struct Stats {
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
};
// One pass gathers all three figures. std::max keeps its first argument when the second is NaN, so
// a NaN sample leaves the peak untouched; the finite flag is what catches it.
Stats Measure(const std::vector<float>& s) {
    Stats st;
    double sum = 0.0;
    for (float v : s) {
        st.finite = st.finite && std::isfinite(v);
        st.peak = std::max(st.peak, std::fabs(v));
        // Squares are summed in double because a long clip has many terms: 20 s of stereo at 44100
        // Hz is 1,764,000 samples.
        sum += double(v) * v;
    }
    // An empty clip gives 0 rather than 0 / 0, which would be NaN.
    st.rms = s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
    return st;
}

// Jump from the last frame to the first, against the largest step between neighbours near
// either end: a seamless loop joins no rougher than it moves anyway.
void ExpectSeamless(const AudioClip& clip) {
    const auto& s = clip.samples();
    const size_t ch = size_t(clip.channels()), n = clip.frames();
    for (size_t c = 0; c < ch; ++c) {
        // Samples are interleaved, so frame f of channel c sits at f * ch + c; each channel is
        // judged on its own.
        auto at = [&](size_t f) { return s[f * ch + c]; };
        float local = 0.0f;
        for (size_t f = 1; f < 512; ++f) {
            local = std::max(local, std::fabs(at(f) - at(f - 1)));
            // At f = 511 this reads frame n - 512, so a clip needs at least 512 frames or the
            // unsigned index wraps round.
            local = std::max(local, std::fabs(at(n - f) - at(n - f - 1)));
        }
        const float seam = std::fabs(at(0) - at(n - 1));
        // The 1e-4 floor keeps near-silent ends from demanding an exact match. The fixed 0.1 limit
        // below still applies where the ends themselves move in large steps.
        EXPECT_LE(seam, std::max(local, 1e-4f)) << clip.name() << " channel " << c;
        EXPECT_LT(seam, 0.1f) << clip.name();
    }
}

// Dominant pitch of a steady tone, from its zero crossings.
double ZeroCrossingHz(const AudioClip& clip, double from, double to) {
    // Indexing ignores channels, so the clip must be mono, and the window must lie inside it. A
    // tone changes sign twice per cycle: 880 Hz over 0.12 s gives about 211 crossings, and 211 / 2
    // / 0.12 is about 879. One crossing more or less shifts that result by about 4 Hz.
    const auto& s = clip.samples();
    size_t crossings = 0;
    const size_t a = size_t(from * clip.sampleRate()), b = size_t(to * clip.sampleRate());
    for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return double(crossings) / 2.0 / (to - from);
}

// rfind with position 0 can match only at the start, so this is a prefix test.
bool IsLoop(const std::string& name) { return name == "spin_loop" || name.rfind("music_", 0) == 0; }

TEST(ClipSynth, EveryClipIsAudibleFiniteBelowFullScaleAndClickFree) {
    auto lib = ClipSynth::Library();
    std::set<std::string> seen;
    for (const std::string& name : lib->Names()) {
        SCOPED_TRACE(name);
        AudioClipPtr clip = lib->Get(name);
        ASSERT_NE(clip, nullptr);
        const auto& s = clip->samples();
        ASSERT_EQ(s.size(), clip->frames() * size_t(clip->channels()));
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_EQ(clip->channels(), name.rfind("music_", 0) == 0 ? 2 : 1);
        const Stats st = Measure(s);
        EXPECT_TRUE(st.finite);
        // Peaks are normalized below full scale; a value at 1.0 would mean the synth clipped
        // and the clip container clamped it.
        EXPECT_GT(st.peak, 0.3f);
        EXPECT_LE(st.peak, 0.95f);
        EXPECT_GT(st.rms, 0.03);
        if (IsLoop(name)) {
            ExpectSeamless(*clip);
        } else {
            // A one-shot starts from and ends in silence, so both ends must be near zero. A loop
            // may end at another level as long as its ends meet.
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
        seen.insert(name);
    }
    // A new clip changes this count and the name list in the AudioLibrary test.
    EXPECT_EQ(seen.size(), 19u);
}

TEST(ClipSynth, LengthsAndPitchesFitTheirUse) {
    struct Case {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Case cases[] = {{"click", 0.02, 0.15}, {"back", 0.02, 0.15},      {"clash1", 0.2, 1.0},
                          {"win", 1.5, 3.0},     {"lose", 1.5, 3.0},        {"countdown", 0.1, 0.5},
                          {"go", 0.2, 1.0},      {"music_menu", 20.0, 60.0}, {"music_battle", 20.0, 60.0}};
    auto lib = ClipSynth::Library();
    for (const Case& c : cases) {
        AudioClipPtr clip = lib->Get(c.name);
        ASSERT_NE(clip, nullptr) << c.name;
        EXPECT_GE(clip->length(), c.minSeconds) << c.name;
        EXPECT_LE(clip->length(), c.maxSeconds) << c.name;
    }
    // The start beep an octave above the countdown beep.
    EXPECT_NEAR(ZeroCrossingHz(*lib->Get("countdown"), 0.02, 0.14), 880.0, 30.0);
    EXPECT_NEAR(ZeroCrossingHz(*lib->Get("go"), 0.02, 0.3), 1760.0, 60.0);
    // The clash variants are different sounds.
    EXPECT_NE(lib->Get("clash1")->samples(), lib->Get("clash2")->samples());
    EXPECT_NE(lib->Get("clash2")->samples(), lib->Get("clash3")->samples());
}

TEST(AudioLibrary, HoldsTheSynthesizedClipsByNameAndRendersThemOnlyWhenUsed) {
    auto lib = ClipSynth::Library();
    const std::vector<std::string> expected{"back",  "claim",      "clash1",       "clash2",    "clash3", "click",
                                            "coin",  "countdown",  "explosion",    "gem",       "go",     "levelup",
                                            "lose",  "music_battle", "music_menu", "music_result", "spawn", "spin_loop", "win"};
    // The comparison includes order, so Names() must return the clips alphabetically.
    EXPECT_EQ(lib->Names(), expected);
    EXPECT_EQ(lib->Get("nope"), nullptr);
    AudioClipPtr music = lib->Get("music_menu");
    ASSERT_NE(music, nullptr);
    // Looking a clip up must not render it, so this is checked before anything else is asked of
    // the clip.
    EXPECT_FALSE(music->rendered());
    EXPECT_GE(music->length(), 20.0);

    auto mine = AudioClip::FromFloat("click", 1, std::vector<float>(10, 0.2f));
    lib->Register(mine);
    EXPECT_EQ(lib->Get("click"), mine);
    // Registering under a name already held replaces that clip, so the size stays at 19.
    EXPECT_EQ(lib->size(), expected.size());
}

}  // namespace
