#include "game/app/HeadlessRunner.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/app/GameSession.h"
#include "game/app/MatchDriver.h"
#include "game/core/GameManager.h"
#include "game/data/UserData.h"
#include "game/replay/DataHash.h"
#include "game/replay/MatchTape.h"
#include "game/replay/ReplayShelf.h"

namespace {

bool WriteFile(const std::filesystem::path& file, const std::string& bytes, std::string& error) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) error = "cannot write " + file.string();
    return static_cast<bool>(out);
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
    if (!game.RunUntilHome()) {
        out.error = "the game did not reach the home screen";
        return out;
    }
    GameManager& gm = *game.gm();
    if (options.level) {
        // The starting level is written as it is stored: no level-up, no rate-us offer.
        gm.userData->levelPlayer = *options.level;
        gm.userData->currentXpPoint = 0;
        gm.userData->Save();
        gm.SetDifficult();
    }
    for (int m = 1; m <= options.matches; ++m) {
        nlohmann::ordered_json line;
        MatchDriver driver(game, options.maxFramesPerMatch);
        if (!driver.Play(line, out.error)) {
            out.error = "match " + std::to_string(m) + ": " + out.error;
            return out;
        }
        line["match"] = m;
        // The match's replay carries the line it printed.
        if (!game.replays().SetLastReport(line)) {
            out.error = "match " + std::to_string(m) + ": " +
                        (game.replays().error().empty() ? "no replay was recorded" : game.replays().error());
            return out;
        }
        report << line.dump() << '\n';
        report.flush();
        out.matchesPlayed = m;
    }
    if (options.recordFile && game.replays().last() &&
        !WriteFile(*options.recordFile, game.replays().last()->Encode(), out.error))
        return out;
    return out;
}

HeadlessRunResult RunReplayHeadless(const Replay& replay, const std::string& dataDir, std::ostream& report,
                                    int maxFramesPerMatch) {
    HeadlessRunResult out;
    if (std::string why = Replay::Incompatible(replay, GameSession::GameVersion(), DataHash(dataDir)); !why.empty()) {
        out.error = std::move(why);
        return out;
    }
    GameSessionOptions o;
    o.dataDir = dataDir;
    o.headless = true;
    o.uiSystem = false;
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
    line["match"] = replay.report.is_object() && replay.report.contains("match") ? replay.report["match"] : nlohmann::ordered_json(1);
    // Same key order as the recorded line.
    nlohmann::ordered_json ordered;
    ordered["match"] = line["match"];
    for (auto& [k, v] : line.items())
        if (k != "match") ordered[k] = v;
    report << ordered.dump() << '\n';
    report.flush();
    out.matchesPlayed = 1;
    if (game.tape().diverged())
        out.error = "the replay no longer plays as recorded: the match went otherwise from frame " +
                    std::to_string(game.tape().divergedAt()) + " (" +
                    std::to_string(game.tape().divergedAt() / 30) + " s in)";
    else if (!game.tape().finished()) out.error = "the match ended before the replay did (frame " + std::to_string(game.tape().frameIndex()) + " of " + std::to_string(replay.frames.size()) + ")";
    else if (replay.report.is_object() && replay.report != ordered)
        out.error = "the replay no longer plays as recorded: it printed\n" + replay.report.dump() + "\nwhen recorded";
    return out;
}
