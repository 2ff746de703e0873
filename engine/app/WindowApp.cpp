#include "engine/app/WindowApp.h"

#include <SDL.h>

#include "engine/app/Haptics.h"
#include "engine/app/Platform.h"
#include "engine/app/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/gl/GLRenderer.h"
#ifdef __EMSCRIPTEN__
#include "engine/app/web/BrowserMainLoop.h"
#include "engine/platform/web/BrowserPage.h"
#endif

namespace eng {

// The WindowMode service of an open window; the engine keeps it after the window closes, then
// it does nothing.
class WindowAppMode : public WindowMode {
public:
    WindowApp* app = nullptr;
    bool fullscreen() const override { return app && app->fullscreen(); }
    void SetFullscreen(bool on) override {
        if (app) app->SetFullscreen(on);
    }
};

WindowApp::WindowApp(Engine& engine) : engine_(engine) {}

WindowApp::~WindowApp() { Close(); }

namespace {
// SDL's stand-ins when there is no display: they open windows nobody can see.
bool OffscreenDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && (SDL_strcmp(d, "offscreen") == 0 || SDL_strcmp(d, "dummy") == 0);
}
}  // namespace

bool WindowApp::VideoAvailable(std::string* why, bool forScreen) {
    bool started = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!started && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (why) *why = SDL_GetError();
        return false;
    }
    bool ok = !(forScreen && OffscreenDriver());
    if (!ok && why) *why = "no display (only SDL's offscreen video driver)";
    if (!started) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ok;
}

bool WindowApp::Open(const WindowOptions& o) {
    if (window_) return true;
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");  // a mouse is not a finger
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");  // the back button reaches the game as AC_BACK
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::ErrorF("window: no display ({})", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    if (o.visible && OffscreenDriver()) {
        Log::Error("window: no display to show a window on");
        Close();
        return false;
    }

#ifdef __EMSCRIPTEN__
    // WebGL 2. The canvas keeps the window's size in pixels; the page scales it to the viewport.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    Uint32 flags = SDL_WINDOW_OPENGL;
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the scene has its own depth buffer offscreen
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                               flags);
    if (!window_) {
        Log::ErrorF("window: cannot create it ({})", SDL_GetError());
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        Log::ErrorF("window: no OpenGL 3.3 core context ({})", SDL_GetError());
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

    auto gl = std::make_unique<GLRenderer>(window_);
    if (!gl->Init()) {
        gl->ReleaseGpu();
        Close();
        return false;
    }
    gl->SetPresentToWindow(o.visible);
    renderer_ = engine_.Provide<Renderer, GLRenderer>(std::move(gl));

    Input* in = engine_.Service<Input>();
    if (!in) in = engine_.Provide<Input, Input>(std::make_unique<Input>());
    input_ = std::make_unique<SdlInput>(*in);
    haptics_ = engine_.Service<Haptics>();
    if (!haptics_) haptics_ = engine_.Provide<Haptics, Haptics>(std::make_unique<Haptics>());
    haptics_->SetRumble([this](int ms) { return input_ && input_->Rumble(ms); });
    if (!engine_.Service<UrlOpener>()) engine_.Provide<UrlOpener, SystemUrlOpener>(std::make_unique<SystemUrlOpener>());
    mode_ = dynamic_cast<WindowAppMode*>(engine_.Service<WindowMode>());
    if (!mode_) mode_ = engine_.Provide<WindowMode, WindowAppMode>(std::make_unique<WindowAppMode>());
    mode_->app = this;

    if (o.fullscreen) SetFullscreen(true);
#ifdef __EMSCRIPTEN__
    // A hidden page draws no frames, so the pause cannot wait for the next one.
    visibilityListener_ = web::AddVisibilityListener([this](bool hidden) {
        background_ = hidden;
        UpdatePause();
    });
#endif
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::InfoF("window: {}x{} pixels{}, video driver {}", w, h, o.visible ? "" : " (hidden)", driver ? driver : "?");
    return true;
}

void WindowApp::Close() {
#ifdef __EMSCRIPTEN__
    if (visibilityListener_) web::RemoveVisibilityListener(visibilityListener_);
    visibilityListener_ = 0;
#endif
    if (haptics_) haptics_->SetRumble(nullptr);
    haptics_ = nullptr;
    if (mode_) mode_->app = nullptr;
    mode_ = nullptr;
    if (context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    if (renderer_) renderer_->ReleaseGpu();  // the engine keeps the renderer; it draws nothing from now on
    renderer_ = nullptr;
    input_.reset();
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (gamepadsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gamepadsStarted_ = gamepadsLookedFor_ = false;
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        videoStarted_ = false;
    }
}

void WindowApp::StartGamepads() {
    gamepadsLookedFor_ = true;  // once: a failure is not tried again every frame
    // Gamepads plugged in already are announced as added: the events that follow open the first.
    gamepadsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!gamepadsStarted_) Log::WarningF("window: gamepads unavailable ({})", SDL_GetError());
}

void WindowApp::SetFullscreen(bool on) {
    if (!window_) return;
    if (on && !fullscreen_) SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::WarningF("window: fullscreen switch failed ({})", SDL_GetError());
        return;
    }
    const bool changed = fullscreen_ != on;
    fullscreen_ = on;
    // Back from fullscreen at the size it had before, also where no window manager restores it.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (!on && windowedSize_.x > 0 && (w != windowedSize_.x || h != windowedSize_.y))
        SDL_SetWindowSize(window_, windowedSize_.x, windowedSize_.y);
    if (changed && mode_ && mode_->onChanged) mode_->onChanged(on);
}

void WindowApp::UpdatePause() {
    engine_.SetApplicationPaused(minimized_ || focusLost_ || background_);
}

void WindowApp::PumpEvents() {
    if (!window_) return;
    // Looked for once the first frame is shown: scanning the devices would only delay it.
    if (!gamepadsLookedFor_ && renderer_ && renderer_->framesRendered() > 0) StartGamepads();
    // The window's size in pixels and points; measured again whenever it changes within the batch,
    // so that the events after a change (and this frame's layout and viewport) use the new one.
    glm::vec2 pixels(1.0f), ppp(1.0f);
    auto measure = [&] {
        int ww = 1, wh = 1, pw = 1, ph = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &pw, &ph);
        pixels = glm::vec2(static_cast<float>(pw), static_cast<float>(ph));
        ppp = glm::vec2(pixels.x / static_cast<float>(std::max(1, ww)), pixels.y / static_cast<float>(std::max(1, wh)));
    };
    measure();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                engine_.RequestQuit();
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                background_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background_ = false;
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: engine_.RequestQuit(); break;
                    case SDL_WINDOWEVENT_MINIMIZED: minimized_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: minimized_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: focusLost_ = true; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost_ = false; break;
                    // A window that takes a new size or is drawn on is on screen, whatever a
                    // fullscreen switch reported before (a lost RESTORED would freeze the game).
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        minimized_ = false;
                        measure();
                        break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                    SetFullscreen(!fullscreen_);
                    measure();
                }
                break;
            default:
                break;
        }
        input_->Handle(e, ppp, pixels);
    }
    input_->UpdateKeyAxes();
    UpdatePause();
}

bool WindowApp::Step(bool waitAfter) {
    if (!window_) return false;
    PumpEvents();
    if (engine_.quitRequested()) return false;
    if (suspended()) {
        // Nothing to draw: idle until the app comes back. (Not SDL_WaitEventTimeout: with no
        // event to fill it leaves SDL's poll sentinel queued, which hides the next pushed event.)
#ifndef __EMSCRIPTEN__
        SDL_Delay(50);
#endif
        pacer_.Reset();
        return true;
    }
    const TimeState& t = engine_.time();
    engine_.RunFrame(pacer_.BeginFrame(t.targetFrameRate, t.maximumDeltaTime));
#ifdef __EMSCRIPTEN__
    (void)waitAfter;
    pacer_.EndFrame();  // the browser's animation frames pace the loop
#else
    // Nothing follows the last frame, nor a frame that asked to quit: no frame time to wait out.
    if (waitAfter && !engine_.quitRequested())
        pacer_.WaitForNextFrame(engine_.time().targetFrameRate);
    else
        pacer_.EndFrame();
#endif
    return !engine_.quitRequested();
}

uint64_t WindowApp::Run(uint64_t maxFrames, double maxSeconds) {
    const uint64_t first = engine_.time().frameCount;
#ifdef __EMSCRIPTEN__
    // The page owns the loop: one step per animation frame, and this never returns.
    (void)maxFrames;
    (void)maxSeconds;
    web::RunAnimationFrames([this] { return Step(); });
#endif
    const Uint64 start = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (window_ && !engine_.quitRequested()) {
        if (maxFrames && engine_.time().frameCount - first >= maxFrames) break;
        if (maxSeconds > 0 && static_cast<double>(SDL_GetPerformanceCounter() - start) / freq >= maxSeconds) break;
        const bool last = maxFrames && engine_.time().frameCount - first + 1 >= maxFrames;
        if (!Step(/*waitAfter=*/!last)) break;
    }
    return engine_.time().frameCount - first;
}

FrameStats WindowApp::frameStats() const { return pacer_.Stats(engine_.time().targetFrameRate); }

}  // namespace eng
