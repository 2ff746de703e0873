#pragma once
// Small builders for the service panels (ad panels, cross-promotion video), on the screens' style
// kit (ScreenStyle: colours, nodes, plain text), in canvas units of the 1080 x 1920 reference.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/ui/ScreenStyle.h"

namespace service_ui {

// A child object with a rectangle.
inline eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::RectTransform** rect = nullptr) {
    eng::RectTransform* r = ScreenStyle::Node(parent, name);
    if (rect) *rect = r;
    return r->gameObject();
}

inline eng::UiImage* Panel(eng::GameObject* go, glm::vec4 color) {
    auto* image = go->AddComponent<eng::UiImage>();
    image->color = color;
    return image;
}

// A filled button with a centred caption.
inline eng::UiButton* Button(eng::GameObject* parent, const std::string& name, const std::string& caption, glm::vec4 fill,
                             float textSize, eng::RectTransform** rect = nullptr) {
    eng::GameObject* go = Node(parent, name, rect);
    Panel(go, fill);
    auto* button = go->AddComponent<eng::UiButton>();
    eng::RectTransform* captionRect = nullptr;
    eng::GameObject* text = Node(go, "Caption", &captionRect);
    captionRect->Stretch();
    ScreenStyle::PlainText(text, caption, textSize, eng::TextAnchor::MiddleCenter, glm::vec4(1.0f), true);
    return button;
}

}  // namespace service_ui
