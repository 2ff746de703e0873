#pragma once
// A small multicast event: subscribers are called in the order they subscribed.
#include <functional>
#include <vector>

template <class... Args>
class GameEvent {
public:
    using Handler = std::function<void(Args...)>;

    int Subscribe(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void Unsubscribe(int id) { std::erase_if(handlers_, [id](const auto& e) { return e.id == id; }); }
    bool HasSubscribers() const { return !handlers_.empty(); }
    void Raise(Args... args) const {
        auto copy = handlers_;  // a handler may unsubscribe
        for (auto& e : copy) e.handler(args...);
    }

private:
    struct Entry {
        int id;
        Handler handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};
