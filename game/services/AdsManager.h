#pragma once
// The game's advertising façade: keeps one banner, one interstitial and one rewarded video
// loaded, shows the banner during matches, shows an interstitial on every third result screen
// that has one ready, and turns the rewarded video's callbacks (which arrive on the ad
// network's thread) into one call of the game's earned or cancelled action on the main thread.
// Reached as SDKController::Instance()->adsManager.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/ads/LocalAdNetwork.h"

class AdsManager : public eng::Component {
public:
    AdsManager();
    ~AdsManager() override;

    // Settings (from ServiceSettings). The Android set is requested; the application ids are
    // not read.
    std::string APP_ID_ANDROID, BANNER_ANDROID, INTERSTITIAL_ANDROID, REWARDED_VIDEO_ANDROID;
    std::string APP_ID_IOS, BANNER_IOS, INTERSTITIAL_IOS, REWARDED_VIDEO_IOS;
    double retryFirstSeconds = 2.0;
    double retryMaxSeconds = 60.0;

    std::shared_ptr<eng::BannerAd> bannerView;
    std::function<void()> actionEarnReward;
    std::function<void()> actionCancelReward;
    int32_t intCount = 0;
    std::atomic<bool> claimRewarded{false};
    std::atomic<bool> closeRewarded{false};

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();

    void RequestInterstitial();
    // One occasion: counts only when an interstitial is ready; every third counted one shows it.
    void ShowInterstitial();
    bool IsLoadedInterstitial();

    void RequestRewardedVideo();
    bool IsRewardedVideoReady();
    void ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled);

    // Ad network callbacks (callback thread).
    void HandleUserEarnedReward(const eng::AdReward& reward);
    void HandleRewardedOnAdClosed();
    void HandleRewardedOnAdFailedToShow(const eng::AdError& error);
    void HandleOnInterstitialAdClosed();
    void HandleInterstitialLoaded(std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error);
    void HandleRewardedLoaded(std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error);
    void HandleBannerLoadFailed(const eng::AdError& error);

    // The loaded ads (any thread).
    std::shared_ptr<eng::FullScreenAd> interstitial() const;
    std::shared_ptr<eng::FullScreenAd> rewardedVideo() const;
    // Seconds until the next try of a failed load of that kind; none when none is waiting.
    std::optional<double> RetryDelay(eng::AdFormat format) const;

private:
    struct Bridge;
    // Backing off after failed loads, one per kind of ad.
    struct Retry {
        bool failed = false;    // set on the callback thread, taken by Update
        int failures = 0;
        double lastDelay = 0.0;
        std::optional<double> at;  // unscaled time of the next try
    };

    // The engine's ad network, looked up on the main thread (construction, Start) so that the
    // callback thread never reads the engine's services.
    eng::LocalAdNetwork* Network() const { return network_.load(); }
    static eng::LocalAdNetwork* FindNetwork();
    template <class Fn>
    auto Callback(Fn fn);
    void NoteLoadResult(Retry& retry, bool ok);
    // A full-screen load's outcome: a loaded ad goes into `slot` (a failed load keeps what the
    // slot holds), a failure is logged as `what`'s; then the retry notes it.
    void KeepLoaded(const char* what, std::shared_ptr<eng::FullScreenAd>& slot, Retry& retry,
                    std::shared_ptr<eng::FullScreenAd> ad, const std::optional<eng::AdError>& error);
    void RunRetries();

    std::atomic<eng::LocalAdNetwork*> network_{nullptr};
    std::shared_ptr<Bridge> bridge_;
    mutable std::mutex mutex_;  // guards the two ads and the retries
    std::shared_ptr<eng::FullScreenAd> interstitial_;
    std::shared_ptr<eng::FullScreenAd> rewardedVideo_;
    Retry bannerRetry_, interstitialRetry_, rewardedRetry_;
};
