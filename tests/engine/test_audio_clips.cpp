// The clip container, the library's background rendering and the sequencer's wrap-around.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <thread>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/Sequencer.h"

using namespace eng;

namespace {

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

// A library of lazy clips, each a second of a quiet tone.
std::unique_ptr<AudioLibrary> LazyLibrary(std::initializer_list<const char*> names) {
    auto lib = std::make_unique<AudioLibrary>();
    for (const char* name : names)
        lib->Register(AudioClip::Lazy(name, 1, 44100, [] { return std::vector<float>(44100, 0.1f); }));
    return lib;
}

TEST(AudioLibrary, BackgroundPreparationRendersEveryClip) {
    auto lib = LazyLibrary({"click", "music_battle"});
    AudioClipPtr click = lib->Get("click"), music = lib->Get("music_battle");
    lib->PrepareInBackground();
    EXPECT_FALSE(click->samples().empty());  // may race the worker; renders once either way
    lib.reset();  // joins the worker
    EXPECT_TRUE(music->rendered());
}

}  // namespace
