/*
 * Carries the match code's calls to the screens the manager holds. UIManager creates this object
 * in Awake and lends it to the engine as MatchScreens, so the match code needs no knowledge of the
 * menus. Screens are looked up through the manager at each call; a value sent while its screen is
 * missing is dropped, not kept for later.
 */
#include "game/ui/UIManagerScreens.h"

#include "engine/ui/UiText.h"
#include "game/ui/UIGameplayMenu.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMatchmaking.h"
#include "game/ui/UIResult.h"

using MENU_STATE = UIManager::MENU_STATE;

// These two go through the full ChangeMenu, so they also hide the banner, reset the time scale and
// record the new state.
void UIMatchScreens::ChangeMenuGameplay() { ui_.ChangeMenu(MENU_STATE::GAMEPLAY, false, false); }
void UIMatchScreens::ChangeMenuResult(bool isEndGame, bool isWin) { ui_.ChangeMenu(MENU_STATE::RESULT, isEndGame, isWin); }

// The Hud calls depend on the gameplay component alone, not on currentState, so they also reach a
// HUD that is hidden.
void UIMatchScreens::HudSetData() {
    if (ui_.uiGameplay) ui_.uiGameplay->SetData();
}
void UIMatchScreens::HudDisableWillShrink() {
    if (ui_.uiGameplay) ui_.uiGameplay->DisableWillShrink();
}
void UIMatchScreens::HudShowShrinkCount(int count) {
    if (ui_.uiGameplay) ui_.uiGameplay->ShowShrinkCount(count);
}
void UIMatchScreens::HudShowEndGame() {
    if (ui_.uiGameplay) ui_.uiGameplay->ShowEndGame();
}
void UIMatchScreens::HudSetLeftCount(int left) {
    if (ui_.uiGameplay) ui_.uiGameplay->SetLeftCount(left);
}
void UIMatchScreens::HudSetKillCount(int kills) {
    if (ui_.uiGameplay) ui_.uiGameplay->SetKillCount(kills);
}
void UIMatchScreens::HudSetSpinPower(float power) {
    if (ui_.uiGameplay) ui_.uiGameplay->SetSpinPower(power);
}
void UIMatchScreens::HudShowKillName(const std::string& victim) {
    if (ui_.uiGameplay) ui_.uiGameplay->ShowKillName(victim);
}
void UIMatchScreens::HudShowKilledByName(const std::string& killer) {
    if (ui_.uiGameplay) ui_.uiGameplay->ShowKilledByName(killer);
}
// The row is passed on unchecked; its valid range is up to the gameplay menu.
void UIMatchScreens::HudSetLeaderboardName(int row, const std::string& name, bool isPlayer, glm::u8vec4 color) {
    if (ui_.uiGameplay) ui_.uiGameplay->SetLeaderboardName(row, name, isPlayer, color);
}

// Result values can be filled in before the result screen opens, since only the loaded component
// is needed.
void UIMatchScreens::ResultSetKillCount(int kills) {
    if (ui_.uiResult) ui_.uiResult->SetKillCount(kills);
}
void UIMatchScreens::ResultSetKillBy(const std::string& killer) {
    if (ui_.uiResult) ui_.uiResult->SetKillBy(killer);
}
void UIMatchScreens::ResultSetLeaderboardName(int row, const std::string& name, bool isPlayer, glm::u8vec4 color) {
    if (ui_.uiResult) ui_.uiResult->SetLeaderboardName(row, name, isPlayer, color);
}
// Switches the object alone: currentState is unchanged and OpenResult's steps do not run. It
// therefore needs the loaded instance, not its component.
void UIMatchScreens::ResultSetActive(bool active) {
    if (ui_.result) ui_.result->SetActive(active);
}

// Needs both the screen and its label, which is a separate setting and may be null. The text is
// assigned as given, so the caller does the formatting.
void UIMatchScreens::MatchmakingSetJoined(const std::string& text) {
    if (ui_.uiMatchmaking && ui_.uiMatchmaking->labelParticipantJoined) ui_.uiMatchmaking->labelParticipantJoined->text = text;
}
void UIMatchScreens::MatchmakingSetTotal(const std::string& text) {
    if (ui_.uiMatchmaking && ui_.uiMatchmaking->labelParticipantTotal) ui_.uiMatchmaking->labelParticipantTotal->text = text;
}

void UIMatchScreens::HomeRefreshXpBar(bool instant) {
    if (ui_.uiHome) ui_.uiHome->RefreshXpBar(instant);
}
