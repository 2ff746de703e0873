#include "game/app/HeadlessRunner.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/Gyro.h"
#include "game/core/GameManager.h"
#include "game/data/DatabaseManager.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIRateUs.h"
#include "game/ui/UIResult.h"

namespace {

using MENU_STATE = UIManager::MENU_STATE;

bool Visible(const eng::GameObject* go) { return go && go->activeInHierarchy(); }

std::vector<double> Rounded(const std::vector<float>& values) {
    std::vector<double> out;
    out.reserve(values.size());
    for (float v : values) out.push_back(std::round(v * 1000.0) / 1000.0);
    return out;
}

bool Clickable(const eng::UiButton* b) { return b && b->gameObject()->activeInHierarchy() && b->IsInteractable(); }

// One match from the home screen's Play to the home screen with the coins paid.
class MatchDriver {
public:
    MatchDriver(GameSession& game, int maxFrames) : game_(game), maxFrames_(maxFrames) {}

    // False, with the reason, when the match did not come back home in time.
    bool Play(nlohmann::ordered_json& line, std::string& error) {
        GameManager& gm = *game_.gm();
        UIManager& ui = *game_.ui();
        const int levelBefore = gm.LevelPlayer();
        const uint64_t startFrame = eng::Time::frameCount();
        const double startTime = eng::Time::time();
        ui.uiHome->buttonPlay->Click();

        int kills = 0;
        bool ended = false;
        int frames = 0;
        uint64_t endFrame = 0;
        double endTime = 0.0;
        for (; frames < maxFrames_; ++frames) {
            game_.engine().RunFrame();
            if (Gyro* player = gm.GetGyroByType(GyroType::Player)) kills = player->killed;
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
            if (!ended) {
                ended = true;
                endFrame = eng::Time::frameCount();
                endTime = eng::Time::time();
                line["match"] = 0;
                line["level"] = levelBefore;
                line["gyro"] = gm.GyroIdEquipped();
                line["participants"] = gm.totalParticipant;
                line["rank"] = gm.rankPlayer;
                line["kills"] = kills;
                line["bitEarned"] = gm.bitEarned;
                line["xpGained"] = gm.xpGained;
                line["clashGaps"] = Rounded(gm.clashLog.NonBossGaps());
                line["clashSpins"] = Rounded(gm.clashLog.NonBossSpins());
            }
            // Leave once the experience has been added and the bar has had its time.
            if (eng::Time::frameCount() - endFrame > 90 && !result->isLeaving() && Clickable(result->noThanksButton))
                result->noThanksButton->Click();
            if (result->isLeaving()) break;
        }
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
                return atHome && !Visible(ui.result) && !ui.uiResult->payoutPending() && Visible(ui.home) &&
                       Clickable(ui.uiHome->buttonPlay);
            },
            300);
        if (!home) {
            error = "the result screen did not return to the home screen";
            return false;
        }
        line["frames"] = endFrame - startFrame;
        line["gameSeconds"] = std::round((endTime - startTime) * 1000.0) / 1000.0;
        line["levelAfter"] = gm.LevelPlayer();
        line["bitAfter"] = gm.Bit();
        return true;
    }

private:
    GameSession& game_;
    int maxFrames_;
};

void PlayMatches(GameSession& game, const HeadlessRunOptions& options, std::ostream& report, HeadlessRunResult& out) {
    if (const auto& problems = game.bootstrap().dataProblems(); !problems.empty()) {
        out.error = "the game data cannot be played: " + problems.front();
        if (problems.size() > 1) out.error += " (and " + std::to_string(problems.size() - 1) + " more, see the log)";
        return;
    }
    if (!game.RunUntilHome()) {
        out.error = "the game did not reach the home screen";
        return;
    }
    GameManager& gm = *game.gm();
    if (options.level) {
        // The starting level is written as it is stored: no level-up, no rate-us offer.
        gm.userData->levelPlayer = *options.level;
        gm.userData->currentXpPoint = 0;
        gm.userData->Save();
        gm.SetDifficult();
    }
    for (const std::string* id : {&options.gyro, &options.rivalGyro}) {
        auto* db = DatabaseManager::Instance();
        if (!id->empty() && (!db || !db->GetPGyroByID(*id))) {
            out.error = "no gyro " + *id + " in the gyro table";
            return;
        }
    }
    if (!options.gyro.empty()) {
        // Written as stored, like the level: a balance run equips what it measures.
        auto& owned = gm.userData->gyroCollected;
        if (std::find(owned.begin(), owned.end(), options.gyro) == owned.end()) owned.push_back(options.gyro);
        gm.userData->gyroIdEquipped = options.gyro;
        gm.userData->Save();
    }
    gm.rivalGyroId = options.rivalGyro;
    gm.rivalCount = options.rivals;
    for (int m = 1; m <= options.matches; ++m) {
        nlohmann::ordered_json line;
        MatchDriver driver(game, options.maxFramesPerMatch);
        if (!driver.Play(line, out.error)) {
            out.error = "match " + std::to_string(m) + ": " + out.error;
            return;
        }
        line["match"] = m;
        // A line reports progress that is stored: wait for the write before it goes out.
        eng::SettingsStore& store = game.bootstrap().settings();
        if (!store.Flush()) {
            out.saveError = store.SaveError().value_or("the stored settings could not be written");
            return;
        }
        report << line.dump() << '\n';
        report.flush();
        out.matchesPlayed = m;
    }
}

}  // namespace

HeadlessRunResult RunHeadlessMatches(const HeadlessRunOptions& options, std::ostream& report) {
    HeadlessRunResult out;
    GameSessionOptions o;
    o.dataDir = options.dataDir;
    o.profileDir = options.profileDir;
    o.lang = options.lang;
    o.seed = options.seed;
    o.now = options.now;
    o.headless = true;
    o.uiSystem = false;
    o.autopilot = true;
    o.realTimeSound = options.sound;
    GameSession game(o);
    PlayMatches(game, options, report, out);
    // Whatever the run changed must be on disk too: wait for the last write and check it.
    eng::SettingsStore& store = game.bootstrap().settings();
    if (!out.saveError && !store.Flush())
        out.saveError = store.SaveError().value_or("the stored settings could not be written");
    return out;
}
