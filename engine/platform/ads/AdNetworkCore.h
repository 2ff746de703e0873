#pragma once
// Shared internals of the local ad network and its ads (engine use only).
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Random.h"
#include "engine/platform/ads/AdDispatcher.h"
#include "engine/platform/ads/AdTypes.h"

namespace eng {

class BannerAd;
class FullScreenAd;

struct AdNetworkCore {
    AdNetworkCore(const AdNetworkSettings& s, AdDispatcher::TimeSource time)
        : settings(s), random(s.seed), dispatcher(s.manualDelivery, std::move(time)) {}

    // Draws the outcome of one load request: none on success, else the error.
    bool DrawLoad(AdError& error, AdCreative& creative);

    // Adds `handler` to an ad's `handlers` under the lock (the delivery thread reads them).
    template <class Handler>
    void AddHandler(std::vector<Handler>& handlers, Handler handler) {
        std::lock_guard lock(mutex);
        handlers.push_back(std::move(handler));
    }

    const AdNetworkSettings settings;
    std::mutex mutex;  // guards everything below and the state of every ad
    Random random;
    std::weak_ptr<FullScreenAd> showing;
    std::vector<std::weak_ptr<BannerAd>> banners;
    int loadsRequested = 0;
    AdDispatcher dispatcher;  // last: stopped and destroyed first
};

}  // namespace eng
