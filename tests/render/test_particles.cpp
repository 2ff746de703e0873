// Particle systems are simulated by their own Update, so these run headless.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace eng;

// Runs particle systems inside an engine with a renderer that draws nothing, and checks their
// particle counts after a known number of frames. Make creates a system that does not start by
// itself; a test then adjusts its fields, calls Play or Emit, and moves time on with Seconds.
class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() { engine.Provide<Renderer, NullRenderer>(std::make_unique<NullRenderer>()); }

    ParticleSystem* Make(bool looping, float rate, float lifetime) {
        GameObject* go = engine.scene().CreateObject("Effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->looping = looping;
        ps->rateOverTime = rate;
        ps->startLifetime = lifetime;
        ps->playOnAwake = false;
        return ps;
    }
    // Counts 30 frames to the second. Adding 0.5 rounds to the nearest frame, so a product just
    // under a whole number does not lose one.
    void Seconds(float s) { engine.RunFrames(static_cast<int>(s * 30.0f + 0.5f)); }

    Engine engine;
};

// With a rate of 0, Emit is the only source. The checks fall at 0.4 and 0.6 s, on either side of
// the 0.5 s lifetime and clear of the exact frame of expiry.
TEST_F(ParticleTest, EmittedParticlesLiveTheirLifetimeThenAreGone) {
    ParticleSystem* ps = Make(false, 0.0f, 0.5f);
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 20);
    Seconds(0.4f);
    EXPECT_EQ(ps->particleCount(), 20);
    Seconds(0.2f);
    EXPECT_EQ(ps->particleCount(), 0);
}

// Each 1 s cycle adds 10 by rate and 5 by burst, so 15 and then 30. The 5 s lifetime keeps any
// from dying meanwhile, and the tolerance of 1 allows for emission falling on a frame boundary.
TEST_F(ParticleTest, RateAndBurstsEmitOncePerCycle) {
    ParticleSystem* ps = Make(true, 10.0f, 5.0f);
    ps->duration = 1.0f;
    ps->bursts = {{0.5f, 5}};
    ps->Play();
    Seconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    Seconds(1.0f);
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_TRUE(ps->isPlaying());
}

// Emission ends at 0.5 s and the last particle dies by about 0.8 s, so the checks at 0.3, 0.7 and
// 1.0 s see emitting, playing out and finished.
TEST_F(ParticleTest, ANonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem* ps = Make(false, 20.0f, 0.3f);
    ps->duration = 0.5f;
    ps->Play();
    Seconds(0.3f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    Seconds(0.4f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "still playing while particles live";
    Seconds(0.3f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, StopKeepsOrClearsAndTimeScaleZeroFreezes) {
    ParticleSystem* ps = Make(true, 30.0f, 1.0f);
    ps->Play();
    Seconds(0.5f);
    int alive = ps->particleCount();
    ASSERT_GT(alive, 0);
    engine.time().timeScale = 0.0f;
    Seconds(2.0f);
    EXPECT_EQ(ps->particleCount(), alive) << "no game time, no ageing and no emission";
    engine.time().timeScale = 1.0f;
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    Seconds(0.1f);
    EXPECT_GT(ps->particleCount(), 0) << "stopping lets the living ones play out";
    // Now 1.1 s after Stop, longer than the 1 s lifetime, so even the youngest particle has died.
    Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    Seconds(0.2f);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, PlayOnAwakeRestartsWithTheObjectAndDeactivationClears) {
    GameObject* go = engine.scene().CreateObject("Effect");
    // Inactive before the component is added, so the fields below are set before activation starts
    // the system. Make would not do here, as it turns playOnAwake off.
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->bursts = {{0.0f, 12}};
    ps->rateOverTime = 0.0f;
    EXPECT_FALSE(ps->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    engine.RunFrame();
    EXPECT_EQ(ps->particleCount(), 12);
    go->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    go->SetActive(true);
    engine.RunFrame();
    EXPECT_EQ(ps->particleCount(), 12) << "the burst fires again on the new activation";
}

TEST_F(ParticleTest, CapAndScaleWithTheObject) {
    ParticleSystem* ps = Make(false, 0.0f, 1.0f);
    ps->maxParticles = 8;
    ps->Emit(20);
    EXPECT_EQ(ps->particleCount(), 8);
    // Empties the full system, so the next Emit has room and its particle is at index 0.
    ps->Clear();
    ps->startSize = 0.5f;
    ps->startSpeed = 2.0f;
    ps->transform().SetLocalScale(glm::vec3(1.6f));  // effects grow with the gyro they belong to
    ps->Emit(1);
    // Read straight after Emit, with no frame between: 0.5 * 1.6 = 0.8 for size and 2.0 * 1.6 =
    // 3.2 for speed.
    EXPECT_FLOAT_EQ(ps->particles()[0].size, 0.8f);
    EXPECT_NEAR(glm::length(ps->particles()[0].velocity), 3.2f, 1e-4f);
}
