#pragma once
// The one component through which the game reaches its outside services: the advertising
// façade, event analytics (through SendAnalyticEvent), game analytics and install attribution
// start-up, the social service, and the cross-promotion list with its video panel.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/social/SocialService.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticValue.h"
#include "game/services/B_Apps.h"

class CPVideo;

class SDKController : public eng::Component {
public:
    // The fixed part of the cross-promotion address, after the server setting.
    static constexpr const char* kCrossPromotionPath = "/crosspromotion/serve_ads_video.php";
    static constexpr const char* kCacheKey = "cpvideo";

    SDKController();

    // The stored instance, else the first one in the scene, else a new object "SDKController"
    // carrying one. Nothing without an engine, or once the instance has been destroyed (shutdown)
    // until SingletonRegistry::ResetAll.
    static SDKController* Instance();

    eng::Ref<AdsManager> adsManager;  // setting; found or added on this object when not set
    std::string ATTRIBUTION_SDK_KEY;  // setting; never logged
    std::string ATTRIBUTION_PACKAGE_ANDROID, ATTRIBUTION_ID_IOS;  // kept for the attribution SDK; not read
    eng::Ref<CPVideo> cpVideo;
    std::string urlAds;      // the cross-promotion endpoint; empty: no fetch
    std::string packageApp;  // this game's store package
    B_Apps cpApps;
    int32_t platform = 1;    // NONE 0, ANDROID 1, IOS 2
    bool isLoaded = false;   // the list was fetched in this run
    std::size_t crossPromotionMaxBytes = 256u * 1024u;
    double crossPromotionTimeoutSeconds = 20.0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Init();
    void LoadCPVideo();
    void ShowCPVideo();
    void HideCPVideo();

    void LoginSocial();
    void ProcessAuthentication(bool success);
    void ProcessLoadedAchievements(const std::vector<eng::SocialAchievement>& achievements);

    // The game's only way to send an analytics event.
    static void SendAnalyticEvent(std::string_view eventName, std::string_view parameterName,
                                  const AnalyticValue& parameterValue);
    void LogAnalyticsEvent(std::string_view eventName, std::string_view parameterName, std::string_view parameterValue);

    // The event analytics SDK reported its dependencies available (written on its thread).
    bool isAnalyticsReady() const { return analyticsReady_->load(); }

    // The address _Load requests: urlAds + "?pkg=" + package + "&plt=" + platform, the values
    // URL-encoded. Empty when urlAds is empty or not an allowed address (https, or http to
    // 127.0.0.1 for local tests).
    std::string CrossPromotionRequestUrl() const;
    static bool IsAllowedCrossPromotionUrl(std::string_view url);

    eng::SequenceHandle loadSequence;

    static void ResetStatics();

private:
    eng::Sequence _Load();

    std::shared_ptr<std::atomic<bool>> analyticsReady_ = std::make_shared<std::atomic<bool>>(false);
};
