// Gyro Arena: the game's executable (window, headless runner, screenshots, replays).
#include <CLI/CLI.hpp>

#include <cstdio>

#include "CommandLineChecks.h"
#include "GameApp.h"
#include "game/app/ScreenTour.h"
#include "game/core/DataLocation.h"

// Collects the options in one GameAppOptions, settles the language and the data folder, then hands
// over to a single run function whose result becomes the exit code.
int main(int argc, char** argv) {
    CLI::App app{"Gyro Arena: spinning tops fight last-gyro-standing battles in a shrinking arena."};
    app.set_version_flag("--version", GYRO_VERSION);
    GameAppOptions game;
    bool headless = false;
    std::string seed;
    std::string dataOption;
    app.add_option("--data", dataOption, "Folder of the game data (holds DB/)")->check(CLI::ExistingDirectory);
    app.add_option("--profile-dir", game.profileDir, "Folder of the stored settings (the player's profile)");
    app.add_option("--lang", game.lang,
                   "Language code (en, id, pt-BR, vi, ja, ko, th, zh); default: the one chosen in Settings, else the device's");
    app.add_option("--seed", game.seed, "Seed of the random source")->check(cli_checks::Seed());
    app.add_option("--now", game.now, "Start the clock at this local time (YYYY-MM-DDTHH:MM:SS)");
    app.add_flag("--headless", headless, "No window or sound: play matches through the screens with the autopilot");
    // With no upper bound given, the check accepts anything from 1 up; CLI11's own conversion to
    // int then refuses a number that does not fit.
    app.add_option("--matches", game.matches, "Headless: number of matches")->check(cli_checks::WholeNumber(1));
    app.add_option("--level", game.level, "Headless: the player's level before the first match; with --screenshot: the player's level")
        ->check(cli_checks::WholeNumber(1, 999));
    app.add_flag("--sound", game.sound, "Headless: through the sound device, in real time (to hear or record the mix)");
    app.add_option("--gyro", game.gyro, "Headless: equip this gyro variant (e.g. GD003) before the first match");
    app.add_option("--rival-gyro", game.rivalGyro, "Headless: every computer gyro is this variant");
    app.add_option("--rivals", game.rivals, "Headless: computer gyros per match instead of the stage's count")
        ->check(cli_checks::WholeNumber(1, 15));
    app.add_option("--report", game.report, "Headless: JSON lines, one per match, to FILE or - (standard output)");
    app.add_option("--replay", game.replay, "Play a recorded match again (a .gyroreplay file)");
    app.add_option("--record", game.record, "Headless: also write the replay of the last match to FILE");
    std::string screens;
    // The help text and the check below both take their names from ScreenTour, so a new screen
    // appears in the two together.
    for (const std::string& n : ScreenTour::ScreenNames()) screens += (screens.empty() ? "" : ", ") + n;
    app.add_option("--screen", game.screen, "With --screenshot: the game screen to render (" + screens + ")")
        ->check(cli_checks::OneOf(ScreenTour::ScreenNames()));
    // Must be set before CLI11_PARSE, which returns from main on a parse error and prints it
    // through this function.
    app.failure_message(cli_checks::Refusal);
    app.add_option("--screenshot", game.screenshot, "With --screen: render that screen to this PNG file and exit");
    app.add_option("--frames", game.frames, "Stop after N frames");
    app.add_option("--seconds", game.seconds, "Stop after this many seconds (windowed)");
    app.add_flag("--pacing-report", game.pacingReport, "Print frame interval statistics (JSON) when the window closes");
    app.add_flag("--focus", game.focus, "With --screen: show the keyboard focus on the screen's first control");
    CLI11_PARSE(app, argc, argv);
    // Runs after parsing, when game.lang is filled in. An empty code passes through unchanged and
    // still means the default language; an unknown one becomes "en".
    game.lang = cli_checks::ShippedLanguageOrEnglish(game.lang);
    // --data, then GYRO_DATA_DIR, then the installed data beside the binary, then the build's.
    game.dataDir = FindDataDir(dataOption, argv[0]);

    // The order of these tests is the precedence of the modes. --headless comes first, so --screen
    // and --screenshot have no effect beside it.
    if (headless) return game.replay.empty() ? RunHeadless(game) : RunReplayHeadless(game);
    // Tested ahead of the screenshot options because a replay takes --screenshot without --screen:
    // RunReplayWindow saves the picture itself when it stops.
    if (!game.replay.empty()) return RunReplayWindow(game);
    if (!game.screen.empty()) {
        // --screen and --screenshot are only useful as a pair here, so each one alone ends with
        // exit code 1 and a hint instead of opening the game.
        if (game.screenshot.empty()) {
            std::fputs("--screen needs --screenshot FILE\n", stderr);
            return 1;
        }
        return RunScreenshot(game);
    }
    if (!game.screenshot.empty()) {
        std::fputs("--screenshot needs --screen NAME (the renderer's demo is gyro-render-demo)\n", stderr);
        return 1;
    }
    return RunGameWindow(game);
}
