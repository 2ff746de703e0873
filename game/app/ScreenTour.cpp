/*
 * Drives a running game to a named screen by stepping engine frames, pressing the on-screen
 * buttons and, for the dialogs, asking the screen manager for the menu state directly. Reach picks
 * the route by name, and longer routes are built on shorter ones: Result runs Gameplay, which runs
 * Home. Steps that wait have a limit; when one runs out, the reason goes into `error` and false
 * travels back up the chain, so no later step runs. The level wanted for the player reaches Home
 * through the file-wide tourLevel, which Reach sets before it starts a route.
 */
#include "game/app/ScreenTour.h"

#include "engine/platform/MemorySettingsStore.h"
#include "game/ui/SaveNotice.h"

#include "engine/core/Engine.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/data/UserData.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIHomePopups.h"
#include "game/ui/UILanguageRow.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "game/ui/SaveNotice.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

constexpr int kSecond = 30;  // frames
// Reach overwrites this on each call, so the level of one tour does not carry over into the next.
// Home is its only reader.
int tourLevel = 0;           // the player's level for this tour, 0: the profile's own

// A null object counts as not visible, so a wait can name a screen that has not been built yet.
bool Visible(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

// The result is true in every case, which lets a settle close a return statement or an && chain
// after a wait that can fail.
bool Settle(GameSession& game, int frames) {
    game.engine().RunFrames(frames);
    return true;
}

// `what` opens the error sentence: "the match" with 60 seconds allows 1800 frames and then reports
// "the match did not come up within 60 s".
bool Wait(GameSession& game, const std::function<bool()>& done, int seconds, const std::string& what,
          std::string& error) {
    if (game.RunUntil(done, seconds * kSecond)) return true;
    error = what + " did not come up within " + std::to_string(seconds) + " s";
    return false;
}

// The starting point of every route but "loading". The level is changed here, before Play is
// pressed, so that the match that follows is set up for it.
bool Home(GameSession& game, std::string& error) {
    if (!game.RunUntilHome()) {
        error = "the home screen did not come up";
        return false;
    }
    // The first start's login popup (and any other moment) is read and closed, as a player would.
    UIHomePopups* popups = game.ui()->uiHome ? game.ui()->uiHome->popups : nullptr;
    // Each pass gives a popup up to 30 frames to show, or the queue to turn out empty, and then
    // presses OK. Finding nothing to close ends the loop without an error, and the limit of eight
    // passes keeps a popup that returns after each OK from holding the tour forever.
    for (int i = 0; popups && i < 8; ++i) {
        if (!game.RunUntil([&] { return popups->showing() || popups->pending().empty(); }, kSecond)) break;
        if (!popups->showing()) break;
        popups->okButton->Click();
    }
    // With no level asked for, or the player already at it, the profile is left alone, experience
    // points included.
    if (ProfileProperties* profile = ProfileProperties::Instance(); tourLevel > 0 && profile &&
                                                                    profile->LevelPlayer() != tourLevel) {
        // Written as stored, like the headless run's starting level: no level-up on the way.
        profile->userData->levelPlayer = tourLevel;
        profile->userData->currentXpPoint = 0;
        GameManagerCalls::SetDifficult();
    }
    return Settle(game, kSecond);
}

// Returns as soon as the match is up, without settling, because the callers want different amounts
// of play: 5 seconds for "gameplay", 3 before the pause and 6 before the knock-out.
bool Gameplay(GameSession& game, std::string& error) {
    if (!Home(game, error)) return false;
    UIManager& ui = *game.ui();
    ui.uiHome->buttonPlay->Click();
    return Wait(game, [&] { return ui.currentState == MENU_STATE::GAMEPLAY && Visible(ui.gameplay); }, 60,
                "the match", error);
}

// Knocked out after a few seconds of fighting, then Skip: the end-of-match form.
bool Result(GameSession& game, std::string& error) {
    if (!Gameplay(game, error)) return false;
    Settle(game, 6 * kSecond);
    MatchState& gm = *MatchState::Instance();
    UIManager& ui = *game.ui();
    // The match may have ended by itself during the six seconds, and then nobody is knocked out
    // and the wait below just looks for the result screen.
    if (Gyro* player = gm.GetGyroByType(GyroType::Player); player && gm.isGameplay) player->Death();
    if (!Wait(game, [&] { return Visible(ui.result); }, 10, "the result screen", error)) return false;
    Settle(game, kSecond);
    // Skip is pressed only when it is on show; otherwise the end-of-match form is left to come up
    // by itself within the next wait.
    if (ui.uiResult->skipButton && Visible(ui.uiResult->skipButton->gameObject())) ui.uiResult->skipButton->Click();
    if (!Wait(game, [&] { return Visible(ui.result) && ui.uiResult->isEndGameForm(); }, 10, "the end of the match",
              error))
        return false;
    return Settle(game, 3 * kSecond);
}

// `screen` points to a member of UIManager, so one routine serves each dialog: the caller gives
// the menu state to enter and the field holding the object that should become visible.
bool Dialog(GameSession& game, MENU_STATE state, eng::GameObject* UIManager::*screen, const std::string& what,
            std::string& error) {
    UIManager& ui = *game.ui();
    // Tested before the menu changes, so a missing screen is reported at once and by its real
    // cause, not as a timeout five seconds later.
    if (!(ui.*screen)) {
        error = "the game has no " + what + " (its template did not load)";
        return false;
    }
    ui.ChangeMenu(state);
    if (!Wait(game, [&] { return Visible(ui.*screen); }, 5, what, error)) return false;
    return Settle(game, kSecond);
}

}  // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. Each name has its own branch in Reach; a new screen needs an entry in both places.
const std::vector<std::string>& ScreenTour::ScreenNames() {
    static const std::vector<std::string> names = {"home",     "matchmaking", "gameplay", "result",
                                                   "shop",     "rewards",     "settings", "pause",
                                                   "leave",    "rateus",      "loading",  "languages",
                                                   "savefailed"};
    return names;
}

bool ScreenTour::Reach(GameSession& game, const std::string& name, std::string& error, int level) {
    tourLevel = level;
    UIManager* ui = game.ui();
    if (!ui) {
        error = "the game has no screen manager";
        return false;
    }
    // Has to come before any branch that calls Home, since Home would run the start-up past the
    // very screen wanted here.
    if (name == "loading") {
        // Part of the way through the start-up, with the bar partly filled.
        return Wait(game, [ui] { return ui->home != nullptr && ui->result != nullptr; }, 10, "the loading screen",
                    error) &&
               Settle(game, 4);
    }
    if (name == "home") return Home(game, error);
    if (name == "matchmaking") {
        if (!Home(game, error)) return false;
        ui->uiHome->buttonPlay->Click();
        MatchState& gm = *MatchState::Instance();
        // Waits for at least three joined participants as well as the screen, so the picture shows
        // matchmaking under way and not an empty list.
        return Wait(game, [&] { return Visible(ui->matchmaking) && gm.joinedParticipant >= 3; }, 20,
                    "the matchmaking screen", error);
    }
    if (name == "gameplay") return Gameplay(game, error) && Settle(game, 5 * kSecond);
    if (name == "result") return Result(game, error);
    if (name == "pause") {
        if (!Gameplay(game, error)) return false;
        Settle(game, 3 * kSecond);
        ui->uiGameplay->pauseButton->Click();
        return Wait(game, [ui] { return Visible(ui->pause); }, 5, "the pause dialog", error) && Settle(game, kSecond);
    }
    if (name == "rateus") {
        // Offered over the finished match's result screen.
        return Result(game, error) && Dialog(game, MENU_STATE::RATEUS, &UIManager::rateUs, "the rate-us dialog", error);
    }
    // The remaining names all begin at the home screen and share this call. An unknown name
    // therefore gets its error only after the home screen has come up.
    if (!Home(game, error)) return false;
    if (name == "savefailed") {
        // The home screen with the notice of a save that failed (the profile of a tour lives in memory).
        auto* store = dynamic_cast<eng::MemorySettingsStore*>(&game.bootstrap().settings());
        // Only the in-memory store can be told to fail its flushes; with any other kind the cast
        // gives null and the route ends here.
        if (!store) {
            error = "the save notice needs the profile in memory";
            return false;
        }
        // The failure is switched on before the profile is written to. The write then puts back
        // the value just read, so the profile's content stays as it was.
        store->SetFailFlush(true);
        ProfileProperties::Instance()->SetBit(ProfileProperties::Instance()->Bit());
        auto* notice = eng::FindObjectOfType<SaveNotice>();
        // A notice that was not found makes the condition false throughout, so it ends as an
        // ordinary timeout after two seconds.
        return Wait(game, [notice] { return notice && notice->visible(); }, 2, "the save notice", error) &&
               Settle(game, 4);
    }
    if (name == "settings") return Dialog(game, MENU_STATE::SETTINGS, &UIManager::settings, "the settings dialog", error);
    if (name == "languages") {
        if (!Dialog(game, MENU_STATE::SETTINGS, &UIManager::settings, "the settings dialog", error)) return false;
        UILanguageRow* row = ui->settings->GetComponentInChildren<UILanguageRow>();
        if (!row) {
            error = "the settings dialog has no language row";
            return false;
        }
        row->ShowList();
        return Settle(game, kSecond);
    }
    if (name == "leave") return Dialog(game, MENU_STATE::LEAVE, &UIManager::leave, "the leave dialog", error);
    if (name == "shop") return Dialog(game, MENU_STATE::GYROMENU, &UIManager::gyroMenu, "the gyro shop", error);
    if (name == "rewards") return Dialog(game, MENU_STATE::REWARD, &UIManager::rewards, "the rewards screen", error);
    error = "unknown screen \"" + name + "\"";
    return false;
}
