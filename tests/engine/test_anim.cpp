// Animator states, tracks and events under different time scales; tweens.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

using namespace eng;

namespace {

// Builds the tree Screen / Panel / Title with the animator on Screen. Track paths start below that
// object: "Panel/Title" is the title, and an empty path is Screen itself.
class AnimFixture : public ::testing::Test {
protected:
    AnimFixture() {
        root = engine.scene().CreateObject("Screen");
        animator = root->AddComponent<Animator>();
        panel = engine.scene().CreateObject("Panel", &root->transform());
        title = engine.scene().CreateObject("Title", &panel->transform());
    }
    // The clip library is static and outlives the fixture; without the clearing, clips registered
    // in one test would still be found by name in the next.
    ~AnimFixture() override { AnimationLibrary::Clear(); }

    // Game time at which each event fired.
    void Record(AnimationClip& clip, const std::string& name, float at) {
        // Stamps the unscaled clock, so the times compare as real seconds whatever the time scale
        // is.
        clip.AddEvent(at, [this, name] { fired.emplace_back(name, engine.time().unscaledTime); });
    }

    Engine engine;
    GameObject *root, *panel, *title;
    Animator* animator;
    std::vector<std::pair<std::string, double>> fired;
};

}  // namespace

TEST_F(AnimFixture, EventsFireAtTheirTimesUnderEachTimeScale) {
    struct Case {
        float timeScale;
        bool unscaled;
        std::vector<double> expectAt;  // real seconds after Play
    };
    // Expected real time is clip time divided by the time scale: at 0.5 the events at 0.5 and 1.5
    // come at 1.0 and 3.0. At scale 0 a scaled animator never gets there, while an unscaled one
    // ignores the scale.
    const Case cases[] = {
        {1.0f, false, {0.5, 1.5}},
        {0.5f, false, {1.0, 3.0}},
        {0.0f, false, {}},
        {0.0f, true, {0.5, 1.5}},  // UI that animates during a pause
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.timeScale << (c.unscaled ? " unscaled" : ""));
        auto clip = std::make_shared<AnimationClip>("pulse", 2.0f);
        Record(*clip, "a", 0.5f);
        Record(*clip, "b", 1.5f);
        animator->AddState(clip);
        animator->unscaledTime = c.unscaled;
        engine.time().timeScale = c.timeScale;
        fired.clear();
        engine.RunFrame();  // starts the animator component
        const double t0 = engine.time().unscaledTime;
        animator->Play("pulse");
        // 150 frames of 1/30 s make 5 s, enough for the slowest moving case: the 2 s clip at half
        // speed ends after 4 s.
        engine.RunFrames(5 * 30);
        // Must stop the test on a mismatch, because the loop below indexes the expected times by
        // the fired ones.
        ASSERT_EQ(fired.size(), c.expectAt.size());
        for (size_t i = 0; i < fired.size(); ++i) {
            EXPECT_EQ(fired[i].first, i == 0 ? "a" : "b");
            // Within one frame after the due time.
            EXPECT_GE(fired[i].second - t0, c.expectAt[i] - 1e-6);
            EXPECT_LT(fired[i].second - t0, c.expectAt[i] + 1.0 / 30 + 1e-6);
        }
        // Only the frozen case, which expects no events, is still playing after 5 s.
        EXPECT_EQ(animator->IsPlaying(), c.expectAt.empty());
    }
}

TEST_F(AnimFixture, BigStepsFireEveryEventOncePerPassInOrder) {
    AnimationClip once("once", 1.0f);
    std::string log;
    // Added out of order on purpose: they must fire by time. The log holds tenths of a second, so
    // 0.9 is written as "9".
    for (float t : {0.9f, 0.1f, 0.5f, 1.0f}) once.AddEvent(t, [&log, t] { log += std::to_string(int(t * 10)) + " "; });
    animator->AddState(std::make_shared<AnimationClip>(once));
    animator->Play("once");
    // One step far past the end still fires each event once, including the one exactly at the
    // clip's end.
    animator->Advance(5.0f);
    EXPECT_EQ(log, "1 5 9 10 ");
    EXPECT_FALSE(animator->IsPlaying());
    animator->Advance(1.0f);
    EXPECT_EQ(log, "1 5 9 10 ") << "a finished state fires nothing more";

    auto loop = std::make_shared<AnimationClip>("loop", 1.0f, true);
    int a = 0, b = 0;
    std::string order;
    loop->AddEvent(0.25f, [&] { ++a; order += "a"; });
    loop->AddEvent(0.75f, [&] { ++b; order += "b"; });
    animator->AddState(loop);
    animator->Play("loop");
    // 2.5 s passes a at 0.25, 1.25 and 2.25 and b at 0.75 and 1.75, hence "ababa", and leaves the
    // clip at 0.5. The next half second adds the third b at 2.75 and stops at 3.0, short of the
    // next a.
    animator->Advance(2.5f);  // two whole passes and a half
    EXPECT_EQ(order, "ababa");
    EXPECT_NEAR(animator->time(), 0.5f, 1e-5f);
    animator->Advance(0.5f);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
}

TEST_F(AnimFixture, NamedEventsReachBindingsAndReceiversWithParameters) {
    struct Ring : Component, AnimationEventReceiver {
        std::vector<int> counts;
        bool OnAnimationEvent(const AnimationEvent& e) override {
            // Returning false tells the animator that the event was not handled here;
            // "ShowEndGame" is instead caught by the binding below.
            if (e.name != "ShowWillShrink") return false;
            counts.push_back(e.intParameter);
            return true;
        }
    };
    auto* ring = root->AddComponent<Ring>();
    AnimationClip clip("DeathRing", 3.0f);
    clip.AddEvent(1.0f, "ShowWillShrink").intParameter = 3;
    clip.AddEvent(2.0f, "ShowWillShrink").intParameter = 2;
    clip.AddEvent(2.5f, "ShowEndGame");
    clip.AddEvent(2.6f, "NobodyListens");  // logged once, harmless
    AnimationLibrary::Register(clip);
    int ended = 0;
    animator->BindEvent("ShowEndGame", [&] { ++ended; });
    // The clip was only registered in the library, never added to this animator, so the lookup has
    // to reach the library too.
    ASSERT_TRUE(animator->HasState("DeathRing"));
    EXPECT_FALSE(animator->HasState("Missing"));
    animator->Play("Missing");  // unknown: nothing changes
    EXPECT_FALSE(animator->IsPlaying());
    animator->Play("DeathRing");
    // A single step over the whole clip delivers the events in time order with their own
    // parameters, 3 and then 2.
    animator->Advance(3.0f);
    EXPECT_EQ(ring->counts, (std::vector<int>{3, 2}));
    EXPECT_EQ(ended, 1);
}

TEST_F(AnimFixture, AnEventThatPlaysAnotherStateEndsTheStep) {
    auto first = std::make_shared<AnimationClip>("first", 1.0f);
    auto second = std::make_shared<AnimationClip>("second", 1.0f);
    std::string log;
    first->AddEvent(0.2f, [&] { log += "switch "; animator->Play("second"); });
    first->AddEvent(0.4f, [&] { log += "stale "; });
    second->AddEvent(0.0f, [&] { log += "second "; });
    animator->AddState(first);
    animator->AddState(second);
    animator->Play("first");
    // The switch happens at 0.2 of a 0.6 s step. The rest of the step is discarded: the event at
    // 0.4 of the old clip stays silent, and the new clip does not receive the remaining 0.4 s.
    animator->Advance(0.6f);
    EXPECT_EQ(log, "switch ");
    EXPECT_EQ(animator->currentState(), "second");
    // Play does not fire an event at time 0; the first Advance of the new state does.
    animator->Advance(0.1f);
    EXPECT_EQ(log, "switch second ");
}

TEST_F(AnimFixture, TracksDriveAlphaScalePositionColourAndActive) {
    auto* group = panel->AddComponent<CanvasGroup>();
    auto* rt = title->AddComponent<RectTransform>();
    auto* img = title->AddComponent<UiImage>();
    AnimationClip clip("homeShow", 1.0f);
    clip.Alpha("Panel", {{0.0f, 0.0f}, {0.5f, 1.0f}})
        .Scale("Panel/Title", {{0.0f, glm::vec3(0.5f)}, {1.0f, glm::vec3(1.0f), Ease::OutBack}})
        .Anchored("Panel/Title", {{0.0f, glm::vec2(0, -200)}, {1.0f, glm::vec2(0, 0)}})
        .Tint("Panel/Title", {{0.0f, glm::vec4(1, 0, 0, 1)}, {1.0f, glm::vec4(0, 0, 1, 1)}})
        .Position("", {{0.0f, glm::vec3(0)}, {1.0f, glm::vec3(2, 0, 0)}})
        .Active("Panel/Title", 0.25f, false)
        .Active("Panel/Title", 0.75f, true);
    AnimationLibrary::Register(clip);

    title->SetActive(true);
    animator->Play("homeShow");
    // The start pose is applied by Play itself.
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(title->transform().localScale(), glm::vec3(0.5f));
    EXPECT_TRUE(title->activeSelf()) << "nothing switches before the first Active key";
    // At a quarter of the clip alpha is 0.25 / 0.5 = 0.5, the position -200 * 0.75 = -150 and red
    // 1 - 0.25 = 0.75. The step ends exactly on the first Active key, which counts as reached.
    animator->Advance(0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_NEAR(rt->anchoredPosition.y, -150.0f, 1e-3f);
    EXPECT_NEAR(img->color.r, 0.75f, 1e-5f);
    EXPECT_FALSE(title->activeSelf());
    // Game code may switch it back; the track only acts at its keys.
    title->SetActive(true);
    // Goes from 0.25 to 0.5, where there is no Active key, so the manual switch stands.
    animator->Advance(0.25f);
    EXPECT_TRUE(title->activeSelf());
    title->SetActive(false);
    // Passes the key at 0.75, which turns the title on again over the manual change.
    animator->Advance(0.5f);
    EXPECT_TRUE(title->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    // Compared exactly: OutBack overshoots on its way, but the last key's value must be met
    // without a remainder.
    EXPECT_EQ(title->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(root->transform().localPosition(), glm::vec3(2, 0, 0));
    EXPECT_FLOAT_EQ(animator->normalizedTime(), 1.0f);

    // Without a CanvasGroup an alpha track fades the graphics' colour.
    AnimationClip fade("fade", 1.0f);
    fade.Alpha("Panel/Title", {{0.0f, 1.0f}, {1.0f, 0.0f}});
    animator->AddState(std::make_shared<AnimationClip>(fade));
    // Starts the one second clip at its middle, so the fade from 1 to 0 gives 0.5 at once, before
    // any Advance.
    animator->Play("fade", 0.5f);
    EXPECT_FLOAT_EQ(img->color.a, 0.5f);
}

TEST_F(AnimFixture, PlayOnAnInactiveObjectWaitsUntilItIsShown) {
    AnimationClip show("leavemenuShow", 0.5f);
    show.Scale("", {{0.0f, glm::vec3(0.0f)}, {0.5f, glm::vec3(1.0f)}});
    int done = 0;
    show.AddEvent(0.5f, [&] { ++done; });
    AnimationLibrary::Register(show);
    root->SetActive(false);
    animator->Play("leavemenuShow");
    // The start pose is applied even while the object is inactive, so it does not flash at full
    // size when shown.
    EXPECT_EQ(root->transform().localScale(), glm::vec3(0.0f));
    // One second of frames would finish the 0.5 s clip if it ran while hidden. After activation 20
    // frames, about 0.67 s, are enough to complete it.
    engine.RunFrames(30);
    EXPECT_EQ(done, 0);
    root->SetActive(true);
    engine.RunFrames(20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(root->transform().localScale(), glm::vec3(1.0f));
}

// ---- tweens ------------------------------------------------------------------

TEST_F(AnimFixture, TweenCompletesOnceAndCanChain) {
    int completions = 0;
    Transform& t = title->transform();
    // Pop out then in, as the obstacle spawn does: the second tween starts in the first's callback.
    Tween::Scale(t, glm::vec3(1.15f), 0.25f, Ease::OutQuad, [&] {
        // Adds 1 here and 10 in the second callback, so a total of 11 proves that each ran exactly
        // once.
        ++completions;
        EXPECT_EQ(title->transform().localScale(), glm::vec3(1.15f));
        Tween::Scale(title->transform(), glm::vec3(0.0f), 0.5f, Tween::kDefaultEase, [&] { completions += 10; });
    });
    // 3 frames are 0.1 s of the 0.25 s tween, so the scale lies strictly between start and target.
    engine.RunFrames(3);
    const float mid = t.localScale().x;
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 1.15f);
    engine.RunFrames(60);
    EXPECT_EQ(completions, 11);
    EXPECT_EQ(t.localScale(), glm::vec3(0.0f));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(AnimFixture, TweensHoldAtTimeScaleZeroAndDieSilentlyWithTheirObject) {
    int completions = 0;
    Tween::Scale(title->transform(), glm::vec3(2.0f), 0.5f, Ease::Linear, [&] { ++completions; });
    engine.RunFrame();
    const glm::vec3 before = title->transform().localScale();
    // Shows that the tween had begun to move, otherwise the standstill checked below would prove
    // nothing.
    EXPECT_GT(before.x, 1.0f);
    engine.time().timeScale = 0.0f;
    engine.RunFrames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(title->transform().localScale(), before);
    engine.time().timeScale = 1.0f;
    engine.RunFrames(30);
    EXPECT_EQ(completions, 1);

    // Killing: no callback unless asked to complete.
    Tween::Scale(panel->transform(), glm::vec3(3.0f), 1.0f, Ease::Linear, [&] { completions += 100; });
    // Returns how many tweens were ended. The callback would have added 100, so the unchanged
    // count shows that it was not called.
    EXPECT_EQ(Tween::Kill(panel->transform()), 1);
    engine.RunFrames(40);
    EXPECT_EQ(completions, 1);
    Tween::Scale(panel->transform(), glm::vec3(3.0f), 1.0f, Ease::Linear, [&] { completions += 10; });
    // With true the tween jumps to its end value and calls back within Kill: 1 + 10 = 11.
    Tween::Kill(panel->transform(), true);
    EXPECT_EQ(completions, 11);
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(3.0f));

    // An object destroyed mid-tween ends it without a callback.
    auto h = Tween::Scale(title->transform(), glm::vec3(0.0f), 1.0f, Ease::Linear, [&] { completions += 1000; });
    engine.RunFrames(5);
    engine.scene().Destroy(panel);  // takes the title with it
    engine.RunFrames(60);
    EXPECT_EQ(completions, 11);
    // The handle can still be asked after its object is gone and then reports an ended tween.
    EXPECT_FALSE(h.IsActive());
}
