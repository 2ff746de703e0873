// What the player hears of the whole game: nothing at all when the stored settings have sound
// and music off, and the result screens' own sounds.
#include <gtest/gtest.h>

#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "game/battle/AudioManager.h"
#include "game/FlowFixture.h"
#include "game/data/ProfileProperties.h"

using namespace flowtest;

namespace {

class GameSound : public GameFixture {
protected:
    eng::NullAudioDevice& audio() { return *dynamic_cast<eng::NullAudioDevice*>(engine().Service<eng::AudioDevice>()); }
};

}  // namespace

TEST_F(GameSound, WithSoundAndMusicOffInTheStoredSettingsNothingIsHeardFromLaunch) {
    TempDir profile;
    GameSessionOptions o;
    o.profileDir = profile.path;
    Start(o);
    ProfileProperties::Instance()->SetIsSfxOn(false);
    ProfileProperties::Instance()->SetIsBgmOn(false);
    TearDown();

    game = std::make_unique<GameSession>([&] {
        GameSessionOptions again;
        again.profileDir = profile.path;
        again.seed = 5;
        again.lang = "en";
        return again;
    }());
    std::vector<std::string> heard;
    auto listen = [&] {
        for (const std::string& clip : audio().AudibleClips()) heard.push_back(clip);
        return false;
    };
    ASSERT_TRUE(game->RunUntil([&] { listen(); return ui().isInitDone() && Visible(ui().home); }, 900));
    EXPECT_TRUE(heard.empty()) << heard.front() << " and " << heard.size() - 1 << " more";
}

// The finished match's result screen: its lose (or win) sound, then a quiet loop of its own
// instead of silence, until the screen is left and the music comes back. The loop follows the
// music setting.
TEST_F(GameSound, TheResultScreenPlaysItsSoundThenAQuietLoopUntilItIsLeft) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn ? "music on" : "music off");
        Start();
        ProfileProperties::Instance()->SetIsBgmOn(musicOn);
        auto hears = [&](const std::string& clip) {
            for (const std::string& c : audio().AudibleClips())
                if (c == clip) return true;
            return false;
        };
        PlayAndSkip();
        ASSERT_TRUE(RunUntil([&] { return hears("lose") || hears("win"); }, 3)) << "no result sound";
        if (musicOn) {
            ASSERT_TRUE(RunUntil([&] { return hears("music_result"); }, 5)) << "silence after the result sound";
            EXPECT_FALSE(hears("music_menu") || hears("music_battle")) << "the match's music is paused";
            EXPECT_LT(AudioManager::Instance()->audioSourceResult->volume(), 0.5f) << "quiet";
        } else {
            ASSERT_TRUE(RunUntil([&] { return !hears("lose") && !hears("win"); }, 5));
            EXPECT_TRUE(RunUntil([&] { return hears("music_result"); }, 2) == false) << "heard with the music off";
        }
        eng::UiButton* leave = ui().uiResult->noThanksButton;
        ASSERT_TRUE(RunUntil([&] { return Visible(leave) && leave->IsInteractable(); }, 10));
        leave->Click();
        ASSERT_TRUE(BackHome());
        EXPECT_FALSE(hears("music_result")) << "the result loop outlived its screen";
        if (musicOn) EXPECT_TRUE(RunUntil([&] { return hears("music_menu") || hears("music_battle"); }, 2));
        TearDown();
    }
}
