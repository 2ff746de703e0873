#pragma once
// A banner of the local ad network, placed at the top or bottom of the screen. Load results
// arrive on the network's callback thread; the game draws the banner while it is loaded and
// visible (LocalAdNetwork::VisibleBanners). Like a real banner it can be shown before it has
// loaded and appears once it has.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ads/AdTypes.h"

namespace eng {

struct AdNetworkCore;

class BannerAd : public std::enable_shared_from_this<BannerAd> {
public:
    using LoadedHandler = std::function<void()>;
    using FailedHandler = std::function<void(const AdError&)>;

    BannerAd(std::shared_ptr<AdNetworkCore> core, std::string unitId, AdSize size, AdPosition position);

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    void AddLoadedHandler(LoadedHandler h);
    void AddLoadFailedHandler(FailedHandler h);

    // Requests content; a banner already loaded keeps showing its old content until then.
    void LoadAd();
    void Show();
    void Hide();
    void Destroy();

    bool IsLoaded() const;
    bool IsVisible() const;  // shown, loaded and not destroyed
    AdCreative creative() const;

private:
    std::shared_ptr<AdNetworkCore> core_;
    const std::string unitId_;
    const AdSize size_;
    const AdPosition position_;
    // Guarded by core_->mutex.
    bool loaded_ = false;
    bool shown_ = true;  // a new banner is shown, as in mobile SDKs
    bool destroyed_ = false;
    AdCreative creative_;
    std::vector<LoadedHandler> loadedHandlers_;
    std::vector<FailedHandler> failedHandlers_;
};

}  // namespace eng
