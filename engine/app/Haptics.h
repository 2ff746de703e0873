#pragma once
#include <functional>

namespace eng {

// Device vibration. The window app plugs in gamepad rumble when a gamepad is
// connected; without one a request is an information line in the log (the
// desktop has no vibrator). Keeps the last request for tests.
class Haptics {
public:
    // Returns true when a device took the request.
    using Rumble = std::function<bool(int milliseconds)>;

    virtual ~Haptics() = default;
    virtual void Vibrate(int milliseconds);
    void SetRumble(Rumble rumble) { rumble_ = std::move(rumble); }

    int requestCount() const { return requests_; }
    int lastMilliseconds() const { return lastMs_; }

    static Haptics* Get();  // the running engine's, or null

private:
    Rumble rumble_;
    int requests_ = 0;
    int lastMs_ = 0;
};

}  // namespace eng
