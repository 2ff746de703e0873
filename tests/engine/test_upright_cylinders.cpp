#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/ExactShapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/UprightCylinderAlgorithm.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

using namespace eng;
using eng::physics_detail::ExactlyBoxedCylinder;
using eng::physics_detail::UprightCylinderAlgorithm;
using eng::physics_detail::UprightFaceContact;
using eng::physics_detail::UprightSideContact;

namespace {

// A Bullet collision world of two objects, with or without the upright cylinder algorithm.
class PairWorld {
public:
    explicit PairWorld(bool upright) : createFunc_(config_) {
        if (upright) createFunc_.Register(dispatcher_);
    }
    ~PairWorld() {
        for (auto& o : objects_) world_.removeCollisionObject(o.get());
    }

    // A plain collision object is static; a moving one is a body with mass and inertia, free to
    // turn or with every turn locked.
    enum class Kind { Static, Turning, Locked };
    void Add(btCollisionShape& shape, const btTransform& pose, Kind kind) {
        if (kind != Kind::Static) {
            btVector3 inertia;
            shape.calculateLocalInertia(1, inertia);
            auto body = std::make_unique<btRigidBody>(1, nullptr, &shape, inertia);
            if (kind == Kind::Locked) body->setAngularFactor(0);
            objects_.push_back(std::move(body));
        } else {
            objects_.push_back(std::make_unique<btCollisionObject>());
        }
        objects_.back()->setCollisionShape(&shape);
        objects_.back()->setWorldTransform(pose);
        world_.addCollisionObject(objects_.back().get());
    }

    // The contact points after one pass, each as seen from the second object: the normal
    // toward the first object, the point on the second one.
    struct Point {
        btVector3 normal;
        btVector3 onB;
        btScalar distance;
    };
    std::vector<Point> Contacts() {
        world_.performDiscreteCollisionDetection();
        std::vector<Point> out;
        for (int i = 0; i < dispatcher_.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
            const bool flipped = m->getBody0() != objects_[0].get();
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                out.push_back({flipped ? -p.m_normalWorldOnB : p.m_normalWorldOnB,
                               flipped ? p.getPositionWorldOnA() : p.getPositionWorldOnB(), p.getDistance()});
            }
        }
        return out;
    }

private:
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btCollisionWorld world_{&dispatcher_, &broadphase_, &config_};
    UprightCylinderAlgorithm::CreateFunc createFunc_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
};

struct Cylinder {
    float radius = 0.5f;
    float halfHeight = 0.3f;
    btVector3 at{0, 0, 0};
    btQuaternion rotation = btQuaternion::getIdentity();
    enum Axis { Y, X } axis = Y;
    btVector3 scaling{1, 1, 1};
    PairWorld::Kind kind = PairWorld::Kind::Static;
};

std::unique_ptr<btCylinderShape> ShapeOf(const Cylinder& c) {
    std::unique_ptr<btCylinderShape> s;
    if (c.axis == Cylinder::X) s = std::make_unique<btCylinderShapeX>(btVector3(c.halfHeight, c.radius, c.radius));
    else s = std::make_unique<btCylinderShape>(btVector3(c.radius, c.halfHeight, c.radius));
    s->setLocalScaling(c.scaling);
    return s;
}

// How the shapes of a pair meet by the upright algorithm's reckoning: side to side, face to face,
// or neither. Face to face is computed directly only when neither can turn; all else is Bullet's.
enum class Meets { Side, Face, Neither };

struct PairCase {
    std::string name;
    Cylinder a, b;
    Meets meets;
};

btQuaternion Tilt(float degrees) { return btQuaternion(btVector3(0, 0, 1), degrees * SIMD_RADS_PER_DEG); }
btQuaternion Yaw(float degrees) { return btQuaternion(btVector3(0, 1, 0), degrees * SIMD_RADS_PER_DEG); }

std::vector<PairCase> PairCases() {
    using enum Meets;
    const float r2 = 1.0f;  // centre distance at which two 0.5 radii touch
    const Cylinder floor{.radius = 10, .halfHeight = 0.5f, .at = {0, -0.5f, 0}};
    return {
        {"apart", {}, {.at = {r2 + 0.3f, 0, 0}}, Side},
        {"withinTheBreakingThreshold", {}, {.at = {r2 + 0.01f, 0, 0}}, Side},
        {"touching", {}, {.at = {0, 0, r2}}, Side},
        {"overlappingWithinTheMargins", {}, {.at = {r2 - 0.05f, 0, 0}}, Side},
        {"overlappingPastTheMargins", {}, {.at = {(r2 - 0.2f) * 0.6f, 0, (r2 - 0.2f) * 0.8f}}, Side},
        {"differentRadiiOnADiagonal", {}, {.radius = 0.8f, .halfHeight = 0.5f, .at = {0.9f, 0.1f, -0.9f}}, Side},
        {"offsetHeights", {}, {.at = {-r2 + 0.04f, 0.45f, 0}}, Side},
        {"turnedAboutTheirAxes", {.rotation = Yaw(30)}, {.at = {0.7f, 0, 0.7f}, .rotation = Yaw(-70)}, Side},
        {"scaledEvenlyAcross", {.scaling = {1.5f, 2, 1.5f}}, {.at = {1.2f, 0.2f, 0}}, Side},
        {"stackedUnderTheOther", {}, {.at = {0.3f, 0.59f, 0}}, Face},
        {"standingOnAWideDisc", {.at = {3, 0.295f, 2}, .rotation = Yaw(40)}, floor, Face},
        {"hoveringOverAWideDisc", {.at = {-4, 0.31f, 1}}, floor, Face},
        {"overTheWideDiscsEdge", {.at = {0, 0.29f, 10.2f}}, floor, Face},
        {"hangingUnderAWideDisc", {.at = {2, -1.305f, 0}}, floor, Face},
        {"scaledOnAWideDisc", {.at = {1, 0.59f, 0}, .scaling = {2, 2, 2}}, floor, Face},
        {"stackedButFreeToTurn", {.at = {0, 0.59f, 0.2f}, .kind = PairWorld::Kind::Turning}, {}, Face},
        {"lockedOnAWideDisc", {.at = {2, 0.29f, -3}, .kind = PairWorld::Kind::Locked}, floor, Face},
        {"sunkPastTheMargins", {.at = {3, 0.2f, 0}}, floor, Neither},
        {"oneTilted", {}, {.at = {r2 - 0.04f, 0, 0}, .rotation = Tilt(10)}, Neither},
        {"lyingAlongX", {}, {.at = {0, 0, 0.78f}, .axis = Cylinder::X}, Neither},
        {"scaledUnevenlyAcross", {.scaling = {1.3f, 1, 1}}, {.at = {1.1f, 0, 0}}, Neither},
        {"meetingAtTheRims", {}, {.at = {r2 - 0.02f, 0.58f, 0}}, Neither},
        {"deepAcrossShallowInHeight", {}, {.at = {0.4f, 0.45f, 0}}, Neither},
        {"onOneVerticalLine", {}, {.radius = 0.2f, .at = {0, 0.1f, 0}}, Neither},
    };
}

// Within the flat disc of a cylinder's core (its radius without the margin), seen from above.
bool OverCoreDisc(const btVector3& point, const btCylinderShape& s, const btTransform& t) {
    const btVector3 d = point - t.getOrigin();
    return std::hypot(d.x(), d.z()) <= s.getHalfExtentsWithoutMargin().x() + 1e-4f;
}

// Whether a's core disc lies wholly within b's, seen from above.
bool WhollyOver(const btCylinderShape& a, const btTransform& ta, const btCylinderShape& b, const btTransform& tb) {
    const btVector3 d = ta.getOrigin() - tb.getOrigin();
    return std::hypot(d.x(), d.z()) + a.getHalfExtentsWithoutMargin().x() <= b.getHalfExtentsWithoutMargin().x();
}

TEST(UprightCylinderAlgorithm, MeetsCylinderPairsAsBulletsConvexAlgorithmDoes) {
    int touching = 0, pressedAtTheMiddle = 0;
    for (const PairCase& c : PairCases()) {
        SCOPED_TRACE(c.name);
        auto sa = ShapeOf(c.a);
        auto sb = ShapeOf(c.b);
        const btTransform ta(c.a.rotation, c.a.at), tb(c.b.rotation, c.b.at);
        EXPECT_EQ(UprightSideContact(*sa, ta, *sb, tb).has_value(), c.meets == Meets::Side);
        EXPECT_EQ(UprightFaceContact(*sa, ta, *sb, tb).has_value(), c.meets == Meets::Face);
        const auto turns = [](const Cylinder& x) { return x.kind == PairWorld::Kind::Turning; };
        const bool direct = c.meets == Meets::Side || (c.meets == Meets::Face && !turns(c.a) && !turns(c.b));

        PairWorld bullet(false), ours(true);
        bullet.Add(*sa, ta, c.a.kind);
        bullet.Add(*sb, tb, c.b.kind);
        ours.Add(*sa, ta, c.a.kind);
        ours.Add(*sb, tb, c.b.kind);
        const auto expected = bullet.Contacts();
        const auto got = ours.Contacts();
        ASSERT_EQ(got.size(), expected.size());
        touching += got.empty() ? 0 : 1;
        // GJK and EPA walk a curved side in steps: their normal may be up to two degrees off
        // the line between the centres, their depth off by a few tenths of a millimetre.
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].distance, expected[i].distance, 1e-3f);
            EXPECT_GT(got[i].normal.dot(expected[i].normal), 0.999f);
            if (direct && c.meets == Meets::Face) {
                // Faces touch all over their overlap, where GJK picks some point of it, mostly on
                // a rim. One face wholly over a wider one presses at its own middle.
                EXPECT_NEAR(got[i].onB.y(), expected[i].onB.y(), 1e-4f);
                EXPECT_TRUE(OverCoreDisc(got[i].onB, *sa, ta) && OverCoreDisc(got[i].onB, *sb, tb));
                if (WhollyOver(*sa, ta, *sb, tb)) {
                    EXPECT_NEAR(got[i].onB.x(), ta.getOrigin().x(), 1e-4f);
                    EXPECT_NEAR(got[i].onB.z(), ta.getOrigin().z(), 1e-4f);
                    ++pressedAtTheMiddle;
                }
                continue;
            }
            // The points on b may sit at other heights within the shared band; across they match.
            EXPECT_NEAR(got[i].onB.x(), expected[i].onB.x(), 5e-3f);
            EXPECT_NEAR(got[i].onB.z(), expected[i].onB.z(), 5e-3f);
            if (!direct) EXPECT_NEAR(got[i].onB.y(), expected[i].onB.y(), 1e-6f);
        }
    }
    EXPECT_EQ(touching, static_cast<int>(PairCases().size()) - 1) << "all but the pair far apart touch";
    EXPECT_EQ(pressedAtTheMiddle, 5) << "the bodies over a wide disc, the locked one among them";
}

// Two upright bodies on a disc floor, driven together: they part again at the speed their
// bounciness gives, along the line between them, and stay on the floor.
TEST(UprightCylinderAlgorithm, TwoUprightBodiesDrivenTogetherBounceApartOnTheFloor) {
    Engine e;
    e.Provide<PhysicsWorld, PhysicsWorld>(std::make_unique<PhysicsWorld>());
    e.SetFixedFrameDelta(0.02f);
    GameObject* floor = e.scene().CreateObject("floor");
    auto* disc = floor->AddComponent<CylinderCollider>();
    disc->SetRadius(10);
    disc->SetHeight(1);
    disc->SetCenter({0, -0.5f, 0});
    auto gyro = [&](const std::string& name, float x, float vx) {
        GameObject* go = e.scene().CreateObject(name);
        go->transform().SetPosition({x, 0, 0.1f * x});
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        auto* col = go->AddComponent<CylinderCollider>();
        col->SetRadius(0.5f);
        col->SetHeight(0.6f);
        col->SetCenter({0, 0.3f, 0});
        col->SetMaterial({0.0f, 1.0f, 0.0f});
        rb->SetVelocity({vx, 0, 0.1f * vx});
        return rb;
    };
    Rigidbody* a = gyro("a", -2, 4);
    Rigidbody* b = gyro("b", 2, -4);
    e.RunFrames(5);  // settled on the floor
    const float floorY = a->transform().position().y;

    const auto gap = [&] { return glm::distance(a->transform().position(), b->transform().position()); };
    ASSERT_TRUE(e.RunUntil([&] { return a->velocity().x < 0 && gap() > 1.5f; }, 100));
    EXPECT_NEAR(a->velocity().x, -b->velocity().x, 0.05f);
    EXPECT_GT(-a->velocity().x, 3.0f) << "a bounce, not a stop";
    EXPECT_NEAR(a->velocity().z / a->velocity().x, 0.1f, 0.01f) << "back along the line between them";
    EXPECT_NEAR(a->transform().position().y, floorY, 0.01f);
    EXPECT_NEAR(b->transform().position().y, floorY, 0.01f);
}


// A cylinder's box must hold the whole rounded shape and touch it on every side, in any pose:
// Bullet's own support function is the measure. It is never wider than Bullet's own box, and a
// turn about the cylinder's axis leaves it as it was.
TEST(ExactlyBoxedCylinder, BoxesTheRoundedShapeExactlyInAnyPose) {
    struct Case {
        const char* what;
        btVector3 axis;
        btScalar angle;
        btVector3 scaling;
    };
    const Case cases[] = {
        {"upright", {0, 1, 0}, 0, {1, 1, 1}},
        {"turned 45 degrees about its axis", {0, 1, 0}, SIMD_PI / 4, {1, 1, 1}},
        {"turned 120 degrees about its axis, scaled", {0, 1, 0}, SIMD_PI * 2 / 3, {2, 0.5f, 2}},
        {"lying on its side", {1, 0, 0}, SIMD_PI / 2, {1, 1, 1}},
        {"tilted askew", btVector3(1, 2, 3).normalized(), 0.7f, {1, 1, 1}},
        {"tilted askew, scaled", btVector3(-3, 1, 2).normalized(), 2.1f, {0.5f, 3, 0.5f}},
    };
    for (const Case& c : cases) {
        ExactlyBoxedCylinder exact(btVector3(0.5f, 0.25f, 0.5f));
        exact.setMargin(0.04f);
        exact.KeepUnscaledSize();
        exact.setLocalScaling(c.scaling);
        btCylinderShape plain(btVector3(0.5f, 0.25f, 0.5f));
        plain.setMargin(0.04f);
        plain.setLocalScaling(c.scaling);
        const btTransform pose(btQuaternion(c.axis, c.angle), btVector3(1, -2, 3));

        btVector3 lo, hi, plainLo, plainHi;
        exact.getAabb(pose, lo, hi);
        plain.getAabb(pose, plainLo, plainHi);
        for (int i = 0; i < 3; ++i) {
            btVector3 axis(0, 0, 0);
            axis[i] = 1;
            // The farthest point of the shape along +axis and along -axis.
            const btScalar far = pose(exact.localGetSupportingVertex(pose.getBasis().transpose() * axis)).dot(axis);
            const btScalar near = pose(exact.localGetSupportingVertex(pose.getBasis().transpose() * -axis)).dot(axis);
            EXPECT_NEAR(hi[i], far, 1e-4f) << c.what << ", axis " << i;
            EXPECT_NEAR(lo[i], near, 1e-4f) << c.what << ", axis " << i;
            EXPECT_LE(hi[i], plainHi[i] + 1e-5f) << c.what << ", axis " << i;
            EXPECT_GE(lo[i], plainLo[i] - 1e-5f) << c.what << ", axis " << i;
        }
    }
    // About its own axis the box does not change.
    ExactlyBoxedCylinder gyro(btVector3(0.5f, 0.25f, 0.5f));
    btVector3 lo0, hi0, lo1, hi1;
    gyro.getAabb(btTransform::getIdentity(), lo0, hi0);
    gyro.getAabb(btTransform(btQuaternion(btVector3(0, 1, 0), 0.9f)), lo1, hi1);
    EXPECT_NEAR((hi1 - hi0).length(), 0, 1e-6f);
    EXPECT_NEAR((lo1 - lo0).length(), 0, 1e-6f);
}

}  // namespace
