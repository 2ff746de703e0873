#pragma once
// The page around the browser build: its visibility, its console and the syncing of the
// persistent storage (IndexedDB behind the folder the page mounts before the game starts).
#include <functional>
#include <string_view>

namespace eng::web {

// Called with true when the page is hidden (another tab, the phone's home screen, closing) and
// with false when it shows again. Calls run at once, also while no frames are drawn.
using VisibilityListener = std::function<void(bool hidden)>;
// Returns an id for RemoveVisibilityListener.
int AddVisibilityListener(VisibilityListener listener);
void RemoveVisibilityListener(int id);

// Copies the persistent folder's files to IndexedDB. Asynchronous; syncs asked for while one
// runs are folded into one more afterwards. Safe from any thread.
void PersistStorage();

// One line to the browser console at its level: 0 info, 1 warning, 2 error.
void ConsoleLine(int level, std::string_view line);

}  // namespace eng::web
