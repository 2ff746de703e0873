/*
 * Runs small scenes through the physics world and checks what comes back: contact and trigger
 * callbacks, ray queries, forces, constraints and the syncing of transforms. Most tests build
 * objects with the fixture's helpers, set velocities, run frames and then read positions or the
 * hits a Recorder has gathered. A frame is 0.02 s, so frame counts stand for simulated time, 50 to
 * the second. Rays cast straight after a change, with no frame run, check that queries see the new
 * state. The last test compares whole simulations for exact equality.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace eng;

namespace {

// Records what physics reports to its object.
struct Recorder : Component {
    // Collisions are stored as copies, triggers as bare pointers, so a trigger entry may only be
    // followed while its collider still exists.
    std::vector<Collision> hits;
    std::vector<Collider*> triggers;
    std::function<void(const Collision&)> onHit;
    void OnCollisionEnter(const Collision& c) override {
        hits.push_back(c);
        // Runs after the hit is stored, so a handler that destroys or deactivates an object does
        // not lose the count.
        if (onHit) onHit(c);
    }
    void OnTriggerEnter(Collider& other) override { triggers.push_back(&other); }
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        // The engine owns the world and this pointer borrows it. The assignment is in the
        // constructor body because the members, with world's null default, are initialised before
        // the body runs.
        world = e.Provide<PhysicsWorld, PhysicsWorld>(std::make_unique<PhysicsWorld>());
        e.SetFixedFrameDelta(0.02f);  // one physics step per frame
    }

    // Has no Rigidbody, which makes the collider static geometry. The size is the full edge
    // length, not half of it.
    GameObject* StaticBox(const std::string& name, glm::vec3 pos, glm::vec3 size, const std::string& tag = "Untagged") {
        GameObject* go = e.scene().CreateObject(name);
        go->tag = tag;
        go->transform().SetPosition(pos);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a ball of radius 0.5
    // rests with its centre at 0.5.
    GameObject* Ground() { return StaticBox("ground", {0, -0.5f, 0}, {20, 1, 20}, "Ground"); }

    GameObject* Ball(const std::string& name, glm::vec3 pos, float radius = 0.5f, bool gravity = true) {
        GameObject* go = e.scene().CreateObject(name);
        go->transform().SetPosition(pos);
        go->AddComponent<Rigidbody>()->SetUseGravity(gravity);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        return go;
    }

    Engine e;
    PhysicsWorld* world = nullptr;
};

TEST_F(PhysicsTest, ContactEntryIsReportedOncePerTouchToBothSidesWithNormalsTowardTheReceiver) {
    GameObject* ground = Ground();
    GameObject* ball = Ball("ball", {0, 2, 0});
    auto* ballLog = ball->AddComponent<Recorder>();
    auto* groundLog = ground->AddComponent<Recorder>();

    e.RunFrames(150);  // falls, lands, rests for well over a second

    ASSERT_EQ(ballLog->hits.size(), 1u);
    const Collision& hit = ballLog->hits[0];
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_TRUE(hit.gameObject->CompareTag("Ground"));
    EXPECT_EQ(hit.collider, ground->GetComponent<BoxCollider>());
    EXPECT_GT(hit.normal.y, 0.99f);
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    // Relative velocity is the other side's minus the receiver's. The ball falls 1.5 m before it
    // touches, which at a gravity near 9.8 makes about -5.4 m/s, so it sees the resting ground
    // come at 0 - (-5.4) = +5.4.
    EXPECT_GT(hit.relativeVelocity.y, 4.0f);  // the ground rushing up at the falling ball

    ASSERT_EQ(groundLog->hits.size(), 1u);
    EXPECT_EQ(groundLog->hits[0].gameObject, ball);
    EXPECT_LT(groundLog->hits[0].normal.y, -0.99f);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    // Thrown up, it separates and lands again: a second entry.
    ball->GetComponent<Rigidbody>()->SetVelocity({0, 5, 0});
    // At 5 m/s upward the flight takes about a second, well within these three seconds. The
    // contact has to end before a new entry can be counted, so resting on the ground adds none.
    e.RunFrames(150);
    EXPECT_EQ(ballLog->hits.size(), 2u);
    EXPECT_EQ(groundLog->hits.size(), 2u);
}

TEST_F(PhysicsTest, TwoBodiesMeetingHeadOnEachGetTheOtherWithOppositeNormals) {
    GameObject* a = Ball("a", {-2, 0, 0}, 0.5f, false);
    GameObject* b = Ball("b", {2, 0, 0}, 0.5f, false);
    b->tag = "gyro";
    for (GameObject* go : {a, b}) go->GetComponent<SphereCollider>()->SetMaterial({0.5f, 1.0f});
    a->GetComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    b->GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
    auto* logA = a->AddComponent<Recorder>();
    auto* logB = b->AddComponent<Recorder>();

    // The centres start 4 apart and touch at 1, so each ball travels 1.5 m at 3 m/s: contact after
    // 0.5 s, or 25 frames. The other 35 frames give them time to move apart again.
    e.RunFrames(60);

    ASSERT_EQ(logA->hits.size(), 1u);
    ASSERT_EQ(logB->hits.size(), 1u);
    EXPECT_EQ(logA->hits[0].gameObject, b);
    EXPECT_EQ(logA->hits[0].gameObject->tag, "gyro");
    EXPECT_LT(logA->hits[0].normal.x, -0.99f);  // from b toward a
    EXPECT_GT(logB->hits[0].normal.x, 0.99f);
    EXPECT_NEAR(logA->hits[0].relativeVelocity.x, -6.0f, 0.01f);  // b's velocity minus a's, before the hit
    EXPECT_NEAR(logB->hits[0].relativeVelocity.x, 6.0f, 0.01f);
    EXPECT_LT(a->transform().position().x, -1.0f);  // they bounced apart
}

TEST_F(PhysicsTest, TriggerEntryIsReportedOnceToBothObjectsAndDoesNotPush) {
    GameObject* pickup = StaticBox("pickup", {0, 0, 0}, {2, 2, 2}, "PowerUp");
    auto* pickupCollider = pickup->GetComponent<BoxCollider>();
    pickupCollider->SetTrigger(true);
    GameObject* ball = Ball("ball", {-4, 0, 0}, 0.5f, false);
    ball->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});  // about two seconds inside
    auto* ballLog = ball->AddComponent<Recorder>();
    auto* pickupLog = pickup->AddComponent<Recorder>();

    // The ball overlaps the box from x = -1.5, reached after 2.5 s, and stands near x = 1 when the
    // 5 s are over. It is thus inside for some 125 steps, and still only one entry may be
    // reported.
    e.RunFrames(250);

    ASSERT_EQ(ballLog->triggers.size(), 1u);
    EXPECT_EQ(ballLog->triggers[0], pickupCollider);
    EXPECT_EQ(ballLog->triggers[0]->gameObject()->tag, "PowerUp");
    ASSERT_EQ(pickupLog->triggers.size(), 1u);
    EXPECT_EQ(pickupLog->triggers[0], ball->GetComponent<SphereCollider>());
    EXPECT_TRUE(ballLog->hits.empty());
    // The speed is what it was at the start: a trigger reports the overlap but applies no impulse.
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().x, 1.0f, 1e-4f);
    EXPECT_GT(ball->transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, ATriggerOnABodyIgnoresThatBodyAndMovesWithIt) {
    GameObject* ball = Ball("gyro", {-5, 0, 0}, 0.5f, false);
    // The sensor has no Rigidbody of its own, so its collider belongs to the body of its parent.
    // At radius 1.5 it encloses the ball completely, which would be an overlap at once if the two
    // were not one body.
    GameObject* sensor = e.scene().CreateObject("sensor", &ball->transform());
    sensor->AddComponent<SphereCollider>()->SetRadius(1.5f);
    sensor->GetComponent<SphereCollider>()->SetTrigger(true);
    auto* sensorLog = sensor->AddComponent<Recorder>();
    auto* ballLog = ball->AddComponent<Recorder>();
    e.RunFrames(20);
    EXPECT_TRUE(sensorLog->triggers.empty());  // its own body is inside it
    EXPECT_EQ(sensor->GetComponent<SphereCollider>()->attachedRigidbody(), ball->GetComponent<Rigidbody>());

    GameObject* wall = StaticBox("wall", {0, 0, 0}, {1, 4, 4});
    ball->GetComponent<Rigidbody>()->SetVelocity({2, 0, 0});
    // In 1.6 s at 2 m/s the ball moves 3.2 m. The sensor's front goes from -3.5 to -0.3, past the
    // wall's face at -0.5, while the ball's own front gets only to -1.3.
    e.RunFrames(80);  // the sensor reaches the wall, the ball does not yet
    ASSERT_EQ(sensorLog->triggers.size(), 1u);
    EXPECT_EQ(sensorLog->triggers[0]->gameObject(), wall);
    EXPECT_EQ(ballLog->triggers.size(), 1u);  // and the body's object hears of it too
}

TEST_F(PhysicsTest, RaycastReportsTheNearestHitAndMisses) {
    GameObject* box = StaticBox("box", {0, 0, 0}, {1, 1, 1});
    GameObject* far = StaticBox("far", {0, -5, 0}, {1, 1, 1});
    GameObject* sensor = StaticBox("sensor", {0, 3, 0}, {1, 1, 1});
    sensor->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* ball = Ball("ball", {0, 10, 0}, 0.5f, false);

    RaycastHit hit;
    // The direction has length 2, yet the distance comes out as 4.5, from y = 5 to the box top at
    // 0.5: distances are in world units and not multiples of the vector given. The sensor at y = 3
    // lies in the way and is skipped because it is a trigger.
    ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -2, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_EQ(hit.gameObject, box);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        float maxDistance;
        bool hitTriggers;
        GameObject* expected;  // null: a miss
    };
    // Everything stands on the y axis: far at -5, box at 0, the trigger at 3 and the ball at 10.
    // From y = 5 the box is 4.5 away, so a limit of 4 misses it. A ray starting in the ball's
    // centre does not report the ball.
    const Case cases[] = {
        {"pointing away", {0, 5, 0}, {0, 1, 0}, PhysicsWorld::kInfinity, false, ball},
        {"beside everything", {5, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, false, nullptr},
        {"too short", {0, 5, 0}, {0, -1, 0}, 4.0f, false, nullptr},
        {"trigger skipped by default", {0, 3.2f, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, false, box},
        {"trigger when asked", {0, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, true, sensor},
        {"from inside a body, past it", {0, 10, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, false, box},
        {"zero direction", {0, 5, 0}, {0, 0, 0}, PhysicsWorld::kInfinity, false, nullptr},
        {"from far away", {0, 100000, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, false, ball},
    };
    for (const Case& c : cases) {
        RaycastHit h;
        bool got = world->Raycast(c.origin, c.direction, c.maxDistance, &h, c.hitTriggers);
        EXPECT_EQ(got, c.expected != nullptr) << c.what;
        if (got) {
            EXPECT_EQ(h.gameObject, c.expected) << c.what;
        }
    }
    RaycastHit fromAfar;
    ASSERT_TRUE(Physics::Raycast({0, 100000, 0}, {0, -1, 0}, fromAfar));
    // The ball's top is at y = 10.5. Floats near 100000 are 1/128 apart, about 0.008, so the
    // tolerance has to be wider than in the short-range checks.
    EXPECT_NEAR(fromAfar.distance, 100000.0f - 10.5f, 0.05f);
    EXPECT_EQ(fromAfar.rigidbody, ball->GetComponent<Rigidbody>());

    // Hits come sorted from near to far. The trigger is left out unless asked for, which makes
    // three here and four below.
    std::vector<RaycastHit> all = world->RaycastAll({0, 20, 0}, {0, -1, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject, ball);
    EXPECT_EQ(all[1].gameObject, box);
    EXPECT_EQ(all[2].gameObject, far);
    EXPECT_EQ(world->RaycastAll({0, 20, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, true).size(), 4u);
}

// Asked only whether it hits, a ray stops at the first hit it finds: the answer must still be the
// nearest-hit query's, whatever the ray meets first in the broadphase.
TEST_F(PhysicsTest, ARayAskedOnlyWhetherItHitsAnswersAsTheNearestHitQuery) {
    // Along +x: a trigger, a row of bodies and a far wall; along -x a wall of triangles; along -z
    // a fixed dome, whose box reaches past its round side.
    for (int i = 0; i < 6; ++i) Ball("ball" + std::to_string(i), {3.0f + 2.0f * static_cast<float>(i), 0, 0}, 0.5f, false);
    StaticBox("wall", {30, 0, 0}, {1, 10, 10});
    // Spans x = 1.25 to 1.75, while the first ball begins at 2.5. A range of 2.0 therefore meets
    // the trigger alone, and 2.4 and 2.6 fall on either side of the ball's surface.
    StaticBox("sensor", {1.5f, 0, 0}, {0.5f, 4, 4})->GetComponent<BoxCollider>()->SetTrigger(true);
    // Two triangles forming a wall in the plane x = -4. The ray of 3.995 stops 0.005 in front of
    // it, so meeting the bounding box must not be taken for a hit.
    e.scene().CreateObject("mesh")->AddComponent<MeshCollider>()->SetMesh(
        {{-4, -5, -5}, {-4, -5, 5}, {-4, 5, 5}, {-4, 5, -5}}, {0, 1, 2, 0, 2, 3});
    GameObject* dome = e.scene().CreateObject("dome");
    dome->transform().SetPosition({0, 0, -10});
    // The dome's box begins at z = -9, 3.0 from the ray's start at z = -6. At x = 0.8 the sphere
    // itself is at z = -10 + sqrt(1 - 0.64) = -9.4, 3.4 away. So 3.2 ends inside the box without a
    // hit, and 3.8 reaches the surface.
    dome->AddComponent<SphereCollider>()->SetRadius(1);
    struct Case {
        const char* what;
        glm::vec3 origin, direction;
        float maxDistance;
        bool hitTriggers;
    };
    const Case cases[] = {
        {"through the crowd", {0, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, false},
        {"only the trigger in range", {0, 0, 0}, {1, 0, 0}, 2.0f, false},
        {"the trigger when asked", {0, 0, 0}, {1, 0, 0}, 2.0f, true},
        {"short of the first ball", {0, 0, 0}, {1, 0, 0}, 2.4f, false},
        {"reaching the first ball", {0, 0, 0}, {1, 0, 0}, 2.6f, false},
        {"from inside a ball", {3, 0, 0}, {0, 1, 0}, PhysicsWorld::kInfinity, false},
        {"from inside a ball, along the row", {3, 0, 0}, {1, 0, 0}, PhysicsWorld::kInfinity, false},
        {"the triangles behind", {0, 0, 0}, {-1, 0, 0}, PhysicsWorld::kInfinity, false},
        {"short of the triangles", {0, 0, 0}, {-1, 0, 0}, 3.9f, false},
        {"ending in the triangles' box, short of them", {0, 0, 0}, {-1, 0, 0}, 3.995f, false},
        {"ending in the dome's box, short of it", {0.8f, 0, -6}, {0, 0, -1}, 3.2f, false},
        {"reaching the dome off its axis", {0.8f, 0, -6}, {0, 0, -1}, 3.8f, false},
        {"past everything", {0, 0, 0}, {0, 0, 1}, PhysicsWorld::kInfinity, false},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, PhysicsWorld::kInfinity, false},
    };
    for (const Case& c : cases) {
        RaycastHit nearest;
        const bool expected = world->Raycast(c.origin, c.direction, c.maxDistance, &nearest, c.hitTriggers);
        // Passing null for the hit selects the yes-or-no query; the call before it, with a hit to
        // fill in, supplies the expected answer.
        EXPECT_EQ(world->Raycast(c.origin, c.direction, c.maxDistance, nullptr, c.hitTriggers), expected) << c.what;
    }
    // The cases above decide both ways.
    EXPECT_TRUE(world->Raycast({0, 0, 0}, {1, 0, 0}, 2.6f));
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {1, 0, 0}, 2.4f));
    EXPECT_TRUE(world->Raycast({0, 0, 0}, {1, 0, 0}, 2.0f, nullptr, true));
    // The ray starts in the centre of the first ball and meets nothing above it, so the body it
    // starts in does not count as a hit.
    EXPECT_FALSE(world->Raycast({3, 0, 0}, {0, 1, 0}));
    EXPECT_TRUE(world->Raycast({0, 0, 0}, {-1, 0, 0}));
    EXPECT_TRUE(world->Raycast({0.8f, 0, -6}, {0, 0, -1}, 3.8f));
    EXPECT_FALSE(world->Raycast({0.8f, 0, -6}, {0, 0, -1}, 3.2f));
}

TEST_F(PhysicsTest, FreezeFlagsHoldAgainstForcesVelocityAndGravity) {
    GameObject* go = Ball("ball", {0, 3, 0});
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    GameObject* pusher = Ball("pusher", {-3, 3, 0}, 0.5f, false);
    pusher->GetComponent<Rigidbody>()->SetVelocity({6, -1, 0});  // hits it slightly from above

    for (int i = 0; i < 50; ++i) {
        // Applied anew before each frame, because a force acts for one step only.
        rb->AddForce({20, 40, 0});
        rb->AddTorque({0, 0, 5});
        e.RunFrame();
    }
    rb->SetVelocity({1, 3, 0});
    // Read back with no frame in between: the frozen component is removed when the velocity is
    // set, not in the next step.
    EXPECT_EQ(rb->velocity().y, 0.0f);
    e.RunFrames(10);

    // Compared exactly, since a frozen axis may not drift even by rounding.
    EXPECT_EQ(go->transform().position().y, 3.0f);
    EXPECT_GT(go->transform().position().x, 1.0f);
    glm::quat q = go->transform().rotation();
    // q and -q are the same rotation, so only the size of w tells whether the body has turned.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-6f);

    rb->SetConstraints(RigidbodyConstraints::FreezeAll);
    glm::vec3 held = go->transform().position();
    rb->AddForce({100, 100, 100}, ForceMode::VelocityChange);
    e.RunFrames(10);
    EXPECT_EQ(go->transform().position(), held);

    rb->SetConstraints(RigidbodyConstraints::None);
    e.RunFrames(10);
    EXPECT_LT(go->transform().position().y, 3.0f);  // released, gravity takes it
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumentedAndRelativeForceFollowsRotation) {
    struct Case {
        ForceMode mode;
        bool relative;
        glm::vec3 expected;  // velocity after one step of 0.02 s, mass 2, push of 10 along +Z
    };
    // One step is 0.02 s and the mass is 2. Force gives 10 / 2 * 0.02 = 0.1, Acceleration ignores
    // the mass and gives 10 * 0.02 = 0.2, Impulse ignores the time and gives 10 / 2 = 5, and
    // VelocityChange ignores both.
    const Case cases[] = {
        {ForceMode::Force, false, {0, 0, 0.1f}},
        {ForceMode::Acceleration, false, {0, 0, 0.2f}},
        {ForceMode::Impulse, false, {0, 0, 5.0f}},
        {ForceMode::VelocityChange, false, {0, 0, 10.0f}},
        {ForceMode::Force, true, {0.1f, 0, 0}},  // yawed 90 degrees: local forward is world +X
        {ForceMode::VelocityChange, true, {10.0f, 0, 0}},
    };
    for (const Case& c : cases) {
        GameObject* go = Ball("body", {0, 0, 0}, 0.5f, false);
        go->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        auto* rb = go->GetComponent<Rigidbody>();
        rb->SetMass(2.0f);
        e.RunFrame();
        if (c.relative) rb->AddRelativeForce({0, 0, 10}, c.mode);
        else rb->AddForce({0, 0, 10}, c.mode);
        e.RunFrame();
        glm::vec3 v = rb->velocity();
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << static_cast<int>(c.mode) << " relative " << c.relative;
        EXPECT_NEAR(v.z, c.expected.z, 1e-4f) << static_cast<int>(c.mode) << " relative " << c.relative;
        e.RunFrame();  // a force lasts one step only
        EXPECT_NEAR(glm::length(rb->velocity() - v), 0.0f, 1e-5f);
        // Each case puts its ball at the origin, so the previous one has to leave the world or the
        // two would collide.
        go->SetActive(false);
    }
}

TEST_F(PhysicsTest, DragDampsVelocityByOneOverOnePlusDragTimesDt) {
    GameObject* go = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetDrag(1.0f);
    rb->SetVelocity({10, 0, 0});
    e.RunFrame();
    // The expected value is 9.8039. Exponential damping would give 9.8020, which is further off
    // than the tolerance of 0.001, so the formula itself is being tested.
    EXPECT_NEAR(rb->velocity().x, 10.0f / 1.02f, 1e-3f);
}

TEST_F(PhysicsTest, TransformsMovedByGameCodeMoveThePhysicsObjects) {
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* rb = ball->GetComponent<Rigidbody>();
    rb->SetVelocity({0, 0, 1});
    GameObject* wall = StaticBox("wall", {0, 0, 10}, {1, 1, 1});
    e.RunFrames(5);

    // Written to the transforms, not to the bodies. The next step has to take the new place from
    // there rather than overwrite it with the place the simulation had.
    ball->transform().SetPosition({5, 0, 0});
    wall->transform().SetPosition({-5, 0, 0});
    e.RunFrames(2);

    EXPECT_NEAR(ball->transform().position().x, 5.0f, 1e-4f);  // stays where it was put...
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-5f);                  // ...and keeps going
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({5, 5, ball->transform().position().z}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_EQ(hit.gameObject, ball);
    ASSERT_TRUE(world->Raycast({-5, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_EQ(hit.gameObject, wall);
    EXPECT_FALSE(world->Raycast({0, 5, 10}, {0, -1, 0}));

    // Scale sizes the shapes, also when it changes later (directly or from a parent).
    wall->transform().SetLocalScale({1, 4, 1});
    // Scale 4 makes the unit box 4 high with its top at y = 2, so the ray from 5 travels 3. No
    // frame has run since the change.
    ASSERT_TRUE(world->Raycast({-5, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    GameObject* holder = e.scene().CreateObject("holder");
    wall->transform().SetParent(&holder->transform());
    holder->transform().SetLocalScale({1, 0.5f, 1});
    // The parent's 0.5 multiplies the wall's own 4: the box is now 2 high, its top is at 1 and the
    // distance is 4. The wall's own local scale was not touched.
    ASSERT_TRUE(world->Raycast({-5, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ball->transform().SetLocalScale({3, 3, 3});
    ASSERT_TRUE(world->Raycast({5, 5, ball->transform().position().z}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    // Radius 0.5 times 3 puts the top at 1.5, and 5 - 1.5 = 3.5.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

    // A body whose shape sits above its origin (a top standing on its tip) grows
    // with its scale, offset included.
    GameObject* top = e.scene().CreateObject("top");
    top->transform().SetPosition({0, 0, -5});
    top->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* cyl = top->AddComponent<CylinderCollider>();
    cyl->SetHeight(0.5f);
    cyl->SetCenter({0, 0.25f, 0});
    ASSERT_TRUE(world->Raycast({0, 5, -5}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    top->transform().SetLocalScale({2, 2, 2});
    e.RunFrame();
    ASSERT_TRUE(world->Raycast({0, 5, -5}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    // The centre moves from 0.25 to 0.5 and the height grows from 0.5 to 1, so the top is at 1.
    // With an unscaled offset it would be at 0.75 and the distance 4.25.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    EXPECT_TRUE(world->Raycast({0.9f, 5, -5}, {0, -1, 0}));  // radius 1 now
}

TEST_F(PhysicsTest, KinematicBodiesIgnoreGravityAndPushWhatTheyMoveInto) {
    GameObject* paddle = StaticBox("paddle", {-3, 0, 0}, {1, 1, 1});
    // The box already exists as static geometry; adding the body takes it over, which the
    // attachedRigidbody check confirms.
    auto* rb = paddle->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    EXPECT_EQ(paddle->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
    GameObject* ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    auto* log = ball->AddComponent<Recorder>();
    for (int i = 0; i < 60; ++i) {
        rb->MovePosition(paddle->transform().position() + glm::vec3(0.05f, 0, 0));  // 2.5 m/s
        e.RunFrame();
    }
    // Sixty moves of 0.05 m carry the paddle from -3 to 0. It touches the ball when it reaches -1,
    // after about 40 of them, and pushes it for the rest.
    EXPECT_NEAR(paddle->transform().position().y, 0.0f, 1e-6f);
    EXPECT_NEAR(paddle->transform().position().x, 0.0f, 1e-4f);
    ASSERT_EQ(log->hits.size(), 1u);
    EXPECT_EQ(log->hits[0].gameObject, paddle);
    // The ball picks up nearly the paddle's 2.5 m/s, so MovePosition counts as motion with a speed
    // and not as a jump.
    EXPECT_GT(ball->GetComponent<Rigidbody>()->velocity().x, 2.0f);
    EXPECT_GT(ball->transform().position().x, 1.0f);
}

TEST_F(PhysicsTest, DeactivatingOrDisablingTakesObjectsOutOfTheWorld) {
    GameObject* ground = Ground();
    GameObject* ball = Ball("ball", {0, 2, 0});
    // The static ground counts as a collision object but not as a body.
    EXPECT_EQ(world->collisionObjectCount(), 2);
    EXPECT_EQ(world->bodyCount(), 1);

    ball->SetActive(false);
    EXPECT_EQ(world->collisionObjectCount(), 1);
    EXPECT_EQ(world->bodyCount(), 0);
    // The ray ends at y = 0.5, above the ground, so its answer depends on the ball alone. No frame
    // runs between the switch and the query.
    EXPECT_FALSE(world->Raycast({0, 5, 0}, {0, -1, 0}, 4.5f));
    ball->SetActive(true);
    EXPECT_EQ(world->collisionObjectCount(), 2);
    EXPECT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, 4.5f));

    ground->GetComponent<BoxCollider>()->SetEnabled(false);
    e.RunFrames(60);
    EXPECT_LT(ball->transform().position().y, -2.0f);  // nothing to land on
    ground->GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(world->collisionObjectCount(), 2);

    e.scene().Destroy(ball);
    e.RunFrame();
    EXPECT_EQ(world->collisionObjectCount(), 1);
    EXPECT_EQ(world->bodyCount(), 0);
}

TEST_F(PhysicsTest, CallbacksMayDestroyOrDeactivateEitherSide) {
    GameObject* ground = Ground();
    GameObject* doomed = Ball("doomed", {-3, 1, 0});
    int doomedHits = 0;
    doomed->AddComponent<Recorder>()->onHit = [&](const Collision&) {
        ++doomedHits;
        // Destroys the receiver from inside its own callback, while the contact has still to be
        // reported to the ground.
        e.scene().Destroy(doomed);
    };
    auto* groundLog = ground->AddComponent<Recorder>();
    // Far from the ground: each side of this pair switches the other off, so
    // whichever hears of the contact first is the only one to hear of it.
    GameObject* plate = StaticBox("plate", {50, 3, 0}, {2, 0.2f, 2});
    GameObject* ball = Ball("ball", {50, 4, 0});
    auto* plateLog = plate->AddComponent<Recorder>();
    auto* ballLog = ball->AddComponent<Recorder>();
    plateLog->onHit = [&](const Collision& c) { c.gameObject->SetActive(false); };
    ballLog->onHit = [&](const Collision& c) { c.gameObject->SetActive(false); };

    e.RunFrames(100);

    EXPECT_EQ(doomedHits, 1);
    EXPECT_EQ(groundLog->hits.size(), 1u);  // the destroyed ball's contact still reaches the ground
    // Which side is told first is left open. The sum is 1 because the side switched off by the
    // first callback must not get its own.
    EXPECT_EQ(ballLog->hits.size() + plateLog->hits.size(), 1u);
    EXPECT_NE(ball->activeSelf(), plate->activeSelf());
    // Only the ball has a Rigidbody, the plate being static, so the number of bodies depends on
    // which of them survived.
    EXPECT_EQ(world->bodyCount(), ball->activeSelf() ? 1 : 0);
    EXPECT_EQ(world->collisionObjectCount(), 2);  // the ground and the survivor
}

TEST_F(PhysicsTest, CollidersOnChildObjectsAreOneBodyWithTheirParent) {
    Ground();
    GameObject* top = e.scene().CreateObject("top");
    top->transform().SetPosition({0, 3, 0});
    GameObject* foot = e.scene().CreateObject("foot", &top->transform());
    foot->transform().SetLocalPosition({0, -1, 0});
    // The collider comes before the body: it moves from static into the body.
    foot->AddComponent<CylinderCollider>()->SetHeight(0.5f);
    auto* rb = top->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    // The recorder sits on the parent, although the only collider is on the foot: contacts are
    // reported to the object that carries the body.
    auto* topLog = top->AddComponent<Recorder>();

    e.RunFrames(150);

    EXPECT_EQ(foot->GetComponent<CylinderCollider>()->attachedRigidbody(), rb);
    // The foot hangs 1 below the origin and its cylinder reaches another 0.25 down, which holds
    // the parent at 1.25.
    EXPECT_NEAR(top->transform().position().y, 1.25f, 0.03f);  // resting on its foot
    ASSERT_EQ(topLog->hits.size(), 1u);
    EXPECT_GT(topLog->hits[0].normal.y, 0.99f);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_EQ(hit.collider, foot->GetComponent<CylinderCollider>());
    EXPECT_EQ(hit.rigidbody, rb);

    // Without the body the foot stays where it is, as static geometry.
    e.scene().Destroy(rb);
    e.RunFrame();
    EXPECT_EQ(foot->GetComponent<CylinderCollider>()->attachedRigidbody(), nullptr);
    ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_EQ(hit.collider, foot->GetComponent<CylinderCollider>());
}

TEST_F(PhysicsTest, IgnoredPairsPassThroughEachOther) {
    GameObject* ground = Ground();
    GameObject* ball = Ball("ball", {0, 1, 0});
    auto* log = ball->AddComponent<Recorder>();
    world->IgnoreCollision(*ball->GetComponent<SphereCollider>(), *ground->GetComponent<BoxCollider>());
    e.RunFrames(50);
    EXPECT_TRUE(log->hits.empty());
    // Below -1.5 the whole ball, radius included, has passed the ground's underside at -1.
    EXPECT_LT(ball->transform().position().y, -1.5f);
}

TEST_F(PhysicsTest, MeshCollidersAreSolidAndBadIndicesAreDropped) {
    GameObject* floor = e.scene().CreateObject("floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Nine indices make three triangles over four vertices. The last one names vertex 99, and the
    // whole triangle is dropped, not just that index, which leaves 6.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2, 0, 1, 99});
    EXPECT_EQ(mesh->mesh()->indices.size(), 6u);
    GameObject* ball = Ball("ball", {0, 2, 0});
    e.RunFrames(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

}  // namespace

TEST_F(PhysicsTest, ABodyWhoseOnlyColliderIsOffsetStandsOnItsOriginAndMovesWithIt) {
    Ground();
    GameObject* top = e.scene().CreateObject("top");
    top->transform().SetPosition({0, 2, 0});
    auto* rb = top->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    auto* cyl = top->AddComponent<CylinderCollider>();
    cyl->SetRadius(0.5f);
    cyl->SetHeight(1.0f);
    cyl->SetCenter({0, 0.5f, 0});  // the shape stands on the object's origin
    float lastY = 2.0f;
    const bool settled = e.RunUntil([&] {  // landed and at rest
        const float y = top->transform().position().y;
        // The height limit keeps a body that has barely begun to move, still near y = 2, from
        // passing as settled.
        const bool still = y < 1.0f && std::abs(y - lastY) < 1e-5f;
        lastY = y;
        return still;
    }, 600);
    ASSERT_TRUE(settled);
    EXPECT_NEAR(top->transform().position().y, 0.0f, 0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 5, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_EQ(hit.gameObject, top);
    EXPECT_NEAR(hit.point.y, top->transform().position().y + 1.0f, 0.02f);

    // Put elsewhere, turned on its side: the shape goes along, the origin stays where it was put.
    rb->SetPosition({4, 3, 0});
    // Turning by -90 degrees about z takes local +y to world +x. The centre is then at x = 4.5,
    // the cylinder spans x = 4 to 5, and its upper side is at 3 + 0.5 = 3.5.
    rb->SetRotation(EulerDegrees({0, 0, -90}));  // the centre now lies at +x of the origin
    EXPECT_EQ(top->transform().position(), glm::vec3(4, 3, 0));
    ASSERT_TRUE(world->Raycast({4.5f, 10, 0}, {0, -1, 0}, PhysicsWorld::kInfinity, &hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);  // the side of a radius-0.5 cylinder lying along x
    EXPECT_FALSE(world->Raycast({3.4f, 10, 0}, {0, -1, 0}, 20.0f) && world->Raycast({3.4f, 10, 0}, {0, -1, 0}, 9.0f));
    // Moving the centre moves the shape and leaves the object alone.
    cyl->SetCenter({0, 2, 0});
    EXPECT_EQ(top->transform().position(), glm::vec3(4, 3, 0));
    // With the centre 2 along the axis the cylinder covers x = 5.5 to 6.5, so 6.4 hits and 4.2,
    // where it was before, misses. A length of 9 ends at y = 1, which keeps the ground out of both
    // answers.
    EXPECT_TRUE(world->Raycast({6.4f, 10, 0}, {0, -1, 0}, 9.0f));
    EXPECT_FALSE(world->Raycast({4.2f, 10, 0}, {0, -1, 0}, 9.0f));
}

namespace {

// Drops a ball on a static collider that has been scaled `rescales` times before it got the scale
// it has; where the ball is after a second and a half, exactly.
template <class Shape>
std::pair<glm::vec3, glm::vec3> DropOntoARescaledCollider(int rescales) {
    // Each call builds its own engine and world, so the runs being compared share no state.
    Engine e;
    PhysicsWorld* world = e.Provide<PhysicsWorld, PhysicsWorld>(std::make_unique<PhysicsWorld>());
    e.SetFixedFrameDelta(0.02f);
    GameObject* target = e.scene().CreateObject("target");
    target->AddComponent<Shape>();
    for (int i = 0; i < rescales; ++i) {
        // s stays between 0.1 and 1.1, and 1.7 - s between 0.6 and 1.6, so no axis is ever scaled
        // to zero or mirrored.
        const float s = 0.6f + 0.5f * std::sin(static_cast<float>(i) * 0.37f);
        target->transform().SetLocalScale({s, 1.7f - s, s});
        // Brings each intermediate scale into the world, so that the collider really is rescaled
        // every time round and not just once at the end.
        world->SyncTransforms();
    }
    target->transform().SetLocalScale({1.3f, 0.7f, 1.3f});
    GameObject* ball = e.scene().CreateObject("ball");
    // Off centre, so that on the curved shapes the ball is deflected sideways and a small
    // difference in shape shows in its path.
    ball->transform().SetPosition({0.3f, 2.0f, 0.1f});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>()->SetRadius(0.25f);
    e.RunFrames(75);
    return {ball->transform().position(), ball->GetComponent<Rigidbody>()->velocity()};
}

}  // namespace

TEST(PhysicsScaling, AColliderScaledOverAndOverIsExactlyOneMadeAtItsLastScale) {
    // Bullet's own boxes, cylinders and capsules rescale the size they have at the moment.
    const auto box = DropOntoARescaledCollider<BoxCollider>(0);
    // Compared without a tolerance: both runs take identical steps from identical starts, so a
    // collider whose size had drifted over 600 rescales could show up as a different position or
    // velocity.
    EXPECT_EQ(DropOntoARescaledCollider<BoxCollider>(600), box);
    const auto cylinder = DropOntoARescaledCollider<CylinderCollider>(0);
    EXPECT_EQ(DropOntoARescaledCollider<CylinderCollider>(600), cylinder);
    const auto capsule = DropOntoARescaledCollider<CapsuleCollider>(0);
    EXPECT_EQ(DropOntoARescaledCollider<CapsuleCollider>(600), capsule);
    // A unit box at scale 0.7 reaches up to 0.35, and the ball's radius adds 0.25. This also ties
    // the comparison to a known result, as two equal runs could both be wrong.
    EXPECT_NEAR(box.first.y, 0.35f + 0.25f, 0.02f);  // resting on the scaled box's top
}
