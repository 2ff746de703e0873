#pragma once
// The home screen (menu state HOME): the player's editable name, the level and the next level
// with the XP bar, boss markers, Play, the buttons to the gyro shop, the rewards and the
// settings, the next-reward panel, and the two notification dots. Its XP bar sequence also
// fills the result screen's bar and performs the level-up.
#include <optional>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/render/Image.h"
#include "engine/ui/UiFwd.h"
#include "game/data/B_Rewards.h"
#include "game/ui/UIScreen.h"

class UIHomePopups;

class UIHomeMenu : public UIScreen {
public:
    // ---- Settings of the "Home" template ------------------------------------------------------
    eng::UiText* currentPlayerLevel = nullptr;
    eng::UiText* nextPlayerLevel = nullptr;
    eng::UiText* labelXpProgess = nullptr;
    eng::UiInputField* labelPlayerName = nullptr;
    eng::UiImage* fillPlayerLevel = nullptr;
    eng::UiButton* buttonPlay = nullptr;
    eng::UiButton* buttonRewardMenu = nullptr;
    eng::UiButton* buttonGyroMenu = nullptr;
    eng::UiButton* buttonSettings = nullptr;
    UIHomePopups* popups = nullptr;  // a claimed login day, a level reached
    eng::UiButton* nextRewardButton = nullptr;
    eng::GameObject* bottom = nullptr;        // hidden while the rewards screen is up
    eng::GameObject* bossIcon = nullptr;      // this level is a boss level
    eng::GameObject* bossIconNext = nullptr;  // the next level is one
    eng::Animator* animator = nullptr;        // "homeShow", "homeHide"
    eng::GameObject* shopNotif = nullptr;     // dot on the shop button (the shop switches it)
    eng::GameObject* rewardNotif = nullptr;   // dot on the rewards button (the rewards screen switches it)
    // The next-reward panel (the daily login fills and counts it down).
    std::optional<B_DailyLogin> nextReward;
    eng::UiText* labelNextRewardName = nullptr;
    eng::UiText* labelTimerNextValue = nullptr;
    eng::UiImage* nextRewardIcon = nullptr;
    eng::SpritePtr coinIcon, gemIcon, randomGyroIcon;
    double timeNextReward = 0.0;
    double timeSpanNextReward = 0.0;  // seconds left, counted down
    // The template's own additions: the two balances at the top of the screen.
    eng::UiText* labelBit = nullptr;
    eng::UiText* labelCrystal = nullptr;

    void Start() override;  // wires the buttons and the name field

    void Show();
    void Hide();
    void SetPlayerName(const std::string& name);
    void SetPlayerNameOnInputField();  // bound to the name field's end of edit
    void SetCurrentPlayerLevel(int level);
    void SetNextPlayerLevel(int level);
    void SetBit(int bit);
    void SetCrystal(int crystal);
    void RefreshXpBar(bool isFromHome);
    void Play();       // the Play button: starts a match (recorded from here)
    void BeginPlay();  // what Play does, at the start of the next frame
    // Play from the result screen ("Play again"): the home screen is not up, so matchmaking opens
    // at once, in the frame the result screen starts to fade. Recorded like Play.
    void PlayAgain();
    void BeginPlayAgain();
    void GoToGyroMenu();
    void GoToRewardMenu();
    void GoToSettingsMenu();
    void GoToDailyLogin();
    // The next login day's reward with the time to midnight, counted down once a second and
    // re-synchronised with the clock by a reward refresh whenever its seconds reach zero
    // (game/progression/UIHomeMenuNextReward.cpp).
    void SetNextRewards(const B_DailyLogin& dailyLogin, double time);
    void CountDownNextRewad();
    void RefreshReward();

    // The boss markers of `level` on the home and result screens: bossIcon on a multiple of 5,
    // bossIconNext on the level before one.
    static void ShowBossMarkers(int level);

private:
    eng::Sequence _Show();
    eng::Sequence _Hide();
    eng::Sequence _RefreshXpBar(bool isFromHome);
    eng::Sequence _Play();
    void OpenMatchmaking();
    eng::Sequence _CountDownNextRewad();
    void PopLevelLabel();  // the level number grows and settles back at a level-up
    // Both XP bars and progress labels.
    static void SetXpBars(float percentage, int xp, int needed);
};
