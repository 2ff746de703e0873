// The death ring: a glowing energy wall around the arena whose holder's scale is its size. The
// wall is a ring of "Bound" boxes from deep under the water to above the gyros, so that it knocks
// out whatever it touches, also gyros falling past the platform's edge. Its "DeathRing"
// animation runs the ring's timetable (SceneSettings::RingTimetable).
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "game/battle/DeathRing.h"
#include "game/content/ContentMeshes.h"
#include "game/content/ContentMotion.h"
#include "game/content/EffectKit.h"
#include "game/content/GameContent.h"
#include "game/content/SceneSettings.h"

namespace {

using glm::vec3;
using glm::vec4;
using CM = ContentMesh;

constexpr int kWallBoxes = 48;
constexpr float kWallThickness = 1.6f;
const vec3 kDanger(1.0f, 0.22f, 0.38f);

std::shared_ptr<eng::AnimationClip> RingClip() {
    auto clip = std::make_shared<eng::AnimationClip>("DeathRing");
    float last = 0.0f;
    for (const SceneSettings::RingStep& s : SceneSettings::RingTimetable()) {
        if (s.endGame) clip->AddEvent(s.time, "ShowEndGame");
        if (s.count > 0) clip->AddEvent(s.time, "ShowWillShrink").intParameter = s.count;
        if (s.size > 0.0f) {
            clip->AddEvent(s.time, "DisableWillShrink");
            clip->AddEvent(s.time, "SetDeathRing").floatParameter = s.size;
        }
        last = std::max(last, s.time);
    }
    clip->length = last + 1.0f;
    return clip;
}

eng::MaterialPtr WallMaterial(const vec3& color, float scroll) {
    auto m = EffectKit::GlowMaterial(color, 1.0f);
    m->texture = CM::BandTexture(8, 128, 6, 0.35f);
    m->uvScale = {1.0f, 1.5f};
    m->uvScrollSpeed = {0.0f, scroll};
    return m;
}

eng::GameObject* BuildRing(eng::Scene& scene) {
    const float r = SceneSettings::kRingRadius;
    eng::GameObject* root = scene.CreateObject("VFX_DEATHRING");
    root->AddComponent<DeathRing>();
    root->AddComponent<eng::Animator>()->AddState(RingClip());

    auto wallMesh = EffectKit::SharedMesh("ring wall", [r] {
        return CM::GradientTube(r, 6.5f, 96, vec4(1, 1, 1, 0.9f), vec4(1, 1, 1, 0.0f), 6);
    });
    auto innerMesh = EffectKit::SharedMesh("ring wall inner", [r] {
        return CM::GradientTube(r - 0.12f, 3.5f, 96, vec4(1, 1, 1, 0.7f), vec4(1, 1, 1, 0.0f), 4);
    });
    eng::GameObject* wall = scene.CreateObject("Wall", &root->transform());
    wall->transform().SetLocalPosition({0.0f, SceneSettings::kWaterLevel, 0.0f});
    wall->AddComponent<eng::MeshRenderer>(wallMesh, EffectKit::SharedMaterial("ring wall", [] { return WallMaterial(kDanger * 0.75f, 0.35f); }));
    eng::GameObject* inner = scene.CreateObject("WallInner", &root->transform());
    inner->transform().SetLocalPosition({0.0f, SceneSettings::kWaterLevel, 0.0f});
    inner->AddComponent<eng::MeshRenderer>(innerMesh, EffectKit::SharedMaterial("ring wall inner", [] {
        return WallMaterial(vec3(1.0f, 0.55f, 0.3f) * 0.5f, -0.6f);
    }));
    eng::GameObject* edge = scene.CreateObject("Edge", &root->transform());
    edge->transform().SetLocalPosition({0.0f, 0.06f, 0.0f});
    edge->AddComponent<eng::MeshRenderer>(EffectKit::SharedMesh("ring edge", [r] {
        return CM::GlowAnnulus(r - 1.1f, r + 0.5f, 96, vec4(1.0f));
    }), EffectKit::SharedMaterial("ring edge", [] {
        // Blended rather than added, so that it reads as red on pale floors too.
        auto m = EffectKit::GlowMaterial(kDanger, 0.85f);
        m->additive = false;
        m->doubleSided = false;  // a flat band facing up: the camera is always above it
        return m;
    }));
    edge->AddComponent<Spinner>()->degreesPerSecond = {0.0f, 12.0f, 0.0f};
    EffectKit::Burst(scene, root, "Embers", [r](eng::ParticleSystem& ps) {
        ps.looping = true;
        ps.rateOverTime = 45.0f;
        ps.shape = eng::ParticleShape::Circle;
        ps.shapeRadius = r;
        ps.startSpeed = {-0.3f, 0.2f};
        ps.startLifetime = {0.8f, 1.5f};
        ps.startSize = {0.18f, 0.4f};
        ps.startColor = vec4(1.0f, 0.45f, 0.45f, 0.9f);
        ps.gravityModifier = -0.25f;
        ps.endSizeMultiplier = 0.2f;
        ps.maxParticles = 120;
        ps.worldSpace = false;
        ps.additive = true;
    });

    // The solid wall: boxes whose inner faces lie on the ring's radius, overlapping a little.
    const float height = SceneSettings::kRingTop - SceneSettings::kRingBottom;
    const float length = 2.0f * 3.14159265f * (r + kWallThickness) / kWallBoxes * 1.1f;
    for (int i = 0; i < kWallBoxes; ++i) {
        eng::GameObject* piece = scene.CreateObject("Bound_" + std::to_string(i), &root->transform());
        piece->tag = "Bound";
        const float yaw = 360.0f * static_cast<float>(i) / kWallBoxes;
        piece->transform().SetLocalRotation(eng::EulerDegrees({0.0f, yaw, 0.0f}));
        piece->transform().SetLocalPosition(eng::EulerDegrees({0.0f, yaw, 0.0f}) *
                                            vec3(r + kWallThickness * 0.5f, SceneSettings::kRingBottom + height * 0.5f, 0.0f));
        auto* box = piece->AddComponent<eng::BoxCollider>();
        box->SetSize({kWallThickness, height, length});
    }
    return root;
}

}  // namespace

void GameContent::RegisterDeathRing(eng::Resources& r) { r.Register("Prefabs/VFX/VFX_DEATHRING", BuildRing); }
