/*
 * Plays a match by running engine frames one at a time and clicking whatever button the current
 * screen offers. The first loop lasts from Play until the result screen is being left, and a
 * second wait brings the game back to a usable home screen. The report is filled in two parts: the
 * match's figures when the end form first shows, and the level and coins afterwards once home is
 * reached. The home screen has to be up when Play is called.
 */
#include "game/app/MatchDriver.h"

#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/Gyro.h"
#include "game/battle/MatchState.h"
#include "game/data/ProfileProperties.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIResult.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

bool Visible(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

// Asks for what a player would need: the button exists, is showing and accepts input.
bool Clickable(const eng::UiButton* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// Three decimals are enough for the report: 1.23456 becomes 1.235. The result is a double, so the
// JSON does not show the extra digits of a float.
std::vector<double> Rounded(const std::vector<float>& values) {
    std::vector<double> out;
    out.reserve(values.size());
    for (float v : values) out.push_back(std::round(v * 1000.0) / 1000.0);
    return out;
}

}  // namespace

bool MatchDriver::Play(nlohmann::ordered_json& line, std::string& error) {
    ProfileProperties& gm = *ProfileProperties::Instance();
    MatchState& match = *MatchState::Instance();
    UIManager& ui = *game_.ui();
    // Read before the match, since the experience it earns can raise the level.
    const int levelBefore = gm.LevelPlayer();
    // Frames and game time are counted here: a replay sets the engine's clock at Play.
    double gameTime = 0.0;
    ui.uiHome->buttonPlay->Click();

    int kills = 0;
    bool ended = false;
    int frames = 0;
    int endFrame = 0;
    double endTime = 0.0;
    for (; frames < maxFrames_; ++frames) {
        game_.engine().RunFrame();
        gameTime += eng::Time::deltaTime();
        // Copied on every frame that has a player gyro, so the last count survives if the gyro is
        // gone by the time the result shows.
        if (Gyro* player = match.GetGyroByType(GyroType::Player)) kills = player->killed;
        UIResult* result = ui.uiResult;
        if (ui.currentState == MENU_STATE::RATEUS && Visible(ui.rateUs) && Clickable(ui.uiRateUs->noButton)) {
            ui.uiRateUs->noButton->Click();
            continue;
        }
        if (!result || !Visible(result->gameObject())) continue;
        if (!result->isEndGameForm()) {
            // Knocked out early: skip the rest of the battle.
            if (Clickable(result->skipButton)) result->skipButton->Click();
            continue;
        }
        // Runs once, on the first frame with the end form. `frames` starts at 0, so the frame just
        // run is number frames + 1.
        if (!ended) {
            ended = true;
            endFrame = frames + 1;
            endTime = gameTime;
            // Holds the first place in the line for the caller, which knows the real match number.
            line["match"] = 0;
            line["level"] = levelBefore;
            line["gyro"] = gm.GyroIdEquipped();
            line["participants"] = match.totalParticipant;
            line["rank"] = match.rankPlayer;
            line["kills"] = kills;
            line["bitEarned"] = match.bitEarned;
            line["xpGained"] = match.xpGained;
            line["clashGaps"] = Rounded(match.clashLog.NonBossGaps());
            line["clashSpins"] = Rounded(match.clashLog.NonBossSpins());
        }
        // Leave once the experience has been added and the bar has had its time.
        if (frames + 1 - endFrame > 90 && !result->isLeaving() && Clickable(result->noThanksButton))
            result->noThanksButton->Click();
        // Can be reached on the frame of the click itself. With the end form first seen on frame
        // 100, the earliest click is on frame 191.
        if (result->isLeaving()) break;
    }
    // Tests only whether the match ended. If the frame limit comes while the result is still up,
    // the wait below decides.
    if (!ended) {
        error = "the match did not end within " + std::to_string(maxFrames_) + " frames (menu state " +
                std::to_string(static_cast<int>(ui.currentState)) + ")";
        return false;
    }
    // Home again with the coins paid.
    const bool home = game_.RunUntil(
        [&] {
            if (ui.currentState == MENU_STATE::RATEUS && Visible(ui.rateUs) && Clickable(ui.uiRateUs->noButton))
                ui.uiRateUs->noButton->Click();
            // A rate-us offer answered over the home screen leaves the state at RATEUS.
            const bool atHome = ui.currentState == MENU_STATE::HOME ||
                                (ui.currentState == MENU_STATE::RATEUS && !Visible(ui.rateUs));
            // Waiting for the payout matters for the report, because bitAfter is read right after
            // this.
            return atHome && !Visible(ui.result) && !ui.uiResult->payoutPending() && Visible(ui.home) &&
                   Clickable(ui.uiHome->buttonPlay);
        },
        300);
    if (!home) {
        error = "the result screen did not return to the home screen";
        return false;
    }
    // Both figures stop at the end form, so the time spent on the result screen does not count.
    line["frames"] = endFrame;
    line["gameSeconds"] = std::round(endTime * 1000.0) / 1000.0;
    line["levelAfter"] = gm.LevelPlayer();
    line["bitAfter"] = gm.Bit();
    return true;
}


