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
    // Bullet multiplies velocity by pow(1 - damping, dt) each step, so the wanted per-step factor
    // is raised to 1 / dt here and Bullet's power undoes it. With drag 1 and dt 0.02 the factor is
    // 1 / 1.02 = 0.980; to the 50th power that is about 0.371, so the damping returned is about
    // 0.629.
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}

// Triangles of an open tube (the match's far wall).
void AddTube(btTriangleMesh& mesh, float radius, float bottom, float top, int segments) {
    // Each segment adds one side quad as two triangles, with no caps. The last segment ends at the
    // full turn, which closes the ring onto the first.
    for (int i = 0; i < segments; ++i) {
        const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
        btVector3 p0(radius * std::cos(a0), bottom, radius * std::sin(a0)), p1(radius * std::cos(a0), top, radius * std::sin(a0));
        btVector3 p2(radius * std::cos(a1), bottom, radius * std::sin(a1)), p3(radius * std::cos(a1), top, radius * std::sin(a1));
        mesh.addTriangle(p0, p2, p1);
        mesh.addTriangle(p1, p2, p3);
    }
}

}  // namespace

// Depends only on the settings and the index, so the bare and the engine scene get identical
// layouts and a home can be recomputed at any time.
glm::vec3 BareBulletWorld::StartPosition(const BareWorldSettings& s, int i) {
    // Pairs first: body 2k+1 of a pressed pair has its home overlapping body 2k's.
    const bool second = i < 2 * s.touchingPairs && i % 2 == 1;
    // The two bodies of a pair share one grid cell and the rest get one each. With 6 bodies and 2
    // pairs, bodies 0 and 1 take cell 0, 2 and 3 take cell 1, and 4 and 5 take cells 2 and 3.
    const int cell = i < 2 * s.touchingPairs ? i / 2 : i - s.touchingPairs;
    const int cells = s.bodies - s.touchingPairs;
    // The smallest square that holds the cells; the floor of 1 keeps the modulo and division below
    // from dividing by zero.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(std::max(1, cells)))));
    // Centres the grid on the origin: with side 4 the offset is 1.5, so columns run from -1.5 to
    // 1.5 spacings.
    float offset = (static_cast<float>(side) - 1.0f) * 0.5f;
    glm::vec3 p((static_cast<float>(cell % side) - offset) * s.spacing, s.bodyHeight * 0.5f + 0.01f,
                (static_cast<float>(cell / side) - offset) * s.spacing);
    // Less than two radii apart, so the homes overlap by 0.4 of a radius and the springs in Step
    // keep pressing the pair together.
    if (second) p.x += s.bodyRadius * 1.6f;
    return p;
}

float BareBulletWorld::DiscRadiusFor(const BareWorldSettings& s) {
    if (s.groundRadius > 0.0f) return s.groundRadius;
    // Sized from the body count when no radius is given. A grid corner lies at most about 0.71 *
    // side * spacing from the centre, so 0.75 plus the margin of 3 covers it: 100 bodies at
    // spacing 2 give 10 * 2 * 0.75 + 3 = 18.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(s.bodies))));
    return static_cast<float>(side) * s.spacing * 0.75f + 3.0f;
}

struct BareBulletWorld::Impl {
    explicit Impl(const BareWorldSettings& st)
        : s(st), radius(DiscRadiusFor(st)), groundShape(btVector3(radius, 0.5f, radius)),
          killShape(btVector3(200.0f, 0.5f, 200.0f)),
          bodyShape(btVector3(st.bodyRadius, st.bodyHeight * 0.5f, st.bodyRadius)) {
        // The triangles must be in the mesh before the shape is made, because the shape builds its
        // tree from them in its constructor. It goes on referring to the mesh, so wallMesh is
        // declared before wallShape and outlives it.
        AddTube(wallMesh, 150.0f, -60.0f, 60.0f, 48);
        wallShape = std::make_unique<btBvhTriangleMeshShape>(&wallMesh, true);
    }

    BareWorldSettings s;
    float radius;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Holds pointers to the four members above, so it has to be declared after them: it is then
    // built last and destroyed before them.
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btCylinderShape groundShape;
    btBoxShape killShape;
    btTriangleMesh wallMesh;
    std::unique_ptr<btBvhTriangleMeshShape> wallShape;
    btCylinderShape bodyShape;
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Runs parallel to bodies: homes[i] is the spring target of bodies[i].
    std::vector<glm::vec3> homes;
    int steps = 0;

    void AddStatic(btCollisionShape* shape, const btVector3& at, float friction) {
        // Mass 0 is what makes a Bullet body static. The world keeps only a raw pointer, statics
        // owns the body, and the shape stays with the caller.
        auto b = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, shape));
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        b->setFriction(friction);
        world.addRigidBody(b.get());
        statics.push_back(std::move(b));
    }
};

BareBulletWorld::BareBulletWorld(const BareWorldSettings& s) : impl_(std::make_unique<Impl>(s)) {
    Impl& m = *impl_;
    m.world.setGravity(btVector3(0, -9.81f, 0));
    // The cylinder is 1 high and centred at -0.5, which puts its top at y = 0, the level
    // StartPosition measures from.
    m.AddStatic(&m.groundShape, btVector3(0, -0.5f, 0), s.groundFriction);
    m.AddStatic(&m.killShape, btVector3(0, -4.5f, 0), 0.5f);
    m.AddStatic(m.wallShape.get(), btVector3(0, 0, 0), 0.5f);
    btVector3 inertia;
    // One inertia serves every body, since they share the shape and the mass.
    m.bodyShape.calculateLocalInertia(s.mass, inertia);
    for (int i = 0; i < s.bodies; ++i) {
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(s.mass, nullptr, &m.bodyShape, inertia));
        glm::vec3 p = StartPosition(s, i);
        m.homes.push_back(p);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        body->setAngularFactor(0.0f);
        body->setFriction(s.bodyFriction);
        body->setRestitution(s.bodyBounciness);
        // The damping is worked out for this step length, so it only holds while Step advances by
        // the same stepSeconds.
        body->setDamping(BulletDamping(s.drag, s.stepSeconds), BulletDamping(0.05f, s.stepSeconds));
        // Keeps resting bodies from falling asleep and dropping out of the measured work.
        body->forceActivationState(DISABLE_DEACTIVATION);
        m.world.addRigidBody(body.get());
        m.bodies.push_back(std::move(body));
    }
}

BareBulletWorld::~BareBulletWorld() {
    // Bodies leave the world while they still exist. Impl destroys its body vectors before the
    // world, which would otherwise be left with dangling pointers for its own teardown.
    for (auto& b : impl_->bodies) impl_->world.removeRigidBody(b.get());
    for (auto& b : impl_->statics) impl_->world.removeRigidBody(b.get());
}

void BareBulletWorld::Step() {
    Impl& m = *impl_;
    // Where the travelling grid of homes is this step (the homes themselves when it stays put).
    glm::vec3 shift(0.0f);
    if (m.s.formationSpeed > 0.0f) {
        // Speed over orbit radius is the angular speed, so a is the angle travelled so far: speed
        // 2 on orbit 4 at a step of 0.02 adds 0.01 radians per call. At angle 0 the shift is zero,
        // so the circle starts at the original homes. The orbit must not be zero when the speed is
        // positive.
        const float a = m.s.formationSpeed / m.s.formationOrbit * m.s.stepSeconds * static_cast<float>(++m.steps);
        shift = glm::vec3(std::cos(a) - 1.0f, 0.0f, std::sin(a)) * m.s.formationOrbit;
    }
    for (size_t i = 0; i < m.bodies.size(); ++i) {
        auto& b = m.bodies[i];
        const btVector3& o = b->getWorldTransform().getOrigin();
        const glm::vec3 toHome = m.homes[i] + shift - glm::vec3(o.x(), o.y(), o.z());
        // A horizontal spring; height is left to gravity and contacts. Bullet clears forces after
        // each step, so this has to be applied again on every call.
        b->applyCentralForce(btVector3(toHome.x, 0.0f, toHome.z) * m.s.homeStiffness);
    }
    // With 0 substeps Bullet takes exactly one step of the given length, with no accumulator or
    // interpolation, so each call costs one full step.
    m.world.stepSimulation(m.s.stepSeconds, 0);
}

int BareBulletWorld::touchingBodyPairs() const {
    int n = 0;
    btCollisionDispatcher& d = impl_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold* mf = d.getManifoldByIndexInternal(i);
        // A manifold can exist while only the bounding boxes overlap, so it counts only with
        // contact points, and contacts with the ground, slab or wall are left out.
        if (mf->getNumContacts() > 0 && !mf->getBody0()->isStaticOrKinematicObject() &&
            !mf->getBody1()->isStaticOrKinematicObject())
            ++n;
    }
    return n;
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
            // The counterpart of the zero angular factor on the bare bodies.
            rb->SetConstraints(eng::RigidbodyConstraints::FreezeRotation);
            auto* cyl = go->AddComponent<eng::CylinderCollider>();
            cyl->SetRadius(s.bodyRadius);
            cyl->SetHeight(s.bodyHeight);
            bodies.push_back(rb);
        }
    }
    void Step() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            // Index i must still mean the i-th body created, as the home is recomputed from it.
            // The forces are added before the frame runs so that its physics can use them.
            glm::vec3 toHome = BareBulletWorld::StartPosition(settings, static_cast<int>(i)) - bodies[i]->position();
            bodies[i]->AddForce(glm::vec3(toHome.x, 0.0f, toHome.z) * settings.homeStiffness);
        }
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
    // Settling happens outside the timed loop, so it does not count towards the result.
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
