#pragma once
// The rewards screen (menu state REWARD): three tabs (achievements, daily quests, the daily
// login calendar) with a dot on each tab that has something to claim, the home screen's reward
// dot, a confetti burst on every claim, and its opening and closing. Also installs the reward
// refresh and the daily reset into the screen manager.
#include <vector>

#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"
#include "game/ui/UIScreen.h"

class AchievementUI;
class DailyQuestUI;
class DailyLoginUI;
class ConfettiBurst;

class UIReward : public UIScreen {
public:
    enum class RewardsMenuTab { ACHIEVEMENT = 0, DAILY_QUEST = 1, DAILY_LOGIN = 2 };

    // ---- Settings of the "Rewards" template -----------------------------------------------
    AchievementUI* achievementUI = nullptr;
    DailyQuestUI* dailyQuestUI = nullptr;
    DailyLoginUI* dailyLoginUI = nullptr;
    eng::UiButton* tabAchievementButton = nullptr;
    eng::UiButton* tabDailyQuestButton = nullptr;
    eng::UiButton* tabDailyLoginButton = nullptr;
    eng::GameObject* tabAchievementButtonSelected = nullptr;
    eng::GameObject* tabDailyQuestButtonSelected = nullptr;
    eng::GameObject* tabDailyLoginButtonSelected = nullptr;
    eng::GameObject* notifAchievementButtonSelected = nullptr;
    eng::GameObject* notifDailyQuestButtonSelected = nullptr;
    eng::GameObject* notifDailyLoginButtonSelected = nullptr;
    std::vector<ConfettiBurst*> confetti;
    eng::UiButton* backButton = nullptr;
    eng::Animator* anim = nullptr;  // "rewardsShow", "rewardsHide"

    void Awake() override;  // links the screen manager to this screen and to the reward refresh
    void OnDestroy() override;
    void Start() override;  // wires the buttons
    void Update() override;  // gamepad shoulder buttons: the tab on the left / right

    void Show();
    void Hide();
    void BackToMenu();
    void ChangeTabAchievement();
    void ChangeTabDailyQuest();
    void ChangeTabDailyLogin();
    void ChangeTab(RewardsMenuTab tab);
    // The tab whose selected look shows (ACHIEVEMENT when none does).
    RewardsMenuTab CurrentTab() const;
    void ShowNotif(RewardsMenuTab tab, bool isActive);
    void PlayConfetti();

    // The reward refresh: the login calendar first (a new day resets the quests there), then
    // the achievements, then the daily quests, a fixed physics step apart.
    static eng::Sequence RefreshRewards(bool isNewLogin, bool resetCountDownDay);
    // The daily reset: today's claims and the six daily counters.
    static void ResetQuestCount();

private:
    eng::Sequence _Show();
    eng::Sequence _BackToMenu();
};
