#pragma once
// A small multicast event: subscribers are called in the order they subscribed, over a copy of
// the list, so a handler may unsubscribe. The engine's listener list under the game's names.
#include <utility>

#include "engine/ui/UiEvent.h"

template <class... Args>
class GameEvent {
public:
    using Handler = typename eng::UiEvent<Args...>::Listener;

    int Subscribe(Handler h) { return event_.AddListener(std::move(h)); }
    void Unsubscribe(int id) { event_.RemoveListener(id); }
    bool HasSubscribers() const { return event_.listenerCount() > 0; }
    void Raise(Args... args) const { event_.Invoke(args...); }

private:
    eng::UiEvent<Args...> event_;
};
