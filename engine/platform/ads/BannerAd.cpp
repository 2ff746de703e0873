/*
 * Tracks one banner's state under the network core's mutex. LoadAd draws the outcome at once and
 * posts its delivery for after the load latency; the posted task stores the content and calls the
 * handlers. Show, Hide and Destroy set flags that IsVisible combines.
 */
#include "engine/platform/ads/BannerAd.h"

#include "engine/platform/ads/AdNetworkCore.h"

namespace eng {

BannerAd::BannerAd(std::shared_ptr<AdNetworkCore> core, std::string unitId, AdSize size, AdPosition position)
    : core_(std::move(core)), unitId_(std::move(unitId)), size_(size), position_(position) {}

void BannerAd::AddLoadedHandler(LoadedHandler h) { core_->AddHandler(loadedHandlers_, std::move(h)); }

void BannerAd::AddLoadFailedHandler(FailedHandler h) { core_->AddHandler(failedHandlers_, std::move(h)); }

void BannerAd::LoadAd() {
    AdError error;
    AdCreative creative;
    bool ok;
    {
        std::lock_guard lock(core_->mutex);
        if (destroyed_) return;
        ok = core_->DrawLoad(error, creative);
    }
    // Keeps the banner alive until the task has run or been dropped; the banner must already be
    // owned by a shared_ptr.
    auto self = shared_from_this();
    core_->dispatcher.Post(core_->settings.loadLatencySeconds, [self, ok, error, creative] {
        std::vector<LoadedHandler> loaded;
        std::vector<FailedHandler> failed;
        {
            std::lock_guard lock(self->core_->mutex);
            // Destroy during the latency silences the result: neither handler list is called.
            if (self->destroyed_) return;
            if (ok) {
                self->loaded_ = true;
                self->creative_ = creative;
                // Copied here and called after the lock is released, because a handler may call
                // this banner's methods, which take the same non-recursive mutex.
                loaded = self->loadedHandlers_;
            } else {
                failed = self->failedHandlers_;
            }
        }
        for (auto& h : loaded) h();
        for (auto& h : failed) h(error);
    });
}

void BannerAd::Show() {
    std::lock_guard lock(core_->mutex);
    shown_ = true;
}

void BannerAd::Hide() {
    std::lock_guard lock(core_->mutex);
    shown_ = false;
}

void BannerAd::Destroy() {
    std::lock_guard lock(core_->mutex);
    destroyed_ = true;
    loaded_ = false;
}

bool BannerAd::IsLoaded() const {
    std::lock_guard lock(core_->mutex);
    return loaded_;
}

bool BannerAd::IsVisible() const {
    std::lock_guard lock(core_->mutex);
    return shown_ && loaded_ && !destroyed_;
}

AdCreative BannerAd::creative() const {
    std::lock_guard lock(core_->mutex);
    return creative_;
}

}  // namespace eng
