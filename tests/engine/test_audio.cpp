// Audio sources on the recording device: what plays, how loud, for how long, and what stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

// A mono sine of the given length.
AudioClipPtr Tone(const char* name, double seconds) {
    std::vector<float> s(size_t(seconds * 44100.0));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(float(i) * 0.05f);
    return AudioClip::FromFloat(name, 1, std::move(s));
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    // Members initialise in declaration order, so engine has to stay first: the device, the object
    // and the source below are all made through it. The engine takes ownership of the device and
    // this pointer only borrows it; the device is in place before the source exists.
    NullAudioDevice* device = engine.Provide<AudioDevice>(std::make_unique<NullAudioDevice>());
    AudioClipPtr hum = Tone("hum", 1.0);
    AudioClipPtr ding = Tone("ding", 0.1);  // three frames at 1/30 s
    GameObject* go = engine.scene().CreateObject("gyro");
    AudioSource* source = go->AddComponent<AudioSource>();

    // Calls back() on the list, so a test has to have played something first; on an empty list
    // that is undefined behaviour.
    const PlayRecord& Last() { return device->records().back(); }
};

TEST_F(AudioFixture, PlaysAndOneShotsAreRecordedWithVolumeLoopSourceAndTime) {
    engine.RunFrames(3);
    source->SetClip(hum);
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    source->PlayOneShot(ding, 0.6f);
    ASSERT_EQ(device->records().size(), 2u);
    const PlayRecord& main = device->records()[0];
    EXPECT_EQ(main.clip, "hum");
    EXPECT_EQ(main.source, "gyro");
    EXPECT_FLOAT_EQ(main.volume, 0.5f);
    EXPECT_TRUE(main.loop);
    EXPECT_FALSE(main.oneShot);
    // Three frames of 1/30 s ran before Play, and the record is stamped with the time at that
    // moment: 3/30 = 0.1 s.
    EXPECT_NEAR(main.time, 0.1, 1e-6);
    EXPECT_EQ(Last().clip, "ding");
    EXPECT_FLOAT_EQ(Last().volume, 0.3f);  // source volume times the one-shot's scale
    EXPECT_FALSE(Last().loop);
    EXPECT_TRUE(Last().oneShot);
    EXPECT_EQ(device->activeVoiceCount(), 2);

    // A volume change reaches the voices already playing, one-shots keeping their scale.
    source->SetVolume(1.0f);
    EXPECT_FLOAT_EQ(device->voice(main.voice)->params.volume, 1.0f);
    EXPECT_FLOAT_EQ(device->voice(Last().voice)->params.volume, 0.6f);
}

TEST_F(AudioFixture, OneShotsEndAfterTheirLengthWhileTheLoopGoesOn) {
    source->SetClip(hum);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(ding);
    source->PlayOneShot(ding);
    EXPECT_EQ(device->activeVoiceCount(), 3);
    engine.RunFrames(4);
    EXPECT_EQ(device->activeVoiceCount(), 1);
    engine.RunFrames(60);  // two seconds: past the end of the 1 s clip, which loops
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->activeVoiceCount(), 0);

    // Without the loop flag the clip ends by itself; at pitch 2 in half the time.
    source->SetLoop(false);
    source->SetPitch(2.0f);
    source->Play();
    EXPECT_FALSE(Last().loop);
    // At pitch 2 the 1 s clip lasts 0.5 s, which is 15 frames. The checks stand at 14 and 16
    // frames, so rounding in the summed frame times around the exact end cannot decide the result.
    engine.RunFrames(14);
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioFixture, PlayRestartsTheClipButLeavesOneShotsAlone) {
    source->SetClip(hum);
    source->Play();
    source->PlayOneShot(ding);
    const VoiceId first = device->records()[0].voice;
    engine.RunFrame();
    source->Play();
    EXPECT_FALSE(device->IsActive(first));
    // No frame has run since the second Play, so its position is exactly 0. The count of 2 is this
    // new voice plus the ding, which has used one of its three frames.
    EXPECT_EQ(device->voice(Last().voice)->position, 0.0);
    EXPECT_EQ(device->activeVoiceCount(), 2);
}

TEST_F(AudioFixture, MuteSilencesWithoutStoppingAndMasterVolumeSilencesEverything) {
    source->SetClip(hum);
    source->SetLoop(true);
    source->SetMute(true);
    source->Play();
    source->PlayOneShot(ding);
    // Muted plays are still recorded and still hold a voice; what mute changes is the answer of
    // audible().
    EXPECT_FALSE(device->records()[0].audible());
    EXPECT_FALSE(device->records()[1].audible());
    EXPECT_TRUE(device->AudibleClips().empty());
    EXPECT_TRUE(source->isPlaying());  // it runs, silently

    engine.RunFrames(6);
    source->SetMute(false);  // carries on where it had got to, now heard
    const VoiceId v = device->records()[0].voice;
    // Six frames are 0.2 s, so a position above 0.15 shows that the voice advanced while muted.
    // The ding ran out at 0.1 s, which is why the list below holds hum alone.
    EXPECT_GT(device->voice(v)->position, 0.15);
    EXPECT_EQ(device->AudibleClips(), std::vector<std::string>{"hum"});

    device->SetMasterVolume(0.0f);
    EXPECT_TRUE(device->AudibleClips().empty());
    source->PlayOneShot(ding);
    EXPECT_FALSE(Last().audible());
}

TEST_F(AudioFixture, PausedSourcesHoldTheirPlace) {
    source->SetClip(hum);
    source->Play();
    source->PlayOneShot(ding);
    const VoiceId v = device->records()[0].voice;
    engine.RunFrame();
    source->Pause();
    const double at = device->voice(v)->position;
    // Ten frames are 0.33 s, over three times the ding's length. Were it not held by the pause,
    // its voice would be gone and the count below would be 1.
    engine.RunFrames(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(device->voice(v)->position, at);
    EXPECT_EQ(device->activeVoiceCount(), 2);  // the one-shot waits as well
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.RunFrame();
    EXPECT_GT(device->voice(v)->position, at);
}

TEST_F(AudioFixture, ApplicationPauseStopsTheClockAndResumesOnlyWhatWasPlaying) {
    auto* musicGo = engine.scene().CreateObject("music");
    auto* music = musicGo->AddComponent<AudioSource>();
    music->SetClip(hum);
    music->SetLoop(true);
    music->Play();
    music->Pause();  // paused by the game, e.g. by a result screen
    source->SetClip(hum);
    source->SetLoop(true);
    source->Play();

    engine.SetApplicationPaused(true);
    EXPECT_TRUE(device->applicationPaused());
    EXPECT_TRUE(device->AudibleClips().empty());
    // Record 0 belongs to music, which played first, so the voice of source is in record 1.
    const VoiceId v = device->records()[1].voice;
    const double at = device->voice(v)->position;
    source->PlayOneShot(ding);
    EXPECT_TRUE(Last().startedPaused);
    engine.RunFrames(10);
    EXPECT_EQ(device->voice(v)->position, at);
    EXPECT_TRUE(device->IsActive(Last().voice));  // the one-shot has not run out meanwhile

    engine.SetApplicationPaused(false);
    // The hum heard here is the one from source: music was paused on its own before the
    // application pause and has to stay so. The ding is listed first although it was started last.
    EXPECT_EQ(device->AudibleClips(), (std::vector<std::string>{"ding", "hum"}));
    engine.RunFrames(4);
    EXPECT_EQ(device->AudibleClips(), std::vector<std::string>{"hum"});
}

TEST_F(AudioFixture, DisablingOrDestroyingAPlayingSourceStopsIt) {
    source->SetClip(hum);
    source->SetLoop(true);
    source->Play();
    source->SetEnabled(false);
    EXPECT_EQ(device->activeVoiceCount(), 0);
    source->Play();  // a disabled source plays nothing
    // Still one record: a refused Play leaves no entry at all, not merely an inaudible one.
    EXPECT_EQ(device->records().size(), 1u);
    source->SetEnabled(true);
    source->Play();
    source->PlayOneShot(ding);
    EXPECT_EQ(device->activeVoiceCount(), 2);

    Destroy(go);
    engine.RunFrame();
    EXPECT_EQ(device->activeVoiceCount(), 0);
    EXPECT_EQ(engine.scene().FindObjectOfType<AudioSource>(), nullptr);
}

TEST(AudioSourceWithoutDevice, PlaysNothingAndReportsNothingPlaying) {
    Engine engine;
    auto* source = engine.scene().CreateObject("quiet")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::FromFloat("x", 1, std::vector<float>(100, 0.1f)));
    source->Play();
    source->PlayOneShot(source->clip());
    engine.RunFrame();
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace

TEST_F(AudioFixture, ALongRunKeepsOnlyTheNewestPlays) {
    const size_t plays = NullAudioDevice::kRecordLimit + 50;
    for (size_t i = 0; i < plays; ++i) {
        // The volume cycles through ten values from 0.05 to 0.95, so it tells where in its group
        // of ten a recorded play stood, and no play is at zero.
        source->SetVolume(static_cast<float>(i % 10) / 10.0f + 0.05f);
        source->PlayOneShot(ding);
        if (i % 30 == 29) engine.RunFrame();
    }
    EXPECT_EQ(device->records().size(), NullAudioDevice::kRecordLimit);
    EXPECT_EQ(device->playCount(), plays);
    EXPECT_FLOAT_EQ(Last().volume, static_cast<float>((plays - 1) % 10) / 10.0f + 0.05f);
    // The 50 plays beyond the limit push out indices 0 to 49. The oldest one kept is index 50, and
    // 50 % 10 = 0 gives it volume 0.05.
    EXPECT_FLOAT_EQ(device->records().front().volume, static_cast<float>(50 % 10) / 10.0f + 0.05f);  // the 51st
}
