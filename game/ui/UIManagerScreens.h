#pragma once
// What the battle tells the screens, delivered to the screens the screen manager has loaded.
// Registered by UIManager for as long as it lives; a screen that is not loaded skips the call.
#include "game/battle/MatchScreens.h"

class UIManager;

class UIMatchScreens : public MatchScreens {
public:
    explicit UIMatchScreens(UIManager& ui) : ui_(ui) {}

    void ChangeMenuGameplay() override;
    void ChangeMenuResult(bool isEndGame, bool isWin) override;

    void HudSetData() override;
    void HudDisableWillShrink() override;
    void HudShowShrinkCount(int count) override;
    void HudShowEndGame() override;
    void HudSetLeftCount(int left) override;
    void HudSetKillCount(int kills) override;
    void HudSetSpinPower(float power) override;
    void HudShowKillName(const std::string& victim) override;
    void HudShowKilledByName(const std::string& killer) override;
    void HudSetLeaderboardName(int row, const std::string& name, bool isPlayer, glm::u8vec4 color) override;

    void ResultSetKillCount(int kills) override;
    void ResultSetKillBy(const std::string& killer) override;
    void ResultSetLeaderboardName(int row, const std::string& name, bool isPlayer, glm::u8vec4 color) override;
    void ResultSetActive(bool active) override;

    void MatchmakingSetJoined(const std::string& text) override;
    void MatchmakingSetTotal(const std::string& text) override;

    void HomeRefreshXpBar(bool instant) override;

private:
    UIManager& ui_;
};
