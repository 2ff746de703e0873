// The menus by keyboard and by gamepad, in the real game in a (hidden) window: key events and a
// virtual gamepad go through SDL, the window's input and the UI system's navigator. Every screen
// is explored by arrows (or the d-pad) alone, and a table of key presses walks the screens.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <deque>
#include <map>
#include <memory>
#include <set>

#include "engine/ui/UiButton.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameSession.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"
#include "game/progression/UIReward.h"
#include "game/ui/UIControlsHint.h"
#include "game/ui/UIGameplayMenu.h"
#include "engine/ui/UiText.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"
#include "tests/render/WindowSupport.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

enum class Nav { Up, Down, Left, Right, Press, Back, TabLeft, TabRight };
enum class Device { Keys, Pad };

const char* Name(Device d) { return d == Device::Keys ? "keys" : "gamepad"; }

bool Visible(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

class MenuKeys : public ::testing::TestWithParam<Device>, protected GameInWindow {
protected:
    void SetUp() override {
        // The hidden window never has the keyboard focus; gamepad events must reach it anyway.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        GYRO_START_WINDOW_GAME_OR_SKIP(EnglishGame(5));
        ui = game->ui();
        if (GetParam() == Device::Pad) AttachPad();
        ASSERT_TRUE(UntilHome());
        // The first start's login popup, closed by a click: the tests begin with the pointer used last.
        UIHomePopups* popups = ui->uiHome->popups;
        ASSERT_TRUE(Until([&] { return popups->showing(); }, 300));
        ClickAt(popups->okButton);
        ASSERT_FALSE(popups->showing());
    }
    void ClickAt(const eng::Component* widget) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            window_events::Mouse(*app, type, window_events::PointOf(*app, widget));
            Frame();
        }
    }
    void TearDown() override {
        if (joystick) SDL_JoystickClose(joystick);
        if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
        if (joysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        Close();
    }

    // A virtual gamepad, plugged in before the game looks for gamepads (after its first frame)
    // and opened by it as any gamepad plugged in.
    void AttachPad() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        joysticks = true;
        padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                             SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(padIndex, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(padIndex);
        ASSERT_TRUE(joystick) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(padIndex));
    }

    void Key(SDL_Keycode k) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) window_events::Key(*app, type, k);
        Frame();  // a press and release between two frames still counts as a press
    }
    void PadButton(SDL_GameControllerButton b) {
        SDL_JoystickSetVirtualButton(joystick, b, SDL_PRESSED);
        Frame();
        SDL_JoystickSetVirtualButton(joystick, b, SDL_RELEASED);
        Frame();
    }
    void Do(Nav n) {
        if (GetParam() == Device::Keys) {
            static const std::map<Nav, SDL_Keycode> keys = {
                {Nav::Up, SDLK_UP},       {Nav::Down, SDLK_DOWN},     {Nav::Left, SDLK_LEFT},
                {Nav::Right, SDLK_RIGHT}, {Nav::Press, SDLK_RETURN},  {Nav::Back, SDLK_ESCAPE},
            };
            Key(keys.at(n));
        } else {
            static const std::map<Nav, SDL_GameControllerButton> pad = {
                {Nav::Up, SDL_CONTROLLER_BUTTON_DPAD_UP},
                {Nav::Down, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
                {Nav::Left, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
                {Nav::Right, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
                {Nav::Press, SDL_CONTROLLER_BUTTON_A},
                {Nav::Back, SDL_CONTROLLER_BUTTON_B},
                {Nav::TabLeft, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
                {Nav::TabRight, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
            };
            PadButton(pad.at(n));
        }
    }

    eng::UiNavigator& nav() { return eng::UiSystem::Get()->navigator(); }
    eng::UiSelectable* Focus() { return nav().focusVisible() ? nav().focus() : nullptr; }
    bool FocusUnder(const eng::GameObject* screen) {
        eng::UiSelectable* f = Focus();
        for (const eng::Transform* t = f ? &f->transform() : nullptr; t; t = t->parent())
            if (t->gameObject() == screen) return true;
        return false;
    }
    // The screen is up and a key has put the focus on it.
    ::testing::AssertionResult Arrived(MENU_STATE state, const eng::GameObject* screen) {
        if (!Until([&] { return ui->currentState == state && Visible(screen); }, 300))
            return ::testing::AssertionFailure() << "menu state " << static_cast<int>(ui->currentState);
        if (!Until([&] { return FocusUnder(screen); }, 120))
            return ::testing::AssertionFailure() << "the focus did not come onto the screen";
        return ::testing::AssertionSuccess();
    }

    // Every control the arrows reach from the focus, found by trying each direction on each
    // control reached (going back to a control along directions already seen to lead there).
    std::set<eng::UiSelectable*> Explore() {
        const Nav dirs[] = {Nav::Up, Nav::Down, Nav::Left, Nav::Right};
        std::map<eng::UiSelectable*, std::map<Nav, eng::UiSelectable*>> edges;
        std::set<eng::UiSelectable*> seen;
        if (Focus()) seen.insert(Focus());
        for (int guard = 0; guard < 2000; ++guard) {
            // The nearest control with an untried direction, by the edges known so far.
            eng::UiSelectable* here = Focus();
            if (!here) break;
            std::map<eng::UiSelectable*, std::vector<Nav>> paths{{here, {}}};
            std::deque<eng::UiSelectable*> queue{here};
            eng::UiSelectable* target = nullptr;
            Nav untried{};
            while (!queue.empty() && !target) {
                eng::UiSelectable* at = queue.front();
                queue.pop_front();
                for (Nav d : dirs) {
                    auto e = edges[at].find(d);
                    if (e == edges[at].end()) {
                        target = at;
                        untried = d;
                        break;
                    }
                    if (!paths.count(e->second)) {
                        paths[e->second] = paths[at];
                        paths[e->second].push_back(d);
                        queue.push_back(e->second);
                    }
                }
            }
            if (!target) break;
            // Where a direction leads can depend on how far a list is scrolled: every press
            // records what it did, and a walk that ends elsewhere plans again from there.
            auto step = [&](Nav d) {
                eng::UiSelectable* from = Focus();
                Do(d);
                if (from) edges[from][d] = Focus();
                if (Focus()) seen.insert(Focus());
            };
            for (Nav d : paths[target]) {
                if (Focus() == target || !Focus()) break;
                step(d);
            }
            if (Focus() == target) step(untried);
        }
        return seen;
    }
    // The controls a player can use on a screen: active, interactable, inside the window.
    std::set<eng::UiSelectable*> Controls(const eng::GameObject* screen) {
        std::vector<eng::UiSelectable*> all;
        screen->GetComponentsInChildren(all);
        std::set<eng::UiSelectable*> out;
        for (eng::UiSelectable* s : all)
            if (s->Navigable() && s->IsInteractable()) out.insert(s);
        return out;
    }
    static std::string Names(const std::set<eng::UiSelectable*>& set) {
        std::multiset<std::string> names;
        for (auto* c : set) names.insert(c->gameObject()->name);
        std::string s;
        for (const std::string& n : names) s += n + " ";
        return s;
    }

    UIManager* ui = nullptr;
    SDL_Joystick* joystick = nullptr;
    int padIndex = -1;
    bool joysticks = false;  // the joystick subsystem started here
};

// Screen by screen, each reached and walked by the keys (or the gamepad) alone.
TEST_P(MenuKeys, EveryControlOfEveryScreenIsReachedByArrowsAlone) {
    struct Row {
        const char* screen;
        std::vector<Nav> toIt;  // from home with the focus on Play
        MENU_STATE state;
        eng::GameObject* UIManager::*object;
        std::vector<Nav> back;  // home again
    };
    const std::vector<Row> rows = {
        {"home", {}, MENU_STATE::HOME, &UIManager::home, {}},
        {"shop", {Nav::Down, Nav::Left, Nav::Press}, MENU_STATE::GYROMENU, &UIManager::gyroMenu, {Nav::Back}},
        {"rewards", {Nav::Down, Nav::Press}, MENU_STATE::REWARD, &UIManager::rewards, {Nav::Back}},
        {"settings", {Nav::Down, Nav::Right, Nav::Press}, MENU_STATE::SETTINGS, &UIManager::settings, {Nav::Back}},
        {"leave", {Nav::Back}, MENU_STATE::LEAVE, &UIManager::leave, {Nav::Back}},
    };
    eng::GameObject* last = nullptr;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.screen) + " by " + Name(GetParam()));
        // Home, the last screen gone, the focus on Play.
        ASSERT_TRUE(Until([&] {
            return ui->currentState == MENU_STATE::HOME && Visible(ui->home) && (last == ui->home || !Visible(last));
        }, 300));
        nav().SetFocus(ui->uiHome->buttonPlay);
        for (Nav n : row.toIt) Do(n);
        eng::GameObject* screen = ui->*(row.object);
        ASSERT_TRUE(Arrived(row.state, screen));
        const std::set<eng::UiSelectable*> expected = Controls(screen);
        const std::set<eng::UiSelectable*> reached = Explore();
        EXPECT_EQ(Names(reached), Names(expected));
        EXPECT_GE(reached.size(), 2u);
        for (Nav n : row.back) Do(n);
        last = screen;
    }
}

// The dialogs of a match: pause, the result screen and the rate-us dialog over it.
TEST_P(MenuKeys, TheMatchScreensAreReachedAndWalkedByKeys) {
    Do(Nav::Press);  // shows the focus on Play
    Do(Nav::Press);
    ASSERT_TRUE(Until([&] { return ui->currentState == MENU_STATE::GAMEPLAY && MatchState::Instance()->isGameplay; }, 1200));
    EXPECT_FALSE(nav().focusVisible()) << "the keys steer in a match";
    // The first match's hint speaks of what the player used last.
    auto* hint = ui->gameplay->GetComponent<UIControlsHint>();
    ASSERT_TRUE(Until([&] { return hint->showing(); }, 120));
    EXPECT_EQ(hint->label->text, GetParam() == Device::Pad ? "Steer with the left stick" : "Drag or use WASD / arrows");

    Do(Nav::Back);
    ASSERT_TRUE(Arrived(MENU_STATE::PAUSE, ui->pause));
    EXPECT_EQ(Focus(), ui->uiPause->yesButton) << "resume is the pause dialog's first choice";
    EXPECT_EQ(Names(Explore()), Names(Controls(ui->pause)));
    nav().SetFocus(ui->uiPause->yesButton);
    Do(Nav::Press);  // resume
    ASSERT_TRUE(Until([&] { return ui->currentState == MENU_STATE::GAMEPLAY && !Visible(ui->pause); }, 120));

    // Knocked out: the result screen in its mid-match form, then Skip by keys.
    MatchState& gm = *MatchState::Instance();
    if (Gyro* player = gm.GetGyroByType(GyroType::Player)) player->Death();
    ASSERT_TRUE(Arrived(MENU_STATE::RESULT, ui->result));
    EXPECT_EQ(Names(Explore()), Names(Controls(ui->result)));
    if (Visible(ui->uiResult->skipButton->gameObject())) {
        nav().SetFocus(ui->uiResult->skipButton);
        Do(Nav::Press);
    }
    ASSERT_TRUE(Until([&] { return ui->uiResult->isEndGameForm(); }, 600));
    ASSERT_TRUE(Until([&] { return FocusUnder(ui->result); }, 300));
    EXPECT_EQ(Names(Explore()), Names(Controls(ui->result)));

    ui->ShowRateUs();
    ASSERT_TRUE(Arrived(MENU_STATE::RATEUS, ui->rateUs));
    EXPECT_EQ(Names(Explore()), Names(Controls(ui->rateUs)));
    Do(Nav::Back);
    EXPECT_TRUE(Until([&] { return !Visible(ui->rateUs) && ui->currentState == MENU_STATE::RESULT; }, 120));
}

// Key presses -> the state they lead to and where the focus is then, one row after the other
// from home. A closed screen gives the focus back to the control that opened it.
TEST_P(MenuKeys, ATableOfPressesWalksTheScreens) {
    struct Step {
        std::vector<Nav> presses;
        MENU_STATE state;
        std::function<bool()> also;
        const char* what;
        bool padOnly = false;  // the shoulder buttons
    };
    UIHomeMenu& home = *ui->uiHome;
    auto focusOn = [&](const eng::UiSelectable* s) { return [this, s] { return Focus() == s; }; };
    const std::vector<Step> steps = {
        {{Nav::Down}, MENU_STATE::HOME, focusOn(home.buttonPlay), "the first press shows the focus on Play"},
        {{Nav::Down, Nav::Right, Nav::Press}, MENU_STATE::SETTINGS, [&] { return FocusUnder(ui->settings); },
         "settings"},
        {{Nav::Back}, MENU_STATE::HOME, focusOn(home.buttonSettings), "back closes settings"},
        {{Nav::Back}, MENU_STATE::LEAVE, focusOn(ui->uiLeave->noButton), "back at home asks to leave, on No"},
        {{Nav::Press}, MENU_STATE::HOME, focusOn(home.buttonSettings), "No stays in the game"},
        {{Nav::Left, Nav::Left, Nav::Press}, MENU_STATE::GYROMENU, [&] { return FocusUnder(ui->gyroMenu); }, "the shop"},
        {{Nav::Back}, MENU_STATE::HOME, focusOn(home.buttonGyroMenu), "back from the shop"},
        {{Nav::Right, Nav::Press}, MENU_STATE::REWARD, [&] { return FocusUnder(ui->rewards); }, "rewards"},
        {{Nav::TabLeft}, MENU_STATE::REWARD,
         [&] { return ui->uiRewards->CurrentTab() == UIReward::RewardsMenuTab::ACHIEVEMENT; }, "the tab on the left",
         true},
        {{Nav::TabRight, Nav::TabRight}, MENU_STATE::REWARD,
         [&] { return ui->uiRewards->CurrentTab() == UIReward::RewardsMenuTab::DAILY_LOGIN; }, "two tabs right",
         true},
        {{Nav::Back}, MENU_STATE::HOME, focusOn(home.buttonRewardMenu), "back from rewards"},
        {{Nav::Up, Nav::Press}, MENU_STATE::GAMEPLAY, [&] { return !nav().focusVisible(); }, "Play; no focus in a match"},
        {{Nav::Back}, MENU_STATE::PAUSE, focusOn(ui->uiPause->yesButton), "back pauses, on resume"},
        {{Nav::Left, Nav::Press}, MENU_STATE::HOME, focusOn(home.buttonPlay), "quit the match"},
    };
    for (const Step& s : steps) {
        if (s.padOnly && GetParam() != Device::Pad) continue;
        SCOPED_TRACE(std::string(s.what) + " by " + Name(GetParam()));
        for (Nav n : s.presses) Do(n);
        ASSERT_TRUE(Until([&] { return ui->currentState == s.state && s.also(); }, 1200))
            << "state " << static_cast<int>(ui->currentState) << ", focus on "
            << (Focus() ? Focus()->gameObject()->name : std::string("nothing"));
    }
}

// The pointer hides the ring; the next press shows it where it was without moving it. The stick
// moves it too, once per push and again while held.
TEST_P(MenuKeys, ThePointerHidesTheFocusAndTheNextPressBringsItBackInPlace) {
    UIHomeMenu& home = *ui->uiHome;
    Do(Nav::Down);
    Do(Nav::Down);
    ASSERT_EQ(Focus(), home.buttonRewardMenu);
    window_events::Mouse(*app, SDL_MOUSEMOTION, {40, 300}, /*held=*/false);
    Frame();
    EXPECT_FALSE(nav().focusVisible());
    Do(Nav::Left);
    EXPECT_EQ(Focus(), home.buttonRewardMenu) << "the first press after the pointer only shows the focus";
    Do(Nav::Left);
    EXPECT_EQ(Focus(), home.buttonGyroMenu);

    if (GetParam() != Device::Pad) return;
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_TRUE(Until([&] { return Focus() == home.buttonRewardMenu; }, 5)) << "a push moves it at once";
    EXPECT_TRUE(Until([&] { return Focus() == home.buttonSettings; }, 120)) << "held, it repeats";
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame();
    EXPECT_EQ(ui->currentState, MENU_STATE::HOME) << "moving the focus presses nothing";
}

INSTANTIATE_TEST_SUITE_P(Devices, MenuKeys, ::testing::Values(Device::Keys, Device::Pad),
                         [](const auto& info) { return std::string(Name(info.param)) == "keys" ? "Keys" : "Gamepad"; });

}  // namespace
