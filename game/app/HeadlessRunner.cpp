/*
 * Plays matches without a window and reports each as one line of JSON. Both entry points build a
 * GameSession without the UI system, bring it to the home screen and let a MatchDriver play. A
 * normal run first writes the chosen level and gyro into the profile, then for each match files
 * the replay, flushes the settings and prints, in that order. A replay run plays a single match
 * with the recorded seed and clock and compares its line with the recorded one. Failures come back
 * as text in the result, with storage failures kept apart in saveError.
 */
#include "game/app/HeadlessRunner.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/FolderFiles.h"
#include "engine/platform/SettingsStore.h"
#include "game/app/GameSession.h"
#include "game/app/MatchDriver.h"
#include "game/battle/MatchState.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/DatabaseManager.h"
#include "game/data/ProfileProperties.h"
#include "game/data/UserData.h"
#include "game/replay/DataHash.h"
#include "game/replay/MatchTape.h"
#include "game/replay/ReplayShelf.h"

namespace {

// Stops at the first failure and leaves the reason in `out`. Lines already printed stand, and
// matchesPlayed counts exactly those.
void PlayMatches(GameSession& game, const HeadlessRunOptions& options, std::ostream& report, HeadlessRunResult& out) {
    if (const auto& problems = game.bootstrap().dataProblems(); !problems.empty()) {
        out.error = "the game data cannot be played: " + problems.front();
        // Three problems give the first one in full, followed by "(and 2 more, see the log)".
        if (problems.size() > 1) out.error += " (and " + std::to_string(problems.size() - 1) + " more, see the log)";
        return;
    }
    if (!game.RunUntilHome()) {
        out.error = "the game did not reach the home screen";
        return;
    }
    ProfileProperties& gm = *ProfileProperties::Instance();
    if (options.level) {
        // The starting level is written as it is stored: no level-up, no rate-us offer.
        gm.userData->levelPlayer = *options.level;
        gm.userData->currentXpPoint = 0;
        gm.userData->Save();
        GameManagerCalls::SetDifficult();
    }
    // An empty id means no choice and is skipped. Both ids are looked up before the equipped gyro
    // is changed, so an unknown rival leaves it as it was.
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
        // Added only when missing, so repeated runs on one profile do not pile up duplicates.
        if (std::find(owned.begin(), owned.end(), options.gyro) == owned.end()) owned.push_back(options.gyro);
        gm.userData->gyroIdEquipped = options.gyro;
        gm.userData->Save();
    }
    MatchState& match = *MatchState::Instance();
    match.rivalGyroId = options.rivalGyro;
    match.rivalCount = options.rivals;
    for (int m = 1; m <= options.matches; ++m) {
        nlohmann::ordered_json line;
        MatchDriver driver(game, options.maxFramesPerMatch);
        if (!driver.Play(line, out.error)) {
            out.error = "match " + std::to_string(m) + ": " + out.error;
            return;
        }
        // Replaces the 0 that Play put there, and the key keeps its place at the front. It has to
        // happen before SetLastReport, because a later replay run takes the match number from the
        // stored line.
        line["match"] = m;
        // The match's replay carries the line it printed.
        if (!game.replays().SetLastReport(line)) {
            out.error = "match " + std::to_string(m) + ": " +
                        (game.replays().error().empty() ? "no replay was recorded" : game.replays().error());
            return;
        }
        // A line reports progress that is stored: wait for the write before it goes out.
        eng::SettingsStore& store = game.bootstrap().settings();
        // A failed write goes to saveError and leaves error empty, so a caller has to look at
        // both. The match is neither printed nor counted.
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
    o.From(options);
    o.headless = true;
    o.uiSystem = false;
    o.autopilot = true;
    o.realTimeSound = options.sound;
    GameSession game(o);
    PlayMatches(game, options, report, out);
    // Whatever the run changed must be on disk too: wait for the last write and check it.
    eng::SettingsStore& store = game.bootstrap().settings();
    // Also reached when PlayMatches gave up early, as the level or gyro may have been saved by
    // then. After an earlier storage failure the flush is skipped, which keeps the first reason.
    if (!out.saveError && !store.Flush())
        out.saveError = store.SaveError().value_or("the stored settings could not be written");
    // On failure Replace leaves its reason in out.error, which is then wrapped with the path.
    if (out.ok() && options.recordFile && game.replays().last() &&
        !eng::folder_files::Replace(*options.recordFile, game.replays().last()->Encode(), 0644, /*durable=*/true, out.error))
        out.error = "cannot write " + options.recordFile->string() + ": " + out.error;
    return out;
}

HeadlessRunResult RunReplayHeadless(const Replay& replay, const std::string& dataDir, std::ostream& report,
                                    int maxFramesPerMatch) {
    HeadlessRunResult out;
    // Checked before a session is built, so a refused replay costs no start-up and prints nothing.
    if (std::string why = Replay::Incompatible(replay, GameSession::GameVersion(), DataHash(dataDir)); !why.empty()) {
        out.error = std::move(why);
        return out;
    }
    GameSessionOptions o;
    o.dataDir = dataDir;
    o.headless = true;
    o.uiSystem = false;
    // The recorded match steers the player's gyro, so the autopilot stays off.
    o.autopilot = false;
    o.seed = replay.seed;
    o.now = eng::ParseIsoLocal(replay.playedAt);
    o.playback = replay;
    GameSession game(o);
    if (!game.RunUntilHome()) {
        out.error = "the game did not reach the home screen";
        return out;
    }
    nlohmann::ordered_json line;
    MatchDriver driver(game, maxFramesPerMatch);
    if (!driver.Play(line, out.error)) return out;
    // Takes over the recorded match number, so that the seventh match of a run is not reported as
    // different just for being played alone here. Without a recorded number it is 1.
    line["match"] = replay.report.is_object() && replay.report.contains("match") ? replay.report["match"] : nlohmann::ordered_json(1);
    // Same key order as the recorded line.
    nlohmann::ordered_json ordered;
    // Key order matters beyond looks: ordered_json keeps its keys in sequence and compares them
    // that way, so the same values in another order would count as a difference below.
    ordered["match"] = line["match"];
    for (auto& [k, v] : line.items())
        if (k != "match") ordered[k] = v;
    report << ordered.dump() << '\n';
    report.flush();
    out.matchesPlayed = 1;
    // The line is already out, so a failed replay can still be compared by eye. The most telling
    // cause is tested first: a divergence at frame 464 is reported as 15 s in, whole seconds at 30
    // frames each.
    if (game.tape().diverged())
        out.error = "the replay no longer plays as recorded: the match went otherwise from frame " +
                    std::to_string(game.tape().divergedAt()) + " (" +
                    std::to_string(game.tape().divergedAt() / 30) + " s in)";
    else if (!game.tape().finished()) out.error = "the match ended before the replay did (frame " + std::to_string(game.tape().frameIndex()) + " of " + std::to_string(replay.frames.size()) + ")";
    else if (replay.report.is_object() && replay.report != ordered)
        out.error = "the replay no longer plays as recorded: it printed\n" + replay.report.dump() + "\nwhen recorded";
    return out;
}
