#include "engine/app/web/BrowserMainLoop.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/platform/Log.h"

namespace eng::web {
namespace {

void Frame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if ((*frame)()) return;
    emscripten_cancel_main_loop();
    Log::Info("the game has stopped");
}

}  // namespace

void RunAnimationFrames(std::function<bool()> frame) {
    // Kept for the page's lifetime: the loop calls it long after this function has left.
    auto* kept = new std::function<bool()>(std::move(frame));
    // 0 frames per second: requestAnimationFrame. 1: unwind the stack without running the
    // destructors of the caller's objects, which the loop keeps using.
    emscripten_set_main_loop_arg(Frame, kept, 0, 1);
    std::abort();  // not reached
}

}  // namespace eng::web
