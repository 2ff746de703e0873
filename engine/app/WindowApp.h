#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/app/FramePacer.h"

struct SDL_Window;

namespace eng {

class Engine;
class GLRenderer;
class Haptics;
class SdlInput;
class WindowAppMode;

struct WindowOptions {
    std::string title;  // the application's name, given by it
    int width = 540;   // portrait, like the phones the game is made for
    int height = 960;
    bool resizable = true;
    bool fullscreen = false;
    bool visible = true;  // false: a hidden window (screenshots, tests); frames stay offscreen
    bool vsync = false;   // pacing is ours; vsync would round frame times to the display's
};

// The desktop application around an Engine: an SDL window with an OpenGL 3.3
// core context, the GL renderer, SDL events fed to eng::Input, the app's
// pause/resume and quit, and frame pacing at the engine's target frame rate.
//
// Open() registers in the engine: Renderer (a GLRenderer), and, when the
// engine has none yet, Input, Haptics (gamepad rumble) and UrlOpener (the
// system browser). Construct the Engine first and destroy this first.
class WindowApp {
public:
    explicit WindowApp(Engine& engine);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // False, with an error line, when there is no display (for a visible window) or no GL 3.3.
    bool Open(const WindowOptions& options = {});
    // Frees the GL objects, the context and the window (also done by the destructor).
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    // Runs paced frames until the engine is asked to quit (window closed,
    // SDL_QUIT, game code), or `maxFrames` frames / `maxSeconds` seconds have
    // run (0: no limit). Returns the number of frames run.
    uint64_t Run(uint64_t maxFrames = 0, double maxSeconds = 0.0);
    // One frame: events, engine.RunFrame(measured time), wait for the next
    // frame's deadline. While minimized or in the background it runs no frame.
    // False once the engine has been asked to quit.
    // `waitAfter` false skips that wait (the last frame of a run), as does a quit.
    bool Step(bool waitAfter = true);
    // Events only (input, lifecycle); Step calls it.
    void PumpEvents();

    // Also tells the engine's WindowMode service's onChanged when the mode changes.
    void SetFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    bool suspended() const { return minimized_ || background_; }

    GLRenderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    FrameStats frameStats() const;
    FramePacer& pacer() { return pacer_; }

    // Whether a window can be opened here (SDL video starts); `why` gets the reason if not.
    // Without a display SDL falls back to its offscreen driver: enough for hidden windows
    // (screenshots, rendered tests), not for a visible one, so `forScreen` asks for a real display.
    static bool VideoAvailable(std::string* why = nullptr, bool forScreen = false);

private:
    void UpdatePause();
    void StartGamepads();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    GLRenderer* renderer_ = nullptr;
    Haptics* haptics_ = nullptr;
    WindowAppMode* mode_ = nullptr;  // the engine's WindowMode service, while open
    std::unique_ptr<SdlInput> input_;
    FramePacer pacer_;
    bool fullscreen_ = false;
    glm::ivec2 windowedSize_{0};  // the size before fullscreen, restored after it
    bool minimized_ = false, focusLost_ = false, background_ = false;
    bool videoStarted_ = false;
    bool gamepadsStarted_ = false, gamepadsLookedFor_ = false;  // after the first frame is shown
    int visibilityListener_ = 0;  // the page's visibility (web build)
};

}  // namespace eng
