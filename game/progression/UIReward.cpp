/*
 * Runs the rewards screen, which holds achievements, daily quests and the daily login behind three
 * tabs. On waking it registers itself and a set of callbacks with the UI manager, through which
 * other code opens it, switches tabs, refreshes the panels or resets the daily counters, and it
 * withdraws them when destroyed. The selected markers that a tab change sets are also the record
 * of which tab is open. Refreshing and resetting are static and look up what they need when they
 * run, so they do not depend on one particular screen object.
 */
#include "game/progression/UIReward.h"

#include "engine/input/Input.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/data/DatabaseManager.h"
#include "game/progression/AchievementUI.h"
#include "game/progression/ConfettiBurst.h"
#include "game/progression/DailyLoginUI.h"
#include "game/progression/DailyQuestUI.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"

namespace {

UIHomeMenu* HomeScreen() { return UIManager::ScreenOf<&UIManager::uiHome>(); }

}  // namespace

// ---- Links -------------------------------------------------------------------------------

void UIReward::Awake() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    if (!ui) return;
    ui->uiRewards = this;
    UIManager::ProgressionLinks& p = ui->progression;
    // These four callbacks capture this object, so they must not outlive it; OnDestroy clears
    // them.
    p.rewardShow = [this] { Show(); };
    p.rewardBackToMenu = [this] { BackToMenu(); };
    p.rewardChangeTabDailyQuest = [this] { ChangeTabDailyQuest(); };
    p.rewardChangeTabDailyLogin = [this] { ChangeTabDailyLogin(); };
    // These last two capture nothing and call static functions.
    p.refreshRewarded = [](bool isNewLogin, bool resetCountDownDay) { return RefreshRewards(isNewLogin, resetCountDownDay); };
    p.resetQuestCount = [] { ResetQuestCount(); };
}

void UIReward::OnDestroy() {
    UIManager* ui = eng::FindObjectOfType<UIManager>(true);
    // If another screen has registered in the meantime, its links are left alone.
    if (!ui || ui->uiRewards != this) return;
    ui->uiRewards = nullptr;
    UIManager::ProgressionLinks& p = ui->progression;
    p.rewardShow = p.rewardBackToMenu = p.rewardChangeTabDailyQuest = p.rewardChangeTabDailyLogin = nullptr;
    p.refreshRewarded = nullptr;
    p.resetQuestCount = nullptr;
}

void UIReward::Start() {
    Wire(tabAchievementButton, &UIReward::ChangeTabAchievement);
    Wire(tabDailyQuestButton, &UIReward::ChangeTabDailyQuest);
    Wire(tabDailyLoginButton, &UIReward::ChangeTabDailyLogin);
    Wire(backButton, &UIReward::BackToMenu);
}

void UIReward::Update() {
    auto* input = eng::GetService<eng::Input>();
    if (!input) return;
    // The right shoulder wins if both are pressed in the same frame.
    const int step = input->GetKeyDown(eng::Key::PadRightShoulder) ? 1 : input->GetKeyDown(eng::Key::PadLeftShoulder) ? -1 : 0;
    if (step == 0) return;
    // Adding 3 keeps the remainder from going negative: left from tab 0 gives (0 - 1 + 3) % 3 = 2,
    // the daily login, and right from 2 gives 0. The cases rely on the enum running achievement,
    // daily quest, daily login from 0.
    switch ((static_cast<int>(CurrentTab()) + step + 3) % 3) {
        case 0: ChangeTabAchievement(); break;
        case 1: ChangeTabDailyQuest(); break;
        default: ChangeTabDailyLogin(); break;
    }
}

// No tab is stored; it is read back from the selected markers that ChangeTab sets. With neither
// the quest nor the login marker on, or with those objects unlinked, the answer is the achievement
// tab.
UIReward::RewardsMenuTab UIReward::CurrentTab() const {
    if (tabDailyQuestButtonSelected && tabDailyQuestButtonSelected->activeSelf()) return RewardsMenuTab::DAILY_QUEST;
    if (tabDailyLoginButtonSelected && tabDailyLoginButtonSelected->activeSelf()) return RewardsMenuTab::DAILY_LOGIN;
    return RewardsMenuTab::ACHIEVEMENT;
}

// ---- Refresh and daily reset -------------------------------------------------------------

eng::Sequence UIReward::RefreshRewards(bool isNewLogin, bool resetCountDownDay) {
    co_await eng::NextFixedStep{};
    // Looked up anew after each wait, because the screen may have been destroyed or replaced in
    // between.
    auto screen = [] { return UIManager::ScreenOf<&UIManager::uiRewards>(); };
    DatabaseManager* db = DatabaseManager::Instance();
    if (!db) co_return;
    if (UIReward* r = screen(); r && r->dailyLoginUI)
        r->dailyLoginUI->RefreshDailyLogin(db->dailyLogins.c, isNewLogin, resetCountDownDay);
    co_await eng::NextFixedStep{};
    if (UIReward* r = screen(); r && r->achievementUI) r->achievementUI->RefreshAchievement(db->achievements.c);
    co_await eng::NextFixedStep{};
    if (UIReward* r = screen(); r && r->dailyQuestUI) r->dailyQuestUI->RefreshDailyQuest(db->dailyQuests.c);
}

// Clears the unlocked daily quests together with the counters, so that a new day's progress starts
// from zero. It works on the profile alone and redraws nothing; the panels change at their next
// refresh.
void UIReward::ResetQuestCount() {
    ProfileProperties* gm = ProfileProperties::Instance();
    if (!gm) return;
    gm->SetUnlockedDailyQuests({});
    gm->SetDailyKill(0);
    gm->SetDailyWin(0);
    gm->SetDailyUseMaxSpinPower(0);
    gm->SetDailyCollectXp(0);
    gm->SetDailyBattleTime(0);
    gm->SetDailyCollectBit(0);
}

// ---- Tabs and dots -----------------------------------------------------------------------

void UIReward::ChangeTabAchievement() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    ChangeTab(RewardsMenuTab::ACHIEVEMENT);
}

void UIReward::ChangeTabDailyQuest() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    ChangeTab(RewardsMenuTab::DAILY_QUEST);
}

void UIReward::ChangeTabDailyLogin() {
    Feedback(AudioManager::SFX_CLIP::BUTTON_YES);
    ChangeTab(RewardsMenuTab::DAILY_LOGIN);
}

// Everything is switched off before one pair is switched on, so at most one panel and its marker
// are active whichever tab was open before. Panel and marker must change together, since
// CurrentTab trusts the marker.
void UIReward::ChangeTab(RewardsMenuTab tab) {
    SetActive(achievementUI, false);
    SetActive(dailyQuestUI, false);
    SetActive(dailyLoginUI, false);
    SetActive(tabAchievementButtonSelected, false);
    SetActive(tabDailyQuestButtonSelected, false);
    SetActive(tabDailyLoginButtonSelected, false);
    switch (tab) {
        case RewardsMenuTab::ACHIEVEMENT:
            SetActive(achievementUI, true);
            SetActive(tabAchievementButtonSelected, true);
            break;
        case RewardsMenuTab::DAILY_QUEST:
            SetActive(dailyQuestUI, true);
            SetActive(tabDailyQuestButtonSelected, true);
            break;
        case RewardsMenuTab::DAILY_LOGIN:
            SetActive(dailyLoginUI, true);
            SetActive(tabDailyLoginButtonSelected, true);
            break;
    }
}

// Sets one tab's dot, then works out the home screen's dot from the tabs' dots as they now stand.
// Clearing the quest dot therefore leaves the home dot lit while the achievement dot is on. The
// login dot does not count towards it.
void UIReward::ShowNotif(RewardsMenuTab tab, bool isActive) {
    switch (tab) {
        case RewardsMenuTab::ACHIEVEMENT: SetActive(notifAchievementButtonSelected, isActive); break;
        case RewardsMenuTab::DAILY_QUEST: SetActive(notifDailyQuestButtonSelected, isActive); break;
        case RewardsMenuTab::DAILY_LOGIN: SetActive(notifDailyLoginButtonSelected, isActive); break;
    }
    UIHomeMenu* home = HomeScreen();
    if (!home || !home->rewardNotif) return;
    home->rewardNotif->SetActive(false);
    const bool achievementDot = notifAchievementButtonSelected && notifAchievementButtonSelected->activeSelf();
    const bool questDot = notifDailyQuestButtonSelected && notifDailyQuestButtonSelected->activeSelf();
    if (achievementDot || questDot) home->rewardNotif->SetActive(true);
}

void UIReward::PlayConfetti() {
    // All bursts are stopped before any is played, so a repeated call restarts them together.
    for (ConfettiBurst* burst : confetti)
        if (burst) burst->Stop();
    for (ConfettiBurst* burst : confetti)
        if (burst) burst->Play();
}

// ---- Opening and closing -----------------------------------------------------------------

void UIReward::Show() { StartShow(_Show()); }

eng::Sequence UIReward::_Show() {
    eng::Ref<UIReward> self(this);
    co_await eng::NextFixedStep{};
    // Tested after the wait, since the screen may have been destroyed or opened meanwhile; an open
    // screen does not replay its animation.
    if (!self || gameObject()->activeInHierarchy()) co_return;
    // Moved behind its siblings in the order and made active before the animation is played on it.
    transform().SetAsLastSibling();
    gameObject()->SetActive(true);
    if (anim) anim->Play("rewardsShow");
}

void UIReward::Hide() {
    if (gameObject()->activeInHierarchy()) gameObject()->SetActive(false);
}

void UIReward::BackToMenu() {
    // A call while the screen is hidden is ignored, with no sound and no menu change.
    if (!gameObject()->activeInHierarchy()) return;
    Feedback(AudioManager::SFX_CLIP::BUTTON_NO);
    // The sequence runs on the manager, not on this screen, because it deactivates this screen
    // before its last step.
    if (UIManager* ui = UIManager::Instance()) ui->StartSequence(_BackToMenu());
}

eng::Sequence UIReward::_BackToMenu() {
    eng::Ref<UIReward> self(this);
    // The home screen's bottom part is switched on before the closing animation, so it is already
    // there while this screen leaves.
    if (UIHomeMenu* home = HomeScreen(); home && home->bottom) home->bottom->SetActive(true);
    if (anim) anim->Play("rewardsHide");
    // Gives the hide animation a quarter of a second before the object is deactivated, which would
    // cut it short.
    co_await eng::WaitSeconds{0.25};
    if (!self) co_return;
    Hide();
    // The state changes to HOME only after this screen is hidden; if the screen was destroyed
    // during the wait, the state is not changed here.
    if (UIManager* ui = UIManager::Instance()) ui->ChangeMenu(UIManager::MENU_STATE::HOME);
}
