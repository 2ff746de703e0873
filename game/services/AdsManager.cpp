/*
 * Requests a banner, an interstitial and a rewarded video, keeps the loaded ones ready to show and
 * asks again after failures. Network callbacks enter through Callback, which holds the bridge's
 * lock while they run; they store ads and note results under mutex_, or set flags. Update does the
 * rest: it runs the reward actions and plans and starts the retries. Where both locks are held,
 * the bridge's is taken first and mutex_ second.
 */
#include "game/services/AdsManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/core/Tarvo.h"
#include "game/services/AdPanelView.h"
#include "game/services/ServiceSettings.h"

// Ad network callbacks reach the component only through the bridge, which the component cuts
// when it goes away: a late callback then finds nobody instead of a freed object.
struct AdsManager::Bridge {
    // Held for the whole of a callback. It is not recursive, so the network must not call back on
    // the same thread from inside a request that a handler makes, and a handler must not destroy
    // the manager.
    std::mutex mutex;
    AdsManager* owner = nullptr;
};

// Wraps a handler so that it gets the live manager as its first argument, or is dropped silently
// when the manager is gone. Every handler given to the network should pass through here.
template <class Fn>
auto AdsManager::Callback(Fn fn) {
    return [weak = std::weak_ptr<Bridge>(bridge_), fn](auto&&... args) {
        // Keeps the bridge, and the mutex in it, alive until the lock below is released.
        auto bridge = weak.lock();
        if (!bridge) return;
        std::lock_guard lock(bridge->mutex);
        if (bridge->owner) fn(*bridge->owner, std::forward<decltype(args)>(args)...);
    };
}

AdsManager::AdsManager() : network_(FindNetwork()), bridge_(std::make_shared<Bridge>()) {
    bridge_->owner = this;
    const ServiceSettings& s = ServiceSettings::Current();
    APP_ID_ANDROID = s.appIdAndroid;
    BANNER_ANDROID = s.bannerAndroid;
    INTERSTITIAL_ANDROID = s.interstitialAndroid;
    REWARDED_VIDEO_ANDROID = s.rewardedVideoAndroid;
    APP_ID_IOS = s.appIdIos;
    BANNER_IOS = s.bannerIos;
    INTERSTITIAL_IOS = s.interstitialIos;
    REWARDED_VIDEO_IOS = s.rewardedVideoIos;
    retryFirstSeconds = s.adRetryFirstSeconds;
    retryMaxSeconds = s.adRetryMaxSeconds;
}

// Cuts the bridge even if OnDestroy was not called before; running it twice does no harm.
AdsManager::~AdsManager() { OnDestroy(); }

void AdsManager::OnDestroy() {
    std::lock_guard lock(bridge_->mutex);  // waits for a callback that is running
    bridge_->owner = nullptr;
}

eng::LocalAdNetwork* AdsManager::FindNetwork() {
    return eng::Engine::Current() ? eng::GetService<eng::LocalAdNetwork>() : nullptr;
}

void AdsManager::Start() {
    // Looked up again, since the service may not have existed when the constructor ran.
    network_ = FindNetwork();
    if (Network()) AdPanelView::Ensure();  // the network's ads are drawn by the game
    RequestBanner();
    RequestInterstitial();
    RequestRewardedVideo();
}

// ---- Banner -------------------------------------------------------------------------------

void AdsManager::RequestBanner() {
    auto* network = Network();
    if (!network) return;
    if (bannerView) bannerView->Destroy();
    bannerView = network->CreateBanner(BANNER_ANDROID, eng::AdSize::Banner(), eng::AdPosition::Bottom);
    // Handlers are attached before LoadAd, so an early result is not missed.
    bannerView->AddLoadedHandler(Callback([](AdsManager& self) {
        std::lock_guard lock(self.mutex_);
        self.NoteLoadResult(self.bannerRetry_, true);
    }));
    bannerView->AddLoadFailedHandler(Callback([](AdsManager& self, const eng::AdError& e) { self.HandleBannerLoadFailed(e); }));
    bannerView->LoadAd();
    // The banner loads out of sight and stays hidden until ShowBanner.
    bannerView->Hide();
}

void AdsManager::HandleBannerLoadFailed(const eng::AdError& error) {
    Tarvo::LogWarning("Banner failed to load: " + error.message);
    std::lock_guard lock(mutex_);
    NoteLoadResult(bannerRetry_, false);
}

void AdsManager::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdsManager::HideBanner() {
    if (bannerView) bannerView->Hide();
}

// ---- Interstitial -------------------------------------------------------------------------

void AdsManager::RequestInterstitial() {
    std::shared_ptr<eng::FullScreenAd> old;
    {
        std::lock_guard lock(mutex_);
        // The slot is emptied under the lock but the old ad is destroyed after it, so whatever
        // Destroy sets off does not run with mutex_ held.
        old = std::exchange(interstitial_, nullptr);
    }
    if (old) old->Destroy();
    if (auto* network = Network())
        network->LoadInterstitial(INTERSTITIAL_ANDROID, Callback([](AdsManager& self, std::shared_ptr<eng::FullScreenAd> ad,
                                                                    std::optional<eng::AdError> error) {
                                      self.HandleInterstitialLoaded(std::move(ad), std::move(error));
                                  }));
}

void AdsManager::HandleInterstitialLoaded(std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error) {
    // Attached before the ad is stored, so no one can show it without the handler that requests
    // its successor.
    if (ad && !error) ad->AddClosedHandler(Callback([](AdsManager& self) { self.HandleOnInterstitialAdClosed(); }));
    KeepLoaded("Interstitial", interstitial_, interstitialRetry_, std::move(ad), error);
}

// Stores a loaded ad or notes the failure. On a failure the slot is left as it is: already empty
// for an interstitial, possibly still holding the used ad for a rewarded video.
void AdsManager::KeepLoaded(const char* what, std::shared_ptr<eng::FullScreenAd>& slot, Retry& retry,
                            std::shared_ptr<eng::FullScreenAd> ad, const std::optional<eng::AdError>& error) {
    const bool ok = ad && !error;
    if (!ok) Tarvo::LogWarning(std::string(what) + " failed to load: " + (error ? error->message : std::string("no ad")));
    std::lock_guard lock(mutex_);
    if (ok) slot = std::move(ad);
    NoteLoadResult(retry, ok);
}

void AdsManager::HandleOnInterstitialAdClosed() {
    Tarvo::Log("HandleAdClosed event received");
    RequestInterstitial();
}

void AdsManager::ShowInterstitial() {
    // A shared copy, which keeps the ad alive even if a callback replaces the slot meanwhile.
    auto ad = interstitial();
    if (!ad || !ad->CanShowAd()) return;  // not an occasion
    // Counts just the calls that find an ad ready: the first and second show nothing, the third
    // does, then the sixth.
    intCount = intCount + 1;
    if (intCount % 3 == 0) ad->Show();
}

bool AdsManager::IsLoadedInterstitial() {
    auto ad = interstitial();
    return ad && ad->CanShowAd();
}

// ---- Rewarded video -----------------------------------------------------------------------

void AdsManager::RequestRewardedVideo() {
    if (auto* network = Network())
        network->LoadRewarded(REWARDED_VIDEO_ANDROID, Callback([](AdsManager& self, std::shared_ptr<eng::FullScreenAd> ad,
                                                                  std::optional<eng::AdError> error) {
                                  self.HandleRewardedLoaded(std::move(ad), std::move(error));
                              }));
}

void AdsManager::HandleRewardedLoaded(std::shared_ptr<eng::FullScreenAd> ad, std::optional<eng::AdError> error) {
    if (ad && !error) {
        ad->AddClosedHandler(Callback([](AdsManager& self) { self.HandleRewardedOnAdClosed(); }));
        ad->AddFailedToShowHandler(
            Callback([](AdsManager& self, const eng::AdError& e) { self.HandleRewardedOnAdFailedToShow(e); }));
    }
    KeepLoaded("Rewarded video", rewardedVideo_, rewardedRetry_, std::move(ad), error);  // keeps the used ad on a failure
}

bool AdsManager::IsRewardedVideoReady() {
    auto ad = rewardedVideo();
    return ad && ad->CanShowAd();
}

void AdsManager::ShowRewardedVideo(std::function<void()> earned, std::function<void()> cancelled) {
    auto ad = rewardedVideo();
    // Neither function is called in this case, so callers should ask IsRewardedVideoReady first.
    if (!ad) return;
    actionEarnReward = std::move(earned);
    actionCancelReward = std::move(cancelled);
    ad->Show(Callback([](AdsManager& self, const eng::AdReward& reward) { self.HandleUserEarnedReward(reward); }));
}

// Just notes the reward; Update pays it out once the ad has closed.
void AdsManager::HandleUserEarnedReward(const eng::AdReward&) { claimRewarded = true; }

void AdsManager::HandleRewardedOnAdClosed() {
    closeRewarded = true;
    RequestRewardedVideo();
}

void AdsManager::HandleRewardedOnAdFailedToShow(const eng::AdError& error) {
    Tarvo::LogWarning("Rewarded video failed to show: " + error.message);
    RequestRewardedVideo();
}

// ---- Main-thread work ---------------------------------------------------------------------

void AdsManager::Update() {
    // Nothing happens until the ad is closed, so the reward action does not run behind it. A close
    // with the reward noted runs the earned action; a close without it runs the cancelled one.
    if (closeRewarded) {
        if (claimRewarded) {
            if (actionEarnReward) actionEarnReward();
            claimRewarded = false;
        } else if (actionCancelReward) {
            actionCancelReward();
        }
        closeRewarded = false;
    }
    RunRetries();
}

// The caller must hold mutex_. A success wipes the failure count and any planned retry; a failure
// is just marked, and RunRetries works out the time.
void AdsManager::NoteLoadResult(Retry& retry, bool ok) {
    if (ok) {
        retry = Retry{};
    } else {
        retry.failed = true;
    }
}

void AdsManager::RunRetries() {
    const double now = eng::Time::unscaledTime();  // retries go on while the game is paused
    bool banner = false, inter = false, rewarded = false;
    {
        std::lock_guard lock(mutex_);
        for (Retry* r : {&bannerRetry_, &interstitialRetry_, &rewardedRetry_}) {
            if (!r->failed) continue;
            // Taken back at once, so one failure is counted and planned once.
            r->failed = false;
            ++r->failures;
            // Doubles up to the maximum: with a first delay of 10 and a maximum of 60, the waits
            // are 10, 20, 40, 60, 60. A success starts the series again.
            r->lastDelay = r->failures == 1 ? retryFirstSeconds : std::min(r->lastDelay * 2.0, retryMaxSeconds);
            r->at = now + r->lastDelay;
        }
        auto due = [now](Retry& r) {
            if (!r.at || now < *r.at) return false;
            // Cleared when it falls due, so a planned retry starts a single request.
            r.at.reset();
            return true;
        };
        banner = due(bannerRetry_);
        inter = due(interstitialRetry_);
        rewarded = due(rewardedRetry_);
    }
    // Done after the lock is released, because RequestInterstitial takes mutex_ itself. The banner
    // reloads in its existing view, which keeps its handlers.
    if (banner && bannerView) bannerView->LoadAd();
    if (inter) RequestInterstitial();
    if (rewarded) RequestRewardedVideo();
}

// Empty when no retry is planned, which includes a failure that Update has not yet seen. Zero or
// negative when a retry is due but has not been started. Formats other than banner and
// interstitial are answered as rewarded.
std::optional<double> AdsManager::RetryDelay(eng::AdFormat format) const {
    std::lock_guard lock(mutex_);
    const Retry& r = format == eng::AdFormat::Banner ? bannerRetry_
                     : format == eng::AdFormat::Interstitial ? interstitialRetry_ : rewardedRetry_;
    if (!r.at) return std::nullopt;
    return *r.at - eng::Time::unscaledTime();
}

// Returns a copy made under the lock, so callers can use the ad without holding mutex_.
std::shared_ptr<eng::FullScreenAd> AdsManager::interstitial() const {
    std::lock_guard lock(mutex_);
    return interstitial_;
}

std::shared_ptr<eng::FullScreenAd> AdsManager::rewardedVideo() const {
    std::lock_guard lock(mutex_);
    return rewardedVideo_;
}
