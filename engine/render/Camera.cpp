/*
 * Turns a camera's transform and lens fields into view and projection matrices, and uses them to
 * map between world points and window pixels. Cameras enter a registry on construction and leave
 * it on destruction; main() picks the best one for the current engine's scene. Without a renderer,
 * sizes fall back to a 540 by 960 portrait screen.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/Renderer.h"

namespace eng {

Camera::Camera() { RenderRegistry<Camera>::Add(this); }
Camera::~Camera() { RenderRegistry<Camera>::Remove(this); }

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return RenderRegistry<Camera>::Best(e->scene(), [](Camera* a, Camera* b) {
        // The tag outranks depth: a tagged camera of depth 0 beats an untagged one of depth 5.
        bool ta = a->CompareTag("MainCamera"), tb = b->CompareTag("MainCamera");
        if (ta != tb) return ta;
        return a->depth > b->depth;
    });
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    glm::mat4 world = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +Z; OpenGL eye space looks along -Z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

float Camera::ScreenAspect() {
    Renderer* r = Renderer::Get();
    if (!r || r->screenHeight() <= 0) return 540.0f / 960.0f;
    return static_cast<float>(r->screenWidth()) / static_cast<float>(r->screenHeight());
}

namespace {
glm::vec2 ScreenSize() {
    Renderer* r = Renderer::Get();
    if (!r) return {540.0f, 960.0f};
    return {static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
}
}  // namespace

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec2 size = ScreenSize();
    glm::vec4 clip = ProjectionMatrix(size.x / size.y) * ViewMatrix() * glm::vec4(world, 1.0f);
    // A point level with the camera has w 0; the tiny value avoids dividing by it.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    glm::vec2 ndc(clip.x / w, clip.y / w);
    // Signed: negative for points behind the camera, whose x and y come out mirrored, so check it
    // before using them.
    float distance = glm::dot(world - transform().position(), transform().forward());
    return {(ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y, distance};
}

ScreenRay Camera::ScreenPointToRay(const glm::vec2& pixel) const {
    glm::vec2 size = ScreenSize();
    // Undoes the mapping of WorldToScreenPoint: on a 540 by 960 screen, pixel (270, 0) becomes (0,
    // 1), the middle of the top edge.
    glm::vec2 ndc(pixel.x / size.x * 2.0f - 1.0f, 1.0f - pixel.y / size.y * 2.0f);
    glm::mat4 inv = glm::inverse(ProjectionMatrix(size.x / size.y) * ViewMatrix());
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {transform().position(), glm::normalize(b - a)};
}

}  // namespace eng
