// The game in its window, as a player starts it: time from the start of the game to its first
// frame on screen and to the home screen's first interactive frame, then a 10-gyro match (level
// 18 with 9 rivals) at 540 x 960 with the frame rate uncapped: median and 99th percentile frame time, and the
// process's peak memory. Needs a display (xvfb-run); run it alone in its process so that the
// peak memory is the game's:
//     xvfb-run -s "-screen 0 1280x1024x24" env LIBGL_ALWAYS_SOFTWARE=1 gyro_bench --benchmark_filter=BM_Windowed
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>

#include <sys/resource.h>

#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/core/Time.h"
#include "engine/ui/UiButton.h"
#include "game/app/GameSession.h"
#include "game/battle/MatchState.h"
#include "game/core/GameManagerCalls.h"
#include "game/data/ProfileProperties.h"
#include "game/data/UserData.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"

namespace {

double MsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A line of /proc/self/status such as "RssAnon:", in MB; 0 when missing.
double StatusMb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
    return 0.0;
}

void BM_WindowedMatch(benchmark::State& state) {
    std::string why;
    if (!eng::WindowApp::VideoAvailable(&why, true)) {
        state.SkipWithError(("no display: " + why).c_str());
        return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::unique_ptr<eng::WindowApp> app;
        GameSessionOptions o;
        o.headless = false;
        o.seed = 18;
        o.lang = "en";
        o.autopilot = true;  // steers the player's gyro once the match runs
        double openStartMs = 0, openMs = 0;
        o.openWindow = [&](eng::Engine& e) {
            openStartMs = MsSince(t0);
            app = std::make_unique<eng::WindowApp>(e);
            const bool opened = app->Open();
            // Measured at full resolution: the game's own drop to a lower scale on a busy machine
            // would make the figure incomparable with the floor's.
            if (opened && app->renderer()) app->renderer()->PinRenderScale(1.0f);
            openMs = MsSince(t0) - openStartMs;
            return opened;
        };
        auto game = std::make_unique<GameSession>(o);
        if (!game->windowOpened()) {
            state.SkipWithError("the window did not open");
            return;
        }
        app->Step();
        const double firstFrameMs = MsSince(t0);
        UIManager& ui = *game->ui();
        auto homeReady = [&] {
            return ui.currentState == UIManager::MENU_STATE::HOME && ui.home && ui.home->activeInHierarchy() &&
                   ui.uiHome->buttonPlay && ui.uiHome->buttonPlay->IsInteractable();
        };
        int guard = 0;
        while (!homeReady() && guard++ < 3000) app->Step();
        const double homeMs = MsSince(t0);

        // A 10-gyro match, frames as fast as they come.
        ProfileProperties& gm = *ProfileProperties::Instance();
        MatchState& match = *MatchState::Instance();
        gm.userData->levelPlayer = 18;
        gm.userData->currentXpPoint = 0;
        match.rivalCount = 9;  // the stage row has fewer
        GameManagerCalls::SetDifficult();
        eng::Time::SetTargetFrameRate(0);
        ui.uiHome->buttonPlay->Click();
        guard = 0;
        while (!match.isGameplay && guard++ < 20000) app->Step();
        app->pacer().ClearStats();
        int frames = 0;
        double triangles = 0.0;
        const int maxFrames = static_cast<int>(state.range(0));
        while (frames < maxFrames && match.isGameplay && !(ui.uiResult && ui.result->activeInHierarchy() &&
                                                        ui.uiResult->isEndGameForm())) {
            app->Step();
            triangles += app->renderer()->lastFrame().triangles;
            ++frames;
        }
        const eng::FrameStats stats = app->frameStats();
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["first_frame_ms"] = firstFrameMs;
        state.counters["home_ms"] = homeMs;
        state.counters["before_window_ms"] = openStartMs;  // engine, services, data
        state.counters["window_open_ms"] = openMs;         // SDL video, the GL context, the renderer
        state.counters["participants"] = match.totalParticipant;
        state.counters["match_frames"] = frames;
        state.counters["frame_median_ms"] = stats.medianMs;
        state.counters["frame_p99_ms"] = stats.p99Ms;
        state.counters["triangles"] = frames ? triangles / frames : 0.0;
        state.counters["render_scale"] = app->renderer()->renderScale();
        state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        // Now, in the match: the process's own memory, and mapped files (the GL driver's libraries).
        state.counters["rss_anon_mb"] = StatusMb("RssAnon:");
        state.counters["rss_file_mb"] = StatusMb("RssFile:");
        app.reset();  // before the engine goes away
        game.reset();
    }
}
BENCHMARK(BM_WindowedMatch)->Arg(1800)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
