#include "GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "engine/app/WindowApp.h"
#include "engine/platform/LocalTime.h"
#include "engine/platform/Log.h"
#include "engine/platform/ProfileLock.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/app/GameSession.h"
#include "game/app/HeadlessRunner.h"
#include "game/app/ReplayViewer.h"
#include "game/app/ScreenTour.h"
#include "game/core/GameInfo.h"
#include "game/replay/MatchTape.h"
#include "game/replay/DataHash.h"

namespace {

// The game's window: the window app's defaults under the game's title.
eng::WindowOptions GameWindow() {
    eng::WindowOptions w;
    w.title = GameTitle();
    return w;
}

// The profile folder: as given, else the user's data folder where SDL's pref path puts it on
// Linux ($XDG_DATA_HOME, else ~/.local/share, then Tarvo/GyroArena).
std::optional<std::filesystem::path> ProfileDir(const GameAppOptions& o) {
    if (!o.profileDir.empty()) return std::filesystem::path(o.profileDir);
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        return std::nullopt;
    return base / "Tarvo" / "GyroArena";
}

// A headless run waits this long for another instance to let go of the profile.
constexpr std::chrono::seconds kHeadlessLockWait{10};

// The profile folder made ready: created when missing, checked to be a folder, and locked for
// this process. False, with the reason on stderr, when the game must not start on it.
bool OpenProfile(const std::filesystem::path& dir, bool headless, std::unique_ptr<eng::ProfileLock>& lock) {
    std::error_code ec;
    const bool isFolder = std::filesystem::is_directory(dir, ec);
    if (!isFolder && std::filesystem::exists(dir, ec)) {
        std::fprintf(stderr, "--profile-dir: %s is not a folder\n", dir.c_str());
        return false;
    }
    if (!isFolder) std::filesystem::create_directories(dir, ec);
    if (!isFolder && ec) {
        std::fprintf(stderr, "--profile-dir: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    std::string error;
    lock = eng::ProfileLock::Acquire(dir, std::chrono::milliseconds(0), error);
    if (!lock && headless && error.find("in use") != std::string::npos) {
        std::fprintf(stderr, "%s; waiting up to %lld s\n", error.c_str(),
                     static_cast<long long>(kHeadlessLockWait.count()));
        lock = eng::ProfileLock::Acquire(dir, kHeadlessLockWait, error);
    }
    if (!lock) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    // The engine log goes to stderr and to a file beside the profile.
    eng::Log::OpenFile((dir / "gyro-arena.log").string());
    return true;
}

// A report file inside the profile folder could replace the profile's own files.
bool ReportInsideProfile(const std::string& report, const std::filesystem::path& profile) {
    std::error_code ec;
    const std::filesystem::path r = std::filesystem::weakly_canonical(report, ec);
    const std::filesystem::path p = std::filesystem::weakly_canonical(profile, ec);
    auto [pEnd, rIt] = std::mismatch(p.begin(), p.end(), r.begin(), r.end());
    return pEnd == p.end() && !p.empty();
}

bool ParseNow(const GameAppOptions& o, GameSessionOptions& s) {
    if (o.now.empty()) return true;
    s.now = eng::ParseIsoLocal(o.now);
    if (!s.now) std::fprintf(stderr, "--now: not a local time of the form YYYY-MM-DDTHH:MM:SS: %s\n", o.now.c_str());
    return s.now.has_value();
}

GameSessionOptions SessionOptions(const GameAppOptions& o) {
    GameSessionOptions s;
    s.dataDir = o.dataDir;
    s.lang = o.lang;
    s.seed = o.seed;
    return s;
}

// The replay in `file`, checked whole and against this game; none, with the reason on stderr.
std::optional<Replay> LoadReplay(const GameAppOptions& o) {
    auto refuse = [&](const std::string& why) {
        std::fprintf(stderr, "replay %s: %s\n", o.replay.c_str(), why.c_str());
        return std::nullopt;
    };
    std::ifstream in(o.replay, std::ios::binary);
    if (!in) return refuse("cannot be opened");
    std::string bytes(Replay::kMaxFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    Replay r;
    std::string error;
    if (!Replay::Decode(bytes, r, error)) return refuse(error);
    if (std::string why = Replay::Incompatible(r, GameSession::GameVersion(), DataHash(o.dataDir)); !why.empty())
        return refuse(why + "; it is not played");
    return r;
}

void PrintPacing(const eng::FrameStats& s) {
    std::printf(
        "{\"frames\":%zu,\"target_ms\":%.3f,\"median_ms\":%.3f,\"mean_ms\":%.3f,\"p99_ms\":%.3f,"
        "\"min_ms\":%.3f,\"max_ms\":%.3f,\"jitter_ms\":%.3f}\n",
        s.intervals, s.targetMs, s.medianMs, s.meanMs, s.p99Ms, s.minMs, s.maxMs, s.jitterMs);
}

// The focus ring on the screen's first control, as the first key press shows it.
// Where --report goes: standard output for "-", else the file, created or emptied; null (with
// the reason on the error output) when the file cannot be opened.
std::ostream* OpenReport(const std::string& report, std::ofstream& file) {
    if (report == "-") return &std::cout;
    file.open(report, std::ios::out | std::ios::trunc);
    if (!file) {
        std::fprintf(stderr, "--report: cannot write %s\n", report.c_str());
        return nullptr;
    }
    return &file;
}

bool ShowFocus(GameSession& game) {
    eng::UiSystem* ui = game.engine().Service<eng::UiSystem>();
    if (!ui) return false;
    ui->navigator().ShowFocus(*ui);
    game.engine().RunFrames(2);  // laid out and drawn with the ring
    return ui->navigator().focusVisible();
}

}  // namespace

int RunGameWindow(const GameAppOptions& o) {
    GameSessionOptions s = SessionOptions(o);
    if (!ParseNow(o, s)) return 1;
    std::unique_ptr<eng::ProfileLock> lock;
    s.profileDir = ProfileDir(o);
    if (s.profileDir && !OpenProfile(*s.profileDir, /*headless=*/false, lock)) return 1;
    std::unique_ptr<eng::WindowApp> app;
    s.headless = false;
    s.loadInFrames = true;  // the loading screen first, then the game loads behind it
    s.openWindow = [&app](eng::Engine& e) {
        app = std::make_unique<eng::WindowApp>(e);
        return app->Open(GameWindow());
    };
    GameSession game(s);
    auto refuseData = [&game] {
        const auto& problems = game.bootstrap().dataProblems();
        if (!problems.empty())
            std::fprintf(stderr, "the game data cannot be played (%zu problem(s), each logged above)\n", problems.size());
        return !problems.empty();
    };
    if (!game.windowOpened()) {
        app.reset();
        return refuseData() ? 1 : 2;
    }
    app->Run(o.frames, o.seconds);
    if (o.pacingReport) PrintPacing(app->frameStats());
    app.reset();  // before the engine goes away
    return refuseData() ? 1 : 0;
}

int RunScreenshot(const GameAppOptions& o) {
    GameSessionOptions s = SessionOptions(o);
    if (!ParseNow(o, s)) return 1;
    // A fresh profile in memory: every screenshot shows the same first-run game.
    if (!o.seed) s.seed = 7;
    s.autopilot = true;
    std::unique_ptr<eng::WindowApp> app;
    s.openWindow = [&app](eng::Engine& e) {
        app = std::make_unique<eng::WindowApp>(e);
        eng::WindowOptions w = GameWindow();
        w.visible = false;
        return app->Open(w);
    };
    GameSession game(s);
    if (!game.windowOpened()) {
        app.reset();
        return 2;
    }
    std::string error;
    int rc = 0;
    if (!ScreenTour::Reach(game, o.screen, error, o.level.value_or(0))) {
        std::fprintf(stderr, "--screen %s: %s\n", o.screen.c_str(), error.c_str());
        rc = 1;
    } else if (o.focus && !ShowFocus(game)) {
        std::fprintf(stderr, "--focus: no control on the %s screen takes the focus\n", o.screen.c_str());
        rc = 1;
    } else if (!app->renderer()->Screenshot(o.screenshot)) {
        rc = 1;
    } else {
        eng::Log::InfoF("screenshot of {} written: {}", o.screen, o.screenshot);
    }
    app.reset();
    return rc;
}

int RunHeadless(const GameAppOptions& o) {
    HeadlessRunOptions h;
    h.matches = o.matches;
    h.level = o.level;
    h.gyro = o.gyro;
    h.rivalGyro = o.rivalGyro;
    h.rivals = o.rivals;
    h.seed = o.seed;
    h.dataDir = o.dataDir;
    h.sound = o.sound;
    std::unique_ptr<eng::ProfileLock> lock;
    if (!o.profileDir.empty()) {
        h.profileDir = o.profileDir;
        if (o.report != "-" && ReportInsideProfile(o.report, *h.profileDir)) {
            std::fprintf(stderr, "--report: %s is inside the profile folder; choose a file elsewhere\n",
                         o.report.c_str());
            return 1;
        }
        if (!OpenProfile(*h.profileDir, /*headless=*/true, lock)) return 1;
    }
    if (!o.lang.empty()) h.lang = o.lang;
    if (!o.record.empty()) h.recordFile = o.record;
    if (!o.now.empty()) {
        h.now = eng::ParseIsoLocal(o.now);
        if (!h.now) {
            std::fprintf(stderr, "--now: not a local time of the form YYYY-MM-DDTHH:MM:SS: %s\n", o.now.c_str());
            return 1;
        }
    }

    std::ofstream file;
    std::ostream* out = OpenReport(o.report, file);
    if (!out) return 1;
    HeadlessRunResult r = RunHeadlessMatches(h, *out);
    int rc = 0;
    if (!r.ok()) {
        std::fprintf(stderr, "headless run stopped after %d match(es): %s\n", r.matchesPlayed, r.error.c_str());
        rc = 1;
    }
    if (r.saveError) {
        std::fprintf(stderr, "profile could not be saved: %s\n", r.saveError->c_str());
        rc = 1;
    }
    // A report that did not reach its file (a full disk, /dev/full) is a failed run.
    out->flush();
    bool reportWritten = static_cast<bool>(*out);
    if (file.is_open()) {
        file.close();
        reportWritten = reportWritten && !file.fail();
    }
    if (!reportWritten) {
        std::fprintf(stderr, "--report: writing %s failed\n", o.report == "-" ? "standard output" : o.report.c_str());
        rc = 1;
    }
    return rc;
}

int RunReplayHeadless(const GameAppOptions& o) {
    std::optional<Replay> replay = LoadReplay(o);
    if (!replay) return 1;
    std::ofstream file;
    std::ostream* out = OpenReport(o.report, file);
    if (!out) return 1;
    HeadlessRunResult r = ::RunReplayHeadless(*replay, o.dataDir, *out);
    if (!r.ok()) {
        std::fprintf(stderr, "replay %s: %s\n", o.replay.c_str(), r.error.c_str());
        return r.matchesPlayed ? 3 : 1;
    }
    return 0;
}

int RunReplayWindow(const GameAppOptions& o) {
    std::optional<Replay> replay = LoadReplay(o);
    if (!replay) return 1;
    bool quit = false;
    {
        GameSessionOptions s = SessionOptions(o);
        // The frame times come from the replay and move the game's clock; nothing is stored.
        s.headless = true;
        s.playback = *replay;
        s.now = eng::ParseIsoLocal(replay->playedAt);
        std::unique_ptr<eng::WindowApp> app;
        s.openWindow = [&app](eng::Engine& e) {
            app = std::make_unique<eng::WindowApp>(e);
            return app->Open(GameWindow());
        };
        GameSession game(s);
        if (!game.windowOpened()) {
            app.reset();
            return 2;
        }
        if (!game.RunUntilHome()) {
            std::fputs("replay: the game did not reach the home screen\n", stderr);
            app.reset();
            return 1;
        }
        eng::Engine& engine = game.engine();
        {
            ReplayViewer viewer(game);
            RequestMatchEvent(MatchEvent::Play);
            eng::FramePacer& pacer = app->pacer();
            pacer.Reset();
            uint64_t frames = 0;
            while (!engine.quitRequested() && !viewer.done()) {
                app->PumpEvents();
                if (engine.quitRequested()) break;
                const float real = pacer.BeginFrame(viewer.frameRate(), engine.time().maximumDeltaTime);
                viewer.Frame(real);
                if (!o.screenshot.empty() && o.frames && ++frames == o.frames) break;
                pacer.WaitForNextFrame(viewer.frameRate());
            }
            if (!o.screenshot.empty()) app->renderer()->Screenshot(o.screenshot);
            if (game.tape().diverged())
                std::fprintf(stderr, "replay %s: the match no longer plays as recorded from frame %zu\n",
                             o.replay.c_str(), game.tape().divergedAt());
        }
        quit = engine.quitRequested() || !o.screenshot.empty();
        app.reset();  // before the engine goes away
    }
    if (quit) return 0;
    // The replay is over: the game itself, at its home screen.
    GameAppOptions home = o;
    home.replay.clear();
    return RunGameWindow(home);
}
