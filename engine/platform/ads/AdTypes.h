#pragma once
// Plain types of the local ad network, in the terms of a mobile ad SDK.
#include <cstdint>
#include <string>

namespace eng {

enum class AdFormat { Banner, Interstitial, Rewarded };

// Error codes as mobile ad SDKs number them.
struct AdError {
    enum Code { Internal = 0, InvalidRequest = 1, Network = 2, NoFill = 3, CannotShow = 4 };
    int code = Internal;
    std::string message;
};

// Density-independent size of a banner ("standard" is 320 x 50).
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize Banner() { return {320, 50}; }
};

enum class AdPosition { Top, Bottom };

struct AdReward {
    std::string type = "coins";
    double amount = 1.0;
};

// What the served ad shows: the game draws the panels, the network picks the content.
struct AdCreative {
    std::string headline;
    std::string advertiser;
    uint32_t color = 0x3070C0;  // 0xRRGGBB background
};

struct AdNetworkSettings {
    double loadLatencySeconds = 1.0;  // time from a load request to its result
    double fillRate = 1.0;            // share of successful requests that bring an ad (else "no fill")
    double failureRate = 0.0;         // share of requests that fail with a network error
    double rewardSeconds = 5.0;       // length of a rewarded video before the reward is earned
    double autoCloseSeconds = 0.0;    // > 0: full-screen ads close by themselves (unattended runs)
    uint64_t seed = 0xAD5EED;
    bool manualDelivery = false;      // tests: callbacks wait for LocalAdNetwork::DeliverPending
};

}  // namespace eng
