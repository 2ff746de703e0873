// The SDL2_mixer device on SDL's "dummy" driver (which consumes audio in real time without a
// sound card), and the fallback to the silent device when no output can be opened.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/mixer/MixerAudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/platform/Log.h"

using namespace eng;

namespace {

// Sets an environment variable for the scope, restoring the previous value.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

AudioClipPtr Tone(const char* name, double seconds) {
    std::vector<float> s(size_t(seconds * 44100.0));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * std::sin(float(i) * 0.06f);
    return AudioClip::FromFloat(name, 1, std::move(s));
}

// Interleaved stereo, like the music.
AudioClipPtr StereoTone(const char* name, double seconds) {
    std::vector<float> s(2 * size_t(seconds * 44100.0));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(float(i / 2) * 0.05f);
    return AudioClip::FromFloat(name, 2, std::move(s));
}

// Waits (in real time, the dummy driver's pace) until cond holds, updating the device.
template <class F>
bool WaitFor(MixerAudioDevice& d, F cond, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        d.Update();
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    d.Update();
    return cond();
}

std::unique_ptr<MixerAudioDevice> OpenDummy(std::string& error) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    return MixerAudioDevice::Open(&error);
}

TEST(MixerAudioDevice, PlaysPausesStopsAndEndsVoicesOnTheDummyDriver) {
    std::string error;
    auto d = OpenDummy(error);
    if (!d) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
    EXPECT_EQ(d->driverName(), "dummy");
    std::string again;
    EXPECT_EQ(MixerAudioDevice::Open(&again), nullptr);  // SDL2_mixer is process-wide
    EXPECT_FALSE(again.empty());

    const VoiceId shortOne = d->Play(Tone("short", 0.05), {});
    VoiceParams loop;
    loop.loop = true;
    loop.volume = 0.5f;
    const VoiceId looped = d->Play(Tone("spin_loop", 0.5), loop);
    VoiceParams fast;
    fast.pitch = 1.5f;
    const VoiceId pitched = d->Play(Tone("click", 0.05), fast);
    ASSERT_NE(shortOne, kNoVoice);
    ASSERT_NE(looped, kNoVoice);
    ASSERT_NE(pitched, kNoVoice);
    EXPECT_EQ(d->Play(nullptr, {}), kNoVoice);
    EXPECT_TRUE(d->IsActive(looped));

    EXPECT_TRUE(WaitFor(*d, [&] { return !d->IsActive(shortOne) && !d->IsActive(pitched); }, 2.0));
    EXPECT_TRUE(d->IsActive(looped));
    EXPECT_EQ(d->activeVoiceCount(), 1);

    d->SetVolume(looped, 0.2f);
    d->SetPaused(looped, true);
    d->SetApplicationPaused(true);
    d->SetApplicationPaused(false);  // stays paused: it was paused on its own
    d->SetPaused(looped, false);
    d->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(d->masterVolume(), 0.5f);
    d->Stop(looped);
    EXPECT_FALSE(d->IsActive(looped));
    EXPECT_EQ(d->activeVoiceCount(), 0);
}

TEST(MixerAudioDevice, ALoopWithAnIntroKeepsPlayingItsRegion) {
    std::string error;
    auto d = OpenDummy(error);
    if (!d) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
    AudioClipPtr clip = AudioClip::WithLoop(Tone("intro", 0.15), 2205, 4410);  // loop 0.05..0.1 s
    VoiceParams loop;
    loop.loop = true;
    const VoiceId v = d->Play(clip, loop);
    ASSERT_NE(v, kNoVoice);
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // well past the intro
    d->Update();
    EXPECT_TRUE(d->IsActive(v));
    EXPECT_FALSE(WaitFor(*d, [&] { return !d->IsActive(v); }, 0.3));
    d->StopAll();
    EXPECT_FALSE(d->IsActive(v));
}

TEST(MixerAudioDevice, ServesAudioSourcesInTheEngineAndClosesWhilePlaying) {
    Engine engine;
    {
        ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
        std::string error;
        auto opened = MixerAudioDevice::Open(&error);
        if (!opened) GTEST_SKIP() << "SDL's dummy audio driver did not open: " << error;
        engine.Provide<AudioDevice>(std::move(opened));
    }
    auto* go = engine.scene().CreateObject("music");
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(StereoTone("music_battle", 2.0));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Tone("coin", 0.2), 0.5f);
    engine.RunFrames(3);
    EXPECT_TRUE(source->isPlaying());
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    EXPECT_TRUE(source->isPlaying());
    engine.Shutdown();  // destroys the playing source, then closes the device
}

// Runs fn with file descriptor 2 sent to a temporary file; returns what was written there.
template <class F>
std::string CaptureStderr(F fn) {
    std::fflush(stderr);
    FILE* tmp = std::tmpfile();
    const int saved = dup(2);
    dup2(fileno(tmp), 2);
    fn();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    std::rewind(tmp);
    for (int c; (c = std::fgetc(tmp)) != EOF;) text += char(c);
    std::fclose(tmp);
    return text;
}

TEST(CreateAudioDevice, HeadlessIsSilentAndAMissingDeviceFallsBackWithOneWarning) {
    EXPECT_STREQ(CreateAudioDevice(true)->backendName(), "null");
    // A driver that does not exist, and ALSA, which on a machine without a sound card would
    // print its own complaints unless kept quiet.
    for (const char* driver : {"no-such-driver", "alsa"}) {
        SCOPED_TRACE(driver);
        std::vector<std::pair<Log::Level, std::string>> lines;
        Log::SetStderrEnabled(false);
        Log::SetCapture([&](Log::Level level, const std::string& text) { lines.emplace_back(level, text); });
        std::unique_ptr<AudioDevice> d;
        const std::string stderrText = CaptureStderr([&] {
            ScopedEnv env("SDL_AUDIODRIVER", driver);
            d = CreateAudioDevice(false);
        });
        Log::SetCapture({});
        Log::SetStderrEnabled(true);
        if (std::string(d->backendName()) != "null") continue;  // this machine has sound
        EXPECT_EQ(stderrText, "");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, Log::Level::Warning);
        EXPECT_NE(lines[0].second.find("plays silent"), std::string::npos);
        EXPECT_NE(d->Play(Tone("click", 0.05), {}), kNoVoice);  // and it still takes sounds
    }
}

}  // namespace
