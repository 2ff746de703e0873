#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
// Records its lifecycle calls into a shared log.
struct Probe : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Note(const char* what) { if (log) log->push_back(id + ":" + what); }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void FixedUpdate() override { Note("fixed"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};
struct Other : Component {};
}  // namespace

TEST(Scene, LifecycleOrderAcrossFrames) {
    std::vector<std::string> log;  // outlives the engine, whose shutdown still logs
    Engine e;
    e.SetFixedFrameDelta(0.02f);  // exactly one fixed step per frame
    auto* go = e.scene().CreateObject("a");
    auto* p = go->AddComponent<Probe>();
    p->log = &log;
    p->id = "a";
    // Awake/OnEnable ran inside AddComponent, before the log was attached.
    EXPECT_TRUE(p->awoken());
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:fixed", "a:update", "a:late"}));
    log.clear();
    go->SetActive(false);
    go->SetActive(true);
    e.scene().Destroy(go);
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:enable"}));
    e.RunFrame();  // still updated during the frame it was destroyed in
    EXPECT_EQ(log.back(), "a:destroy");
    EXPECT_EQ(log[log.size() - 2], "a:disable");
}

TEST(Scene, HandlesReadEmptyOnlyAfterTheFrameEnds) {
    Engine e;
    auto* go = e.scene().CreateObject("a");
    auto* child = e.scene().CreateObject("child", &go->transform());
    auto* c = child->AddComponent<Other>();
    Ref<GameObject> hGo = go;
    Ref<Other> hC = c;
    e.scene().Destroy(go);
    EXPECT_TRUE(hGo);
    EXPECT_TRUE(hC);
    e.RunFrame();
    EXPECT_FALSE(hGo);
    EXPECT_FALSE(hC);  // children go with their parent
    EXPECT_EQ(hC.Get(), nullptr);
    EXPECT_EQ(e.scene().objectCount(), 0u);
}

TEST(Scene, DestroyingAComponentKeepsItsObject) {
    Engine e;
    auto* go = e.scene().CreateObject("a");
    Ref<Other> h = go->AddComponent<Other>();
    e.scene().Destroy(h.Get());
    e.RunFrame();
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Other>(), nullptr);
    EXPECT_EQ(e.scene().objectCount(), 1u);
}

TEST(Scene, FindsObjectsOfATypeInCreationOrderSkippingInactive) {
    Engine e;
    std::vector<Other*> made;
    for (int i = 0; i < 4; ++i) made.push_back(e.scene().CreateObject("o" + std::to_string(i))->AddComponent<Other>());
    made[1]->gameObject()->SetActive(false);
    EXPECT_EQ(e.scene().FindObjectOfType<Other>(), made[0]);
    EXPECT_EQ(e.scene().FindObjectsOfType<Other>(), (std::vector<Other*>{made[0], made[2], made[3]}));
    EXPECT_EQ(e.scene().FindObjectsOfType<Other>(true).size(), 4u);
    EXPECT_EQ(e.scene().FindObjectOfType<Probe>(), nullptr);
}

TEST(Scene, InactiveParentHidesChildrenAndDefersAwake) {
    std::vector<std::string> log;
    Engine e;
    auto* parent = e.scene().CreateObject("p");
    parent->SetActive(false);
    auto* child = e.scene().CreateObject("c", &parent->transform());
    auto* p = child->AddComponent<Probe>();
    p->log = &log;
    p->id = "c";
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(p->awoken());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:awake", "c:enable"}));
}

TEST(Transform, SiblingOrderAndWorldPositions) {
    Engine e;
    auto* root = e.scene().CreateObject("root");
    root->transform().SetPosition({10, 0, 0});
    root->transform().SetLocalScale(glm::vec3(2.0f));
    std::vector<GameObject*> kids;
    for (const char* n : {"a", "b", "c"}) kids.push_back(e.scene().CreateObject(n, &root->transform()));
    kids[2]->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0)->gameObject()->name, "c");
    kids[2]->transform().SetSiblingIndex(2);
    EXPECT_EQ(root->transform().GetChild(2)->gameObject()->name, "c");
    EXPECT_EQ(kids[0]->transform().GetSiblingIndex(), 0);
    kids[0]->transform().SetLocalPosition({1, 0, 0});
    EXPECT_FLOAT_EQ(kids[0]->transform().position().x, 12.0f);
    kids[0]->transform().SetParent(nullptr);  // keeps its world position
    EXPECT_FLOAT_EQ(kids[0]->transform().position().x, 12.0f);
    EXPECT_EQ(root->transform().childCount(), 2);
    EXPECT_EQ(root->transform().Find("b"), &kids[1]->transform());
}

namespace {
// grand > parent > leaf, placed off the origin, turned and scaled so that every matrix entry counts.
struct Chain {
    GameObject* grand;
    GameObject* parent;
    GameObject* leaf;
    GameObject* other;  // a second root to move the chain under
};

Chain MakeChain(Scene& s) {
    Chain c{s.CreateObject("grand"), nullptr, nullptr, s.CreateObject("other")};
    c.parent = s.CreateObject("parent", &c.grand->transform());
    c.leaf = s.CreateObject("leaf", &c.parent->transform());
    c.grand->transform().SetLocalPosition({3.0f, -1.0f, 2.5f});
    c.grand->transform().SetLocalRotation(EulerDegrees({10.0f, 35.0f, -5.0f}));
    c.parent->transform().SetLocalPosition({-0.7f, 0.25f, 1.1f});
    c.parent->transform().SetLocalScale({1.5f, 0.8f, 1.25f});
    c.leaf->transform().SetLocalPosition({0.3f, 0.9f, -0.4f});
    c.other->transform().SetLocalPosition({-4.0f, 0.0f, 7.0f});
    c.other->transform().SetLocalRotation(EulerDegrees({0.0f, -60.0f, 0.0f}));
    return c;
}

bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// The world matrices a parent keeps for its children's reads and writes follow every change up
// the chain: after each change the results equal, to the bit, those of a twin chain that was
// never read before the change.
TEST(Transform, CachedWorldMatricesFollowEveryChangeOfTheChain) {
    const std::pair<const char*, std::function<void(Chain&)>> changes[] = {
        {"grand moved", [](Chain& c) { c.grand->transform().SetLocalPosition({2.0f, 0.5f, -3.0f}); }},
        {"grand turned", [](Chain& c) { c.grand->transform().Rotate({0.0f, 20.0f, 5.0f}); }},
        {"grand scaled", [](Chain& c) { c.grand->transform().SetLocalScale(glm::vec3(0.5f)); }},
        {"parent moved", [](Chain& c) { c.parent->transform().SetPosition({1.0f, 1.0f, 1.0f}); }},
        {"parent turned", [](Chain& c) { c.parent->transform().SetRotation(EulerDegrees({0.0f, 90.0f, 0.0f})); }},
        {"parent scaled", [](Chain& c) { c.parent->transform().SetLocalScale({2.0f, 2.0f, 0.5f}); }},
        {"parent under another root", [](Chain& c) { c.parent->transform().SetParent(&c.other->transform()); }},
        {"parent made a root", [](Chain& c) { c.parent->transform().SetParent(nullptr, false); }},
        {"grand under another root", [](Chain& c) { c.grand->transform().SetParent(&c.other->transform(), false); }},
    };
    for (const auto& [name, change] : changes) {
        Engine e;
        Chain read = MakeChain(e.scene()), fresh = MakeChain(e.scene());
        const glm::vec3 world(0.6f, -2.0f, 4.0f);
        // Fill the caches of `read`, for both directions.
        (void)read.leaf->transform().position();
        (void)read.parent->transform().InverseTransformPoint(world);
        change(read);
        change(fresh);
        const Transform& r = read.parent->transform();
        const Transform& f = fresh.parent->transform();
        EXPECT_TRUE(SameBits(read.leaf->transform().position(), fresh.leaf->transform().position())) << name;
        EXPECT_TRUE(SameBits(r.InverseTransformPoint(world), f.InverseTransformPoint(world))) << name;
        EXPECT_TRUE(SameBits(r.TransformPoint(world), f.TransformPoint(world))) << name;
        const glm::mat4 rm = read.leaf->transform().localToWorldMatrix(), fm = fresh.leaf->transform().localToWorldMatrix();
        EXPECT_EQ(std::memcmp(&rm, &fm, sizeof rm), 0) << name;
        // A write through the parent lands where the twin's does.
        read.leaf->transform().SetPosition(world);
        fresh.leaf->transform().SetPosition(world);
        EXPECT_TRUE(SameBits(read.leaf->transform().localPosition(), fresh.leaf->transform().localPosition())) << name;
    }
}

namespace {
// The flag as the hierarchy defines it: the object and every parent active.
bool ActiveByWalk(const GameObject* go) {
    for (const Transform* t = &go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

// Reads, inside its own OnEnable/OnDisable, whether its object's child counts as active.
struct ChildWatcher : Component {
    GameObject* child = nullptr;
    std::vector<bool> seen;
    void OnEnable() override { if (child) seen.push_back(child->activeInHierarchy()); }
    void OnDisable() override { if (child) seen.push_back(child->activeInHierarchy()); }
};
}  // namespace

// A turn given in degrees is the product of the three axis turns to the bit, signed zeros
// included, whichever of its angles are zero (those skip their sine and cosine).
TEST(Transform, EulerDegreesEqualsTheThreeAxisTurnsToTheBit) {
    const glm::vec3 cases[] = {{0.0f, 0.0f, 0.0f},     {-0.0f, 0.0f, -0.0f}, {0.0f, 37.5f, 0.0f},
                               {-0.0f, -120.0f, 0.0f}, {-45.0f, 0.0f, 0.0f}, {0.0f, -0.0f, 90.0f},
                               {10.0f, 35.0f, -5.0f},  {-0.0f, -0.0f, -0.0f}};
    for (const glm::vec3& d : cases) {
        const glm::quat expected = glm::angleAxis(glm::radians(d.y), glm::vec3(0, 1, 0)) *
                                   glm::angleAxis(glm::radians(d.x), glm::vec3(1, 0, 0)) *
                                   glm::angleAxis(glm::radians(d.z), glm::vec3(0, 0, 1));
        const glm::quat got = EulerDegrees(d);
        EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
            << d.x << "," << d.y << "," << d.z << ": " << got.w << " " << got.x << " " << got.y << " " << got.z;
    }
}

TEST(Scene, ActiveInHierarchyFollowsEveryActivationChangeAndReparenting) {
    Engine e;
    std::vector<GameObject*> all;
    for (int i = 0; i < 12; ++i)
        all.push_back(e.scene().CreateObject("o" + std::to_string(i), i >= 3 ? &all[(i - 1) / 3]->transform() : nullptr));
    uint32_t seed = 12345;
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int step = 0; step < 400; ++step) {
        GameObject* go = all[next(static_cast<uint32_t>(all.size()))];
        switch (next(3)) {
            case 0: go->SetActive(!go->activeSelf()); break;
            case 1: {  // under another object (refused when that would make a cycle), or a root
                const uint32_t pick = next(static_cast<uint32_t>(all.size() + 1));
                go->transform().SetParent(pick < all.size() ? &all[pick]->transform() : nullptr, next(2) == 0);
                break;
            }
            default: {  // a new child, sometimes under an inactive parent
                if (all.size() < 40) all.push_back(e.scene().CreateObject("n" + std::to_string(step), &go->transform()));
                break;
            }
        }
        for (GameObject* o : all) ASSERT_EQ(o->activeInHierarchy(), ActiveByWalk(o)) << o->name << " at step " << step;
    }
    // Destroying a parent detaches its child: the child's flag follows even then.
    GameObject* off = e.scene().CreateObject("off");
    GameObject* kid = e.scene().CreateObject("kid", &off->transform());
    off->SetActive(false);
    kid->transform().SetParent(nullptr);
    EXPECT_TRUE(kid->activeInHierarchy());
}

TEST(Scene, CallbacksOfAnActivationSeeTheNewStateOfTheWholeSubtree) {
    Engine e;
    auto* parent = e.scene().CreateObject("p");
    auto* child = e.scene().CreateObject("c", &parent->transform());
    auto* w = parent->AddComponent<ChildWatcher>();
    w->child = child;
    parent->SetActive(false);
    parent->SetActive(true);
    GameObject* holder = e.scene().CreateObject("holder");
    holder->SetActive(false);
    parent->transform().SetParent(&holder->transform());  // deactivated by its new parent
    EXPECT_EQ(w->seen, (std::vector<bool>{false, true, false}));
}

namespace {
// Logs its frame passes under a name; can deactivate its object or add a sibling mid-pass.
struct PassLog : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    std::function<void(PassLog&)> onUpdate;
    void Update() override {
        log->push_back(id);
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { log->push_back(id + "'"); }
};
struct StartOnly : Component {
    int* started = nullptr;
    void Start() override { ++*started; }
};
}  // namespace

TEST(Scene, PassesRunInCreationOrderAndSkipWhatCannotRun) {
    std::vector<std::string> log;
    Engine e;
    auto add = [&](GameObject* go, const std::string& id) {
        auto* p = go->AddComponent<PassLog>();
        p->log = &log;
        p->id = id;
        return p;
    };
    GameObject* a = e.scene().CreateObject("a");
    GameObject* b = e.scene().CreateObject("b");
    add(a, "a1");
    add(b, "b1");
    add(a, "a2");  // added later, still ahead of b's: objects come in creation order
    int starts = 0;
    b->AddComponent<StartOnly>()->started = &starts;  // no passes of its own, started all the same
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b1", "a1'", "a2'", "b1'"}));
    EXPECT_EQ(starts, 1);

    // a1 deactivates its object: a2 waits; b1 adds a component that waits for the next frame;
    // a disabled one is skipped, and so is an object waiting to be destroyed.
    log.clear();
    a->GetComponent<PassLog>()->onUpdate = [](PassLog& self) { self.gameObject()->SetActive(false); };
    PassLog* b1 = b->GetComponent<PassLog>();
    b1->onUpdate = [&](PassLog& self) {
        add(self.gameObject(), "b3");
        self.onUpdate = nullptr;
    };
    add(b, "b2")->SetEnabled(false);
    GameObject* c = e.scene().CreateObject("c");
    add(c, "c1");
    e.RunFrame();  // c1 starts this frame: it was created before the frame began
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "b1'", "c1'"}));
    log.clear();
    e.scene().Destroy(c);
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "b3", "b1'", "b3'"}));
    log.clear();
    a->SetActive(true);
    e.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b3", "b1'", "b3'"}));  // a1 turns a off again
}

namespace {
// Runs `then` from its Start.
struct StartHook : Component {
    std::function<void()> then;
    void Start() override {
        if (then) then();
    }
};
}  // namespace

// A component that cannot start yet waits through frames that start nothing, and starts in the
// first pass after whatever lets it: its object or a parent activated, itself enabled, its object
// moved under an active parent, or any of these done by another component's Start.
TEST(Scene, AWaitingComponentStartsOnceItCan) {
    struct Case {
        const char* name;
        std::function<void(GameObject& hidden, Component& waiting, Engine& e)> hold, release;
    };
    const Case cases[] = {
        {"grandparent activated", [](GameObject& h, Component&, Engine&) { h.transform().parent()->gameObject()->SetActive(false); },
         [](GameObject& h, Component&, Engine&) { h.transform().parent()->gameObject()->SetActive(true); }},
        {"own object activated", [](GameObject& h, Component&, Engine&) { h.SetActive(false); },
         [](GameObject& h, Component&, Engine&) { h.SetActive(true); }},
        {"enabled", [](GameObject&, Component& w, Engine&) { w.SetEnabled(false); },
         [](GameObject&, Component& w, Engine&) { w.SetEnabled(true); }},
        {"moved under an active parent",
         [](GameObject& h, Component&, Engine&) { h.transform().parent()->gameObject()->SetActive(false); },
         [](GameObject& h, Component&, Engine& e) { h.transform().SetParent(&e.scene().CreateObject("open")->transform()); }},
        {"activated by another's Start",
         [](GameObject& h, Component&, Engine&) { h.SetActive(false); },
         [](GameObject& h, Component&, Engine& e) {
             e.scene().CreateObject("opener")->AddComponent<StartHook>()->then = [&h] { h.SetActive(true); };
         }},
    };
    for (const Case& c : cases) {
        Engine e;
        GameObject* top = e.scene().CreateObject("top");
        GameObject* hidden = e.scene().CreateObject("hidden", &top->transform());
        int starts = 0;
        auto* waiting = hidden->AddComponent<StartOnly>();
        waiting->started = &starts;
        c.hold(*hidden, *waiting, e);
        e.RunFrames(3);
        EXPECT_EQ(starts, 0) << c.name;
        c.release(*hidden, *waiting, e);
        e.RunFrames(3);
        EXPECT_EQ(starts, 1) << c.name;
    }
}

// A lent service is reached per engine, and its owner's Withdraw never takes away one lent after it.
TEST(Engine, LentServicesBelongToTheirEngineAndWithdrawOnlyTheirOwn) {
    struct Screens {
        int id;
    };
    Screens first{1}, second{2};
    Engine engine;
    EXPECT_EQ(GetService<Screens>(), nullptr);
    engine.Lend<Screens>(&first);
    engine.Lend<Screens>(&second);
    engine.Withdraw<Screens>(&first);
    ASSERT_NE(GetService<Screens>(), nullptr);
    EXPECT_EQ(GetService<Screens>()->id, 2);
    {
        Engine next;  // a new run starts without the old run's services
        EXPECT_EQ(GetService<Screens>(), nullptr);
    }
    engine.Withdraw<Screens>(&second);
    EXPECT_EQ(GetService<Screens>(), nullptr);
}
