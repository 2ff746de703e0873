#include <gtest/gtest.h>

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
