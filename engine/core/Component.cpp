/*
 * Forwards identity queries to the owning game object, turns enable changes into paired OnEnable
 * and OnDisable calls, and ties sequences to the component through the scene's scheduler.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace eng {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Comes before the early return below, so the scene is told even while the object is inactive
    // or not yet awoken.
    if (on && gameObject_) gameObject_->scene().NotePendingMayStart();
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !awoken_) return;
    // enableNotified_ changes before the callback runs, so a nested SetEnabled sees the new state
    // and the calls stay paired.
    if (on && !enableNotified_) {
        enableNotified_ = true;
        OnEnable();
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        OnDisable();
    }
}

SequenceHandle Component::StartSequence(Sequence seq) {
    std::erase_if(sequences_, [](auto& w) { return w.expired(); });
    return gameObject_->scene().sequences().Start(this, std::move(seq));
}

void Component::StopSequence(const SequenceHandle& h) { SequenceScheduler::Stop(h.State()); }

void Component::StopAllSequences() {
    for (auto& w : sequences_)
        if (auto s = w.lock()) SequenceScheduler::Stop(s);
    sequences_.clear();
}

}  // namespace eng
