#pragma once
// What the battle tells the screens: the in-match HUD, the result screen, the matchmaking labels,
// the home screen's XP bar and the screen manager's menu changes. An engine service: the screen
// code implements it and lends itself to the engine (Engine::Lend, Withdraw when it goes), the
// battle reaches it through eng::GetService<MatchScreens>(). Until one is lent every call is
// skipped, so the battle runs (and is tested) without screens.
#include <glm/glm.hpp>
#include <string>

class MatchScreens {
public:
    virtual ~MatchScreens() = default;

    // Screen manager: MENU_STATE GAMEPLAY (isEndGame, isWin unused) and RESULT.
    virtual void ChangeMenuGameplay() {}
    virtual void ChangeMenuResult(bool /*isEndGame*/, bool /*isWin*/) {}

    // In-match HUD.
    virtual void HudSetData() {}  // the player's data at the player's spawn
    virtual void HudDisableWillShrink() {}
    virtual void HudShowShrinkCount(int /*count*/) {}  // the death ring's countdown
    virtual void HudShowEndGame() {}                   // the death ring's last warning
    virtual void HudSetLeftCount(int /*left*/) {}
    virtual void HudSetKillCount(int /*kills*/) {}
    virtual void HudSetSpinPower(float /*power*/) {}
    virtual void HudShowKillName(const std::string& /*victim*/) {}
    virtual void HudShowKilledByName(const std::string& /*killer*/) {}
    virtual void HudSetLeaderboardName(int /*row*/, const std::string& /*name*/, bool /*isPlayer*/,
                                       glm::u8vec4 /*color*/) {}

    // Result screen.
    virtual void ResultSetKillCount(int /*kills*/) {}
    virtual void ResultSetKillBy(const std::string& /*killer*/) {}
    virtual void ResultSetLeaderboardName(int /*row*/, const std::string& /*name*/, bool /*isPlayer*/,
                                          glm::u8vec4 /*color*/) {}
    virtual void ResultSetActive(bool /*active*/) {}  // the result screen object's visibility

    // Matchmaking screen labels (rich text).
    virtual void MatchmakingSetJoined(const std::string& /*text*/) {}  // labelParticipantJoined
    virtual void MatchmakingSetTotal(const std::string& /*text*/) {}   // labelParticipantTotal

    // Home screen XP bar: from GameManager::xpTemp up to the profile's experience.
    virtual void HomeRefreshXpBar(bool /*instant*/) {}
};
