// The ad panels on the GL renderer: the rewarded video panel covers the screen with its card,
// and the banner sits at the bottom edge over the game. With GYRO_SCREENSHOT_DIR set, the
// frames are also written there as PNG files.
#include <cstdlib>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SingletonComponent.h"
#include "game/services/AdPanelView.h"
#include "game/services/AdsManager.h"

using rendertest::GlTest;
using rendertest::Near;
using rendertest::Px;
using rendertest::ToBytes;

namespace {

glm::vec4 CreativeColor(uint32_t rgb) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
}

class AdPanelsRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        SingletonRegistry::ResetAll();
        engine.Provide<eng::UiSystem, eng::UiSystem>(std::make_unique<eng::UiSystem>());
        eng::AdNetworkSettings s;
        s.manualDelivery = true;
        s.loadLatencySeconds = 0;
        network = engine.Provide<eng::LocalAdNetwork, eng::LocalAdNetwork>(
            std::make_unique<eng::LocalAdNetwork>(s, [this] { return now; }));
        MakeCamera();
        ads = engine.scene().CreateObject("Ads")->AddComponent<AdsManager>();
        engine.RunFrame(1.0f / 30.0f);
        network->DeliverPending();
    }
    void Save(const eng::Image&, const char* name) {
        if (const char* dir = std::getenv("GYRO_SCREENSHOT_DIR")) renderer->Screenshot(std::string(dir) + "/" + name);
    }

    double now = 0;
    eng::LocalAdNetwork* network = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdPanelsRender, RewardedVideoPanelCoversTheScreen) {
    ads->ShowRewardedVideo([] {}, nullptr);
    now += 2;
    auto frame = Frame();
    ASSERT_TRUE(frame);
    Save(*frame, "ad_rewarded_video.png");
    const auto card = ToBytes(CreativeColor(network->ShowingAd()->creative().color));
    // The card's lower part (below the video area, beside the button) shows the creative colour.
    EXPECT_TRUE(Near(Px(*frame, 60, 720), card, 3)) << "card colour";
    // Outside the card the dark cover hides the scene.
    EXPECT_FALSE(Near(Px(*frame, 10, 900), ToBytes(kBackground), 10));
}

TEST_F(AdPanelsRender, BannerSitsAtTheBottomEdge) {
    ads->ShowBanner();
    auto frame = Frame();
    ASSERT_TRUE(frame);
    Save(*frame, "ad_banner.png");
    const auto banner = ToBytes(CreativeColor(ads->bannerView->creative().color));
    const int w = frame->width, h = frame->height;
    EXPECT_TRUE(Near(Px(*frame, w / 2 + 200, h - 10), banner, 3)) << "banner colour near the bottom edge";
    EXPECT_TRUE(Near(Px(*frame, w / 2, h / 2), ToBytes(kBackground), 2)) << "the game shows above the banner";
    ads->HideBanner();
    frame = Frame();
    EXPECT_TRUE(Near(Px(*frame, w / 2 + 200, h - 10), ToBytes(kBackground), 2));
}

}  // namespace
