/*
 * Drives the home screen and the XP bar it shares with the result screen. Showing the screen
 * copies name, level and balances from the profile into the labels, while the bar runs as a
 * sequence of its own that also raises the level in the profile once the needed experience is
 * reached. Several bar sequences can overlap, so each compares the profile's level with the one it
 * started from. Play and PlayAgain merely request a match event; BeginPlay and BeginPlayAgain do
 * the work, and both end in OpenMatchmaking.
 */
#include "game/ui/UIHomeMenu.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInputField.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/battle/MainCamera.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"
#include "game/services/GameAnalytics.h"
#include "game/services/SDKController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "game/core/Saturating.h"
#include "game/replay/MatchTape.h"

namespace {

UIResult* ResultScreen() { return UIManager::ScreenOf<&UIManager::uiResult>(); }

// The experience the level needs (0 without a stage row for it).
int ExperienceNeeded(int level) {
    // A need of 0 gives a full bar that cannot level up: the ratio in _RefreshXpBar becomes 1, but
    // its level-up test demands a need above 0.
    auto* db = DatabaseManager::Instance();
    const B_Stage* stage = db ? db->stages.GetStage(level) : nullptr;
    return stage ? stage->ExperieceNeed() : 0;
}

void ChangeMenu(UIManager::MENU_STATE state) {
    if (UIManager* ui = UIManager::Instance()) ui->ChangeMenu(state, false, false);
}

// The rewards screen, turned first to the tab that the link `toTab` of the screen manager opens.
void OpenRewards(std::function<void()> UIManager::ProgressionLinks::*toTab) {
    UIManager* ui = UIManager::Instance();
    // The callers pass a pointer to a member, so one function serves both tabs. An empty link is
    // skipped, as calling an empty std::function throws; the rewards screen still opens, on
    // whatever tab it has.
    if (ui && ui->progression.*toTab) (ui->progression.*toTab)();
    ChangeMenu(UIManager::MENU_STATE::REWARD);
}

}  // namespace

void UIHomeMenu::Start() {
    Wire(buttonPlay, &UIHomeMenu::Play);
    Wire(buttonRewardMenu, &UIHomeMenu::GoToRewardMenu);
    Wire(buttonGyroMenu, &UIHomeMenu::GoToGyroMenu);
    Wire(buttonSettings, &UIHomeMenu::GoToSettingsMenu);
    Wire(nextRewardButton, &UIHomeMenu::GoToDailyLogin);
}

// ---- Show and hide -----------------------------------------------------------------------

void UIHomeMenu::Show() { StartShow(_Show()); }

void UIHomeMenu::Hide() { StartHide(_Hide()); }

eng::Sequence UIHomeMenu::_Show() {
    co_await eng::NextFixedStep{};
    gameObject()->SetActive(true);
    if (animator) animator->Play("homeShow");
    ProfileProperties* gm = ProfileProperties::Instance();
    ControllerScene* scene = ControllerScene::Instance();
    if (scene && scene->mainCamera) scene->mainCamera->SetCameraPosition(MainCamera::CAMERA_POSITION::START);

    if (gm) {
        SetPlayerName(gm->PlayerName());
        // True draws the bar at the profile's value without counting up from the match's starting
        // value.
        RefreshXpBar(true);
        const int level = gm->LevelPlayer();
        SetCurrentPlayerLevel(level);
        SetNextPlayerLevel(SatAdd(level, 1));
        // The result screen gets the same two numbers, as its bar is filled together with this one
        // and must not stand beside an older level.
        if (UIResult* result = ResultScreen()) {
            result->SetCurrentPlayerLevel(level);
            result->SetNextPlayerLevel(SatAdd(level, 1));
        }
        SetBit(gm->Bit());
        SetCrystal(gm->Crystal());
        GameManagerCalls::ChangeDisplayGyro(gm->GyroIdEquipped());
    }

    // Reached without a profile as well. The labels are filled before this wait, so they don't
    // depend on the video or its delay.
    co_await eng::WaitSeconds{1.0};
    if (SDKController* sdk = SDKController::Instance()) sdk->ShowCPVideo();
}

eng::Sequence UIHomeMenu::_Hide() {
    if (animator) animator->Play("homeHide");
    // The object must stay active while the hide state plays; deactivating it at once would cut
    // the animation off.
    co_await eng::WaitSeconds{1.0};
    gameObject()->SetActive(false);
}

// ---- Name and levels ---------------------------------------------------------------------

void UIHomeMenu::SetPlayerName(const std::string& name) {
    if (labelPlayerName) labelPlayerName->SetText(name);
}

// The way back from SetPlayerName: that one fills the field from the profile, this one stores the
// field's text in it.
void UIHomeMenu::SetPlayerNameOnInputField() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (gm && labelPlayerName) gm->SetPlayerName(labelPlayerName->text());
}

void UIHomeMenu::SetCurrentPlayerLevel(int level) {
    if (currentPlayerLevel) currentPlayerLevel->text = std::to_string(level);
}

void UIHomeMenu::SetNextPlayerLevel(int level) {
    if (nextPlayerLevel) nextPlayerLevel->text = std::to_string(level);
}

void UIHomeMenu::SetBit(int bit) {
    if (labelBit) labelBit->text = std::to_string(bit);
}

void UIHomeMenu::SetCrystal(int crystal) {
    if (labelCrystal) labelCrystal->text = std::to_string(crystal);
}

// ---- XP bar ------------------------------------------------------------------------------

void UIHomeMenu::ShowBossMarkers(int level) {
    UIManager* ui = UIManager::Instance();
    UIHomeMenu* home = ui ? ui->uiHome : nullptr;
    UIResult* result = ui ? ui->uiResult : nullptr;
    eng::GameObject* boss[] = {home ? home->bossIcon : nullptr, result ? result->bossIcon : nullptr};
    eng::GameObject* next[] = {home ? home->bossIconNext : nullptr, result ? result->bossIconNext : nullptr};
    // All the markers go off first, so going from level 5 to 6 leaves no icon behind from the
    // level before.
    for (eng::GameObject* go : boss) SetActive(go, false);
    for (eng::GameObject* go : next) SetActive(go, false);
    // Level 10 shows bossIcon, level 9 shows bossIconNext because 10 is a multiple of 5, and level
    // 7 shows neither.
    if (level % 5 == 0) {
        for (eng::GameObject* go : boss) SetActive(go, true);
    } else if (SatAdd(level, 1) % 5 == 0) {
        for (eng::GameObject* go : next) SetActive(go, true);
    }
}

// Reaches both screens through UIManager, so it works whichever one started the sequence. The fill
// is passed apart from the numbers because it can't always be derived from them: without a stage
// row the label ends in "/0" while the bar is full.
void UIHomeMenu::SetXpBars(float percentage, int xp, int needed) {
    const std::string progress = std::to_string(xp) + "/" + std::to_string(needed);
    UIManager* ui = UIManager::Instance();
    if (UIHomeMenu* home = ui ? ui->uiHome : nullptr) {
        if (home->fillPlayerLevel) home->fillPlayerLevel->SetFillAmount(percentage);
        if (home->labelXpProgess) home->labelXpProgess->text = progress;
    }
    if (UIResult* result = ui ? ui->uiResult : nullptr) {
        if (result->fillPlayerLevel) result->fillPlayerLevel->SetFillAmount(percentage);
        if (result->labelXpProgess) result->labelXpProgess->text = progress;
    }
}

void UIHomeMenu::PopLevelLabel() {
    if (!currentPlayerLevel) return;
    // The second tween starts from a callback 0.15 seconds later, when the label may be gone. The
    // captured Ref can be tested for that; a raw pointer could not.
    eng::Ref<eng::GameObject> label(currentPlayerLevel->gameObject());
    eng::Tween::Scale(label->transform(), glm::vec3(1.35f), 0.15f, eng::Ease::OutQuad, [label] {
        if (label) eng::Tween::Scale(label->transform(), glm::vec3(1.0f), 0.2f);
    });
}

void UIHomeMenu::RefreshXpBar(bool isFromHome) {
    GameManagerCalls::StartSequence(_RefreshXpBar(isFromHome));
}

eng::Sequence UIHomeMenu::_RefreshXpBar(bool isFromHome) {
    ProfileProperties* gm = ProfileProperties::Instance();
    MatchState* match = MatchState::Instance();
    if (!gm) co_return;
    // Remembered for the whole sequence: a different level in the profile later on means that
    // another sequence has completed this one.
    const int level = gm->LevelPlayer();
    ShowBossMarkers(level);

    // The count starts at the match's xpTemp and climbs to the experience already stored in the
    // profile, so the animation itself adds nothing to the profile.
    float tempXp = static_cast<float>(match->xpTemp);
    float current = static_cast<float>(gm->CurrentXpPoint());
    float nextXp = static_cast<float>(ExperienceNeeded(level));
    auto ratio = [](float xp, float need) { return need > 0.0f ? xp / need : 1.0f; };
    float percentage = ratio(tempXp, nextXp);
    // Starting at the target leaves the loop below nothing to do, so the home screen shows the
    // final value at once.
    if (isFromHome) {
        tempXp = current;
        percentage = ratio(current, nextXp);
    }

    // One point per step of 0.01 seconds: from 40 to 90 with a need of 100 takes 50 steps, at
    // least half a second, and moves the fill from 0.4 to 0.9.
    while (tempXp < current) {
        tempXp += 1.0f;
        percentage = ratio(tempXp, nextXp);
        SetXpBars(percentage, static_cast<int>(tempXp), static_cast<int>(nextXp));
        co_await eng::WaitSeconds{0.01};
        // Another bar sequence has completed this level meanwhile: stop animating the old one.
        if (gm->LevelPlayer() != level) break;
    }

    // Two bar sequences can both reach this point for one completed level (the animated one of
    // the result screen and the immediate one of the home screen). Only the first finds the level
    // still completed in the profile and raises it; the other shows what the first left.
    const bool raisedMeanwhile = gm->LevelPlayer() != level;
    // The experience is read afresh because the profile may have changed during the waits. No
    // co_await stands between this test and the setters, so no other sequence can step in and
    // raise the same level twice. The new level starts at 0 experience: with a need of 100, both
    // 100 and 120 points lead to 0.
    if (percentage >= 1.0f && !raisedMeanwhile && nextXp > 0.0f &&
        static_cast<float>(gm->CurrentXpPoint()) >= nextXp) {
        gm->SetCurrentXpPoint(0);
        gm->SetLevelPlayer(SatAdd(level, 1));
        match->isLevelUp = true;
        PopLevelLabel();
    }
    // The level changed here or elsewhere, so the values belong to the old one and are read again.
    // If level 4 needs 100 and level 5 needs 150, the bar goes from 100/100 to 0/150.
    if (percentage >= 1.0f || raisedMeanwhile) {
        current = static_cast<float>(gm->CurrentXpPoint());
        nextXp = static_cast<float>(ExperienceNeeded(gm->LevelPlayer()));
        percentage = ratio(current, nextXp);
    }
    // The closing draw for every run that has a profile, and the only one when there was nothing
    // to count up.
    SetXpBars(percentage, static_cast<int>(current), static_cast<int>(nextXp));
}

// ---- Buttons -----------------------------------------------------------------------------

void UIHomeMenu::Play() { RequestMatchEvent(MatchEvent::Play); }

void UIHomeMenu::BeginPlay() {
    Feedback();
    Hide();
    GameManagerCalls::StartSequence(_Play());
}

void UIHomeMenu::PlayAgain() { RequestMatchEvent(MatchEvent::PlayAgain); }

void UIHomeMenu::BeginPlayAgain() {
    Feedback();
    Hide();  // up only when a replay of such a match starts from the home screen
    OpenMatchmaking();
}

eng::Sequence UIHomeMenu::_Play() {
    // As long as the wait in _Hide, which BeginPlay starts just before, so matchmaking opens when
    // the home screen has played its exit.
    co_await eng::WaitSeconds{1.0};
    OpenMatchmaking();
}

// Both ways into a match come through here, so the start events are sent in one place. Without a
// profile they carry level 0.
void UIHomeMenu::OpenMatchmaking() {
    ChangeMenu(UIManager::MENU_STATE::MATCHMAKING);
    ProfileProperties* gm = ProfileProperties::Instance();
    const int level = gm ? gm->LevelPlayer() : 0;
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, std::to_string(level));
    SDKController::SendAnalyticEvent("Start Battle", "Level PLayer", level);
}

void UIHomeMenu::GoToGyroMenu() {
    Feedback();
    ChangeMenu(UIManager::MENU_STATE::GYROMENU);
}

void UIHomeMenu::GoToRewardMenu() {
    Feedback();
    OpenRewards(&UIManager::ProgressionLinks::rewardChangeTabDailyQuest);
}

void UIHomeMenu::GoToSettingsMenu() {
    Feedback();
    ChangeMenu(UIManager::MENU_STATE::SETTINGS);
}

void UIHomeMenu::GoToDailyLogin() {
    Feedback();
    OpenRewards(&UIManager::ProgressionLinks::rewardChangeTabDailyLogin);
}
