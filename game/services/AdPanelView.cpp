/*
 * Mirrors the local ad network's state on a canvas of its own. Awake builds all nodes once,
 * hidden, and LateUpdate then asks the network what is showing and copies it into them; there are
 * no ad events to subscribe to. The view never decides that an ad is over: closing goes to the ad
 * itself, and the panel disappears when the network stops reporting it.
 */
#include "game/services/AdPanelView.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/ads/LocalAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "game/services/ServiceUi.h"

using namespace service_ui;

// Looks for an existing view first, so repeated calls do not stack up canvases. Gives null when no
// engine is running.
AdPanelView* AdPanelView::Ensure() {
    if (!eng::Engine::Current()) return nullptr;
    if (auto* view = eng::FindObjectOfType<AdPanelView>(true)) return view;
    eng::GameObject* go = eng::CreateObject("AdCanvas");
    // Added before the view, so the canvas is in place when Awake builds the nodes under this
    // object.
    go->AddComponent<eng::Canvas>()->sortOrder = kSortOrder;
    return go->AddComponent<AdPanelView>();
}

// Static, so that callers need no view. The panel is not hidden here; ShowFullScreen does that
// once the network has no showing ad.
bool AdPanelView::CloseShowingAd() {
    auto* network = eng::GetService<eng::LocalAdNetwork>();
    auto ad = network ? network->ShowingAd() : nullptr;
    if (!ad) return false;
    ad->Close();
    return true;
}

void AdPanelView::Awake() { Build(); }

// `rect` is reused: each Node call points it at the new node's transform, so the layout call after
// it belongs to that node. A transform needed later must be saved before the next Node call.
void AdPanelView::Build() {
    eng::GameObject* root = gameObject();

    // Banner: the standard size, centred at the bottom edge.
    eng::RectTransform* rect = nullptr;
    eng::GameObject* banner = Node(root, "Banner", &rect);
    // 320 x 50 dp comes to 960 x 150 canvas units. ShowBanner replaces this with the size and edge
    // of the actual ad.
    rect->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f}).SetPivot({0.5f, 0.0f}).SetSize({320 * kUnitsPerDp, 50 * kUnitsPerDp});
    bannerRect_ = rect;
    bannerFill_ = Panel(banner, ScreenRgb(0x2E6FD8));
    eng::GameObject* badge = Node(banner, "Badge", &rect);
    rect->SetAnchors({0, 1}, {0, 1}).SetPivot({0, 1}).SetSize({66, 42});
    Panel(badge, ScreenRgb(0xF2C230));
    eng::RectTransform* badgeText = nullptr;
    ScreenStyle::PlainText(Node(badge, "Text", &badgeText), "Ad", 30, eng::TextAnchor::MiddleCenter,
                           ScreenRgb(0x202020), true);
    badgeText->Stretch();
    eng::GameObject* bannerText = Node(banner, "Headline", &rect);
    rect->Stretch(80, 10, 20, 10);
    bannerText_ = ScreenStyle::PlainText(bannerText, "", 42, eng::TextAnchor::MiddleCenter, glm::vec4(1.0f), true);
    banner->SetActive(false);
    banner_ = banner;

    // Full-screen panel: a dark cover that takes every touch, a card with the creative, the
    // countdown of a rewarded video and the close button.
    eng::GameObject* full = Node(root, "FullScreen", &rect);
    rect->Stretch();
    Panel(full, glm::vec4(0.03f, 0.03f, 0.06f, 0.94f));

    eng::GameObject* kind = Node(full, "Kind", &rect);
    rect->SetAnchors({0, 1}, {0, 1}).SetPivot({0, 1}).SetPosition({60, -70}).SetSize({700, 80});
    kind_ = ScreenStyle::PlainText(kind, "", 40, eng::TextAnchor::MiddleLeft, glm::vec4(0.8f, 0.8f, 0.85f, 1.0f));

    eng::GameObject* card = Node(full, "Card", &rect);
    // The parts inside are stacked by hand. Measured from the card's bottom edge: button 60-190,
    // advertiser 220-310, headline 330-530, video 590-1090, of 1150. Changing one height means
    // moving its neighbours.
    rect->Anchor({0.5f, 0.5f}).SetPosition({0, 60}).SetSize({900, 1150});
    card_ = Panel(card, ScreenRgb(0x2E6FD8));
    eng::GameObject* video = Node(card, "Video", &rect);
    // Anchored to both sides, so the width is relative to the card: -80 leaves 820 of its 900
    // units.
    rect->SetAnchors({0, 1}, {1, 1}).SetPivot({0.5f, 1}).SetPosition({0, -60}).SetSize({-80, 500});
    Panel(video, glm::vec4(0, 0, 0, 0.35f));
    eng::RectTransform* play = nullptr;
    ScreenStyle::PlainText(Node(video, "Play", &play), "\xE2\x96\xB6", 180, eng::TextAnchor::MiddleCenter,
                           glm::vec4(1, 1, 1, 0.9f));
    play->Stretch();
    eng::GameObject* headline = Node(card, "Headline", &rect);
    rect->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetPosition({0, 330}).SetSize({-80, 200});
    headline_ = ScreenStyle::PlainText(headline, "", 64, eng::TextAnchor::MiddleCenter, glm::vec4(1.0f), true);
    eng::GameObject* advertiser = Node(card, "Advertiser", &rect);
    rect->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetPosition({0, 220}).SetSize({-80, 90});
    advertiser_ = ScreenStyle::PlainText(advertiser, "", 40, eng::TextAnchor::MiddleCenter, glm::vec4(1, 1, 1, 0.8f));
    eng::GameObject* install = Node(card, "Install", &rect);
    rect->SetAnchors({0.5f, 0}, {0.5f, 0}).SetPivot({0.5f, 0}).SetPosition({0, 60}).SetSize({520, 130});
    // A plain Panel with no listener attached, unlike the close button below.
    Panel(install, glm::vec4(1, 1, 1, 0.95f));
    eng::RectTransform* installText = nullptr;
    ScreenStyle::PlainText(Node(install, "Text", &installText), "Learn more", 50, eng::TextAnchor::MiddleCenter,
                           ScreenRgb(0x202020), true);
    installText->Stretch();

    eng::GameObject* countdown = Node(full, "Countdown", &rect);
    rect->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetPosition({0, 170}).SetSize({-120, 110});
    countdown_ = ScreenStyle::PlainText(countdown, "", 54, eng::TextAnchor::MiddleCenter, glm::vec4(1.0f), true);

    close_ = Button(full, "Close", "X", glm::vec4(1, 1, 1, 0.22f), 64, &rect);
    rect->SetAnchors({1, 1}, {1, 1}).SetPivot({1, 1}).SetPosition({-50, -50}).SetSize({140, 140});
    // Captures nothing, so the listener does not depend on this view's lifetime.
    close_->onClick.AddListener([] { CloseShowingAd(); });
    full->SetActive(false);
    fullScreen_ = full;
}

// Polls both kinds of ad every time, so a change in the network shows without any notification.
void AdPanelView::LateUpdate() {
    ShowBanner();
    ShowFullScreen();
}

void AdPanelView::ShowBanner() {
    auto* network = eng::GetService<eng::LocalAdNetwork>();
    // No network counts as no banners, which hides the node.
    auto banners = network ? network->VisibleBanners() : std::vector<std::shared_ptr<eng::BannerAd>>{};
    banner_->SetActive(!banners.empty());
    if (banners.empty()) return;
    // Just the first visible banner is drawn, as there is a single banner node.
    const auto& b = banners.front();
    const eng::AdCreative creative = b->creative();
    bannerFill_->color = ScreenRgb(creative.color);
    bannerText_->text = creative.headline;
    bannerRect_->SetSize({b->size().width * kUnitsPerDp, b->size().height * kUnitsPerDp});
    const bool bottom = b->position() == eng::AdPosition::Bottom;
    // Anchor and pivot move together, which keeps the banner flush with its edge. Any position
    // other than Bottom is drawn at the top.
    bannerRect_->SetAnchors({0.5f, bottom ? 0.0f : 1.0f}, {0.5f, bottom ? 0.0f : 1.0f}).SetPivot({0.5f, bottom ? 0.0f : 1.0f});
}

void AdPanelView::ShowFullScreen() {
    auto* network = eng::GetService<eng::LocalAdNetwork>();
    auto ad = network ? network->ShowingAd() : nullptr;
    // Set before the early return, so the panel also goes away when the ad or the network does.
    fullScreen_->SetActive(ad != nullptr);
    shown_ = ad;
    if (!ad) return;
    const eng::AdCreative& creative = ad->creative();
    card_->color = ScreenRgb(creative.color);
    headline_->text = creative.headline;
    advertiser_->text = creative.advertiser;
    const bool rewarded = ad->format() == eng::AdFormat::Rewarded;
    kind_->text = rewarded ? "Rewarded video" : "Advertisement";
    if (!rewarded) {
        // Interstitials share the panel with rewarded videos, so a countdown left from an earlier
        // one must be cleared.
        countdown_->text.clear();
    } else if (ad->RewardReached()) {
        countdown_->text = "Reward earned! Close to collect";
    } else {
        // Rounded up, so a started second still counts: 4.2 shows 5, and 0.3 shows 1 rather than
        // 0.
        const int seconds = static_cast<int>(std::ceil(ad->SecondsLeft()));
        countdown_->text = "Reward in " + std::to_string(seconds) + " s";
    }
}
