#pragma once
// A loaded interstitial or rewarded ad of the local ad network. Its notifications (closed,
// failed to show, reward earned) arrive on the network's callback thread. While it is on
// screen the game draws it (LocalAdNetwork::ShowingAd) and reports the player's close.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ads/AdTypes.h"

namespace eng {

struct AdNetworkCore;

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    using Handler = std::function<void()>;
    using ErrorHandler = std::function<void(const AdError&)>;
    using RewardHandler = std::function<void(const AdReward&)>;

    FullScreenAd(std::shared_ptr<AdNetworkCore> core, AdFormat format, std::string unitId, AdCreative creative);

    AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    const AdCreative& creative() const { return creative_; }

    // Subscriptions; add them before Show. Handlers run on the callback thread.
    void AddClosedHandler(Handler h);
    void AddFailedToShowHandler(ErrorHandler h);

    // Loaded, never shown and not destroyed.
    bool CanShowAd() const;
    // Interstitial: puts it on screen. An ad that cannot be shown (or another full-screen ad on
    // screen) reports failed-to-show instead.
    void Show();
    // Rewarded: as Show; onEarned runs once the video has played rewardSeconds.
    void Show(RewardHandler onEarned);
    void Destroy();

    // While on screen (read by the game's panel).
    bool IsShowing() const;
    double SecondsLeft() const;  // rewarded: time until the reward is earned, else 0
    bool RewardReached() const;  // rewarded: the video has played long enough
    // The player closes the panel. A rewarded video closed before the end earns nothing.
    void Close();

private:
    enum class State { Loaded, Showing, Closed, Destroyed };
    void FailToShow(const std::string& why);
    void Deliver(std::vector<Handler> handlers);

    std::shared_ptr<AdNetworkCore> core_;
    const AdFormat format_;
    const std::string unitId_;
    const AdCreative creative_;
    // Guarded by core_->mutex.
    State state_ = State::Loaded;
    double rewardAt_ = 0.0;
    bool rewardCancelled_ = false;
    bool rewardDelivered_ = false;
    RewardHandler onEarned_;
    std::vector<Handler> closedHandlers_;
    std::vector<ErrorHandler> failedHandlers_;
};

}  // namespace eng
