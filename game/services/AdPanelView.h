#pragma once
// Draws what the local ad network has on screen, as a real ad SDK would: the banner at the
// bottom of the screen while it is shown, and the interstitial or rewarded video as a
// full-screen panel over everything, with its close button (the rewarded video counts down to
// its reward; closing it earlier gives up the reward). Built on its own canvas, above the game's.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class FullScreenAd;
class GameObject;
class RectTransform;
class UiButton;
class UiImage;
class UiText;
}  // namespace eng

class AdPanelView : public eng::Component {
public:
    static constexpr int kSortOrder = 1000;  // above every screen of the game
    static constexpr float kUnitsPerDp = 3.0f;  // 1080 canvas units across a 360 dp phone

    // The view of the running game: the one in the scene, else a new one on its own canvas.
    static AdPanelView* Ensure();

    // Closes the full-screen ad on screen, as its close button does (the back key does this);
    // false when none is showing.
    static bool CloseShowingAd();

    void Awake() override;
    void LateUpdate() override;

    // Parts, for tests and screenshots.
    eng::GameObject* banner() const { return banner_.Get(); }
    eng::GameObject* fullScreen() const { return fullScreen_.Get(); }
    eng::UiText* countdown() const { return countdown_.Get(); }
    eng::UiButton* closeButton() const { return close_.Get(); }
    eng::UiText* headline() const { return headline_.Get(); }

private:
    void Build();
    void ShowBanner();
    void ShowFullScreen();

    eng::Ref<eng::GameObject> banner_, fullScreen_;
    eng::Ref<eng::RectTransform> bannerRect_;
    eng::Ref<eng::UiImage> bannerFill_, card_;
    eng::Ref<eng::UiText> bannerText_, headline_, advertiser_, kind_, countdown_;
    eng::Ref<eng::UiButton> close_;
    std::weak_ptr<eng::FullScreenAd> shown_;
};
