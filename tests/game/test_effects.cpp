// Effects and vibration: the bounded effect queue, clash and knock-out effects, the self-removal
// of finished effects, and vibration by its setting.
#include "engine/render/ParticleSystem.h"
#include "game/battle/AutoDestroyParticle.h"
#include "game/battle/Gyro.h"
#include "game/core/GameManager.h"
#include "tests/game/ArenaFixture.h"

namespace {

// Runs the game for a few frames first, then offers a gyro with a known clash effect and a count
// of the effects in the scene.
class EffectsTest : public GameFixture {
protected:
    void SetUp() override {
        StartGame();
        engine().RunFrames(10);
    }
    Gyro* MakeGyro(glm::vec3 pos = glm::vec3(0.0f)) {
        auto t = resources().Load("Prefabs/Gyro/GD001");
        eng::GameObject* go = eng::Resources::Instantiate(*t, pos, glm::quat(1, 0, 0, 0));
        Gyro* g = go->GetComponent<Gyro>();
        // A CLASH request carries only the gyro; the effect to load is taken from this field.
        g->clashVfxId = "VFX_CLASH_GH001";
        return g;
    }
    // Counts top-level objects only. One that is already marked for destruction may still be
    // listed among the roots, so it is left out.
    int Count(const std::string& name) const {
        int n = 0;
        for (eng::GameObject* root : engine().scene().roots()) n += root->name == name && !root->IsDestroyScheduled();
        return n;
    }
};

}  // namespace

TEST_F(EffectsTest, TenRequestsInOneFrameQueueSevenThatStartOnePerFrame) {
    Gyro* g = MakeGyro();
    // No frame runs inside this loop, so nothing leaves the queue and the limit of seven is
    // reached: requests eight to ten are dropped, not kept for later.
    for (int i = 0; i < 10; ++i) gm()->SpawnParticle(GameManager::PARTICLE_TYPE::CLASH, g, glm::vec3(0.0f));
    EXPECT_EQ(gm()->particleQueue.size(), 7u) << "three dropped";
    // The end is tested inside the loop because the counter is unsigned: a condition such as left
    // >= 0 would always hold, and the step below zero would wrap round.
    for (size_t left = 6;; --left) {
        engine().RunFrame();
        EXPECT_EQ(gm()->particleQueue.size(), left);
        if (left == 0) break;
    }
    engine().RunFrames(2);  // the last one's template arrives
    EXPECT_EQ(Count("VFX_CLASH_GH001"), 7);
}

TEST_F(EffectsTest, AClashEffectTakesTheGyrosScaleWhenItHasChildren) {
    // A template without children, to set against the clash effect, which has some and therefore
    // takes over the scale.
    resources().Register("Prefabs/VFX/VFX_PLAIN", [](eng::Scene& s) { return s.CreateObject("VFX_PLAIN"); });
    Gyro* g = MakeGyro();
    g->transform().SetLocalScale(glm::vec3(1.6f));  // two knock-outs on a computer gyro of size 1
    // The effect's name is read when its spawn starts (one per frame).
    for (const char* id : {"VFX_CLASH_GH001", "VFX_PLAIN", "VFX_MISSING"}) {  // the last: a warning, nothing else
        g->clashVfxId = id;
        gm()->SpawnParticle(GameManager::PARTICLE_TYPE::CLASH, g, {2.0f, 0.0f, 1.0f});
        // One frame per request, so that each spawn reads its own name before the next pass
        // overwrites it.
        engine().RunFrame();
    }
    gm()->SpawnParticle(GameManager::PARTICLE_TYPE::SPAWN, g, {2.0f, 0.0f, 1.0f});  // created by the match start
    engine().RunFrames(3);

    eng::GameObject* sparks = eng::Engine::Get().scene().Find("VFX_CLASH_GH001");
    ASSERT_TRUE(sparks);
    EXPECT_EQ(sparks->transform().localScale(), glm::vec3(1.6f));
    EXPECT_EQ(sparks->transform().position(), glm::vec3(2.0f, 0.0f, 1.0f));
    eng::GameObject* plain = eng::Engine::Get().scene().Find("VFX_PLAIN");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->transform().localScale(), glm::vec3(1.0f)) << "no child, no scaling";
    // Neither the missing template nor the SPAWN request may stay behind in the queue, where it
    // would hold up later effects.
    EXPECT_TRUE(gm()->particleQueue.empty());
}

TEST_F(EffectsTest, AKnockOutEffectAppearsWhereTheGyroIsNowAndNotForAGoneGyro) {
    Gyro* g = MakeGyro({1.0f, 0.0f, 1.0f});
    // The position given here differs from the gyro's later one, which shows that the effect looks
    // up the gyro when it spawns and ignores the place of the request.
    gm()->SpawnParticle(GameManager::PARTICLE_TYPE::DEATH, g, {1.0f, 0.0f, 1.0f});
    g->gameObject()->SetActive(false);  // knocked out, then moved while inactive
    g->transform().SetPosition({4.0f, -1.0f, 3.0f});
    engine().RunFrames(3);
    eng::GameObject* boom = eng::Engine::Get().scene().Find("VFX_DEATH");
    ASSERT_TRUE(boom);
    EXPECT_EQ(boom->transform().position(), glm::vec3(4.0f, -1.0f, 3.0f));

    // Removes the first effect, so that the count of zero at the end speaks for the second gyro
    // alone.
    eng::Destroy(boom);
    Gyro* gone = MakeGyro();
    gm()->SpawnParticle(GameManager::PARTICLE_TYPE::DEATH, gone, glm::vec3(0.0f));
    // Destroyed after the request and before the next frame, so the queue holds a gyro that no
    // longer exists when its turn comes.
    eng::Destroy(gone->gameObject());
    engine().RunFrames(3);
    EXPECT_EQ(Count("VFX_DEATH"), 0);
}

TEST_F(EffectsTest, AFinishedEffectRemovesItselfAtTheNextHalfSecondCheck) {
    for (bool onlyDeactivate : {false, true}) {
        eng::GameObject* fx = engine().scene().CreateObject("Fx");
        engine().scene().BeginConstruction();
        eng::GameObject* child = engine().scene().CreateObject("Sparks", &fx->transform());
        auto* ps = child->AddComponent<eng::ParticleSystem>();
        ps->looping = false;
        ps->rateOverTime = 0.0f;
        // Five particles at once and none afterwards, each living 0.7 seconds: they are still
        // there at the check at 0.5 seconds and gone at the one at 1.0.
        ps->bursts = {{0.0f, 5}};
        ps->startLifetime = 0.7f;
        fx->AddComponent<AutoDestroyParticle>()->OnlyDeactivate = onlyDeactivate;
        engine().scene().EndConstruction();
        // The plain pointer cannot tell whether the object still exists. This reference turns
        // false once it is destroyed, so it is tested before fx is used again.
        eng::Ref<eng::GameObject> ref(fx);

        engine().RunFrames(2);
        EXPECT_GT(fx->GetComponent<AutoDestroyParticle>()->LivingParticles(), 0);
        // Together with the two frames above this makes 27 frames of a thirtieth of a second, 0.9
        // seconds in all.
        engine().RunFrames(25);  // 0.9 s: the check at 0.5 s still saw particles
        ASSERT_TRUE(ref);
        EXPECT_TRUE(fx->activeSelf());
        engine().RunFrames(6);  // past the check at 1.0 s
        if (onlyDeactivate) {
            ASSERT_TRUE(ref);
            EXPECT_FALSE(fx->activeSelf());
            fx->SetActive(true);  // reused: it plays again and removes itself again
            // 33 frames are 1.1 seconds, as in the first round: the checks have to start afresh
            // when the object is activated again.
            engine().RunFrames(33);
            EXPECT_FALSE(fx->activeSelf());
        } else {
            EXPECT_FALSE(ref) << "destroyed";
        }
    }
}

TEST_F(EffectsTest, EveryEffectThatEndsCarriesItsRemoval) {
    for (const std::string& path : resources().Paths("Prefabs/")) {
        // The name decides which group an effect belongs to. A prefab that matches neither group
        // is passed over below, so a new kind of effect has to be added here to be checked.
        const bool ends = path.find("VFX_CLASH_") != std::string::npos || path.ends_with("VFX_DEATH") ||
                          path.ends_with("VFX_SPAWN") || path.ends_with("_GET");
        const bool stays = path.find("VFX_TRAIL_") != std::string::npos || path.find("VFX_MAX_") != std::string::npos ||
                           path.find("VFX_WEATHER_") != std::string::npos;
        if (!ends && !stays) continue;
        eng::GameObject* fx = eng::Resources::Instantiate(*resources().Load(path));
        // Works in both directions: an effect that ends must have the component, and one that
        // stays must not, or it could be removed while still in use.
        EXPECT_EQ(fx->GetComponent<AutoDestroyParticle>() != nullptr, ends) << path;
        std::vector<eng::ParticleSystem*> systems;
        fx->GetComponentsInChildren(systems, true);
        EXPECT_FALSE(systems.empty()) << path;
        eng::Destroy(fx);
    }
}

TEST_F(EffectsTest, VibrationFollowsItsSetting) {
    struct Case {
        bool on, isButton;
        int ms;  // 0: no vibration
    };
    // A button gives a short pulse of 30 milliseconds, other events one of 100. With the setting
    // off, neither sends a request.
    const Case cases[] = {{true, true, 30}, {true, false, 100}, {false, true, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        gm()->SetIsVibrateOn(c.on);
        const int before = haptics->requestCount();
        gm()->Vibrate(c.isButton);
        EXPECT_EQ(haptics->requestCount() - before, c.ms ? 1 : 0) << c.on << c.isButton;
        // The last duration says nothing about this case when no request was sent, so it is read
        // only after one.
        if (c.ms) {
            EXPECT_EQ(haptics->lastMilliseconds(), c.ms);
        }
    }
}
