#pragma once
// The in-match HUD (menu state GAMEPLAY): the player's kills, the gyros left, the spin-power bar
// and gyro icon, a four-row leaderboard, the kill notices, the death ring's countdown and the
// pause button. The battle pushes every value into it.
#include <deque>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/UiFwd.h"

class UIGameplayMenu : public eng::Component {
public:
    // ---- Settings of the "Gameplay" template --------------------------------------------------
    eng::UiText* labelKillCount = nullptr;
    eng::UiText* labelLeftCount = nullptr;
    eng::UiText* labelKilled = nullptr;  // the kill notice; hidden while none shows
    eng::UiImage* fillSpinPower = nullptr;
    eng::UiImage* gyroIcon = nullptr;
    eng::UiButton* pauseButton = nullptr;
    eng::Animator* animator = nullptr;  // "Killed"
    std::vector<eng::UiText*> leaderboardNames;
    std::vector<eng::UiText*> leaderboardRank;
    std::vector<eng::UiImage*> leaderboardFrame;
    eng::GameObject* labelWillShrinkParent = nullptr;
    eng::UiText* labelWillShrink = nullptr;
    eng::Animator* willShrinkAnimator = nullptr;  // "DeathRingShrink"
    std::deque<eng::Sequence> killNoticeQueue;  // the player's own kills, one started per frame

    void Start() override;   // wires the pause button
    void Update() override;  // starts the next queued kill notice

    void Show();
    void Hide();
    void SetData();
    void SetLeftCount(int left);
    void SetKillCount(int kill);
    void SetSpinPower(float spinPower);
    void SetLeaderboardName(int rank, const std::string& name, bool isPlayer, glm::u8vec4 c);
    void ShowKillName(const std::string& name);
    void ShowKilledByName(const std::string& name);
    void ShowShrinkCount(int time);
    void ShowBattleEndCount(int time);
    void ShowEndGame();
    void DisableWillShrink();
    void Pause();

    // Shared with the result screen: fills a leaderboard row of either screen.
    static void FillLeaderboardRow(eng::UiImage* frame, eng::UiText* name, const std::string& text, bool isPlayer,
                                   glm::u8vec4 c);

private:
    void ClearNotices();
    eng::SequenceHandle killedByNotice_;  // on GameManager, so it outlives the hidden HUD
    eng::Sequence _ShowKillName(std::string name);
    eng::Sequence _ShowKilledByName(std::string name);
};
