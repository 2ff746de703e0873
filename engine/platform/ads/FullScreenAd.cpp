/*
 * Takes one ad from loaded through showing to closed or destroyed, under the core's mutex. Show
 * claims the core's single showing slot and posts the reward and auto-close tasks; Close and
 * Destroy free the slot and can cancel the reward. Notifications go through the dispatcher and run
 * without the lock, so a handler may call the ad again.
 */
#include "engine/platform/ads/FullScreenAd.h"

#include <algorithm>

#include "engine/platform/ads/AdNetworkCore.h"

namespace eng {

FullScreenAd::FullScreenAd(std::shared_ptr<AdNetworkCore> core, AdFormat format, std::string unitId,
                           AdCreative creative)
    : core_(std::move(core)), format_(format), unitId_(std::move(unitId)), creative_(std::move(creative)) {}

void FullScreenAd::AddClosedHandler(Handler h) { core_->AddHandler(closedHandlers_, std::move(h)); }

void FullScreenAd::AddFailedToShowHandler(ErrorHandler h) { core_->AddHandler(failedHandlers_, std::move(h)); }

bool FullScreenAd::CanShowAd() const {
    std::lock_guard lock(core_->mutex);
    return state_ == State::Loaded;
}

// A rewarded ad shown this way still reaches its reward and marks it delivered; there is just no
// handler to call.
void FullScreenAd::Show() { Show(nullptr); }

void FullScreenAd::Show(RewardHandler onEarned) {
    std::string why;
    {
        std::lock_guard lock(core_->mutex);
        // Null when the slot is free or its ad no longer exists. Testing and claiming the slot
        // under one lock keeps two ads from both taking it.
        auto other = core_->showing.lock();
        if (state_ != State::Loaded) {
            why = state_ == State::Destroyed ? "the ad was destroyed" : "the ad was already shown";
        } else if (other) {
            why = "another full-screen ad is on screen";
        } else {
            state_ = State::Showing;
            core_->showing = weak_from_this();
            if (format_ == AdFormat::Rewarded) {
                onEarned_ = std::move(onEarned);
                // The reward task, SecondsLeft, RewardReached and Close all compare against this
                // one moment: shown at 100 with 5 seconds to play, it is 105.
                rewardAt_ = core_->dispatcher.Now() + core_->settings.rewardSeconds;
            }
        }
    }
    if (!why.empty()) return FailToShow(why);

    auto self = shared_from_this();
    if (format_ == AdFormat::Rewarded) {
        double rewardAt;
        {
            std::lock_guard lock(core_->mutex);
            rewardAt = rewardAt_;
        }
        core_->dispatcher.PostAt(rewardAt, [self] {
            RewardHandler handler;
            {
                std::lock_guard lock(self->core_->mutex);
                // An early Close or a Destroy cancels the reward. The delivered flag is set before
                // the handler runs, so the reward is given at most once.
                if (self->rewardCancelled_ || self->rewardDelivered_) return;
                self->rewardDelivered_ = true;
                handler = self->onEarned_;
            }
            if (handler) handler(AdReward{});
        });
    }
    if (core_->settings.autoCloseSeconds > 0.0) {
        // If the player has closed the ad by then, Close finds it no longer showing and does
        // nothing.
        core_->dispatcher.Post(core_->settings.autoCloseSeconds, [self] { self->Close(); });
    }
}

void FullScreenAd::FailToShow(const std::string& why) {
    auto self = shared_from_this();
    core_->dispatcher.Post(0.0, [self, why] {
        std::vector<ErrorHandler> handlers;
        {
            std::lock_guard lock(self->core_->mutex);
            // Read when the task runs, so a handler added shortly after the failed Show can still
            // hear of it.
            handlers = self->failedHandlers_;
        }
        for (auto& h : handlers) h(AdError{AdError::CannotShow, why});
    });
}

void FullScreenAd::Destroy() {
    std::lock_guard lock(core_->mutex);
    // Another ad may hold the slot, so it is cleared only if it is this ad's. No closed
    // notification follows a Destroy.
    if (core_->showing.lock().get() == this) core_->showing.reset();
    state_ = State::Destroyed;
    rewardCancelled_ = true;
}

bool FullScreenAd::IsShowing() const {
    std::lock_guard lock(core_->mutex);
    return state_ == State::Showing;
}

double FullScreenAd::SecondsLeft() const {
    std::lock_guard lock(core_->mutex);
    if (format_ != AdFormat::Rewarded || state_ != State::Showing) return 0.0;
    return std::max(0.0, rewardAt_ - core_->dispatcher.Now());
}

bool FullScreenAd::RewardReached() const {
    std::lock_guard lock(core_->mutex);
    // Delivery keeps this true after the ad has closed. While it is showing the clock alone
    // decides, even if the reward task is still waiting in the queue.
    return format_ == AdFormat::Rewarded && (rewardDelivered_ || (state_ == State::Showing && core_->dispatcher.Now() >= rewardAt_));
}

void FullScreenAd::Close() {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(core_->mutex);
        if (state_ != State::Showing) return;
        state_ = State::Closed;
        if (core_->showing.lock().get() == this) core_->showing.reset();
        // Closed before the end: no reward. Closed after it: the pending reward task (due
        // earlier) still runs before the closed notification posted below.
        if (format_ == AdFormat::Rewarded && core_->dispatcher.Now() < rewardAt_) rewardCancelled_ = true;
        handlers = closedHandlers_;
    }
    Deliver(std::move(handlers));
}

void FullScreenAd::Deliver(std::vector<Handler> handlers) {
    core_->dispatcher.Post(0.0, [handlers = std::move(handlers)] {
        for (auto& h : handlers) h();
    });
}

}  // namespace eng
