/*
 * Runs coroutine sequences on components of an engine and checks when each part resumes and what
 * ends it. A test starts a sequence on an owner component, steps the engine frame by frame, and
 * compares the strings that sequences, component callbacks and subsystem hooks push into a log.
 * The order of the entries carries the result, so one log is shared by everything a test observes.
 * Sequences hold that log by reference across their waits, so it must live as long as they can
 * still resume.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
struct Owner : Component {};

// Each test gets its own engine and log. The 1/30 s frame set here is a starting value; tests that
// count fixed steps replace it with 0.02.
struct SequenceFixture : ::testing::Test {
    std::vector<std::string> log;  // outlives the engine, whose shutdown may still log
    Engine e;
    Owner* MakeOwner(const char* name = "owner") { return e.scene().CreateObject(name)->AddComponent<Owner>(); }
    void SetUp() override { e.SetFixedFrameDelta(1.0f / 30.0f); }
};

// Two waits split the body into three parts, so the number of log entries tells how many times it
// has been run or resumed.
Sequence Steps(std::vector<std::string>& log) {
    log.push_back("first");
    co_await NextFrame{};
    log.push_back("second");
    co_await NextFrame{};
    log.push_back("third");
}

Sequence WaitsSeconds(std::vector<std::string>& log, double s) {
    co_await WaitSeconds{s};
    log.push_back("waited");
}
}  // namespace

// StartSequence runs the body up to its first wait before it returns, hence "first" without a
// frame. The two waits then take two frames, and the handle reports the end in the same frame that
// logs "third".
TEST_F(SequenceFixture, FirstStepRunsInsideStartThenOnePerFrame) {
    auto* o = MakeOwner();
    auto h = o->StartSequence(Steps(log));
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(h.IsRunning());
    e.RunFrame();
    EXPECT_EQ(log.back(), "second");
    e.RunFrame();
    EXPECT_EQ(log.back(), "third");
    EXPECT_FALSE(h.IsRunning());
}

// Deactivation ends the sequence at once, before another frame runs. Three frames after
// reactivation would be enough for both remaining parts, so a log that still holds just "first"
// shows that it was stopped and not paused.
TEST_F(SequenceFixture, DeactivatingTheOwnerStopsItForGood) {
    auto* o = MakeOwner();
    auto h = o->StartSequence(Steps(log));
    o->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    o->gameObject()->SetActive(true);
    e.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
}

TEST_F(SequenceFixture, ASequenceOwnedElsewhereKeepsRunning) {
    auto* screen = MakeOwner("screen");
    auto* manager = MakeOwner("manager");
    // The screen asks the long-lived manager to run the work, then hides.
    auto h = manager->StartSequence(Steps(log));
    screen->gameObject()->SetActive(false);
    e.RunFrames(2);
    EXPECT_EQ(log.back(), "third");
    EXPECT_FALSE(h.IsRunning());
}

// The owner still exists until the end of the frame after Destroy, yet "second" is not logged in
// that frame either: a pending destroy already keeps the sequence from resuming.
TEST_F(SequenceFixture, NeverResumesOnADestroyedOwner) {
    auto* o = MakeOwner();
    auto h = o->StartSequence(Steps(log));
    e.scene().Destroy(o->gameObject());
    e.RunFrames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(h.IsRunning());
}

// WaitSeconds counts scaled time. At scale 0.5 a frame of 1/30 s adds 1/60 s, so one second takes
// 60 frames. The tolerance of one frame allows for rounding when the fractions are summed, and -1
// marks the case that must not finish.
TEST_F(SequenceFixture, SecondsFollowTheTimeScale) {
    struct Case { float scale; int framesForOneSecond; };
    // At 30 frames a second: scale 1 -> 30 frames, 0.5 -> 60, 0 -> never.
    for (Case c : {Case{1.0f, 30}, Case{0.5f, 60}, Case{0.0f, -1}}) {
        Engine local;
        local.SetFixedFrameDelta(1.0f / 30.0f);
        std::vector<std::string> l;
        auto* o = local.scene().CreateObject("o")->AddComponent<Owner>();
        local.time().timeScale = c.scale;
        o->StartSequence(WaitsSeconds(l, 1.0));
        int frames = 0;
        // The cap ends the scale 0 case, where the log stays empty; 200 is well above the 61
        // frames the slowest finishing case may take.
        while (l.empty() && frames < 200) {
            local.RunFrame();
            ++frames;
        }
        if (c.framesForOneSecond < 0) EXPECT_TRUE(l.empty()) << "scale " << c.scale;
        else EXPECT_NEAR(frames, c.framesForOneSecond, 1) << "scale " << c.scale;
    }
}

namespace {
struct PhysicsProbe : Subsystem {
    std::vector<std::string>* log;
    explicit PhysicsProbe(std::vector<std::string>* l) : log(l) {}
    void FixedStep(Engine&, float) override { log->push_back("physics"); }
};
Sequence FixedWaiter(std::vector<std::string>& log) {
    co_await NextFixedStep{};
    log.push_back("after-fixed");
    co_await NextFixedStep{};
    log.push_back("after-fixed-2");
}
}  // namespace

// With 0.02 each frame has one fixed step, so the first frame can pass just the first of the two
// waits. Five frames at scale 0 have no step and leave the log at two entries; the next step
// resumes the second wait.
TEST_F(SequenceFixture, FixedStepWaitsResumeAfterThePhysicsStep) {
    e.Provide<PhysicsProbe>(std::make_unique<PhysicsProbe>(&log));
    e.SetFixedFrameDelta(0.02f);
    auto* o = MakeOwner();
    o->StartSequence(FixedWaiter(log));
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "after-fixed"}));
    e.time().timeScale = 0.0f;  // no fixed steps at all
    e.RunFrames(5);
    EXPECT_EQ(log.size(), 2u);
    e.time().timeScale = 1.0f;
    e.RunFrame();
    EXPECT_EQ(log.back(), "after-fixed-2");
}

namespace {
Sequence Child(std::vector<std::string>& log) {
    log.push_back("child-start");
    co_await NextFrame{};
    log.push_back("child-end");
}
Sequence Parent(std::vector<std::string>& log) {
    log.push_back("parent-start");
    co_await Child(log);
    log.push_back("parent-after-child");
    // The log gets four entries in this test, so the condition stays false and the parent is still
    // waiting when it is stopped.
    auto never = [&log] { return log.size() > 100; };
    co_await WaitUntil(never);
}
}  // namespace

// The child's first part runs inside the parent's StartSequence, and the parent goes on in the
// very frame the child ends, with no extra frame between them.
TEST_F(SequenceFixture, NestedAwaitResumesTheParentWhenTheChildEnds) {
    auto* o = MakeOwner();
    auto h = o->StartSequence(Parent(log));
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start", "child-end", "parent-after-child"}));
    EXPECT_TRUE(h.IsRunning());  // now waiting on a condition that never holds
    o->StopAllSequences();
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SequenceFixture, AwaitingAHandleOfAnotherOwner) {
    auto* a = MakeOwner("a");
    auto* b = MakeOwner("b");
    auto childHandle = b->StartSequence(Child(log));
    // The handle and the log are parameters, not captures, because a coroutine keeps its
    // parameters in its own frame while captures stay in the lambda object.
    auto waiter = [](SequenceHandle h, std::vector<std::string>& l) -> Sequence {
        co_await h;
        l.push_back("saw-child-end");
    };
    a->StartSequence(waiter(childHandle, log));
    e.RunFrame();
    EXPECT_EQ(log.back(), "saw-child-end");
}

namespace {
// Frame order as documented in Engine.h.
struct OrderProbe : Component {
    // Has to be set before the first frame, as the callbacks use it without a null check.
    std::vector<std::string>* log;
    void FixedUpdate() override { log->push_back("fixed-update"); }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late-update"); }
};
struct HookProbe : Subsystem {
    std::vector<std::string>* log;
    explicit HookProbe(std::vector<std::string>* l) : log(l) {}
    void BeginFrame(Engine&) override { log->push_back("begin"); }
    void FixedStep(Engine&, float) override { log->push_back("physics"); }
    void AfterUpdate(Engine&) override { log->push_back("after-update"); }
    void Render(Engine&) override { log->push_back("render"); }
    void EndFrame(Engine&) override { log->push_back("end"); }
};
struct DestroyProbe : Component {
    std::vector<std::string>* log;
    void OnDestroy() override { log->push_back("destroyed"); }
};
Sequence FrameWaiter(std::vector<std::string>& log) {
    for (;;) {
        co_await NextFrame{};
        log.push_back("frame-wait");
    }
}
}  // namespace

// Both sequences start before the frame, so each is already waiting when it begins and logs once.
// Destroy is also called beforehand, yet "destroyed" comes after "render": objects queued for
// destruction live through the whole frame and go just before EndFrame.
TEST_F(SequenceFixture, FrameOrderIsFixed) {
    e.Provide<HookProbe>(std::make_unique<HookProbe>(&log));
    e.SetFixedFrameDelta(0.02f);
    auto* go = e.scene().CreateObject("o");
    auto* p = go->AddComponent<OrderProbe>();
    p->log = &log;
    auto* d = e.scene().CreateObject("d")->AddComponent<DestroyProbe>();
    d->log = &log;
    p->StartSequence(FrameWaiter(log));
    p->StartSequence(FixedWaiter(log));
    e.scene().Destroy(d->gameObject());
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "fixed-update", "physics", "after-fixed", "update",
                                             "frame-wait", "late-update", "after-update", "render", "destroyed",
                                             "end"}));
}

namespace {
// The flag is taken by value and captured again by the condition, so the waiting sequence owns
// several references to it.
Sequence WaitsOnSharedState(std::shared_ptr<int> flag, int& hits) {
    auto raised = [flag] { return *flag > 0; };
    co_await WaitUntil(raised);
    ++hits;
}
}  // namespace

TEST_F(SequenceFixture, ConditionCapturesAreReleasedExactlyOnce) {
    auto flag = std::make_shared<int>(0);
    int hits = 0;
    MakeOwner()->StartSequence(WaitsOnSharedState(flag, hits));
    e.RunFrames(2);
    EXPECT_EQ(hits, 0);
    *flag = 1;
    e.RunFrames(2);
    EXPECT_EQ(hits, 1);
    // A leaked copy would leave the count above 1, and a copy released twice would bring it below.
    EXPECT_EQ(flag.use_count(), 1);  // the finished sequence let go of its copy, once
}
