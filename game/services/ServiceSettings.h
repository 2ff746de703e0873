#pragma once
// Every id, key and address of the game's outside services, in one place. The components copy
// their settings from ServiceSettings::Current() when they are made; the start-up code may
// replace Current() (or a test may set a component's fields) before that.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/ads/AdTypes.h"
#include "game/services/PushNotificationMessages.h"

struct ServiceSettings {
    // Advertising: application and ad unit ids per platform (the local ad network's ids).
    std::string appIdAndroid = "local-app~android-gyroarena";
    std::string bannerAndroid = "local/android/banner";
    std::string interstitialAndroid = "local/android/interstitial";
    std::string rewardedVideoAndroid = "local/android/rewarded";
    std::string appIdIos = "local-app~ios-gyroarena";
    std::string bannerIos = "local/ios/banner";
    std::string interstitialIos = "local/ios/interstitial";
    std::string rewardedVideoIos = "local/ios/rewarded";
    eng::AdNetworkSettings adNetwork;
    // A failed load is tried again after 2, 4, 8 ... seconds, at most this many apart.
    double adRetryFirstSeconds = 2.0;
    double adRetryMaxSeconds = 60.0;

    // Install attribution. The key is never logged.
    std::string attributionSdkKey = "local-attribution-key";
    std::string attributionPackageAndroid = "com.qz.tarvo.gyroarena";
    std::string attributionIdIos = "";

    // Cross-promotion: the server (scheme and host, e.g. "https://promo.example.com"); empty
    // means no fetch. The fixed path and query keys are added by SDKController.
    std::string crossPromotionServer = "";
    std::string packageApp = "com.qz.tarvo.gyroarena";
    std::size_t crossPromotionMaxBytes = 256u * 1024u;
    double crossPromotionTimeoutSeconds = 20.0;

    // Social service.
    std::vector<std::string> socialAchievementIds = {"Achievement01"};
    bool socialSignInSucceeds = true;

    // Files in the profile folder.
    std::string eventAnalyticsFile = "analytics_events.jsonl";
    std::string gameAnalyticsFile = "game_analytics.jsonl";
    std::string attributionFile = "attribution.jsonl";
    std::string notificationsFile = "notifications.json";
    std::string socialFile = "social.json";
    std::string sharedPictureFile = "shared/share.jpg";

    // Assets in the data folder (set by InstallServices).
    std::string dataDir;
    std::string pushMessagesAsset = "Services/PushNotificationMessages.json";
    std::string sharePictureAsset = "Services/share.jpg";

    // The reminder texts (read from pushMessagesAsset at start-up).
    PushNotificationMessages pushMessages;

    static ServiceSettings& Current();
};
