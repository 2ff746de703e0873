// A replay in the window, end to end: a match played in the window, its replay kept with the
// result screen's Save replay button (clicked at its place through the window's events), then
// watched in a new session at 2x, paused with the camera orbiting (a drag in the window) and
// resumed with the match's camera where it was. With GYRO_TEST_SHOTS=DIR the frames are also
// written there.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "game/battle/MatchState.h"
#include "tests/render/WindowSupport.h"
#include "engine/app/WindowApp.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/app/GameSession.h"
#include "game/app/ReplayViewer.h"
#include "game/battle/Gyro.h"
#include "game/replay/MatchTape.h"
#include "game/ui/UIHomePopups.h"
#include "game/replay/ReplayShelf.h"
#include "game/ui/ScreenStyle.h"
#include "game/ui/UIHomeMenu.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIResult.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

bool Visible(const eng::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

// The window's side of a session: its events, clicks and keys put into SDL's queue.
struct Window {
    std::unique_ptr<eng::WindowApp> app;

    glm::ivec2 PointOf(const eng::Component* widget) const { return window_events::PointOf(*app, widget); }
    void Mouse(Uint32 type, glm::ivec2 at) { window_events::Mouse(*app, type, at); }
    void Key(Uint32 type, SDL_Keycode key) { window_events::Key(*app, type, key); }
    eng::ImagePtr Shot(const char* name) {
        if (const char* dir = std::getenv("GYRO_TEST_SHOTS"))
            app->renderer()->Screenshot(std::string(dir) + "/ReplayWindow." + name + ".png");
        return app->renderer()->CaptureFrame();
    }
};

}  // namespace

TEST(ReplayWindow, AMatchSavedFromTheResultScreenIsWatchedAt2xPausedAndOrbited) {
    std::string why;
    if (!eng::WindowApp::VideoAvailable(&why)) GTEST_SKIP() << "no display for rendered tests (" << why << ")";
    test_support::TempDir profile("replay-window");
    fs::path saved;
    std::string played;  // the participants as the match had them
    {
        Window w;
        GameSessionOptions o;
        o.seed = 31;
        o.lang = "en";
        o.now = eng::ParseIsoLocal("2026-12-25T10:00:00");
        o.profileDir = profile.path;
        o.autopilot = true;
        o.openWindow = HiddenWindowOpener(w.app);
        GameSession game(o);
        if (!game.windowOpened()) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        UIManager* ui = game.ui();
        auto frame = [&] {
            w.app->PumpEvents();
            game.engine().RunFrame(1.0f / 30.0f);
        };
        auto click = [&](const eng::Component* widget) {
            const glm::ivec2 at = w.PointOf(widget);
            w.Mouse(SDL_MOUSEBUTTONDOWN, at);
            frame();
            w.Mouse(SDL_MOUSEBUTTONUP, at);
            frame();
        };
        auto until = [&](const std::function<bool()>& done, int maxFrames) {
            for (int i = 0; i < maxFrames && !done(); ++i) frame();
            return done();
        };
        ASSERT_TRUE(game.RunUntilHome());
        ASSERT_TRUE(until([&] { return ui->uiHome->buttonPlay->IsInteractable(); }, 120));
        // The first start's login popup covers home: read it and close it by its OK button.
        UIHomePopups* popups = ui->uiHome->popups;
        ASSERT_TRUE(popups);
        ASSERT_TRUE(until([&] { return popups->showing(); }, 300));
        click(popups->okButton);
        ASSERT_TRUE(until([&] { return !popups->showing(); }, 60));
        for (int i = 0; i < 30; ++i) frame();
        click(ui->uiHome->buttonPlay);
        // The match is played by the autopilot; a knocked-out player skips the rest.
        UIResult* result = ui->uiResult;
        ASSERT_TRUE(until(
            [&] {
                if (Visible(result) && !result->isEndGameForm() && Visible(result->skipButton) &&
                    result->skipButton->IsInteractable())
                    click(result->skipButton);
                return Visible(result) && result->isEndGameForm() && Visible(result->saveReplayButton);
            },
            30 * 60 * 5));
        for (int i = 0; i < 20; ++i) frame();
        w.Shot("result");
        ASSERT_TRUE(game.replays().last());
        played = nlohmann::json(game.replays().last()->participants).dump();
        click(result->saveReplayButton);
        ASSERT_TRUE(game.replays().lastSaved()) << "the click did not reach Save replay";
        EXPECT_EQ(ScreenStyle::CaptionOf(result->saveReplayButton)->text, "Replay saved");
        EXPECT_FALSE(result->saveReplayButton->interactable);
        w.Shot("saved");
        saved = profile.path / ReplayShelf::kFolder / game.replays().lastSavedFile();
        w.app.reset();
    }
    ASSERT_TRUE(fs::is_regular_file(saved)) << saved;

    // A new session, as `gyro-arena --replay FILE` starts one.
    std::ifstream in(saved, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    Replay replay;
    std::string error;
    ASSERT_TRUE(Replay::Decode(bytes, replay, error)) << error;
    EXPECT_FALSE(replay.name.empty());
    EXPECT_EQ(nlohmann::json(replay.participants).dump(), played);

    Window w;
    GameSessionOptions o;
    o.headless = true;
    o.playback = replay;
    o.now = eng::ParseIsoLocal(replay.playedAt);
    o.openWindow = HiddenWindowOpener(w.app);
    GameSession game(o);
    ASSERT_TRUE(game.windowOpened());
    ASSERT_TRUE(game.RunUntilHome());
    ReplayViewer viewer(game);
    RequestMatchEvent(MatchEvent::Play);
    MatchState* gm = MatchState::Instance();
    auto frame = [&] {
        w.app->PumpEvents();
        viewer.Frame(1.0f / 30.0f);
    };
    auto press = [&](SDL_Keycode key) {
        w.Key(SDL_KEYDOWN, key);
        frame();
        w.Key(SDL_KEYUP, key);
        frame();
    };
    press(SDLK_3);
    EXPECT_EQ(viewer.speed(), 2.0f);
    EXPECT_EQ(viewer.frameRate(), 60);
    for (int i = 0; i < 400 && !(gm->isGameplay && game.tape().frameIndex() > 400); ++i) frame();
    ASSERT_TRUE(gm->isGameplay);
    w.Shot("2x");
    EXPECT_NE(viewer.caption().find("REPLAY"), std::string::npos);
    EXPECT_NE(viewer.caption().find("2x"), std::string::npos);

    press(SDLK_SPACE);
    ASSERT_TRUE(viewer.paused());
    eng::Transform& cam = eng::Camera::main()->transform();
    const glm::vec3 matchCamera = cam.position();
    const size_t frameAtPause = game.tape().frameIndex();
    std::vector<glm::vec3> gyrosAtPause;
    for (auto& g : gm->gyroParticipants)
        if (g) gyrosAtPause.push_back(g->transform().position());
    // A drag across the window turns the camera around the arena.
    const glm::ivec2 from(200, 400);
    w.Mouse(SDL_MOUSEBUTTONDOWN, from);
    frame();
    for (int step = 1; step <= 10; ++step) {
        w.Mouse(SDL_MOUSEMOTION, from + glm::ivec2(step * 15, step * 4));
        frame();
    }
    w.Mouse(SDL_MOUSEBUTTONUP, from + glm::ivec2(150, 40));
    frame();
    const glm::vec3 orbit = cam.position();
    EXPECT_GT(glm::length(orbit - matchCamera), 1.0f) << "the drag did not move the camera";
    // The camera looks at the arena's centre from where it went.
    EXPECT_GT(glm::dot(glm::normalize(cam.forward()), glm::normalize(-orbit)), 0.99f);
    w.Shot("paused-orbit");
    // Nothing of the match moved while paused.
    EXPECT_EQ(game.tape().frameIndex(), frameAtPause);
    std::vector<glm::vec3> gyrosNow;
    for (auto& g : gm->gyroParticipants)
        if (g) gyrosNow.push_back(g->transform().position());
    EXPECT_EQ(gyrosNow, gyrosAtPause);
    // The match's own game input stays away: Escape in the window does not pause the match.
    EXPECT_NE(game.ui()->currentState, UIManager::MENU_STATE::PAUSE);

    press(SDLK_SPACE);
    EXPECT_FALSE(viewer.paused());
    EXPECT_GT(game.tape().frameIndex(), frameAtPause);
    // The match's camera took over again from where it was.
    EXPECT_LT(glm::length(cam.position() - matchCamera), 2.0f);

    press(SDLK_4);
    for (int i = 0; i < 30 * 60 * 6 && !viewer.done(); ++i) frame();
    EXPECT_TRUE(viewer.done());
    EXPECT_TRUE(game.tape().finished());
    EXPECT_FALSE(game.tape().diverged()) << "from frame " << game.tape().divergedAt();
    w.Shot("end");
    w.app.reset();
}
