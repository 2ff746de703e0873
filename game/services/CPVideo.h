#pragma once
// The cross-promotion panel: the title of one of the maker's other games over its video, and a
// tap that opens the game's store page.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class UiText;
}

class CPVideo : public eng::Component {
public:
    // The panel's video surface. The engine has no video decoder, so it keeps the address and
    // the playing state and the panel shows a still play sign in its place.
    struct VideoPlayer {
        std::string url;
        bool isPlaying = false;
        void Play() { isPlaying = !url.empty(); }
        void Stop() { isPlaying = false; }
    };

    VideoPlayer videoPlayer;
    std::string urlClicked;
    eng::Ref<eng::UiText> gameTitle;  // setting

    // Builds the panel (inactive) under `parent`, which lies under a canvas.
    static CPVideo* Build(eng::GameObject* parent);

    void Play(const std::string& title, const std::string& urlVideo, const std::string& urlClicked);
    void Stop();
    // Opens urlClicked, when it is an http or https address.
    void Clicked();
};
