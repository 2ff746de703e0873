#pragma once
// The notice that the player's progress could not be saved: a banner in the lower half of the
// screen, over every other screen. It comes once when saves start failing (for kSeconds) and not
// again until a save has succeeded; the stored settings' writer reports the outcome of every write.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiFwd.h"

class SaveNotice : public eng::Component {
public:
    static constexpr double kSeconds = 6.0;

    eng::GameObject* banner = nullptr;  // setting: hidden until a save fails
    eng::UiText* labelReason = nullptr; // setting: the reason, as the system gave it

    void Update() override;
    bool visible() const;
    int timesShown() const { return timesShown_; }

    // Builds the (hidden) banner under `canvas` and returns its component.
    static SaveNotice* Create(eng::Transform& canvas);

    // The last part of a write error, the one a person can act on ("Read-only file system").
    static std::string ShortReason(const std::string& error);

private:
    bool armed_ = true;      // no notice since the last successful save
    double shownSince_ = 0.0;
    int timesShown_ = 0;
};
