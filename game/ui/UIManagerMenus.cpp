// The screen manager's table of screens, and what entering each menu state does to them.
#include <array>

#include "engine/core/Time.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"
#include "game/progression/InGameNotification.h"
#include "game/progression/UIGyroMenu.h"
#include "game/progression/UIReward.h"
#include "game/replay/MatchTape.h"
#include "game/services/SDKController.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UILeave.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMatchmaking.h"
#include "game/ui/UIPause.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIResult.h"
#include "game/ui/UISettings.h"

using MENU_STATE = UIManager::MENU_STATE;

namespace {

// The fields are template arguments, so each instantiation is a plain function that fits
// Screen::bind without captured data. It must run after the object field is filled; a null object
// gives a null component.
template <class T, T* UIManager::*Component, eng::GameObject* UIManager::*Object>
void Bind(UIManager& ui) {
    ui.*Component = UIManager::Get<T>(ui.*Object);
}

}  // namespace

// The menu's own start-up call follows the binding and runs only if the component was found and
// the screen has filled its link on waking.
void UIManager::BindGyroMenu(UIManager& ui) {
    Bind<UIGyroMenu, &UIManager::uiGyroMenu, &UIManager::gyroMenu>(ui);
    if (ui.uiGyroMenu && ui.progression.gyroMenuInit) ui.progression.gyroMenuInit();  // builds the list on its own
}

std::span<const UIManager::Screen> UIManager::Screens() {
    using U = UIManager;
    // Loaded in this order, each under the canvas after the one before (later ones draw in front).
    static const std::array<Screen, 11> kScreens{{
        {"Home", &U::home, &Bind<UIHomeMenu, &U::uiHome, &U::home>, 0.1f, MENU_STATE::HOME, &U::OpenHome,
         kStopsObstacles},
        {"Matchmaking", &U::matchmaking, &Bind<UIMatchmaking, &U::uiMatchmaking, &U::matchmaking>, 0.1f,
         MENU_STATE::MATCHMAKING, &U::OpenMatchmaking, kHidesBoth},
        {"Gameplay", &U::gameplay, &Bind<UIGameplayMenu, &U::uiGameplay, &U::gameplay>, 0.1f, MENU_STATE::GAMEPLAY,
         &U::OpenGameplay, kHidesVideo},
        {"Result", &U::result, &Bind<UIResult, &U::uiResult, &U::result>, 0.1f, MENU_STATE::RESULT, &U::OpenResult,
         kHidesVideo},
        {"Settings", &U::settings, &Bind<UISettings, &U::uiSettings, &U::settings>, 0.1f, MENU_STATE::SETTINGS,
         &U::OpenSettings, kStopsObstacles},
        {"GyroMenu", &U::gyroMenu, &U::BindGyroMenu, 0.1f, MENU_STATE::GYROMENU, &U::OpenGyroMenu, kHidesBoth},
        {"Rewards", &U::rewards, &Bind<UIReward, &U::uiRewards, &U::rewards>, 0.1f, MENU_STATE::REWARD,
         &U::OpenReward, kHidesBoth},
        {"Leave", &U::leave, &Bind<UILeave, &U::uiLeave, &U::leave>, 0.1f, MENU_STATE::LEAVE, &U::OpenLeave,
         kHidesBoth},
        {"Pause", &U::pause, &Bind<UIPause, &U::uiPause, &U::pause>, 0.1f, MENU_STATE::PAUSE, &U::OpenPause,
         kHidesVideo},
        {"RateUs", &U::rateUs, &Bind<UIRateUs, &U::uiRateUs, &U::rateUs>, 0.0f, MENU_STATE::RATEUS, &U::OpenRateUs,
         kKeepsAll},
        // The banner over every screen: no menu state of its own.
        {"InGameNotification", &U::inGameNotification,
         &Bind<InGameNotification, &U::uiInGameNotificationUI, &U::inGameNotification>, 0.0f, MENU_STATE::NONE,
         nullptr, kKeepsAll},
    }};
    // The table is static, so the span and the row pointers ScreenFor returns stay valid after the
    // call.
    return kScreens;
}

const UIManager::Screen* UIManager::ScreenFor(MENU_STATE state) {
    // Must come before the search: the notification banner's row carries NONE and has no `open` to
    // call.
    if (state == MENU_STATE::NONE) return nullptr;
    for (const Screen& screen : Screens())
        if (screen.state == state) return &screen;
    return nullptr;
}

// ---- Menu changes ------------------------------------------------------------------------

void UIManager::ChangeMenu(MENU_STATE state, bool isEndGame, bool isWin) {
    // Both resets come before the state's own steps so that those can override them: OpenGameplay
    // shows the banner again, which would be lost if hiding came later. Asking for the current
    // state is not filtered out, so its steps run again.
    if (SDKController* sdk = SDKController::Instance(); sdk && sdk->adsManager) sdk->adsManager->HideBanner();
    eng::Time::SetTimeScale(1.0f);
    // NONE, LOADING and values outside the table only record the state.
    if (const Screen* screen = ScreenFor(state)) {
        (this->*screen->open)(MenuChange{isEndGame, isWin});
        // The flags are bits: MATCHMAKING has 3 and takes both steps, SETTINGS has 2 and only
        // clears the obstacles, GAMEPLAY has 1 and only hides the video.
        if (screen->leaves & kHidesVideo) ShowCPVideoHidden();
        if (screen->leaves & kStopsObstacles) SetObstaclesActive(false);
    }
    // Written last, so code called by the steps above still reads the previous state. A ChangeMenu
    // nested inside them would have its state overwritten here.
    currentState = state;
}

void UIManager::ShowCPVideoHidden() {
    if (SDKController* sdk = SDKController::Instance()) sdk->HideCPVideo();
}

void UIManager::SetDisplayGyroActive(bool active) {
    ControllerScene* gm = ControllerScene::Instance();
    if (gm && gm->parentDisplayGyro) gm->parentDisplayGyro->gameObject()->SetActive(active);
}

void UIManager::SetObstaclesActive(bool active) {
    if (ArenaDirector* gm = ArenaDirector::Instance()) gm->SetActiveObstacle(active);
}

// Reached from several menus, so it closes their screens without asking which one was open.
void UIManager::OpenHome(const MenuChange&) {
    if (uiPause) uiPause->Hide();
    if (uiLeave) uiLeave->Hide();
    if (progression.rewardBackToMenu) progression.rewardBackToMenu();
    if (progression.gyroMenuHide) progression.gyroMenuHide();
    if (uiSettings) uiSettings->Hide();
    if (uiGameplay) uiGameplay->Hide();
    if (uiHome) {
        uiHome->Show();
        // OpenReward switches this part off, so it has to be restored on the way back.
        if (uiHome->bottom) uiHome->bottom->SetActive(true);
    }
    // Each entry to HOME refreshes the rewards, but not as a new login; start-up makes those calls
    // itself.
    StartSequence(_RefreshRewarded(false, false));
    SetDisplayGyroActive(true);
    if (ArenaDirector* gm = ArenaDirector::Instance()) gm->SetAmbient(true);
}

// Home is left showing here; it is hidden when GAMEPLAY is entered. The gyro display and the
// arena's ambient mode, both switched on by OpenHome, go off now.
void UIManager::OpenMatchmaking(const MenuChange&) {
    if (uiMatchmaking) uiMatchmaking->Show();
    SetDisplayGyroActive(false);
    if (ArenaDirector* gm = ArenaDirector::Instance()) gm->SetAmbient(false);
}

// Serves both a new fight and a resumed one, so it hides the matchmaking and the pause screens
// alike.
void UIManager::OpenGameplay(const MenuChange&) {
    if (uiPause) uiPause->Hide();
    if (uiMatchmaking) uiMatchmaking->Hide();
    if (uiHome) uiHome->Hide();
    if (uiGameplay) uiGameplay->Show();
    SetDisplayGyroActive(false);
    // Resuming a paused fight keeps its obstacles; a fight about to start brings its own.
    if (MatchState* gm = MatchState::Instance(); !gm || !gm->isGameplay) SetObstaclesActive(false);
    // Brings back the banner that ChangeMenu has just hidden; no other state's step here shows it.
    if (SDKController* sdk = SDKController::Instance(); sdk && sdk->adsManager) sdk->adsManager->ShowBanner();
}

void UIManager::OpenResult(const MenuChange& change) {
    if (uiGameplay) uiGameplay->Hide();
    if (uiHome) uiHome->Hide();
    if (uiResult) uiResult->Show(change.isEndGame, change.isWin);
    // The tape hears of the end only when the whole match is over. A result shown with isEndGame
    // false leaves it untouched.
    if (MatchTape* tape = MatchTape::Find(); tape && change.isEndGame) tape->MatchEnded();
}

void UIManager::OpenLeave(const MenuChange&) {
    if (uiLeave) uiLeave->Show();
    // Later siblings draw in front, so moving home to the first place keeps it behind the dialog.
    // OpenPause does the same.
    if (home) home->transform().SetAsFirstSibling();
}

// Works only through the link: if it is unset nothing opens, yet ChangeMenu still records
// GYROMENU.
void UIManager::OpenGyroMenu(const MenuChange&) {
    if (progression.gyroMenuShow) progression.gyroMenuShow();
}

void UIManager::OpenSettings(const MenuChange&) {
    if (uiSettings) uiSettings->Show();
}

void UIManager::OpenReward(const MenuChange&) {
    if (progression.rewardShow) progression.rewardShow();
    // Undone by OpenHome, so leaving this screen by another route would keep the home screen's
    // bottom part hidden.
    if (uiHome && uiHome->bottom) uiHome->bottom->SetActive(false);
}

void UIManager::OpenPause(const MenuChange&) {
    if (uiPause) uiPause->Show();
    if (home) home->transform().SetAsFirstSibling();
}

void UIManager::OpenRateUs(const MenuChange&) {
    if (uiRateUs) uiRateUs->Show();
    // The notification banner is loaded after this dialog and would otherwise draw over it.
    if (rateUs) rateUs->transform().SetAsLastSibling();
}
