/*
 * Opens a library through SDL and looks up its functions, leaving failures as text for the caller.
 */
#include "engine/platform/RuntimeLibrary.h"

#include <SDL.h>

namespace eng {

RuntimeLibrary::RuntimeLibrary(const char* file) : file_(file) {
#ifndef __EMSCRIPTEN__
    handle_ = SDL_LoadObject(file);
    if (!handle_) error_ = std::string(file) + " cannot be opened (" + SDL_GetError() + ")";
#endif
}

void* RuntimeLibrary::Find(const char* symbol) {
    if (!handle_) return nullptr;
    void* fn = SDL_LoadFunction(handle_, symbol);
    // Only the first missing symbol is reported.
    if (!fn && error_.empty()) error_ = file_ + " has no " + symbol;
    return fn;
}

}  // namespace eng
