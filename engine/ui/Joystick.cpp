/*
 * Turns a held pointer into two input axes and draws the stick beneath it. Begin fixes the origin,
 * Move derives the value from the offset to it, and End returns to zero; all three pass the result
 * on through Publish. Positions are kept in window pixels, so sizes in canvas units are scaled
 * before use.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Canvas.h"

namespace eng {

float UiJoystick::PixelsPerUnit() const {
    Canvas* c = nullptr;
    for (const Transform* t = &transform(); t; t = t->parent())
        if (auto* cv = t->gameObject()->GetComponent<Canvas>()) c = cv;
    return c ? c->scaleFactor() : Canvas::DefaultScaleFactor();
}

void UiJoystick::Begin(glm::vec2 p) {
    held_ = true;
    origin_ = current_ = p;
    value_ = {0.0f, 0.0f};
    Publish();
}

void UiJoystick::Move(glm::vec2 p) {
    if (!held_) return;
    current_ = p;
    // The lower bound keeps the divisions below valid when radius is zero.
    const float r = std::max(1e-3f, radius * PixelsPerUnit());
    // The y difference is reversed because window y grows downwards while the axis is positive
    // upwards.
    glm::vec2 v{(p.x - origin_.x) / r, (origin_.y - p.y) / r};
    const float len = glm::length(v);
    if (len > 1.0f) v /= len;
    const float mag = std::min(len, 1.0f);
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    if (mag <= dz) v = {0.0f, 0.0f};
    else v *= (mag - dz) / (1.0f - dz) / mag;
    value_ = v;
    Publish();
}

void UiJoystick::End() {
    // Already at rest, so a repeated End, such as from OnDisable, does not publish again.
    if (!held_ && value_ == glm::vec2(0.0f)) return;
    held_ = false;
    value_ = {0.0f, 0.0f};
    Publish();
}

void UiJoystick::Publish() {
    Engine* e = Engine::Current();
    Input* in = e ? e->Service<Input>() : nullptr;
    if (!in) return;
    in->SetAxisSource(horizontalAxis, source, value_.x);
    in->SetAxisSource(verticalAxis, source, value_.y);
}

void UiJoystick::Draw(const UiDrawContext& ctx) {
    if (!held_) return;
    const float f = ctx.scaleFactor;
    const float r = radius * f;
    glm::vec2 knob = current_ - origin_;
    // Limits only the drawn knob; current_ keeps the real pointer position.
    if (float len = glm::length(knob); len > r) knob *= r / len;
    knob += origin_;
    const SpritePtr base = baseSprite ? baseSprite : SpriteFactory::Ring(256, 24, glm::vec4(1.0f));
    const SpritePtr top =
        knobSprite ? knobSprite : SpriteFactory::Circle(192, glm::vec4(1.0f), 12.0f, glm::vec4(0.1f, 0.12f, 0.2f, 1.0f));
    const SpritePtr disc = SpriteFactory::Circle(192, glm::vec4(1.0f));
    auto quad = [&](glm::vec2 c, float size, const SpritePtr& s, glm::vec4 col) {
        col.a *= ctx.alpha;
        DrawQuad2D q = ctx.Quad({c - size * f * 0.5f, c + size * f * 0.5f}, col * stateTint);
        q.rotationDegrees = 0.0f;
        q.image = s->image;
        q.uvMin = {s->u0, s->v0};
        q.uvMax = {s->u1, s->v1};
        ctx.list->quads.push_back(std::move(q));
    };
    // Quads are appended from back to front, so this order puts the shadow under the knob and the
    // backdrop under the ring.
    quad(origin_, baseSize, disc, backdropColor);
    quad(origin_, baseSize * 1.04f, SpriteFactory::Ring(256, 8, glm::vec4(1.0f)), backdropColor * 2.0f);
    quad(origin_, baseSize, base, baseColor * color);
    quad(knob + glm::vec2(0.0f, 6.0f * f), knobSize * 1.08f, disc, backdropColor);  // its shadow
    quad(knob, knobSize, top, knobColor * color);
}

}  // namespace eng
