#pragma once
// Small builders for the service panels (ad panels, cross-promotion video), on the engine's UI
// toolkit, in canvas units of the 1080 x 1920 reference.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace service_ui {

inline glm::vec4 Rgb(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}

// A child object with a rectangle.
inline eng::GameObject* Node(eng::GameObject* parent, const std::string& name, eng::RectTransform** rect = nullptr) {
    eng::GameObject* go = parent->scene().CreateObject(name, &parent->transform());
    auto* r = go->AddComponent<eng::RectTransform>();
    if (rect) *rect = r;
    return go;
}

inline eng::UiImage* Panel(eng::GameObject* go, glm::vec4 color) {
    auto* image = go->AddComponent<eng::UiImage>();
    image->color = color;
    return image;
}

inline eng::UiText* Label(eng::GameObject* go, const std::string& text, float size, eng::TextAnchor align,
                          glm::vec4 color = glm::vec4(1.0f), bool bold = false) {
    auto* label = go->AddComponent<eng::UiText>();
    label->text = text;
    label->fontSize = size;
    label->alignment = align;
    label->color = color;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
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
    Label(text, caption, textSize, eng::TextAnchor::MiddleCenter, glm::vec4(1.0f), true);
    return button;
}

}  // namespace service_ui
