/*
 * Drives the HUD of a match: counters, spin bar, leaderboard rows, kill notices and a countdown
 * label. The setters write straight to the widgets and skip those that are null, while notices of
 * the player's kills pass through a queue that Update drains. SetData belongs before the first
 * notices of a match, since it drops both queued and running ones.
 */
#include "game/ui/UIGameplayMenu.h"

#include "engine/anim/Animator.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/AudioManager.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/core/ResourceManager.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UIButtons.h"
#include "game/ui/UIManager.h"
#include "game/replay/MatchTape.h"

namespace {
constexpr float kTranslucentBlack = 125.0f / 255.0f;
}

void UIGameplayMenu::Start() {
    UIButtons::Wire(pauseButton, this, &UIGameplayMenu::Pause);
}

// Starts at most one queued notice per call, oldest first. The sequence is moved out before the
// pop, which destroys the front element.
void UIGameplayMenu::Update() {
    if (killNoticeQueue.empty()) return;
    eng::Sequence next = std::move(killNoticeQueue.front());
    killNoticeQueue.pop_front();
    StartSequence(std::move(next));
}

void UIGameplayMenu::Show() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}

void UIGameplayMenu::Hide() {
    if (!gameObject()->activeInHierarchy()) return;
    gameObject()->SetActive(false);
    if (labelKilled) labelKilled->gameObject()->SetActive(false);
}

// Without a profile or resource manager the icon keeps its old sprite, but the notices and the
// spin bar are still reset.
void UIGameplayMenu::SetData() {
    ProfileProperties* gm = ProfileProperties::Instance();
    ResourceManager* resources = ResourceManager::Instance();
    if (gyroIcon && gm && resources) {
        gyroIcon->sprite = resources->GetSprite(gm->GyroIdEquipped());
        gyroIcon->SetEnabled(gyroIcon->sprite != nullptr);  // no blank square while icons are missing
    }
    ClearNotices();
    if (fillSpinPower) fillSpinPower->SetFillAmount(1.0f);
}

// A new match starts with no notice of the last one: nothing queued, nothing running, nothing shown.
void UIGameplayMenu::ClearNotices() {
    killNoticeQueue.clear();
    StopAllSequences();
    // This notice runs through GameManagerCalls, not on this component, so StopAllSequences does
    // not reach it and the kept handle is needed.
    if (killedByNotice_) GameManagerCalls::StopSequence(killedByNotice_);
    killedByNotice_ = {};
    if (labelKilled) {
        labelKilled->text.clear();
        labelKilled->gameObject()->SetActive(false);
    }
    DisableWillShrink();
}

void UIGameplayMenu::SetLeftCount(int left) {
    if (labelLeftCount) labelLeftCount->text = ScreenStyle::Text("lbl_left") + ": " + std::to_string(left);
}

void UIGameplayMenu::SetKillCount(int kill) {
    if (labelKillCount) labelKillCount->text = ScreenStyle::Text("lbl_kill") + ": " + std::to_string(kill);
}

void UIGameplayMenu::SetSpinPower(float spinPower) {
    if (fillSpinPower) fillSpinPower->SetFillAmount(spinPower);
}

// The player's row swaps the scheme: a frame in the given colour with translucent black text,
// where other rows have a black frame and coloured text. Channels go from bytes to 0..1, so 255,
// 128, 0, 255 becomes about 1.0, 0.5, 0.0, 1.0. Empty text hides the row until a later call brings
// text again.
void UIGameplayMenu::FillLeaderboardRow(eng::UiImage* frame, eng::UiText* label, const std::string& text, bool isPlayer,
                                        glm::u8vec4 c) {
    if (!frame) return;
    if (text.empty()) {
        frame->gameObject()->SetActive(false);
        return;
    }
    frame->gameObject()->SetActive(true);
    if (label) label->text = text;
    const glm::vec4 colour = glm::vec4(c) / 255.0f;
    const glm::vec4 black(0.0f, 0.0f, 0.0f, kTranslucentBlack);
    frame->color = isPlayer ? colour : black;
    if (label) label->color = isPlayer ? black : colour;
}

// Ranks count from 0, and one outside the frame list is ignored. With 5 frames but 3 names, rank 4
// still colours its frame, without a label.
void UIGameplayMenu::SetLeaderboardName(int rank, const std::string& name, bool isPlayer, glm::u8vec4 c) {
    if (rank < 0 || rank >= static_cast<int>(leaderboardFrame.size())) return;
    eng::UiText* label = rank < static_cast<int>(leaderboardNames.size()) ? leaderboardNames[rank] : nullptr;
    FillLeaderboardRow(leaderboardFrame[rank], label, name, isPlayer, c);
}

// ---- Kill notices ------------------------------------------------------------------------

void UIGameplayMenu::ShowKillName(const std::string& name) { killNoticeQueue.push_back(_ShowKillName(name)); }

void UIGameplayMenu::ShowKilledByName(const std::string& name) {
    killedByNotice_ = GameManagerCalls::StartSequence(_ShowKilledByName(name));
}

// The name is taken by value because the coroutine can outlive its caller, and a reference could
// dangle by the time the text is built.
eng::Sequence UIGameplayMenu::_ShowKillName(std::string name) {
    if (labelKilled) {
        labelKilled->text = ScreenStyle::Text("lbl_killed") + "\n" + name;
        labelKilled->gameObject()->SetActive(true);
    }
    if (animator) animator->Play("Killed");
    co_await eng::WaitSeconds{1.5};
    if (labelKilled) labelKilled->gameObject()->SetActive(false);
}

// The same notice; started on the controller, it ends on its own timer whatever the HUD does.
eng::Sequence UIGameplayMenu::_ShowKilledByName(std::string name) { co_await _ShowKillName(std::move(name)); }

// ---- Ring countdown ----------------------------------------------------------------------

void UIGameplayMenu::ShowShrinkCount(int time) {
    // Nothing counts down here: a call shows one number, which stays until the next call or
    // DisableWillShrink.
    if (labelWillShrinkParent) labelWillShrinkParent->SetActive(true);
    if (labelWillShrink) labelWillShrink->text = std::to_string(time);
    if (willShrinkAnimator) willShrinkAnimator->Play("DeathRingShrink");
}

void UIGameplayMenu::ShowBattleEndCount(int time) { ShowShrinkCount(time); }

void UIGameplayMenu::ShowEndGame() { DisableWillShrink(); }

void UIGameplayMenu::DisableWillShrink() {
    if (labelWillShrinkParent) labelWillShrinkParent->SetActive(false);
}

void UIGameplayMenu::Pause() {
    UIButtons::Feedback();
    // The pause is only requested here; the menu changes no match state itself.
    RequestMatchEvent(MatchEvent::Pause);
}
