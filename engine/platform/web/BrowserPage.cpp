#include "engine/platform/web/BrowserPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <map>
#include <string>

namespace eng::web {
namespace {

struct Listeners {
    std::map<int, VisibilityListener> byId;
    int next = 1;
    bool registered = false;
};

Listeners& State() {
    static Listeners listeners;
    return listeners;
}

void Notify(bool hidden) {
    // A copy: a listener may remove itself.
    auto copy = State().byId;
    for (auto& [id, listener] : copy) listener(hidden);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Notify(e->hidden != 0);
    return EM_FALSE;
}

}  // namespace

// Also called by the page on "pagehide", which a closing tab may send without a visibility change.
extern "C" EMSCRIPTEN_KEEPALIVE void gyro_page_hidden() { Notify(true); }

int AddVisibilityListener(VisibilityListener listener) {
    Listeners& s = State();
    if (!s.registered) {
        // Beside SDL's own handler, which only queues window events for the next frame: a
        // hidden page may run no frame before it is frozen.
        emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
        s.registered = true;
    }
    int id = s.next++;
    s.byId[id] = std::move(listener);
    return id;
}

void RemoveVisibilityListener(int id) { State().byId.erase(id); }

void PersistStorage() {
    MAIN_THREAD_ASYNC_EM_ASM({
        if (Module["gyroPersist"]) Module["gyroPersist"]();
    });
}

void ConsoleLine(int level, std::string_view line) {
    const int flags = EM_LOG_CONSOLE | (level >= 2 ? EM_LOG_ERROR : level == 1 ? EM_LOG_WARN : 0);
    emscripten_log(flags, "%.*s", static_cast<int>(line.size()), line.data());
}

}  // namespace eng::web
