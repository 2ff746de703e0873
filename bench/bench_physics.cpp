// Physics step cost: the bare Bullet baseline (BM_BareBulletStep) and the same
// scene through the engine's PhysicsWorld and components (BM_EnginePhysicsStep).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bench/BareBulletWorld.h"
#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bench {

namespace {

// The same conversion Rigidbody uses: v *= 1 / (1 + drag * dt) per step.
float BulletDamping(float drag, float dt) {
    if (drag <= 0.0f) return 0.0f;
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

glm::vec3 SeekForce(const glm::vec3& p, float strength) {
    glm::vec3 toCentre(-p.x, 0.0f, -p.z);
    float len = glm::length(toCentre);
    return len > 1e-5f ? toCentre * (strength / len) : glm::vec3(0.0f);
}

}  // namespace

glm::vec3 BareBulletWorld::StartPosition(const BareWorldSettings& s, int i) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(s.bodies))));
    float offset = (static_cast<float>(side) - 1.0f) * 0.5f;
    return {(static_cast<float>(i % side) - offset) * s.spacing, s.bodyHeight * 0.5f + 0.01f,
            (static_cast<float>(i / side) - offset) * s.spacing};
}

float BareBulletWorld::DiscRadiusFor(const BareWorldSettings& s) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(s.bodies))));
    return static_cast<float>(side) * s.spacing * 0.75f + 3.0f;
}

struct BareBulletWorld::Impl {
    explicit Impl(const BareWorldSettings& st)
        : s(st), radius(DiscRadiusFor(st)), groundShape(btVector3(radius, 0.5f, radius)),
          bodyShape(btVector3(st.bodyRadius, st.bodyHeight * 0.5f, st.bodyRadius)) {}

    BareWorldSettings s;
    float radius;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCylinderShape groundShape;
    btCylinderShape bodyShape;
    std::unique_ptr<btRigidBody> ground;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

BareBulletWorld::BareBulletWorld(const BareWorldSettings& s) : impl_(std::make_unique<Impl>(s)) {
    Impl& m = *impl_;
    m.world.setGravity(btVector3(0, -9.81f, 0));
    m.ground = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &m.groundShape));
    m.ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    m.ground->setFriction(0.6f);
    m.world.addRigidBody(m.ground.get());
    btVector3 inertia;
    m.bodyShape.calculateLocalInertia(s.mass, inertia);
    for (int i = 0; i < s.bodies; ++i) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(s.mass, nullptr, &m.bodyShape, inertia));
        glm::vec3 p = StartPosition(s, i);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setAngularFactor(0.0f);
        body->setFriction(0.6f);
        body->setDamping(BulletDamping(s.drag, s.stepSeconds), BulletDamping(0.05f, s.stepSeconds));
        body->forceActivationState(DISABLE_DEACTIVATION);
        m.world.addRigidBody(body.get());
        m.bodies.push_back(std::move(body));
    }
}

BareBulletWorld::~BareBulletWorld() {
    for (auto& b : impl_->bodies) impl_->world.removeRigidBody(b.get());
    impl_->world.removeRigidBody(impl_->ground.get());
}

void BareBulletWorld::Step() {
    Impl& m = *impl_;
    for (auto& b : m.bodies) {
        const btVector3& o = b->getWorldTransform().getOrigin();
        glm::vec3 f = SeekForce({o.x(), o.y(), o.z()}, m.s.seekForce);
        b->applyCentralForce(btVector3(f.x, f.y, f.z));
    }
    m.world.stepSimulation(m.s.stepSeconds, 0);
}

int BareBulletWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }

glm::vec3 BareBulletWorld::position(int i) const {
    const btVector3& o = impl_->bodies[static_cast<size_t>(i)]->getWorldTransform().getOrigin();
    return {o.x(), o.y(), o.z()};
}

float BareBulletWorld::discRadius() const { return impl_->radius; }

namespace {

// The bare scene built from engine objects and components, stepped by frames.
struct EngineScene {
    explicit EngineScene(const BareWorldSettings& s) : settings(s) {
        e.Provide<eng::PhysicsWorld, eng::PhysicsWorld>(std::make_unique<eng::PhysicsWorld>());
        e.SetFixedFrameDelta(s.stepSeconds);
        eng::GameObject* ground = e.scene().CreateObject("ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        auto* disc = ground->AddComponent<eng::CylinderCollider>();
        disc->SetRadius(BareBulletWorld::DiscRadiusFor(s));
        disc->SetHeight(1.0f);
        for (int i = 0; i < s.bodies; ++i) {
            eng::GameObject* go = e.scene().CreateObject("body");
            go->transform().SetPosition(BareBulletWorld::StartPosition(s, i));
            auto* rb = go->AddComponent<eng::Rigidbody>();
            rb->SetMass(s.mass);
            rb->SetDrag(s.drag);
            rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
            auto* cyl = go->AddComponent<eng::CylinderCollider>();
            cyl->SetRadius(s.bodyRadius);
            cyl->SetHeight(s.bodyHeight);
            bodies.push_back(rb);
        }
    }
    void Step() {
        for (eng::Rigidbody* rb : bodies) rb->AddForce(SeekForce(rb->position(), settings.seekForce));
        e.RunFrame();
    }
    BareWorldSettings settings;
    eng::Engine e;
    std::vector<eng::Rigidbody*> bodies;
};

constexpr int kSettleSteps = 100;  // measure the packed steady state, not the start

void BM_BareBulletStep(benchmark::State& state) {
    BareWorldSettings s;
    s.bodies = static_cast<int>(state.range(0));
    BareBulletWorld world(s);
    for (int i = 0; i < kSettleSteps; ++i) world.Step();
    for (auto _ : state) world.Step();
    state.SetItemsProcessed(state.iterations() * s.bodies);
}
BENCHMARK(BM_BareBulletStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EnginePhysicsStep(benchmark::State& state) {
    BareWorldSettings s;
    s.bodies = static_cast<int>(state.range(0));
    EngineScene scene(s);
    for (int i = 0; i < kSettleSteps; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(state.iterations() * s.bodies);
}
BENCHMARK(BM_EnginePhysicsStep)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace bench
