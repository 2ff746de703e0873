// The synthesized sounds: audible, in range, click-free, of sensible length, and the loops join
// seamlessly. Also the clip container and the sequencer's wrap-around.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <set>
#include <thread>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/Sequencer.h"

using namespace eng;

namespace {

struct Stats {
    float peak = 0.0f;
    double rms = 0.0;
    bool finite = true;
};
Stats Measure(const std::vector<float>& s) {
    Stats st;
    double sum = 0.0;
    for (float v : s) {
        st.finite = st.finite && std::isfinite(v);
        st.peak = std::max(st.peak, std::fabs(v));
        sum += double(v) * v;
    }
    st.rms = s.empty() ? 0.0 : std::sqrt(sum / double(s.size()));
    return st;
}

// Jump from the last frame to the first, against the largest step between neighbours near
// either end: a seamless loop joins no rougher than it moves anyway.
void ExpectSeamless(const AudioClip& clip) {
    const auto& s = clip.samples();
    const size_t ch = size_t(clip.channels()), n = clip.frames();
    for (size_t c = 0; c < ch; ++c) {
        auto at = [&](size_t f) { return s[f * ch + c]; };
        float local = 0.0f;
        for (size_t f = 1; f < 512; ++f) {
            local = std::max(local, std::fabs(at(f) - at(f - 1)));
            local = std::max(local, std::fabs(at(n - f) - at(n - f - 1)));
        }
        const float seam = std::fabs(at(0) - at(n - 1));
        EXPECT_LE(seam, std::max(local, 1e-4f)) << clip.name() << " channel " << c;
        EXPECT_LT(seam, 0.1f) << clip.name();
    }
}

// Dominant pitch of a steady tone, from its zero crossings.
double ZeroCrossingHz(const AudioClip& clip, double from, double to) {
    const auto& s = clip.samples();
    size_t crossings = 0;
    const size_t a = size_t(from * clip.sampleRate()), b = size_t(to * clip.sampleRate());
    for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
    return double(crossings) / 2.0 / (to - from);
}

bool IsLoop(const std::string& name) { return name == "spin_loop" || name.rfind("music_", 0) == 0; }

TEST(ClipSynth, EveryClipIsAudibleFiniteBelowFullScaleAndClickFree) {
    auto lib = AudioLibrary::WithSynthesizedClips();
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
            EXPECT_LT(std::fabs(s.front()), 0.02f);
            EXPECT_LT(std::fabs(s.back()), 0.02f);
        }
        seen.insert(name);
    }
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
    auto lib = AudioLibrary::WithSynthesizedClips();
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

TEST(Sequencer, NotesRingingPastTheEndContinueAtTheStart) {
    synth::Sequencer seq(120.0, 1);  // one bar: two seconds
    const int t = seq.AddTrack([](float, float seconds) { return std::vector<float>(size_t((seconds + 0.1f) * 44100), 0.5f); },
                               1.0f);
    seq.Note(t, 3.5, 1.0, 60);  // from 1.75 s for 0.6 s: the last 0.35 s land at the start
    const auto out = seq.Render(0.5f);
    ASSERT_EQ(out.size(), 2u * 88200u);
    auto frameAt = [&](double sec) { return out[2 * size_t(sec * 44100)]; };
    EXPECT_GT(frameAt(0.1), 0.4f);
    EXPECT_GT(frameAt(0.3), 0.4f);
    EXPECT_EQ(frameAt(0.5), 0.0f);
    EXPECT_EQ(frameAt(1.5), 0.0f);
    EXPECT_GT(frameAt(1.9), 0.4f);
    EXPECT_EQ(out[0], out[1]);  // centred: both sides alike
}

TEST(AudioClip, SamplesAreSanitizedAndLazyClipsRenderOnceAcrossThreads) {
    auto f = AudioClip::FromFloat("f", 2, {0.5f, -2.0f, NAN, 1.5f, 0.25f});  // the odd sample is dropped
    EXPECT_EQ(f->frames(), 2u);
    EXPECT_EQ(f->samples(), (std::vector<float>{0.5f, -1.0f, 0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(f->Sample(1, 1), 1.0f);
    EXPECT_EQ(f->Sample(5, 0), 0.0f);

    auto i16 = AudioClip::FromInt16("i", 1, {16384, -32768}, 22050);
    EXPECT_EQ(i16->samples(), (std::vector<float>{0.5f, -1.0f}));
    EXPECT_DOUBLE_EQ(i16->length(), 2.0 / 22050.0);

    std::atomic<int> renders{0};
    auto lazy = AudioClip::Lazy("lazy", 1, 4, [&] {
        ++renders;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return std::vector<float>{0.1f, 0.2f};  // short: padded with silence
    });
    EXPECT_FALSE(lazy->rendered());
    std::thread other([&] { lazy->samples(); });
    EXPECT_EQ(lazy->samples(), (std::vector<float>{0.1f, 0.2f, 0.0f, 0.0f}));
    other.join();
    EXPECT_EQ(renders.load(), 1);

    auto looped = AudioClip::WithLoop(lazy, 1, 99);
    EXPECT_EQ(looped->loopStart(), 1u);
    EXPECT_EQ(looped->loopEnd(), 4u);
    EXPECT_TRUE(looped->hasIntro());
    EXPECT_EQ(looped->samples(), lazy->samples());
    auto whole = AudioClip::WithLoop(lazy, 3, 2);  // an empty region means the whole clip
    EXPECT_EQ(whole->loopStart(), 0u);
    EXPECT_EQ(whole->loopEnd(), 4u);
}

TEST(AudioLibrary, BackgroundPreparationRendersEveryClip) {
    auto lib = AudioLibrary::WithSynthesizedClips();
    AudioClipPtr click = lib->Get("click"), music = lib->Get("music_battle");
    lib->PrepareInBackground();
    EXPECT_FALSE(click->samples().empty());  // may race the worker; renders once either way
    lib.reset();  // joins the worker
    EXPECT_TRUE(music->rendered());
}

}  // namespace
