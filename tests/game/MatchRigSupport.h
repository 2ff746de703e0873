#pragma once
// A small battle scene for the match tests and the benchmark: a round floor over a "Bound" kill
// plane, a "Bound" ring wall that closes in during the fight, a far horizon wall, the spawn
// rotator, power-up points, a palette, and plain templates for every gyro of the pool, the name
// label, the full-spin effect and the power-ups. No renderer and no gtest needed.
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/resources/Resources.h"
#include "game/battle/ArenaDirector.h"
#include "game/battle/Gyro.h"
#include "game/battle/GyroBuild.h"
#include "game/battle/GyroCanvas.h"
#include "game/battle/MatchState.h"
#include "game/battle/PowerUp.h"
#include "game/content/GameContent.h"
#include "game/core/ControllerScene.h"
#include "game/data/DatabaseManager.h"

namespace testrig {

constexpr float kArenaRadius = 14.0f;
constexpr float kRingRadius = 17.0f;

// A vertical tube of triangles about +Y (static collider geometry).
inline void Tube(eng::MeshCollider& c, float radius, float bottom, float top, int segments = 48) {
    std::vector<glm::vec3> v;
    std::vector<uint32_t> idx;
    for (int i = 0; i < segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        v.push_back({radius * std::cos(a), bottom, radius * std::sin(a)});
        v.push_back({radius * std::cos(a), top, radius * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = 2 * i, b = 2 * i + 1, c2 = 2 * ((i + 1) % segments), d = c2 + 1;
        idx.insert(idx.end(), {a, c2, b, b, c2, d});
    }
    c.SetMesh(std::move(v), std::move(idx));
}

// Closes the ring from full size to almost nothing over `seconds` of each match.
class RingCloser : public eng::Component {
public:
    float seconds = 90.0f;
    float finalScale = 0.04f;
    void Update() override {
        MatchState* gm = MatchState::Instance();
        ArenaDirector* arena = ArenaDirector::Instance();
        if (!gm || !arena->deathRingParent) return;
        eng::Transform& holder = *arena->deathRingParent;
        if (gm->isGameplay && !wasGameplay_) {
            holder.gameObject()->SetActive(true);
            holder.SetLocalScale(glm::vec3(1.0f));
            elapsed_ = 0.0f;
        }
        wasGameplay_ = gm->isGameplay;
        if (!gm->isGameplay) return;
        elapsed_ += eng::Time::deltaTime();
        const float s = std::max(finalScale, 1.0f - (1.0f - finalScale) * elapsed_ / seconds);
        holder.SetLocalScale(glm::vec3(s));
    }

private:
    bool wasGameplay_ = false;
    float elapsed_ = 0.0f;
};

// Heavy and damped enough that the engaged clash force (velocity x 30 x bounce) shoves decisively
// without flinging boss-level gyros at full spin straight off the floor. The angular drag is the
// rigid body's own default; the factors of the build stay 1.
struct GyroBody : GyroBuild {
    GyroBody() {
        mass = 2.5f;
        drag = 4.0f;
        angularDrag = 0.05f;
        friction = 0.05f;
        bounciness = 0.2f;
        radius = 0.95f;
        height = 1.1f;
    }
};

// The game's gyro body on a plain root; the Gyro keeps its default build.
inline eng::GameObject* BuildGyro(eng::Scene& scene, const std::string& id, const GyroBody& b) {
    eng::GameObject* root = scene.CreateObject(id);
    root->tag = "gyro";
    scene.CreateObject("Mesh", &root->transform())->AddComponent<eng::MeshRenderer>();
    GameContent::AddGyroBody(*root, b);
    root->AddComponent<Gyro>();
    return root;
}

// Templates of every gyro in the pool (minus `missing`), the label, full-spin effects and the
// two power-ups (SPEED 1.5 and SIZE 0.3).
inline void RegisterTemplates(eng::Resources& r, const DatabaseManager& db, const std::set<std::string>& missing = {},
                              GyroBody body = {}) {
    std::set<std::string> ids(db.gyroId.begin(), db.gyroId.end());
    ids.insert("GD001");
    for (const std::string& id : ids) {
        if (missing.count(id)) continue;
        r.Register("Prefabs/Gyro/" + id, [id, body](eng::Scene& s) { return BuildGyro(s, id, body); });
    }
    r.Register("Prefabs/Gameplay/GyroCanvas", [](eng::Scene& s) {
        eng::GameObject* root = s.CreateObject("GyroCanvas");
        eng::GameObject* label = s.CreateObject("labelPlayerName", &root->transform());
        label->AddComponent<eng::WorldLabel>();
        root->AddComponent<GyroCanvas>();
        return root;
    });
    for (const auto& h : db.gyroHeaders.Collections())
        r.Register("Prefabs/VFX/VFX_MAX_" + h.ID(), [](eng::Scene& s) { return s.CreateObject("VFX_MAX"); });
    const std::pair<PowerUp::POWER_UP_TYPE, float> kinds[] = {{PowerUp::POWER_UP_TYPE::SPEED, 1.5f},
                                                              {PowerUp::POWER_UP_TYPE::SIZE, 0.3f},
                                                              {PowerUp::POWER_UP_TYPE::BOUNCE, 1.5f}};
    for (int k = 1; k <= MatchState::kPowerUpKinds; ++k) {
        const PowerUp::POWER_UP_TYPE type = kinds[k - 1].first;  // not a binding: clang 14 cannot capture those
        const float value = kinds[k - 1].second;
        const std::string name = "POWERUP_00" + std::to_string(k);
        r.Register("Prefabs/PowerUp/" + name, [name, type, value](eng::Scene& s) {
            eng::GameObject* p = s.CreateObject(name);
            p->tag = "PowerUp";
            auto* c = p->AddComponent<eng::SphereCollider>();
            c->SetRadius(0.8f);
            c->SetTrigger(true);
            auto* pu = p->AddComponent<PowerUp>();
            pu->type = type;
            pu->value = value;
            pu->time = 10.0f;
            return p;
        });
    }
}

// The scene objects GameManager's settings point at.
inline void BuildArena(ArenaDirector& arena, ControllerScene& gm) {
    eng::Scene& scene = eng::Engine::Get().scene();
    eng::GameObject* floor = scene.CreateObject("Floor");
    floor->transform().SetPosition({0.0f, -1.5f, 0.0f});
    auto* fc = floor->AddComponent<eng::CylinderCollider>();
    fc->SetRadius(kArenaRadius);
    fc->SetHeight(3.0f);
    fc->SetMaterial({0.05f, 0.0f, 0.0f});

    eng::GameObject* kill = scene.CreateObject("KillPlane");
    kill->tag = "Bound";
    kill->transform().SetPosition({0.0f, -4.5f, 0.0f});
    kill->AddComponent<eng::BoxCollider>()->SetSize({400.0f, 1.0f, 400.0f});

    eng::GameObject* holder = scene.CreateObject("DeathRingParent");
    eng::GameObject* ring = scene.CreateObject("DeathRing", &holder->transform());
    ring->tag = "Bound";
    Tube(*ring->AddComponent<eng::MeshCollider>(), kRingRadius, -10.0f, 5.0f);
    arena.deathRingParent = &holder->transform();
    scene.CreateObject("RingCloser")->AddComponent<RingCloser>();

    eng::GameObject* horizon = scene.CreateObject("Horizon");
    Tube(*horizon->AddComponent<eng::MeshCollider>(), 150.0f, -60.0f, 60.0f);

    eng::GameObject* rotator = scene.CreateObject("RotatorSpawner");
    eng::GameObject* spawner = scene.CreateObject("Spawner", &rotator->transform());
    spawner->transform().SetLocalPosition({0.0f, 0.02f, 10.0f});
    gm.rotatorSpawner = &rotator->transform();
    gm.spawner = &spawner->transform();
    gm.parentGyro = &scene.CreateObject("Gyros")->transform();
    for (glm::vec3 p : {glm::vec3(6, 0.5f, 0), glm::vec3(-6, 0.5f, 0), glm::vec3(0, 0.5f, -6)}) {
        eng::GameObject* point = scene.CreateObject("PowerUpPoint");
        point->transform().SetPosition(p);
        gm.spawnPositionPowerup.push_back(&point->transform());
    }
    gm.participantColor = {{1, 0.3f, 0.3f, 1}, {0.3f, 1, 0.3f, 1}, {0.3f, 0.5f, 1, 1}, {1, 1, 0.3f, 1}, {1, 1, 1, 1}};
    gm.startPoin = glm::vec3(0.0f);
}

// The computer gyros of the match in progress.
inline std::vector<Gyro*> Enemies(const MatchState& gm) {
    std::vector<Gyro*> out;
    for (auto& g : gm.gyroParticipants)
        if (g && g->gyroType == GyroType::Enemy) out.push_back(g.Get());
    return out;
}

// Knocks `victim` out as if it had touched the ring, credited to `killer` (none: nobody).
inline void KnockOut(Gyro* victim, Gyro* killer) {
    victim->lastHitGyro = killer;
    victim->Death();
}

}  // namespace testrig
