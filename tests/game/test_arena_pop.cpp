// The pop animations of an object's children and their keyboard test.
#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "game/battle/AnimationObjectManager.h"
#include "game/battle/Shrink.h"
#include "tests/game/ArenaFixture.h"

namespace {

// Fixture with one holder and three children at scale 2, each with a sphere collider and a body.
// SetUp fills the three vectors in step, so index i means the same child in each of them. The
// tests start an animation on the holder, run frames and read the children's local scales, with
// the inactive third child as the control.
class PopTest : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        eng::Scene& scene = engine().scene();
        holder = scene.CreateObject("Holder");
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* c = scene.CreateObject("Child" + std::to_string(i), &holder->transform());
            c->transform().SetLocalScale(glm::vec3(2.0f));
            colliders.push_back(c->AddComponent<eng::SphereCollider>());
            bodies.push_back(c->AddComponent<eng::Rigidbody>());
            bodies.back()->SetUseGravity(false);
            children.push_back(c);
        }
        children[2]->SetActive(false);  // switched off: left alone
    }
    glm::vec3 Scale(int i) const { return children[static_cast<size_t>(i)]->transform().localScale(); }
    // The largest x scale of child i over the next `frames` frames.
    float PeakOver(int i, int frames) {
        // The scale is sampled after each frame, so a peak that falls between two frames is read
        // slightly low.
        float peak = 0.0f;
        for (int f = 0; f < frames; ++f) {
            engine().RunFrame();
            peak = std::max(peak, Scale(i).x);
        }
        return peak;
    }

    eng::GameObject* holder = nullptr;
    std::vector<eng::GameObject*> children;
    std::vector<eng::Collider*> colliders;
    std::vector<eng::Rigidbody*> bodies;
};

}  // namespace

TEST_F(PopTest, ShrinkedSwellsThenVanishesAndSwitchesTheObjectOff) {
    int completions = 0;
    Anim::AnimationObjectManager::Shrinked(holder, 0.3f, [&] { ++completions; });
    EXPECT_FALSE(colliders[0]->enabled());
    EXPECT_FALSE(colliders[1]->enabled());
    EXPECT_TRUE(colliders[2]->enabled()) << "an inactive child is not touched";
    // The start scale 2 plus 0.15 gives 2.15, and 0.01 is left for the sampling. Half of 0.3 s is
    // 4.5 frames at thirty a second, so five frames reach the top.
    EXPECT_GE(PeakOver(0, 5), 2.14f) << "the swell: 0.15 larger over half the duration";
    EXPECT_TRUE(holder->activeSelf());
    engine().RunFrames(12);
    EXPECT_EQ(Scale(0), glm::vec3(0.0f));
    EXPECT_EQ(Scale(1), glm::vec3(0.0f));
    EXPECT_EQ(Scale(2), glm::vec3(2.0f));
    EXPECT_EQ(completions, 1) << "the first child's completion only";
    EXPECT_FALSE(holder->activeSelf());
}

TEST_F(PopTest, GrowthPopsInFrozenAndReleasesAtTheEnd) {
    // Starting from an inactive holder shows that Growth switches it on itself.
    holder->SetActive(false);
    int completions = 0;
    Anim::AnimationObjectManager::Growth(holder, glm::vec3(5.0f), 0.3f, [&] { ++completions; });
    EXPECT_TRUE(holder->activeSelf());
    // No frame has run yet: the zero scale, the frozen body and the disabled collider are set
    // inside the call.
    EXPECT_EQ(Scale(0), glm::vec3(0.0f));
    EXPECT_EQ(bodies[0]->constraints(), eng::RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(colliders[1]->enabled());
    EXPECT_EQ(Scale(2), glm::vec3(2.0f)) << "a child switched off stays as it is";
    EXPECT_GE(PeakOver(0, 10), 5.14f);
    // The peak is already passed, but the child still has to settle back to 5 before the
    // completion is due.
    EXPECT_EQ(completions, 0);
    engine().RunFrames(10);
    EXPECT_EQ(Scale(1), glm::vec3(5.0f));
    EXPECT_EQ(bodies[0]->constraints(), eng::RigidbodyConstraints::None);
    EXPECT_TRUE(colliders[0]->enabled());
    EXPECT_EQ(completions, 1);
}

TEST_F(PopTest, KeyAStartsAnEndlessShrinkAndGrowCycle) {
    holder->AddComponent<Shrink>();
    engine().Service<eng::Input>()->PressKey(eng::Key::A);
    engine().RunFrame();
    engine().Service<eng::Input>()->ReleaseKey(eng::Key::A);
    // The first child goes out to nothing and back in to 5 over and over; each phase is seen.
    int outs = 0, ins = 0;
    // The phase remembers the last end reached, so several frames near zero or above 4.99 count
    // once. The blank start lets the first arrival count.
    char phase = ' ';
    for (int f = 0; f < 150; ++f) {  // five seconds: several cycles of 0.45 s out and 0.6 s in
        engine().RunFrame();
        const float x = Scale(0).x;
        if (x < 0.05f && phase != 'o') ++outs, phase = 'o';
        if (x > 4.99f && phase != 'i') ++ins, phase = 'i';
    }
    // One cycle is 1.05 s, or 31.5 frames, so 150 frames hold more than four; asking for three
    // leaves room.
    EXPECT_GE(outs, 3);
    EXPECT_GE(ins, 3);
}
