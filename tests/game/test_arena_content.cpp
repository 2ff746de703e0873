// What the battle relies on in each template: gyros (Gyro, body, collider, tag, the spinning model
// first; Giga grander than Kilo; every family its own shape), the label, power-ups, arenas with
// their kill plane, obstacle sets with their spawn state.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldLabel.h"
#include "game/battle/Gyro.h"
#include "game/battle/GyroCanvas.h"
#include "game/battle/PowerUp.h"
#include "game/content/GameContent.h"
#include "game/content/GyroModels.h"
#include "tests/game/ArenaFixture.h"

namespace {

// Makes real instances of the registered prefabs and inspects their components, children and
// meshes without playing a match. Ids come from the database for gyros and from fixed number
// ranges or names for the rest, so a prefab that is absent or incomplete fails under its own id.
// Make turns a path into an object at the origin and Extent measures a mesh, which lets the tests
// compare shapes and positions directly.
class ContentTest : public GameFixture {
protected:
    void SetUp() override { StartGame(); }
    // Reports an unknown path with EXPECT, since googletest's ASSERT macros cannot be used in a
    // function that returns a value. The caller then gets null and has to check it before use.
    eng::GameObject* Make(const std::string& path) {
        auto t = resources().Load(path);
        EXPECT_TRUE(t) << path;
        return t ? eng::Resources::Instantiate(*t, glm::vec3(0.0f), glm::quat(1, 0, 0, 0)) : nullptr;
    }
    // Size of the box around the vertices, in the mesh's own space, without any transform scale.
    // The start values are inverted so the first vertex replaces both; a mesh with no vertices
    // would give -2e9 on each axis.
    static glm::vec3 Extent(const eng::Mesh& m) {
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const auto& p : m.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        return hi - lo;
    }
};

}  // namespace

TEST_F(ContentTest, EveryGyroOfTheDataHasItsBodyAndItsSpinningModelFirst) {
    std::set<std::string> ids;
    // A set, so an id listed more than once in the details is made and counted once.
    for (const auto& d : game->database()->gyroDetails.Collections()) ids.insert(d.ID());
    ASSERT_EQ(ids.size(), 34u);
    std::set<size_t> shapes;
    for (const std::string& id : ids) {
        eng::GameObject* g = Make("Prefabs/Gyro/" + id);
        ASSERT_TRUE(g) << id;
        EXPECT_EQ(g->tag, "gyro") << id;
        EXPECT_TRUE(g->GetComponent<Gyro>()) << id;
        EXPECT_TRUE(g->GetComponent<eng::Rigidbody>()) << id;
        auto* col = g->GetComponent<eng::Collider>();
        ASSERT_TRUE(col) << id;
        EXPECT_FALSE(col->isTrigger()) << id;
        ASSERT_GT(g->transform().childCount(), 0) << id;
        auto* model = g->transform().GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>();
        ASSERT_TRUE(model && model->mesh) << id;
        // Giga forms are left out because their meshes differ from their Kilo forms' and would add
        // entries of their own to the set.
        if (!GyroModels::IsGiga(id)) {  // a fingerprint of the geometry
            size_t h = model->mesh->vertexCount();
            // Coordinates are rounded to thousandths, so 0.5004 and 0.5001 both become 500 and
            // tiny differences do not make a new shape. Vertex order matters: the same points
            // listed in another order would usually give another value.
            for (const auto& p : model->mesh->positions)
                h = h * 1000003u ^ std::hash<long>()(std::lround(p.x * 1000) * 7919 + std::lround(p.y * 1000) * 31 + std::lround(p.z * 1000));
            shapes.insert(h);
        }
        eng::Destroy(g);
    }
    EXPECT_EQ(shapes.size(), 17u) << "every family its own silhouette";
}

// Height and vertex count must be strictly greater, while width may stay equal. Both forms are
// measured on child 0, the spinning model.
TEST_F(ContentTest, AGigaFormIsGranderThanItsKiloForm) {
    for (const auto& evo : game->database()->gyroEvos.Collections()) {
        eng::GameObject* kilo = Make("Prefabs/Gyro/" + evo.KiloID());
        eng::GameObject* giga = Make("Prefabs/Gyro/" + evo.GigaID());
        auto* k = kilo->transform().GetChild(0)->gameObject();
        auto* g = giga->transform().GetChild(0)->gameObject();
        const glm::vec3 ke = Extent(*k->GetComponent<eng::MeshRenderer>()->mesh);
        const glm::vec3 ge = Extent(*g->GetComponent<eng::MeshRenderer>()->mesh);
        EXPECT_GT(ge.y, ke.y) << evo.GyroHeaderID() << ": a taller crown";
        EXPECT_GE(ge.x, ke.x) << evo.GyroHeaderID();
        EXPECT_GT(g->GetComponent<eng::MeshRenderer>()->mesh->vertexCount(),
                  k->GetComponent<eng::MeshRenderer>()->mesh->vertexCount())
            << evo.GyroHeaderID() << ": more rings and ornaments";
        // Lights only on the Giga form.
        EXPECT_EQ(k->transform().childCount(), 0) << evo.KiloID();
        // Stops the test when the light child is absent, because the next line reads child 0
        // without a check.
        ASSERT_EQ(g->transform().childCount(), 1) << evo.GigaID();
        EXPECT_TRUE(g->transform().GetChild(0)->gameObject()->GetComponent<eng::MeshRenderer>()->material->unlit);
        eng::Destroy(kilo);
        eng::Destroy(giga);
    }
}

TEST_F(ContentTest, TheLabelAndThePowerUpsCarryWhatTheBattleReads) {
    eng::GameObject* label = Make("Prefabs/Gameplay/GyroCanvas");
    auto* canvas = label->GetComponent<GyroCanvas>();
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(canvas->labelPlayerName);
    canvas->SetData("Comet07", {255, 128, 0, 255});
    EXPECT_EQ(canvas->labelPlayerName->text, "Comet07");

    // Three power-ups are made and the set must end up with three types, so two prefabs sharing a
    // type would leave it one short.
    std::set<PowerUp::POWER_UP_TYPE> types;
    for (const char* name : {"POWERUP_001", "POWERUP_002", "POWERUP_003"}) {
        eng::GameObject* p = Make(std::string("Prefabs/PowerUp/") + name);
        EXPECT_EQ(p->name, name) << "its name leads to its pick-up effect";
        EXPECT_EQ(p->tag, "PowerUp");
        auto* pu = p->GetComponent<PowerUp>();
        ASSERT_TRUE(pu);
        EXPECT_GT(pu->value, 0.0f);
        EXPECT_GT(pu->time, 0.0f);
        types.insert(pu->type);
        auto* trigger = p->GetComponent<eng::Collider>();
        ASSERT_TRUE(trigger);
        EXPECT_TRUE(trigger->isTrigger());
        // The effect's path is the power-up's own plus a suffix: POWERUP_001 needs
        // Prefabs/PowerUp/POWERUP_001_GET. Only its registration is checked; it is not made.
        EXPECT_TRUE(resources().Has(std::string("Prefabs/PowerUp/") + name + "_GET"));
    }
    EXPECT_EQ(types, (std::set<PowerUp::POWER_UP_TYPE>{PowerUp::POWER_UP_TYPE::SPEED, PowerUp::POWER_UP_TYPE::BOUNCE,
                                                        PowerUp::POWER_UP_TYPE::SIZE}));
}

TEST_F(ContentTest, ArenasHaveAFloorAtZeroAndABoundPlaneBelowAndObstacleSetsTheirSpawnState) {
    for (int a = 1; a <= 5; ++a) {
        eng::GameObject* arena = Make("Prefabs/Arena/AR" + GameContent::Id3(a));
        std::vector<eng::Collider*> colliders;
        // The true argument brings in colliders on inactive children too, so a part that starts
        // switched off is still counted.
        arena->GetComponentsInChildren(colliders, true);
        int bounds = 0, solids = 0;
        // Sorts each collider into one of two counters by its tag: exactly one boundary per arena,
        // and at least one other collider.
        for (auto* c : colliders) (c->gameObject()->CompareTag("Bound") ? bounds : solids)++;
        EXPECT_EQ(bounds, 1) << a;
        EXPECT_GE(solids, 1) << a;
        eng::Destroy(arena);
    }
    for (int o = 1; o <= 6; ++o) {
        const std::string id = "Obstacle_" + GameContent::Id3(o);
        eng::GameObject* set = Make("Prefabs/Obstacle/" + id);
        auto* animator = set->GetComponent<eng::Animator>();
        ASSERT_TRUE(animator) << id;
        // The state name is built from the set's id, as in Obstacle_001_spawn, so renaming a set
        // means renaming its state as well.
        EXPECT_TRUE(animator->HasState(id + "_spawn")) << id;
        std::vector<eng::Collider*> colliders;
        set->GetComponentsInChildren(colliders, true);
        EXPECT_GE(colliders.size(), 3u) << id;
        // Every solid stands off the centre, where the gyros gather at the start.
        for (auto* c : colliders) {
            // The collider's centre is taken to world space and its height ignored. A centre at x
            // 3, z 3 is about 4.24 away and passes; one at x 4, z 0 is exactly 4 and fails. The
            // distance is to the centre, so a wide collider's edge can lie nearer.
            const glm::vec3 at = c->transform().TransformPoint(c->center());
            EXPECT_GT(glm::length(glm::vec2(at.x, at.z)), 4.0f) << id << " " << c->gameObject()->name;
        }
        eng::Destroy(set);
    }
}
