/*
 * Creates banners and full-screen ads on one shared core and reports which are on screen. Load
 * outcomes come from DrawLoad, a seeded random draw, and reach the callbacks later through the
 * dispatcher. Ads own a share of the core, while the core's lists refer to ads weakly, so callers
 * decide how long an ad lives.
 */
#include "engine/platform/ads/LocalAdNetwork.h"

#include <algorithm>
#include <array>

#include "engine/platform/ads/AdNetworkCore.h"

namespace eng {
namespace {

const std::array<AdCreative, 4> kCreatives = {{
    {"Test ad: tap to learn more", "Local Ad Network", 0x2E6FD8},
    {"Test ad: a puzzle a day", "Local Ad Network", 0x2BA84A},
    {"Test ad: race the clock", "Local Ad Network", 0xD8632E},
    {"Test ad: build your city", "Local Ad Network", 0x8A3FD0},
}};

}  // namespace

// The caller holds the core's mutex, which guards the counter and the generator.
bool AdNetworkCore::DrawLoad(AdError& error, AdCreative& creative) {
    ++loadsRequested;
    // All three draws come before either test, so the failure and fill rates do not change how
    // many draws a request makes.
    const float failDraw = random.Value();
    const float fillDraw = random.Value();
    creative = kCreatives[static_cast<size_t>(random.Range(0, static_cast<int>(kCreatives.size())))];
    // With failureRate 0.2 and fillRate 0.5, draws of 0.1 and 0.3 give a network error, 0.6 and
    // 0.7 give no fill, and 0.6 and 0.3 succeed.
    if (failDraw < settings.failureRate) {
        error = {AdError::Network, "network error"};
        return false;
    }
    if (fillDraw >= settings.fillRate) {
        error = {AdError::NoFill, "no fill"};
        return false;
    }
    return true;
}

LocalAdNetwork::LocalAdNetwork(const AdNetworkSettings& settings, AdDispatcher::TimeSource time)
    : core_(std::make_shared<AdNetworkCore>(settings, std::move(time))) {}

// Ads may outlive the network and keep the core alive, so the dispatcher is stopped here and not
// left to the core's destructor.
LocalAdNetwork::~LocalAdNetwork() { core_->dispatcher.Stop(); }

std::shared_ptr<BannerAd> LocalAdNetwork::CreateBanner(const std::string& unitId, AdSize size, AdPosition position) {
    auto banner = std::make_shared<BannerAd>(core_, unitId, size, position);
    std::lock_guard lock(core_->mutex);
    // Entries of banners that are gone are cleared on each creation, so the list does not grow
    // without end.
    std::erase_if(core_->banners, [](const std::weak_ptr<BannerAd>& b) { return b.expired(); });
    core_->banners.push_back(banner);
    return banner;
}

void LocalAdNetwork::LoadInterstitial(const std::string& unitId, LoadCallback callback) {
    LoadFullScreen(AdFormat::Interstitial, unitId, std::move(callback));
}

void LocalAdNetwork::LoadRewarded(const std::string& unitId, LoadCallback callback) {
    LoadFullScreen(AdFormat::Rewarded, unitId, std::move(callback));
}

void LocalAdNetwork::LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback callback) {
    AdError error;
    AdCreative creative;
    bool ok;
    {
        std::lock_guard lock(core_->mutex);
        // An empty id skips DrawLoad, so it is not counted and uses no random draws, yet its error
        // arrives after the same latency.
        ok = unitId.empty() ? (error = {AdError::InvalidRequest, "empty ad unit id"}, false)
                            : core_->DrawLoad(error, creative);
    }
    // The task sits in the core's own dispatcher; a shared pointer in it would keep the core alive
    // for as long as it waits.
    std::weak_ptr<AdNetworkCore> weakCore = core_;
    core_->dispatcher.Post(core_->settings.loadLatencySeconds,
                           [weakCore, format, unitId, ok, error, creative, callback = std::move(callback)] {
                               auto core = weakCore.lock();
                               if (!core || !callback) return;
                               if (ok) {
                                   // The ad is created only at delivery, and it is gone after the
                                   // callback unless the callback keeps the pointer.
                                   callback(std::make_shared<FullScreenAd>(core, format, unitId, creative), std::nullopt);
                               } else {
                                   callback(nullptr, error);
                               }
                           });
}

std::shared_ptr<FullScreenAd> LocalAdNetwork::ShowingAd() const {
    std::lock_guard lock(core_->mutex);
    return core_->showing.lock();
}

std::vector<std::shared_ptr<BannerAd>> LocalAdNetwork::VisibleBanners() const {
    std::vector<std::shared_ptr<BannerAd>> all;
    {
        std::lock_guard lock(core_->mutex);
        for (auto& weak : core_->banners)
            if (auto b = weak.lock()) all.push_back(std::move(b));
    }
    // IsVisible locks the same mutex, so the filter runs after the lock is released; the shared
    // pointers keep the banners alive meanwhile.
    std::erase_if(all, [](const std::shared_ptr<BannerAd>& b) { return !b->IsVisible(); });
    return all;
}

int LocalAdNetwork::DeliverPending() { return core_->dispatcher.DeliverDue(); }
int LocalAdNetwork::PendingCount() const { return core_->dispatcher.PendingCount(); }

int LocalAdNetwork::LoadsRequested() const {
    std::lock_guard lock(core_->mutex);
    return core_->loadsRequested;
}

const AdNetworkSettings& LocalAdNetwork::settings() const { return core_->settings; }

}  // namespace eng
