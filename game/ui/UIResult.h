#pragma once
// The result screen (menu state RESULT). Two forms: the mid-match form after the player's gyro
// was knocked out while others fight on (with Skip), and the end-of-match form, which adds the
// match's experience, offers to multiply the coins by a rewarded video and requests the paced
// interstitial. Leaving it (No thanks, an earned video, Play again) pays the match's coins.
//
// One showing pays `bitEarned` exactly once: the first way out taken starts the one hide
// sequence, and every later press, earned video or hide request of that showing is ignored.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"
#include "game/ui/UIScreen.h"

class UIResult : public UIScreen {
public:
    // ---- Settings of the "Result" template ------------------------------------------------
    eng::UiText* labelKillCount = nullptr;
    eng::UiText* labelKilledBy = nullptr;
    eng::UiText* labelRank = nullptr;
    eng::UiText* labelCurrentLevel = nullptr;
    eng::UiText* labelNextLevel = nullptr;
    eng::UiText* labelBit = nullptr;
    eng::UiText* labelCrystal = nullptr;
    eng::UiText* labelBitEarned = nullptr;
    eng::UiText* labelXpGained = nullptr;
    eng::UiText* labelXpProgess = nullptr;  // written by the home screen's XP bar sequence
    eng::UiText* labelNoAds = nullptr;
    eng::UiText* labelAds3x = nullptr;
    eng::UiText* labelAds5x = nullptr;
    eng::UiButton* adsButton3x = nullptr;
    eng::UiButton* adsButton5x = nullptr;
    eng::UiButton* noThanksButton = nullptr;
    eng::UiButton* skipButton = nullptr;
    eng::UiImage* fillPlayerLevel = nullptr;  // written by the home screen's XP bar sequence
    eng::Animator* animator = nullptr;        // "resultShow", "resultendShow", "resultHide"
    eng::GameObject* endGameUI = nullptr;     // shown only in the end-of-match form
    std::vector<eng::UiText*> leaderboardNames;
    std::vector<eng::UiText*> leaderboardRank;
    std::vector<eng::UiImage*> leaderboardFrame;
    eng::GameObject* bossIcon = nullptr;      // switched by the XP bar sequence
    eng::GameObject* bossIconNext = nullptr;
    // The template's own additions: a Play again button bound to Retry, and the three titles
    // (won, lost, knocked out with the battle going on).
    eng::UiButton* retryButton = nullptr;
    // Keeps the finished match's replay for good (end-of-match form only).
    eng::UiButton* saveReplayButton = nullptr;
    eng::GameObject* titleWin = nullptr;
    eng::GameObject* titleLose = nullptr;
    eng::GameObject* titleKnockedOut = nullptr;

    // ---- State ----------------------------------------------------------------------------
    bool isTripleCoinAds = false;  // the next video offer is 5x; lives as long as the application
    bool isAdsClicked = false;     // a video was watched to the end on this showing

    void Start() override;  // wires the buttons
    void Update() override;  // takes Skip away once the match is no longer running

    void Show(bool isEndGame, bool isWin);
    void Hide(bool isPlayAgain);

    void SetBit(int bit);
    void SetCrystal(int crystal);
    void SetXpGained();
    void SetKillCount(int kill);
    void SetKillBy(const std::string& name);
    void SetLeaderboardName(int rank, const std::string& name, bool isPlayer, glm::u8vec4 c);
    void SetCurrentPlayerLevel(int level);
    void SetNextPlayerLevel(int level);

    void checkAdActive();
    void Ads();
    void Reward();
    void NoThanks();
    void Retry();
    void SkipBattle();
    void SaveReplay();
    void PlayCoinSound();

    // The back key in the rate-us dialog over this screen: the finished match's screen stays as
    // it stands (its end-of-match form, no Skip); nothing is shown, added or paid again. False
    // when there is no result screen to return to (not showing, or already being left).
    bool ReturnFromRateUs();

    // What this showing is: its form, whether the match's coins are still to be paid, and
    // whether a way out has been taken.
    bool isEndGameForm() const { return endGameForm_; }
    // A match is being fought (not over, its end not under way).
    static bool MatchRunning();
    bool payoutPending() const { return payoutPending_; }
    bool isLeaving() const { return leaving_; }
    // The leaving sequence (fade, payout, the arena cleared) is still under way.
    bool hideRunning() const { return hideSequence_.IsRunning(); }

private:
    void RefreshSaveReplay();
    eng::Sequence _Show(bool isEndGame, bool isWin);
    eng::Sequence _Hide(bool isPlayAgain);
    // The screen may be left now: the end-of-match form is up and no way out was taken yet.
    bool CanLeave() const;
    void ShowTitle(bool isEndGame, bool isWin);

    eng::SequenceHandle showSequence_;
    eng::SequenceHandle hideSequence_;
    bool endGameForm_ = false;
    bool payoutPending_ = false;
    bool leaving_ = false;
};
