// The window application: SDL events to input, lifecycle to pause and quit,
// the services it registers, and the frame interval statistics.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/app/FramePacer.h"
#include "engine/app/Haptics.h"
#include "engine/app/Platform.h"
#include "engine/app/SdlInput.h"
#include "engine/app/WindowApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"

using namespace eng;

namespace {

// Checks how SDL events become game input, how frame intervals are summarised, and how the window
// application runs its engine. The input tests build events by hand and pass them straight to
// SdlInput with a fixed scale and pixel size, so they need no display. The pacer test records
// invented intervals. The window tests share a fixture that opens a hidden window and skips itself
// where no display or OpenGL context exists. There, events go through SDL's own queue, and the
// results are read back from the engine, its services and a probe component.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// Positions are in window points, as SDL reports the mouse, so SdlInput has to scale them to
// pixels. The default id stands for an ordinary mouse; passing SDL_TOUCH_MOUSEID marks the event
// as one SDL made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the mouse's points, so they
// scale by the full pixel size. The id ties the down, motion and up events of one finger together.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

const glm::vec2 kPpp{2.0f, 2.0f};          // a high-density window: two pixels per point
// At two pixels per point this is a window of 540 x 960 points.
const glm::vec2 kPixels{1080.0f, 1920.0f};

}  // namespace

// Handle records the keys; the axes are read after UpdateKeyAxes, so that call follows each group
// of key events. Keys of one axis add up: Left gives -1, Left with D gives 0, and letting go of
// Left leaves D's +1.
TEST(SdlInputTest, KeysFeedKeyStatesAndTheKeyAxes) {
    Input input;
    SdlInput sdl(input);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_w), kPpp, kPixels);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_LEFT), kPpp, kPixels);
    sdl.UpdateKeyAxes();
    EXPECT_TRUE(input.GetKeyDown(Key::W));
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1.0f);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_d), kPpp, kPixels);  // left and right together cancel
    sdl.UpdateKeyAxes();
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0.0f);
    sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_w), kPpp, kPixels);
    sdl.Handle(KeyEvent(SDL_KEYUP, SDLK_LEFT), kPpp, kPixels);
    sdl.UpdateKeyAxes();
    EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.0f);
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1.0f);

    struct { SDL_Keycode sdl; Key key; } table[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Back}, {SDLK_F11, Key::F11}, {SDLK_KP_ENTER, Key::Enter},
        {SDLK_RETURN, Key::Enter},  {SDLK_UP, Key::Up},        {SDLK_s, Key::S},     {SDLK_2, Key::Number2},
    };
    // Two SDL keys may share one game key, as Return and the keypad's Enter do. A key outside the
    // mapping gives an empty optional, not a default key.
    for (auto& row : table) EXPECT_EQ(SdlInput::MapKey(row.sdl), row.key) << row.sdl;
    EXPECT_FALSE(SdlInput::MapKey(SDLK_q).has_value());

    Engine engine;
    // Ends the input frame of the keys above, so the back button is pressed in a frame of its own.
    // EndFrame takes an engine, which is why one is built here.
    input.EndFrame(engine);
    sdl.Handle(KeyEvent(SDL_KEYDOWN, SDLK_AC_BACK), kPpp, kPixels);
    EXPECT_TRUE(input.BackPressed()) << "the Android back button goes back";
}

// Keys and the stick stand in for a held on-screen joystick; a held pointer (a drag) wins.
TEST(SdlInputTest, KeysAndStickCountAsAHeldJoystickUnlessThePointerIsDown) {
    struct Case {
        const char* what;
        SDL_Keycode key;   // held, or 0
        glm::vec2 stick;   // raw stick, before the dead zone
        bool pointer;      // primary pointer held, the on-screen joystick at `drag`
        glm::vec2 drag;
        // Expected results: whether input reports a held joystick, and the horizontal axis after
        // the sources have been weighed against each other.
        bool held;
        float horizontal;
    };
    const Case cases[] = {
        {"nothing", 0, {0, 0}, false, {0, 0}, false, 0.0f},
        {"a steering key", SDLK_LEFT, {0, 0}, false, {0, 0}, true, -1.0f},
        {"a key that does not steer", SDLK_p, {0, 0}, false, {0, 0}, false, 0.0f},
        {"the stick in its dead zone", 0, {0.15f, 0}, false, {0, 0}, false, 0.0f},
        {"the stick out of it", 0, {0.6f, 0}, false, {0, 0}, true, 0.5f},
        {"a drag over a key", SDLK_d, {0, 0}, true, {-0.4f, 0}, true, -0.4f},
        {"a drag at rest over the stick", 0, {1.0f, 0}, true, {0, 0}, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input input;
        SdlInput sdl(input);
        if (c.key) sdl.Handle(KeyEvent(SDL_KEYDOWN, c.key), kPpp, kPixels);
        sdl.UpdateKeyAxes();
        // The dead zone is applied before the value reaches Input, as the raw stick would count
        // otherwise. A raw 0.15 becomes 0 and so does not hold the joystick, while 0.6 becomes 0.5
        // and does.
        const glm::vec2 stick = SdlInput::ApplyDeadZone(c.stick, SdlInput::kDeadZone);
        input.SetAxisSource("Horizontal", Input::kGamepadSource, stick.x);
        // The mouse press makes the pointer held, and the axis value is set by hand in place of an
        // on-screen joystick. The pointer being down decides, not the size of the drag: in the
        // last case a drag of 0 beats a stick pushed fully to 1.
        if (c.pointer) {
            sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), kPpp, kPixels);
            input.SetAxisSource("Horizontal", "joystick", c.drag.x);
        }
        EXPECT_EQ(input.joystickHeld(), c.held);
        EXPECT_NEAR(input.GetAxis("Horizontal"), c.horizontal, 1e-5f);
    }
}

TEST(SdlInputTest, MouseAndFirstFingerAreThePointerInWindowPixels) {
    Input input;
    SdlInput sdl(input);
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kPpp, kPixels);
    EXPECT_TRUE(input.pointerDown());
    // Points times the scale: (10, 20) at two pixels per point is pixel (20, 40).
    EXPECT_EQ(input.pointerPosition(), glm::vec2(20, 40));
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONUP, 15, 25), kPpp, kPixels);
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 50));

    // The mouse copy SDL makes of a touch is dropped; the touch itself counts once.
    sdl.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), kPpp, kPixels);
    EXPECT_FALSE(input.pointerHeld());
    sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f), kPpp, kPixels);
    EXPECT_TRUE(input.pointerHeld());
    // Fractions times the pixel size: 0.5 * 1080 = 540 and 0.25 * 1920 = 480. The points scale
    // plays no part for fingers.
    EXPECT_EQ(input.pointerPosition(), glm::vec2(540, 480));
    // While finger 7 is down, finger 8 neither moves the pointer nor, when lifted, releases it.
    sdl.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kPpp, kPixels);    // a second finger
    sdl.Handle(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), kPpp, kPixels);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(540, 480));
    sdl.Handle(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f), kPpp, kPixels);
    EXPECT_TRUE(input.pointerHeld());
    sdl.Handle(Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), kPpp, kPixels);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(270, 960));
    sdl.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), kPpp, kPixels);
    EXPECT_FALSE(input.pointerHeld());

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    // The whole-step field stays 0, so a delta of 1.5 can come only from the precise one.
    wheel.wheel.preciseY = 1.5f;
    sdl.Handle(wheel, kPpp, kPixels);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // Two-byte UTF-8 characters at both ends show that the text arrives byte for byte.
    SDL_strlcpy(text.text.text, "\xC3\xA9t\xC3\xA9", sizeof text.text.text);
    sdl.Handle(text, kPpp, kPixels);
    EXPECT_FLOAT_EQ(input.wheelDelta(), 1.5f);
    EXPECT_EQ(input.textInput(), "\xC3\xA9t\xC3\xA9");
}

// The zone works on the stick's length, not on each axis. Lengths up to 0.2 give zero and the rest
// is stretched to start from 0: (0.6 - 0.2) / (1 - 0.2) = 0.5. A corner of (1, 1) is longer than
// 1, so it is cut to length 1 with its direction kept, about 0.707 on each axis.
TEST(SdlInputTest, StickDeadZone) {
    struct { glm::vec2 raw, expected; } table[] = {
        {{0.1f, 0.1f}, {0, 0}},   {{0.2f, 0.0f}, {0, 0}},         {{0.6f, 0.0f}, {0.5f, 0}},
        {{1.0f, 0.0f}, {1, 0}},   {{0.0f, -1.0f}, {0, -1}},       {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},
    };
    for (auto& row : table) {
        glm::vec2 v = SdlInput::ApplyDeadZone(row.raw, 0.2f);
        EXPECT_NEAR(v.x, row.expected.x, 1e-5f) << row.raw.x << "," << row.raw.y;
        EXPECT_NEAR(v.y, row.expected.y, 1e-5f) << row.raw.x << "," << row.raw.y;
    }
}

TEST(FramePacerTest, StatisticsOfTheMeasuredIntervals) {
    FramePacer pacer;
    // Record takes seconds and the statistics are in milliseconds. The one slow frame of 100 pulls
    // the mean to 230 / 5 = 46, while the median stays at 33.
    for (double ms : {30.0, 34.0, 33.0, 33.0, 100.0}) pacer.Record(ms / 1000.0);
    FrameStats s = pacer.Stats(30);
    EXPECT_EQ(s.intervals, 5u);
    EXPECT_NEAR(s.targetMs, 33.333, 1e-3);
    EXPECT_NEAR(s.medianMs, 33.0, 1e-9);
    EXPECT_NEAR(s.p99Ms, 100.0, 1e-9);
    EXPECT_NEAR(s.meanMs, 46.0, 1e-9);
    EXPECT_NEAR(s.minMs, 30.0, 1e-9);
    EXPECT_NEAR(s.maxMs, 100.0, 1e-9);
    // Jitter is the standard deviation over all five intervals: the squared distances from 46 sum
    // to 3654, and the root of 3654 / 5 is about 27.03. Dividing by four instead would give about
    // 30.2 and fail.
    EXPECT_NEAR(s.jitterMs, 27.04, 0.01);
    // Sorted, the six values are 30, 33, 33, 34, 40, 100, so the median is (33 + 34) / 2.
    pacer.Record(0.040);
    EXPECT_NEAR(pacer.Stats(30).medianMs, 33.5, 1e-9) << "even count: the middle two averaged";

    FramePacer fresh;
    EXPECT_FLOAT_EQ(fresh.BeginFrame(30, 1.0f / 3.0f), 1.0f / 30.0f) << "the first frame counts one interval";
    // With no earlier frame to measure from, the first one adds nothing to the statistics.
    EXPECT_EQ(fresh.Stats(30).intervals, 0u);
}

// ---- With a display

namespace {
// Keeps each pause call in order, so a test also notices a repeated or a missing one.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};
}  // namespace

class WindowAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!WindowApp::VideoAvailable(&why)) GTEST_SKIP() << "no display (" << why << ")";
        // Input is provided before the application exists, so that a test can check that Open
        // keeps the game's own instead of replacing it.
        input = engine.Provide<Input, Input>(std::make_unique<Input>());
        app = std::make_unique<WindowApp>(engine);
        WindowOptions o;
        o.visible = false;
        if (!app->Open(o)) GTEST_SKIP() << "no OpenGL 3.3 context";
        probe = engine.scene().CreateObject("Probe")->AddComponent<PauseProbe>();
    }
    // SDL copies the event into its queue, so the local may go out of scope. Pumping at once means
    // the application has reacted by the time this returns.
    void Push(Uint32 type, Uint8 windowEvent = 0) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
        app->PumpEvents();
    }
    // The engine is declared before the application, so it is destroyed after it; the application
    // is built on a reference to this engine.
    Engine engine;
    Input* input = nullptr;
    std::unique_ptr<WindowApp> app;
    PauseProbe* probe = nullptr;
};

TEST_F(WindowAppTest, RegistersItsServicesAndKeepsTheGamesInput) {
    EXPECT_EQ(engine.Service<Input>(), input);
    ASSERT_NE(engine.Service<Renderer>(), nullptr);
    EXPECT_FALSE(engine.Service<Renderer>()->headless());
    EXPECT_EQ(engine.Service<Renderer>()->screenWidth(), 540);
    EXPECT_EQ(engine.Service<Renderer>()->screenHeight(), 960);
    EXPECT_NE(engine.Service<Haptics>(), nullptr);
    EXPECT_NE(engine.Service<UrlOpener>(), nullptr);
}

TEST_F(WindowAppTest, FocusMinimizeAndBackgroundPauseTheAppAndResumeIt) {
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_FALSE(app->suspended()) << "a window without focus still draws";
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(engine.applicationPaused());
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));

    Push(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_TRUE(engine.applicationPaused());
    EXPECT_TRUE(app->suspended());
    uint64_t frames = engine.time().frameCount;
    // Step returns true while suspended: the loop is to go on, although no frame ran.
    EXPECT_TRUE(app->Step());
    EXPECT_EQ(engine.time().frameCount, frames) << "no frames while in the background";
    Push(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_FALSE(engine.applicationPaused());

    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(app->suspended());
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(app->suspended());
    // One pause and one resume for each of the three interruptions, with no repeats.
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_TRUE(app->Step());
    EXPECT_EQ(engine.time().frameCount, frames + 1);
}

// A fullscreen switch can report the window minimized and never restored; a window that then
// takes a new size, or is exposed, is on screen and runs frames again.
TEST_F(WindowAppTest, ANewSizeOrExposureAfterAMinimizeRunsFramesAgain) {
    for (Uint8 back : {Uint8(SDL_WINDOWEVENT_SIZE_CHANGED), Uint8(SDL_WINDOWEVENT_EXPOSED)}) {
        Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED);
        // Without this check the next one would pass even if minimizing had suspended nothing.
        ASSERT_TRUE(app->suspended());
        Push(SDL_WINDOWEVENT, back);
        EXPECT_FALSE(app->suspended()) << int(back);
    }
}

TEST_F(WindowAppTest, AVisibleWindowNeedsARealDisplay) {
    std::string why;
    // The second argument asks for a display that can show a window, which is more than the
    // fixture's hidden window needs. Open has to agree with the answer, so the test holds on
    // machines with and without a screen.
    bool screen = WindowApp::VideoAvailable(&why, true);
    Engine other;
    WindowApp visible(other);
    EXPECT_EQ(visible.Open(WindowOptions{}), screen) << why;
    EXPECT_EQ(other.Service<Renderer>() != nullptr, screen) << "nothing registered when it fails";
}

// The renderer stays registered after Close, so game code holding it can go on queueing quads.
// Running a frame still empties that queue, which would otherwise grow with each frame.
TEST_F(WindowAppTest, AfterCloseTheEngineRunsOnWithoutDrawing) {
    Renderer* r = engine.Service<Renderer>();
    app->Close();
    EXPECT_FALSE(app->isOpen());
    DrawQuad2D q;
    q.max = {10, 10};
    r->overlay().quads.push_back(q);
    engine.RunFrame(1.0f / 30.0f);
    EXPECT_TRUE(r->overlay().quads.empty());
    EXPECT_EQ(r->screenWidth(), 540) << "the last size stays";
    EXPECT_EQ(r->CaptureFrame(), nullptr);
    EXPECT_FALSE(app->Step());
}

TEST_F(WindowAppTest, FramesFollowTheWindowSize) {
    SDL_SetWindowSize(app->window(), 600, 800);
    // No events are pumped in between, so the frame itself has to pick up the new size.
    engine.RunFrame(1.0f / 30.0f);
    Renderer* r = engine.Service<Renderer>();
    ASSERT_EQ(r->screenWidth(), 600);
    EXPECT_EQ(r->screenHeight(), 800);
    ImagePtr img = r->CaptureFrame();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width, 600);
    EXPECT_EQ(img->height, 800);
}

TEST_F(WindowAppTest, QuitAndWindowCloseEndTheLoop) {
    EXPECT_EQ(app->Run(3), 3u);
    EXPECT_FALSE(engine.quitRequested());
    Push(SDL_WINDOWEVENT, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(engine.quitRequested());
    EXPECT_EQ(app->Run(100), 0u);

    Engine other;
    WindowApp second(other);
    WindowOptions o;
    o.visible = false;
    ASSERT_TRUE(second.Open(o));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Pushed directly, because Push would pump the fixture's application and the queue is shared
    // by the whole process. Run returning 0 shows that events are read before the first frame.
    SDL_PushEvent(&quit);
    EXPECT_EQ(second.Run(100), 0u);
    EXPECT_TRUE(other.quitRequested());
}

// Frames are paced a frame time apart, but nothing comes after the last frame of a run: the run
// returns as soon as that frame is shown instead of waiting out its frame time.
TEST_F(WindowAppTest, ARunWaitsBetweenItsFramesButNotAfterTheLast) {
    engine.time().targetFrameRate = 1000;  // a deadline to wait for, and a short one
    const uint64_t before = app->pacer().waits();
    EXPECT_EQ(app->Run(3), 3u);
    // The counter runs on across runs, hence the difference: three frames have two gaps, and the
    // single frame afterwards adds none.
    EXPECT_EQ(app->pacer().waits() - before, 2u) << "a wait between frames, none after the last";
    EXPECT_EQ(app->Run(1), 1u);
    EXPECT_EQ(app->pacer().waits() - before, 2u) << "none after a run's only frame";
}

// Scanning for gamepads would only delay the first frame: they are looked for once it is shown.
TEST_F(WindowAppTest, GamepadsAreLookedForOnceTheFirstFrameIsShown) {
    app->PumpEvents();
    // SDL keeps its subsystems per process, so this also relies on nothing else holding the game
    // controllers open.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "not before the first frame";
    EXPECT_EQ(app->Run(1), 1u);
    app->PumpEvents();
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    app->Close();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "and let go of with the window";
}
