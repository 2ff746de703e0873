#pragma once
// The main loop of the browser build: the page calls the frame at every animation frame.
#include <functional>

namespace eng::web {

// Runs `frame` at each of the browser's animation frames until it returns false, then stops
// the loop. Does not return to the caller: the program lives on in the page's event loop, and
// the caller's objects stay alive.
[[noreturn]] void RunAnimationFrames(std::function<bool()> frame);

}  // namespace eng::web
