/*
 * Assembles the cross-promotion panel and switches it on and off. Build makes the nodes, wires the
 * tap to Clicked and leaves the panel inactive; Play fills in the title and both addresses and
 * shows it, and Stop hides it again. The tap address is checked when it is used, not when Play
 * stores it.
 */
#include "game/services/CPVideo.h"

#include "engine/app/Platform.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Tarvo.h"
#include "game/services/ServiceUi.h"

using namespace service_ui;

CPVideo* CPVideo::Build(eng::GameObject* parent) {
    eng::RectTransform* rect = nullptr;
    eng::GameObject* go = Node(parent, "CPVideo", &rect);
    // Anchor and pivot are the same corner, so the position is the offset from the parent's corner
    // to the panel's own, and a change of size leaves that corner in place.
    rect->SetAnchors({1, 0}, {1, 0}).SetPivot({1, 0}).SetPosition({-40, 260}).SetSize({420, 300});
    Panel(go, glm::vec4(0.05f, 0.05f, 0.08f, 0.9f));
    auto* self = go->AddComponent<CPVideo>();
    auto* tap = go->AddComponent<eng::UiButton>();
    // The button and the CPVideo sit on the same game object, which is why the listener can hold a
    // plain pointer.
    tap->onClick.AddListener([self] { self->Clicked(); });

    eng::GameObject* video = Node(go, "Video", &rect);
    rect->Stretch(12, 70, 12, 12);
    // Takes the backdrop out of hit testing, so that a tap on the video area is left to the button
    // on the panel.
    Panel(video, glm::vec4(0.15f, 0.15f, 0.2f, 1.0f))->raycastTarget = false;
    eng::RectTransform* play = nullptr;
    ScreenStyle::PlainText(Node(video, "Play", &play), "\xE2\x96\xB6", 100, eng::TextAnchor::MiddleCenter,
                           glm::vec4(1, 1, 1, 0.85f));
    play->Stretch();
    eng::GameObject* title = Node(go, "Title", &rect);
    rect->SetAnchors({0, 0}, {1, 0}).SetPivot({0.5f, 0}).SetSize({-24, 64}).SetPosition({0, 4});
    self->gameTitle = ScreenStyle::PlainText(title, "", 36, eng::TextAnchor::MiddleCenter, glm::vec4(1.0f), true);
    go->SetActive(false);
    return self;
}

void CPVideo::Play(const std::string& title, const std::string& urlVideo, const std::string& clickUrl) {
    if (gameTitle) gameTitle->text = title;
    urlClicked = clickUrl;
    // The address has to be set before Play, which derives isPlaying from it: with an empty
    // address the player stays stopped, though the panel is still shown.
    videoPlayer.url = urlVideo;
    videoPlayer.Play();
    gameObject()->SetActive(true);
    transform().SetAsLastSibling();
}

void CPVideo::Stop() {
    videoPlayer.Stop();
    gameObject()->SetActive(false);
}

// A tap without an address does nothing and logs nothing; one with an address of another scheme is
// logged, without the address, and not opened.
void CPVideo::Clicked() {
    if (urlClicked.empty()) return;
    if (!eng::IsWebUrl(urlClicked)) {
        Tarvo::LogWarning("Cross-promotion: not opening an address that is not http or https");
        return;
    }
    eng::OpenURL(urlClicked);
}
