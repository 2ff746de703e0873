/*
 * Runs the result screen from its showing until the coins are paid and the player is home or in
 * the next match. Show restarts a sequence that fills the labels from the match state and, in the
 * end form, adds the experience and asks for the interstitial. No thanks, Play again and an earned
 * video all go through Hide, whose sequence pays the coins; the video multiplies bitEarned in the
 * match state first. The flags endGameForm_ and leaving_ decide whether Hide is accepted, and
 * payoutPending_ whether its sequence pays.
 */
#include "game/ui/UIResult.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/AudioManager.h"
#include "game/battle/MatchState.h"
#include "game/core/ControllerScene.h"
#include "game/core/GameManagerCalls.h"
#include "game/core/Tarvo.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"
#include "game/services/GameAnalytics.h"
#include "game/services/SDKController.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/core/Saturating.h"
#include "game/replay/MatchTape.h"
#include "game/replay/ReplayShelf.h"
#include "game/ui/ScreenStyle.h"

namespace {

// Without a database the key itself is returned, so a label shows the key instead of staying
// blank.
std::string Text(const char* key) {
    auto* db = DatabaseManager::Instance();
    return db ? db->uis.GetContentByName(key) : key;
}

void SetLabel(eng::UiText* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// Null while there is no SDK controller or it has no ads manager; callers test the result before
// use.
AdsManager* AdsFacade() {
    SDKController* sdk = SDKController::Instance();
    return sdk ? sdk->adsManager.Get() : nullptr;
}

void Click(AudioManager::SFX_CLIP clip) {
    if (auto* audio = AudioManager::Instance()) audio->PLaySfx(clip);
}

void Vibrate() {
    GameManagerCalls::Vibrate(true);
}

}  // namespace

void UIResult::Start() {
    Wire(adsButton3x, &UIResult::Ads);
    Wire(adsButton5x, &UIResult::Ads);
    Wire(noThanksButton, &UIResult::NoThanks);
    Wire(skipButton, &UIResult::SkipBattle);
    Wire(retryButton, &UIResult::Retry);
    Wire(saveReplayButton, &UIResult::SaveReplay);
}

void UIResult::Update() {
    // The match can end by itself while the mid-match form is up: from then on there is
    // nothing left to skip.
    if (skipButton && skipButton->gameObject()->activeSelf() && !MatchRunning()) SetActive(skipButton, false);
}

// The second test matters while the match is ending: once the end sequence runs, the match counts
// as over even if isGameplay is still set.
bool UIResult::MatchRunning() {
    MatchState* gm = MatchState::Instance();
    return gm && gm->isGameplay && !gm->endGameSequence.IsRunning();
}

// ---- Show and hide --------------------------------------------------------------------------

void UIResult::Show(bool isEndGame, bool isWin) {
    if (!MatchState::Instance()) return;
    // The end form can follow the mid-match form while the earlier sequence is still waiting.
    // Stopping that one keeps its remaining steps from overwriting the new form.
    GameManagerCalls::StopSequence(showSequence_);
    showSequence_ = GameManagerCalls::StartSequence(_Show(isEndGame, isWin));
}

eng::Sequence UIResult::_Show(bool isEndGame, bool isWin) {
    MatchState* gm = MatchState::Instance();
    ProfileProperties* profile = ProfileProperties::Instance();
    ControllerScene* scene = ControllerScene::Instance();
    gameObject()->SetActive(true);
    // A new showing: its form, and whether it still owes the match's coins.
    endGameForm_ = isEndGame;
    leaving_ = false;
    // Only set here, never cleared: the mid-match form leaves the flag as it is, and _Hide clears
    // it when it pays.
    if (isEndGame) payoutPending_ = true;
    ShowTitle(isEndGame, isWin);

    SetLabel(labelRank, "#" + std::to_string(gm->rankPlayer));
    SetLabel(labelBitEarned, Text("lbl_earn") + " " + std::to_string(gm->bitEarned));
    // The no-video button claims what it pays: the coins as earned.
    SetLabel(labelNoAds, Text("lbl_claim") + " " + std::to_string(gm->bitEarned));
    // Uses the same factors as Reward, so the buttons promise what is paid: 40 coins earned show
    // as 40, 120 and 200 on the three buttons.
    SetLabel(labelAds3x, Text("lbl_claim") + " " + std::to_string(SatMul(gm->bitEarned, 3)));
    SetLabel(labelAds5x, Text("lbl_claim") + " " + std::to_string(SatMul(gm->bitEarned, 5)));
    checkAdActive();

    AudioManager* audio = AudioManager::Instance();
    if (isEndGame) {
        ArenaDirector::Instance()->SetActiveObstacle(false);
        if (animator) animator->Play("resultendShow");
        if (scene->parentDisplayGyro) scene->parentDisplayGyro->gameObject()->SetActive(true);
        if (audio) audio->PLaySfx(isWin ? AudioManager::SFX_CLIP::WIN : AudioManager::SFX_CLIP::LOSE);
        GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "Rank Player",
                                           std::to_string(gm->rankPlayer));
        SDKController::SendAnalyticEvent("Complete Lose", "Level PLayer", gm->rankPlayer);
    } else {
        if (animator) animator->Play("resultShow");
        if (scene->parentDisplayGyro) scene->parentDisplayGyro->gameObject()->SetActive(false);
    }

    co_await eng::NextFixedStep{};

    SetActive(endGameUI, isEndGame);
    // Asked after the fixed step, so a match that ended during the wait gets no Skip button.
    SetActive(skipButton, !isEndGame && MatchRunning());
    RefreshSaveReplay();
    SetBit(profile->Bit());
    SetCrystal(profile->Crystal());
    SetXpGained();
    // Added in the end form only. A player who was knocked out sees the mid-match form first and
    // would otherwise be credited twice for one match.
    if (isEndGame) GameManagerCalls::AddXpPlayer(gm->xpGained);
    if (gm->isLevelUp) gm->isLevelUp = false;
    if (!isEndGame) co_return;

    co_await eng::WaitSeconds{1.0};
    if (AdsManager* ads = AdsFacade()) ads->ShowInterstitial();
    GameAnalytics::NewDesignEvent("Interstitial Show", isWin ? 1.0 : 0.0);
    SDKController::SendAnalyticEvent("Interstitial Show", "IsWin", isWin);
}

// The three conditions exclude each other, so exactly one title is up; isWin has no effect in the
// mid-match form.
void UIResult::ShowTitle(bool isEndGame, bool isWin) {
    SetActive(titleWin, isEndGame && isWin);
    SetActive(titleLose, isEndGame && !isWin);
    SetActive(titleKnockedOut, !isEndGame);
}

bool UIResult::CanLeave() const { return gameObject()->activeInHierarchy() && endGameForm_ && !leaving_; }

void UIResult::Hide(bool isPlayAgain) {
    if (!CanLeave()) return;
    if (!MatchState::Instance()) return;
    // Set before the sequence starts, because the payout comes half a second later and a second
    // press in that time must already be refused by CanLeave.
    leaving_ = true;
    hideSequence_ = GameManagerCalls::StartSequence(_Hide(isPlayAgain));
}

// Both paths pay after half a second and switch the screen off after a full one. Play again clears
// the arena and opens matchmaking right after paying; the way home changes the menu first and
// clears the arena one fixed step later.
eng::Sequence UIResult::_Hide(bool isPlayAgain) {
    MatchState* gm = MatchState::Instance();
    ProfileProperties* profile = ProfileProperties::Instance();
    // Play again keeps this screen up until matchmaking replaces it: no frame without a screen.
    if (animator && !isPlayAgain) animator->Play("resultHide");
    co_await eng::WaitSeconds{0.5};

    if (payoutPending_) {
        // Cleared before paying so that one match is paid once. bitEarned is read only now, after
        // Reward may have multiplied it: a balance of 100 with 40 earned and a 3x video becomes
        // 220.
        payoutPending_ = false;
        profile->SetBit(SatAdd(profile->Bit(), gm->bitEarned));  // saves and updates the balance labels
    }
    UIManager* ui = UIManager::Instance();
    if (isPlayAgain) {
        if (auto* audio = AudioManager::Instance()) audio->PlayBGM(0);
        GameManagerCalls::CleanArena();  // before the next match spawns its gyros
        if (ui && ui->uiHome) ui->uiHome->PlayAgain();
        if (animator) animator->Play("resultHide");  // fades over the matchmaking screen
        co_await eng::WaitSeconds{0.5};
        gameObject()->SetActive(false);
        co_return;
    }
    co_await eng::WaitSeconds{0.5};

    if (auto* audio = AudioManager::Instance()) audio->PlayBGM(0);
    gameObject()->SetActive(false);
    if (ui) ui->ChangeMenu(UIManager::MENU_STATE::HOME, false, false);
    // Going home without having watched a video raises the next offer from 3x to 5x. Play again
    // has returned above, so it leaves the offer unchanged.
    if (!isAdsClicked && !isTripleCoinAds) isTripleCoinAds = true;

    co_await eng::NextFixedStep{};
    GameManagerCalls::CleanArena();
}

bool UIResult::ReturnFromRateUs() {
    if (!gameObject()->activeInHierarchy() || leaving_) return false;
    // Nothing restarts: the labels, the bar and the offers stay as they are. Only the form is
    // made sure of, since the match is over whatever form was up.
    if (endGameForm_) SetActive(endGameUI, true);
    SetActive(skipButton, false);
    return true;
}

// ---- Labels ---------------------------------------------------------------------------------

void UIResult::SetBit(int bit) { SetLabel(labelBit, std::to_string(bit)); }
void UIResult::SetCrystal(int crystal) { SetLabel(labelCrystal, std::to_string(crystal)); }

void UIResult::SetXpGained() {
    MatchState* gm = MatchState::Instance();
    SetLabel(labelXpGained, "+" + std::to_string(gm ? gm->xpGained : 0));
}

void UIResult::SetKillCount(int kill) { SetLabel(labelKillCount, Text("lbl_kill") + ": " + std::to_string(kill)); }

// An empty name clears the label, so the killer from an earlier showing does not stay on screen.
void UIResult::SetKillBy(const std::string& name) {
    if (name.empty())
        SetLabel(labelKilledBy, "");
    else
        SetLabel(labelKilledBy, Text("lbl_killed_by") + ": \n<color=red>" + name + "</color>");
}

void UIResult::SetLeaderboardName(int rank, const std::string& name, bool isPlayer, glm::u8vec4 c) {
    // The frames set the number of rows. The name list may be shorter: such a row still gets its
    // frame, just no text.
    if (rank < 0 || rank >= static_cast<int>(leaderboardFrame.size())) return;
    eng::UiImage* frame = leaderboardFrame[static_cast<size_t>(rank)];
    eng::UiText* label = rank < static_cast<int>(leaderboardNames.size()) ? leaderboardNames[static_cast<size_t>(rank)]
                                                                           : nullptr;
    if (name.empty()) {
        SetActive(frame, false);
        return;
    }
    SetActive(frame, true);
    SetLabel(label, name);
    // Bytes become the 0 to 1 range of UI colours, so 255 turns into 1.0. The player's row swaps
    // the two colours, a coloured frame with dark text, which makes it stand out from the others.
    const glm::vec4 color = glm::vec4(c) / 255.0f;
    const glm::vec4 translucentBlack(0.0f, 0.0f, 0.0f, 125.0f / 255.0f);
    if (frame) frame->color = isPlayer ? color : translucentBlack;
    if (label) label->color = isPlayer ? translucentBlack : color;
}

void UIResult::SetCurrentPlayerLevel(int level) { SetLabel(labelCurrentLevel, std::to_string(level)); }
void UIResult::SetNextPlayerLevel(int level) { SetLabel(labelNextLevel, std::to_string(level)); }

// ---- Offers and ways out --------------------------------------------------------------------

void UIResult::checkAdActive() {
    // A new showing starts with no video watched; _Hide reads this flag to choose the next offer.
    isAdsClicked = false;
    AdsManager* ads = AdsFacade();
    const bool ready = ads && ads->IsRewardedVideoReady();
    // At most one of the two buttons is up, and neither while no rewarded video is ready.
    SetActive(adsButton3x, ready && !isTripleCoinAds);
    SetActive(adsButton5x, ready && isTripleCoinAds);
}

void UIResult::Ads() {
    Click(AudioManager::SFX_CLIP::BUTTON_YES);
    Vibrate();
    AdsManager* ads = AdsFacade();
    // Tested again at the press, since the video's readiness and the screen's state may have
    // changed after the button was shown. The click and vibration above come even when the press
    // is refused.
    if (!ads || !ads->IsRewardedVideoReady() || !CanLeave()) return;
    MatchState* gm = MatchState::Instance();
    const char* name = isTripleCoinAds ? "Click Watch Rewarded Ads Triple Coin" : "Click Watch Rewarded Ads Double Coin";
    const int offered = SatMul(gm->bitEarned, isTripleCoinAds ? 5 : 3);
    GameAnalytics::NewDesignEvent(name, offered);
    SDKController::SendAnalyticEvent(name, "BitEarned", offered);
    // The video may end after this screen is gone, so the callback holds a reference it can check
    // and calls Reward only if the screen still exists.
    eng::Ref<UIResult> self(this);
    ads->ShowRewardedVideo(
        [self] {
            if (UIResult* r = self.Get()) r->Reward();
        },
        nullptr);
}

void UIResult::Reward() {
    // A reward that arrives after this showing was left (or before the match was over) would
    // multiply coins that are already paid or not yet settled.
    if (!CanLeave()) {
        Tarvo::LogWarning("UIResult: a rewarded video ended after the result screen was left; no coins multiplied");
        return;
    }
    MatchState* gm = MatchState::Instance();
    // Keeps _Hide from raising the offer to 5x after a watched video. Together with the reset
    // below, a 5x video is followed by a 3x offer.
    isAdsClicked = true;
    // Remembered because the flag is reset below, while the event name still depends on the offer
    // that was taken.
    const bool tripled = isTripleCoinAds;
    if (tripled) {
        gm->bitEarned = SatMul(gm->bitEarned, 5);
        isTripleCoinAds = false;
    } else {
        gm->bitEarned = SatMul(gm->bitEarned, 3);
    }
    // Must come after the multiplication, since the hide sequence pays whatever bitEarned holds.
    Hide(false);
    const char* name = tripled ? "Success Watch Rewarded Ads Triple Coin" : "Success Watch Rewarded Ads Double Coin";
    GameAnalytics::NewDesignEvent(name, gm->bitEarned);
    SDKController::SendAnalyticEvent(name, "BitEarned", gm->bitEarned);
}

void UIResult::NoThanks() {
    Vibrate();
    Hide(false);
}

// Takes the same route as No thanks, so the coins are paid as earned before the next match begins.
void UIResult::Retry() {
    Vibrate();
    Hide(true);
}

void UIResult::SkipBattle() {
    Vibrate();
    // Checked once more, since the match may have ended between the last Update and this press.
    // The skip is only requested here; this screen does not end the match itself.
    if (MatchRunning()) RequestMatchEvent(MatchEvent::Skip);
}

// Offered while the match just finished is among the last ones kept and not yet kept for good.
void UIResult::RefreshSaveReplay() {
    if (!saveReplayButton) return;
    const ReplayShelf* shelf = eng::GetService<ReplayShelf>();
    const bool offer = endGameForm_ && shelf && shelf->last();
    SetActive(saveReplayButton, offer);
    if (!offer) return;
    // After saving, the button stays visible but cannot be pressed, and its caption tells that the
    // replay is kept.
    saveReplayButton->interactable = !shelf->lastSaved();
    if (eng::UiText* caption = ScreenStyle::CaptionOf(saveReplayButton))
        caption->SetText(Text(shelf->lastSaved() ? "RESULT_REPLAY_SAVED" : "RESULT_SAVE_REPLAY"));
}

void UIResult::SaveReplay() {
    Click(AudioManager::SFX_CLIP::BUTTON_YES);
    ReplayShelf* shelf = eng::GetService<ReplayShelf>();
    // Nothing is saved without a last match or when it is already kept, so repeated presses do not
    // store it twice.
    if (!shelf || !shelf->last() || shelf->lastSaved()) return;
    const bool saved = shelf->SaveLast("");
    // Comes before the failure text, because the refresh writes the normal caption and would
    // otherwise replace that message.
    RefreshSaveReplay();
    // A failed save says so on the button, and the player can try again.
    if (!saved)
        if (eng::UiText* caption = ScreenStyle::CaptionOf(saveReplayButton)) caption->SetText(Text("RESULT_REPLAY_NOT_SAVED"));
}

void UIResult::PlayCoinSound() { Click(AudioManager::SFX_CLIP::COIN); }
