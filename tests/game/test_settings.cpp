// The settings dialog: each toggle's feedback order (switching on is heard or felt, switching
// off is silent or still), its image, its stored flag and its event; closing by OK or back key.
#include "engine/anim/Animator.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/app/Platform.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/UISettings.h"
#include "game/ui/UISettingsDesktop.h"
#include "tests/game/ScreensFixture.h"

namespace {

using screens_test::ScreensFixture;

// Shared helpers for the dialog tests. They look up the dialog through the running game's UI on
// each call, so they still work after StartGame has replaced the game.
class Settings : public ScreensFixture {
protected:
    UISettings* settings() const { return ui()->uiSettings; }
    // The unchecked cast relies on the button's graphic being a UiImage, so pass only buttons that
    // are drawn that way.
    eng::SpritePtr Image(eng::UiButton* b) const { return static_cast<eng::UiImage*>(b->graphic())->sprite; }
    // Reads the saved profile text and not the live ProfileProperties, so it proves that a change
    // was written. A missing key counts as true, which means that only an expected false shows the
    // key is really there.
    bool Stored(const char* key) const {
        return nlohmann::json::parse(game->settings().GetOr(UserData::kKey, "{}")).value(key, true);
    }
    // The frame lets the dialog come up before it is checked. A failing ASSERT leaves this helper
    // but not the test that called it.
    void Open() {
        ui()->ChangeMenu(MENU::SETTINGS);
        engine().RunFrame();
        ASSERT_TRUE(Active(settings()));
    }
};

TEST_F(Settings, EachToggleFlipsItsStoredFlagAndImageWithItsFeedbackInOrder) {
    enum class Toggle { Sfx, Bgm, Vibrate };
    struct Case {
        const char* name;
        Toggle toggle;
        bool startOn;
        std::vector<std::string> feedback;  // "click" stands for the BUTTON_YES sound
    };
    // The order matters as well as the content: the sound toggle vibrates before its click, while
    // the other two click first. The toggled channel is expected according to its new state, so
    // switching sound off has no click and switching vibration off has no vibration.
    const Case cases[] = {
        {"sound effects off: felt, not heard", Toggle::Sfx, true, {"vibrate"}},
        {"sound effects on: felt, then heard", Toggle::Sfx, false, {"vibrate", "click"}},
        {"music off", Toggle::Bgm, true, {"click", "vibrate"}},
        {"music on", Toggle::Bgm, false, {"click", "vibrate"}},
        {"vibration off: heard, not felt", Toggle::Vibrate, true, {"click"}},
        {"vibration on: heard, then felt", Toggle::Vibrate, false, {"click", "vibrate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gathers what differs between the three toggles, so that one body can check them all: the
        // button, its two images, the event name, the stored key, and access to the live flag.
        struct Wiring {
            eng::UiButton* button;
            eng::SpritePtr on, off;
            const char* event;
            const char* key;
            std::function<bool()> flag;
            std::function<void(bool)> set;
        };
        ProfileProperties* g = ProfileProperties::Instance();
        const Wiring w = c.toggle == Toggle::Sfx
                             ? Wiring{settings()->sfx, settings()->sfxOn, settings()->sfxOff, "Sfx", "isSfxOn",
                                      [g] { return g->IsSfxOn(); }, [g](bool v) { g->SetIsSfxOn(v); }}
                         : c.toggle == Toggle::Bgm
                             ? Wiring{settings()->bgm, settings()->bgmOn, settings()->bgmOff, "Bgm", "isBgmOn",
                                      [g] { return g->IsBgmOn(); }, [g](bool v) { g->SetIsBgmOn(v); }}
                             : Wiring{settings()->vibrate, settings()->vibrateOn, settings()->vibrateOff, "Vibrate",
                                      "isVibrateOn", [g] { return g->IsVibrateOn(); },
                                      [g](bool v) { g->SetIsVibrateOn(v); }};
        // All three flags go on first, then the tested one gets its start value. Otherwise a flag
        // left off by an earlier case would swallow feedback; "vibration on", for example, needs
        // sound on for its click to be heard.
        g->SetIsSfxOn(true);
        g->SetIsBgmOn(true);
        g->SetIsVibrateOn(true);
        w.set(c.startOn);
        Open();
        EXPECT_EQ(Image(w.button), c.startOn ? w.on : w.off) << "shown as stored";
        // Events pile up over the cases, so each case counts from its own starting point: one more
        // after the first click, two more after the second.
        const size_t eventsBefore = Events(w.event).size();

        // Cleared after opening, so that feedback from opening the dialog cannot mix with that of
        // the click.
        timeline.Clear();
        w.button->Click();
        std::vector<std::string> expected;
        // The timeline records a sound by its clip name, so "click" is translated while "vibrate"
        // is compared as it stands.
        for (const std::string& f : c.feedback)
            expected.push_back(f == "click" ? ClipName(AudioManager::SFX_CLIP::BUTTON_YES) : f);
        EXPECT_EQ(timeline.events, expected);
        EXPECT_EQ(w.flag(), !c.startOn);
        EXPECT_EQ(Stored(w.key), !c.startOn);
        EXPECT_EQ(Image(w.button), c.startOn ? w.off : w.on);
        auto events = Events(w.event);
        ASSERT_EQ(events.size(), eventsBefore + 1);
        EXPECT_EQ(events.back()["parameter"], w.event);
        // The value names the new state as capitalised text: a toggle that started on reports
        // "False".
        EXPECT_EQ(events.back()["value"], c.startOn ? "False" : "True");

        w.button->Click();  // and back
        EXPECT_EQ(w.flag(), c.startOn);
        EXPECT_EQ(Stored(w.key), c.startOn);
        EXPECT_EQ(Image(w.button), c.startOn ? w.on : w.off);
        EXPECT_EQ(Events(w.event).size(), eventsBefore + 2);
        // Returns to the home menu so that the next case opens the dialog anew and its images are
        // read from the flags set there.
        ui()->ChangeMenu(MENU::HOME);
    }
}

// Two flags are switched off and music is left alone, so the restart has to bring back each flag
// by itself; a common default for all three would fail one of the checks.
TEST_F(Settings, TheFlagsOutliveARestartAndTheDialogShowsThem) {
    Open();
    settings()->sfx->Click();
    settings()->vibrate->Click();
    StartGame();  // same profile
    EXPECT_FALSE(ProfileProperties::Instance()->IsSfxOn());
    EXPECT_TRUE(ProfileProperties::Instance()->IsBgmOn());
    EXPECT_FALSE(ProfileProperties::Instance()->IsVibrateOn());
    Open();
    EXPECT_EQ(Image(settings()->sfx), settings()->sfxOff);
    EXPECT_EQ(Image(settings()->bgm), settings()->bgmOn);
    EXPECT_EQ(Image(settings()->vibrate), settings()->vibrateOff);
}

TEST_F(Settings, OkAndTheBackKeyCloseWithExitAndReachHomeASecondLaterOnlyOkClicks) {
    struct Case {
        const char* name;
        bool backKey;
        std::vector<std::string> feedback;
    };
    // The back key closes the dialog without any feedback, hence the empty list.
    const Case cases[] = {
        {"OK", false, {"vibrate", "click"}},
        {"back key", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        timeline.Clear();
        if (c.backKey)
            PressBack();
        else
            settings()->confirm->Click();
        std::vector<std::string> expected;
        for (const std::string& f : c.feedback)
            expected.push_back(f == "click" ? ClipName(AudioManager::SFX_CLIP::BUTTON_YES) : f);
        EXPECT_EQ(timeline.events, expected);
        EXPECT_EQ(settings()->anim->currentState(), "Exit");
        // The two waits bracket the one-second delay: at 0.8 s the menu is still SETTINGS, and at
        // 1.2 s in all it is HOME. Neither check depends on the exact frame of the change.
        RunSeconds(0.8);
        EXPECT_EQ(ui()->currentState, MENU::SETTINGS);
        RunSeconds(0.4);
        EXPECT_EQ(ui()->currentState, MENU::HOME);
        EXPECT_FALSE(Active(settings()));
    }
    // Shown again after its "Exit": back in its resting pose, not faded out.
    Open();
    engine().RunFrame();
    EXPECT_FLOAT_EQ(settings()->GetComponent<eng::CanvasGroup>()->alpha, 1.0f);
}

// ---- The desktop rows -----------------------------------------------------------------------

// A window whose mode the game can switch, as the window app's; `Press` stands for F11.
class FakeWindowMode : public eng::WindowMode {
public:
    bool on = false;
    int switches = 0;
    bool fullscreen() const override { return on; }
    // The new mode is stored before the listener is told, so a listener that asks fullscreen()
    // gets the new value. The call notifies even when the value stays the same, and works with no
    // listener set.
    void SetFullscreen(bool value) override {
        ++switches;
        on = value;
        if (onChanged) onChanged(value);
    }
};

class DesktopSettings : public Settings {
protected:
    // The window mode must be in the engine before FollowWindowMode runs, as that is what the
    // dialog follows. The UiSystem is added so that Drag can work through pointer input instead of
    // calling the slider directly.
    void SetUp() override {
        Settings::SetUp();
        mode = engine().Provide<eng::WindowMode, FakeWindowMode>(std::make_unique<FakeWindowMode>());
        desktop()->FollowWindowMode();  // as the start-up does with the window's mode
        // The pointer reaches the widgets as in the game.
        engine().Provide<eng::UiSystem, eng::UiSystem>(std::make_unique<eng::UiSystem>());
    }
    UISettingsDesktop* desktop() const { return settings()->GetComponent<UISettingsDesktop>(); }
    // A missing key gives -1, which lies outside the slider's levels and so cannot pass for a
    // stored one.
    float StoredLevel(const char* key) const {
        return nlohmann::json::parse(game->settings().GetOr(UserData::kKey, "{}")).value(key, -1.0f);
    }
    // A press at a fraction of the slider's width, dragged to another, through the UI system.
    void Drag(eng::UiSlider* slider, float from, float to) {
        const eng::UiRect r = slider->GetComponent<eng::RectTransform>()->ScreenRect();
        auto at = [&](float f) { return glm::vec2(r.min.x + r.width() * f, r.center().y); };
        eng::Input& in = *engine().Service<eng::Input>();
        in.PointerPress(at(from));
        engine().RunFrame();
        // Four even steps with a frame after each, so the slider sees a real drag. From 0.9 to
        // 0.25 the pointer passes 0.7375, 0.575 and 0.4125 before it arrives; the release then
        // happens at the same end point.
        for (int i = 1; i <= 4; ++i) {
            in.PointerMove(at(from + (to - from) * static_cast<float>(i) / 4.0f));
            engine().RunFrame();
        }
        in.PointerRelease(at(to));
        engine().RunFrame();
    }
    eng::AudioSource* Sfx() const { return AudioManager::Instance()->audioSourceSfx; }
    eng::AudioSource* Bgm() const { return AudioManager::Instance()->audioSourceBgm; }
    FakeWindowMode* mode = nullptr;
};

TEST_F(DesktopSettings, SlidersSetTheLevelsAtOnceStoreThemOnReleaseAndOutliveARestart) {
    struct Case {
        const char* name;
        // A pointer to member, because the slider itself is looked up in the dialog after each
        // Open.
        eng::UiSlider* UISettingsDesktop::*slider;
        const char* key;
        std::function<float(ProfileProperties&)> level;
        std::function<eng::AudioSource*()> source;
    };
    const Case cases[] = {
        {"sound", &UISettingsDesktop::sfxVolume, "sfxVolume", [](ProfileProperties& g) { return g.SfxVolume(); },
         [this] { return Sfx(); }},
        {"music", &UISettingsDesktop::bgmVolume, "musicVolume", [](ProfileProperties& g) { return g.MusicVolume(); },
         [this] { return Bgm(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        eng::UiSlider* slider = desktop()->*c.slider;
        EXPECT_FLOAT_EQ(slider->value(), 1.0f) << "a new profile plays at full level";
        Drag(slider, 0.9f, 0.25f);
        // The 0.02 tolerance leaves room for turning a pointer position into a level.
        EXPECT_NEAR(c.level(*ProfileProperties::Instance()), 0.25f, 0.02f);
        EXPECT_NEAR(c.source()->gain(), 0.25f, 0.02f) << "heard at the new level at once";
        EXPECT_NEAR(StoredLevel(c.key), 0.25f, 0.02f) << "stored when let go";
    }
    StartGame();  // same profile
    // The gains are checked before the dialog is opened, so the stored levels must have been
    // applied by the start of the game and not by the sliders being shown.
    EXPECT_NEAR(Sfx()->gain(), 0.25f, 0.02f);
    EXPECT_NEAR(Bgm()->gain(), 0.25f, 0.02f);
    Open();
    EXPECT_NEAR(desktop()->sfxVolume->value(), 0.25f, 0.02f);
    EXPECT_NEAR(desktop()->bgmVolume->value(), 0.25f, 0.02f);
}

TEST_F(DesktopSettings, ASwitchThatIsOffIsSilentWhateverItsLevel) {
    Open();
    // With the level at its maximum, the silence that follows can come only from the switch.
    Drag(desktop()->sfxVolume, 0.5f, 1.0f);
    settings()->sfx->Click();  // off
    EXPECT_TRUE(Sfx()->mute());
    auto& device = static_cast<eng::NullAudioDevice&>(*engine().Service<eng::AudioDevice>());
    // Drops what was played up to here, such as feedback from the toggle, so that the loop judges
    // just the sound requested next. No record at all also counts as silent.
    device.ClearRecords();
    AudioManager::Instance()->PLaySfx(AudioManager::SFX_CLIP::BUTTON_YES);
    for (const eng::PlayRecord& r : device.records()) EXPECT_FALSE(r.audible()) << r.clip;
    // A level step by key leaves the switch off.
    desktop()->sfxVolume->OnNavigate({-1, 0});
    EXPECT_FALSE(ProfileProperties::Instance()->IsSfxOn());
    EXPECT_TRUE(Sfx()->mute());
    // One step to the left takes the level from 1.0 to 0.9, so the level can change while the
    // switch stays off.
    EXPECT_NEAR(ProfileProperties::Instance()->SfxVolume(), 0.9f, 1e-4f);
}

TEST_F(DesktopSettings, FullscreenSwitchesTheWindowAndFollowsF11AcrossARestart) {
    mode->SetFullscreen(true);  // F11 before the dialog was ever opened
    EXPECT_TRUE(ProfileProperties::Instance()->IsFullscreen());
    // Back to windowed, so that the click on the toggle below is the one that switches fullscreen
    // on.
    mode->SetFullscreen(false);
    Open();
    desktop()->fullscreen->Click();
    EXPECT_TRUE(mode->on);
    EXPECT_TRUE(ProfileProperties::Instance()->IsFullscreen());
    EXPECT_EQ(Image(desktop()->fullscreen), desktop()->fullscreenOn);
    mode->SetFullscreen(false);  // F11 in the window
    EXPECT_FALSE(ProfileProperties::Instance()->IsFullscreen()) << "the stored mode follows the window";
    EXPECT_EQ(Image(desktop()->fullscreen), desktop()->fullscreenOff);
    // The window was just set back to windowed, so this click turns fullscreen on again and the
    // restart has a true value to bring back.
    desktop()->fullscreen->Click();
    StartGame();
    EXPECT_TRUE(ProfileProperties::Instance()->IsFullscreen());
}

}  // namespace
