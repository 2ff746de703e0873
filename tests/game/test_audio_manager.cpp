// The music and sound player: music by level, its restart, sound effects and their mute rules,
// the clip lookup, and the profile's switches.
#include "engine/audio/AudioSource.h"
#include "game/battle/AudioManager.h"
#include "game/data/ProfileProperties.h"
#include "tests/game/ArenaFixture.h"

namespace {

using SFX = AudioManager::SFX_CLIP;

// Fixture that starts the game, takes the AudioManager singleton and runs its Init, so the sources
// follow the profile before a test begins. Tests change the profile or call the manager, then
// compare the names from Played with what should have started. Played empties the record as it
// reads, so a call whose result is dropped marks the start of a new measurement.
class AudioTest : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        am = AudioManager::Instance();
        // A failed fatal assertion in SetUp keeps the test body from running, so the tests can use
        // these pointers and index the clips without checks of their own.
        ASSERT_TRUE(am);
        ASSERT_TRUE(am->audioSourceBgm && am->audioSourceSfx);
        ASSERT_EQ(am->sfxClips.size(), 10u);
        am->Init();
    }
    // Clip names started since the last call.
    std::vector<std::string> Played() {
        std::vector<std::string> names;
        for (const auto& r : audio->records()) names.push_back(r.clip);
        audio->ClearRecords();
        return names;
    }

    AudioManager* am = nullptr;
};

}  // namespace

TEST_F(AudioTest, TheMusicFollowsTheLevel) {
    const int expected[] = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0};  // levels 0..9: 3, 6, 9 -> first clip
    for (int level = 0; level <= 9; ++level) EXPECT_EQ(AudioManager::BgmIndexForLevel(level), expected[level]) << level;
    // Neighbours in this list need different clips (indexes 1, 0, 1, 0), so each round really has
    // to change the music.
    for (int level : {2, 3, 5, 6}) {
        ProfileProperties::Instance()->SetLevelPlayer(level);
        Played();
        am->ChangeBgm();
        const auto& clip = am->bgmClip[static_cast<size_t>(AudioManager::BgmIndexForLevel(level))];
        EXPECT_EQ(Played(), std::vector<std::string>{clip->name()}) << level;
        EXPECT_EQ(am->audioSourceBgm->clip(), clip);
        EXPECT_TRUE(am->audioSourceBgm->isPlaying());
    }
}

TEST_F(AudioTest, SoundEffectsPlayOnlyWhenSwitchedOnAndResultsPauseTheMusic) {
    struct Case {
        SFX clip;
        bool sfxOn;
        const char* plays;  // "" for nothing
        bool pausesMusic;
    };
    // SPINNING stays silent even with effects on, and WIN with effects off neither plays nor
    // pauses the music.
    const Case cases[] = {
        {SFX::BUTTON_YES, true, "click", false}, {SFX::BUTTON_NO, true, "back", false},
        {SFX::CLASH, true, "clash1", false},     {SFX::WIN, true, "win", true},
        {SFX::LOSE, true, "lose", true},         {SFX::SPAWN, true, "spawn", false},
        {SFX::SPINNING, true, "", false},        {SFX::COUNTDOWN, true, "countdown", false},
        {SFX::WIN, false, "", false},            {SFX::CLASH, false, "", false},
        {SFX::BUTTON_YES, false, "", false},
    };
    for (const Case& c : cases) {
        ProfileProperties::Instance()->SetIsSfxOn(c.sfxOn);
        // Starts the music again, so that a pause left by WIN or LOSE does not carry into the next
        // case. The Played call after it drops the record of this start.
        am->ChangeBgm();
        Played();
        am->PLaySfx(c.clip);
        const auto played = Played();
        if (*c.plays)
            EXPECT_EQ(played, std::vector<std::string>{c.plays}) << static_cast<int>(c.clip);
        else
            EXPECT_TRUE(played.empty()) << static_cast<int>(c.clip);
        EXPECT_EQ(am->audioSourceBgm->paused(), c.pausesMusic) << static_cast<int>(c.clip) << " on " << c.sfxOn;
    }
}

TEST_F(AudioTest, GetClipAnswersOneToSixAndTheFirstClipOtherwise) {
    for (int v = 0; v <= 9; ++v) {
        // For example 6 gives sfxClips[6], while 0 and 7 give sfxClips[0].
        const size_t index = v >= 1 && v <= 6 ? static_cast<size_t>(v) : 0;
        EXPECT_EQ(am->GetClip(static_cast<SFX>(v)), am->sfxClips[index]) << v;
    }
    // The clip can be looked up even though PLaySfx starts nothing for SPINNING.
    EXPECT_EQ(am->GetClip(SFX::SPINNING)->name(), "spin_loop");
}

TEST_F(AudioTest, TheProfileSwitchesMuteAndUnmuteTheSources) {
    ProfileProperties::Instance()->SetIsBgmOn(false);
    EXPECT_TRUE(am->audioSourceBgm->mute());
    // Each switch reaches its own source only: turning the music off must leave the effects
    // audible.
    EXPECT_FALSE(am->audioSourceSfx->mute());
    ProfileProperties::Instance()->SetIsSfxOn(false);
    EXPECT_TRUE(am->audioSourceSfx->mute());
    ProfileProperties::Instance()->SetIsBgmOn(true);
    ProfileProperties::Instance()->SetIsSfxOn(true);
    EXPECT_FALSE(am->audioSourceBgm->mute());
    EXPECT_FALSE(am->audioSourceSfx->mute());
    // Init applies what the profile holds.
    ProfileProperties::Instance()->userData->isBgmOn = false;
    // The field was written directly, past SetIsBgmOn, so the mute seen next can only come from
    // Init.
    am->Init();
    EXPECT_TRUE(am->audioSourceBgm->mute());
}

TEST_F(AudioTest, TheMusicRestartsAtFullVolumeAfterItsDelay) {
    am->ChangeBgm();
    // A lowered volume makes the final check meaningful: the 1.0 has to be set by the restart.
    am->audioSourceBgm->SetVolume(0.33f);
    am->PLaySfx(SFX::WIN);
    ASSERT_TRUE(am->audioSourceBgm->paused());
    Played();
    am->PlayBGM(1.0f);
    // The delay of 1 s is thirty frames. Nothing may start within 25, and 35 are past it.
    engine().RunFrames(25);
    EXPECT_TRUE(Played().empty());
    engine().RunFrames(10);
    EXPECT_EQ(Played(), std::vector<std::string>{am->audioSourceBgm->clip()->name()});
    EXPECT_FLOAT_EQ(am->audioSourceBgm->volume(), 1.0f);
    EXPECT_FALSE(am->audioSourceBgm->paused());
}
