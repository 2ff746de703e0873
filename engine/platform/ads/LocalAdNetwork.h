#pragma once
// A local advertising network that behaves like a mobile ad SDK: requests take a configurable
// latency, some fail (network error) or come back empty (no fill), and every result and
// notification arrives on a callback thread, never on the caller's. Nothing is downloaded:
// the game draws the banner and the full-screen panels itself from what ShowingAd and
// VisibleBanners report.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ads/AdDispatcher.h"
#include "engine/platform/ads/AdTypes.h"
#include "engine/platform/ads/BannerAd.h"
#include "engine/platform/ads/FullScreenAd.h"

namespace eng {

struct AdNetworkCore;

class LocalAdNetwork {
public:
    // Exactly one of the two is set.
    using LoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

    explicit LocalAdNetwork(const AdNetworkSettings& settings = {}, AdDispatcher::TimeSource time = {});
    ~LocalAdNetwork();  // stops the callback thread; undelivered results are dropped
    LocalAdNetwork(const LocalAdNetwork&) = delete;
    LocalAdNetwork& operator=(const LocalAdNetwork&) = delete;

    // All of these may be called from any thread, the callback thread included.
    std::shared_ptr<BannerAd> CreateBanner(const std::string& unitId, AdSize size, AdPosition position);
    void LoadInterstitial(const std::string& unitId, LoadCallback callback);
    void LoadRewarded(const std::string& unitId, LoadCallback callback);

    // What is on screen now, for the game's views.
    std::shared_ptr<FullScreenAd> ShowingAd() const;
    std::vector<std::shared_ptr<BannerAd>> VisibleBanners() const;

    // Manual delivery: runs the callbacks that are due, on a worker thread, and returns when
    // they have run. Returns how many ran; 0 in threaded mode.
    int DeliverPending();
    int PendingCount() const;
    int LoadsRequested() const;
    const AdNetworkSettings& settings() const;

private:
    void LoadFullScreen(AdFormat format, const std::string& unitId, LoadCallback callback);

    std::shared_ptr<AdNetworkCore> core_;
};

}  // namespace eng
