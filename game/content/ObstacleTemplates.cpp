// Obstacle sets: solid pieces placed off the arena's centre (every gyro heads for the centre at
// the start), each set with the animator state "Obstacle_NNN_spawn" that pops its pieces up one
// after another when the match shows them.
#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/content/ContentMeshes.h"
#include "game/content/EffectKit.h"
#include "game/content/GameContent.h"

namespace {

using glm::vec3;
using glm::vec4;
using CM = ContentMesh;

// A solid of a piece, in the piece's frame.
struct Solid {
    // Selects how size is read and which collider AddSolid creates.
    enum Kind { Cylinder, Box, Sphere } kind = Cylinder;
    vec3 center{0.0f};
    vec3 size{1.0f};  // Box: edges; Cylinder: (radius, height, -); Sphere: (radius, -, -)
    // Degrees about the vertical axis. Zero lets the collider sit directly on the piece; any other
    // value costs an extra child object.
    float yaw = 0.0f;
};

// One placed object of a set with its look and its colliders. The set functions fill it with
// positional braces, so reordering or inserting fields breaks those lists.
struct Piece {
    eng::MeshPtr mesh;
    eng::MaterialPtr material;
    std::vector<Solid> solids;
    vec3 position{0.0f};
    // Degrees about the piece's own origin, which for the crescent walls is the arena centre and
    // not the middle of the wall.
    float yaw = 0.0f;
    eng::MeshPtr glow;  // optional emissive part
    eng::MaterialPtr glowMaterial;
};

// Friction 0.2 and bounciness 0.5, shared by the colliders of all six sets, the bumpers included.
const eng::PhysicMaterial kBumper{0.2f, 0.5f, 0.0f};

// The base colour is white so that the vertex colours of the mesh come through unchanged. The key
// holds the name but not the specular value, so one name should stay with one specular value.
eng::MaterialPtr SolidMat(const std::string& name, float specular = 0.35f) {
    return EffectKit::SharedMaterial("obstacle " + name, [name, specular] {
        auto m = eng::Material::Make(vec4(1.0f), name);
        m->specular = specular;
        return m;
    });
}

// Unlit, so the glow keeps its colour in dark weather. As with SolidMat, only the name is in the
// key, so a new colour needs a new name.
eng::MaterialPtr GlowMat(const std::string& name, const vec3& c) {
    return EffectKit::SharedMaterial("obstacle glow " + name, [name, c] {
        auto m = eng::Material::Make(vec4(c, 1.0f), name);
        m->unlit = true;
        return m;
    });
}

// Z is negated so that the angle runs the same way as a right-handed turn about Y: a piece placed
// at deg and yawed by deg keeps its local X axis pointing outward. For example, radius 6.5 at 90
// degrees gives (0, 0, -6.5).
vec3 OnCircle(float radius, float deg) {
    float a = glm::radians(deg);
    return {radius * std::cos(a), 0.0f, -radius * std::sin(a)};
}

// The builder is captured by reference, so it has to run before SharedMesh returns and must not be
// stored for later.
eng::MeshPtr Shared(const std::string& key, const std::function<void(eng::Mesh&)>& build) {
    return EffectKit::SharedMesh("obstacle " + key, [&build] {
        auto m = std::make_shared<eng::Mesh>();
        build(*m);
        return m;
    });
}

// ---- The six sets -----------------------------------------------------------------------------

// 001: four stone pillars on the diagonals.
std::vector<Piece> FourStones() {
    // The profile is a list of (radius, height) pairs from the foot to the closed tip, turned in 8
    // steps.
    auto mesh = Shared("stone pillar", [](eng::Mesh& m) {
        CM::AppendPart(m, *CM::Faceted(*eng::Mesh::Lathe({{1.0f, 0}, {0.9f, 1.3f}, {0.7f, 1.6f}, {0.0f, 1.65f}}, 8)),
                       glm::mat4(1.0f), vec4(0.66f, 0.64f, 0.6f, 1));
        // At height 0.5 the pillar is about 0.96 wide in radius, so a band from 0.93 to 1.05 sinks
        // into the stone and still stands out from it.
        CM::AppendPart(m, *eng::Mesh::Ring(0.93f, 1.05f, 0.18f, 8), CM::Place({0, 0.5f, 0}), vec4(0.6f, 0.2f, 0.16f, 1));
    });
    std::vector<Piece> out;
    // The angles are 45, 135, 225 and 315 degrees. The collider is a round cylinder, so the yaw
    // changes only how the facets look; its centre at 0.83 is about half of 1.65, which puts its
    // foot at the ground.
    for (int i = 0; i < 4; ++i)
        out.push_back({mesh, SolidMat("stone"), {{Solid::Cylinder, {0, 0.83f, 0}, {0.95f, 1.65f, 0}}},
                       OnCircle(7.0f, 45.0f + 90.0f * i), 22.5f * i, nullptr, nullptr});
    return out;
}

// 002: six springy bumpers with glowing bands.
std::vector<Piece> BumperRing() {
    auto mesh = Shared("bumper", [](eng::Mesh& m) {
        CM::AppendPart(m, *eng::Mesh::Lathe({{0.7f, 0}, {0.72f, 0.2f}, {0.62f, 1.1f}, {0.3f, 1.25f}, {0.0f, 1.28f}}, 24),
                       glm::mat4(1.0f), vec4(0.92f, 0.92f, 0.95f, 1));
    });
    // The band is a mesh of its own because it needs the unlit material. Its vertices are white,
    // so one mesh serves both the red and the blue bumpers.
    auto band = Shared("bumper band", [](eng::Mesh& m) {
        CM::AppendPart(m, *eng::Mesh::Ring(0.66f, 0.76f, 0.22f, 24), CM::Place({0, 0.55f, 0}), vec4(1.0f));
    });
    std::vector<Piece> out;
    // Places the bumpers at 30, 90 and so on to 330 degrees, blue for even i and red for odd, so
    // the colours alternate around the ring.
    for (int i = 0; i < 6; ++i)
        out.push_back({mesh, SolidMat("bumper", 0.7f), {{Solid::Cylinder, {0, 0.64f, 0}, {0.72f, 1.28f, 0}}},
                       OnCircle(8.5f, 60.0f * i + 30.0f), 0.0f, band,
                       GlowMat(i % 2 ? "bumper red" : "bumper blue", i % 2 ? vec3(1.0f, 0.35f, 0.3f) : vec3(0.3f, 0.8f, 1.0f))});
    return out;
}

// 003: three curved walls of blocks, with gaps to slip through.
std::vector<Piece> CrescentWalls() {
    // The colliders of one wall, in the wall's own frame. All three pieces take a copy and differ
    // only in yaw.
    std::vector<Solid> solids;
    auto mesh = Shared("crescent", [](eng::Mesh& m) {
        for (int k = -2; k <= 2; ++k) {
            // The right-hand factor pushes the block 8 out along X first, then the left-hand one
            // turns it about the centre. Swapped, the blocks would form a straight row instead of
            // an arc. Steps of 13 degrees at radius 8 are about 1.8 apart, less than the block
            // length of 1.9, so neighbours overlap along the middle of the wall.
            glm::mat4 at = CM::Place({0, 0, 0}, {0, 13.0f * k, 0}) * CM::Place({8.0f, 0, 0});
            CM::AppendPart(m, *eng::Mesh::Box({0.9f, 1.1f, 1.9f}), at * CM::Place({0, 0.55f, 0}), vec4(0.36f, 0.42f, 0.5f, 1));
            CM::AppendPart(m, *eng::Mesh::Box({1.0f, 0.15f, 2.0f}), at * CM::Place({0, 1.17f, 0}), vec4(0.92f, 0.76f, 0.3f, 1));
        }
    });
    // Must use the same count, angle step and distance as the mesh loop above, or the colliders
    // drift away from the drawn blocks.
    for (int k = -2; k <= 2; ++k) {
        float deg = 13.0f * k;
        // The matrix only moves the centre, with w = 1 so that translation counts; the box's own
        // turn is passed separately as deg. For k = 1 the centre lies about 7.8 along X and 1.8 to
        // the side.
        solids.push_back({Solid::Box, glm::vec3(CM::Place({0, 0, 0}, {0, deg, 0}) * glm::vec4(8.0f, 0.6f, 0, 1)), {0.9f, 1.2f, 1.9f}, deg});
    }
    std::vector<Piece> out;
    // The position stays zero because the distance of 8 is already in the mesh and the solids. A
    // wall spans roughly 66 degrees, so walls 120 degrees apart leave openings of about 54.
    for (int w = 0; w < 3; ++w) out.push_back({mesh, SolidMat("wall"), solids, vec3(0.0f), 120.0f * w + 60.0f, nullptr, nullptr});
    return out;
}

// 004: four low blocks around the centre and four crates further out.
std::vector<Piece> CrossBlocks() {
    auto block = Shared("block", [](eng::Mesh& m) {
        CM::AppendPart(m, *eng::Mesh::Box({1.1f, 0.9f, 4.2f}), CM::Place({0, 0.45f, 0}), vec4(0.75f, 0.5f, 0.22f, 1));
        CM::AppendPart(m, *eng::Mesh::Box({1.2f, 0.12f, 4.3f}), CM::Place({0, 0.92f, 0}), vec4(0.25f, 0.22f, 0.2f, 1));
    });
    auto crate = Shared("crate", [](eng::Mesh& m) {
        CM::AppendPart(m, *eng::Mesh::Box({1.5f, 1.5f, 1.5f}), CM::Place({0, 0.75f, 0}), vec4(0.62f, 0.45f, 0.28f, 1));
        // The posts are centred 0.7 from the middle and 0.12 thick, so they reach 0.76 and stand
        // just proud of the crate's faces at 0.75.
        CM::AppendRadial(m, *eng::Mesh::Box({0.12f, 1.55f, 0.12f}), 4, CM::Place({0.7f, 0.75f, 0.7f}), vec4(0.35f, 0.25f, 0.15f, 1));
    });
    std::vector<Piece> out;
    for (int i = 0; i < 4; ++i) {
        float deg = 90.0f * i;
        // The yaw equals the placement angle, so the long Z side of 4.2 lies across the line to
        // the centre and the block acts as a short wall.
        out.push_back({block, SolidMat("block"), {{Solid::Box, {0, 0.5f, 0}, {1.1f, 1.0f, 4.2f}}}, OnCircle(6.5f, deg), deg, nullptr, nullptr});
        // Crates stand at the angles halfway between the blocks, and the extra 20 degrees keeps
        // them from facing the centre squarely.
        out.push_back({crate, SolidMat("crate"), {{Solid::Box, {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}}}, OnCircle(10.5f, deg + 45.0f),
                       deg + 20.0f, nullptr, nullptr});
    }
    return out;
}

// 005: a grove of glowing crystal spires.
std::vector<Piece> CrystalGrove() {
    auto base = Shared("crystal base", [](eng::Mesh& m) {
        CM::AppendPart(m, *CM::Faceted(*eng::Mesh::Lathe({{0.85f, 0}, {0.7f, 0.35f}, {0.0f, 0.4f}}, 6)), glm::mat4(1.0f),
                       vec4(0.3f, 0.32f, 0.4f, 1));
    });
    // The spires are kept apart from the base so that they can take the glow material; white
    // vertices leave the colour to GlowMat.
    auto spire = Shared("crystal spire", [](eng::Mesh& m) {
        CM::AppendPart(m, *CM::Faceted(*CM::Cone(0.55f, 2.6f, 5)), CM::Place({0, 0.3f, 0}), vec4(1.0f));
        CM::AppendPart(m, *CM::Faceted(*CM::Cone(0.3f, 1.3f, 5)), CM::Place({0.45f, 0.3f, 0.1f}, {0, 0, -18}), vec4(1.0f));
    });
    std::vector<Piece> out;
    for (int i = 0; i < 8; ++i) {
        // Odd pieces form an inner ring at 6 and even ones an outer ring at 9.5, so neighbours 45
        // degrees apart are staggered in depth.
        float radius = i % 2 ? 6.0f : 9.5f;
        // The collider is a simple upright cylinder from the ground to height 2, narrower than the
        // base at 0.85, so a gyro can pass over the base's rim before it hits.
        out.push_back({base, SolidMat("crystal base"), {{Solid::Cylinder, {0, 1.0f, 0}, {0.6f, 2.0f, 0}}},
                       OnCircle(radius, 45.0f * i + 10.0f), 37.0f * i, spire,
                       GlowMat(i % 2 ? "crystal violet" : "crystal teal", i % 2 ? vec3(0.75f, 0.45f, 1.0f) : vec3(0.35f, 0.95f, 0.95f))});
    }
    return out;
}

// 006: boulders scattered unevenly.
std::vector<Piece> BoulderField() {
    auto boulder = Shared("boulder", [](eng::Mesh& m) {
        // The ball is stretched and set at height 0.55, less than its vertical radius of 1, so its
        // lower part is sunk into the floor.
        CM::AppendPart(m, *CM::Faceted(*eng::Mesh::Sphere(1.0f, 9, 5)), CM::Place({0, 0.55f, 0}, {0, 0, 0}, {1.35f, 1.0f, 1.2f}),
                       vec4(0.45f, 0.42f, 0.38f, 1));
        CM::AppendPart(m, *CM::Faceted(*eng::Mesh::Sphere(0.5f, 7, 4)), CM::Place({0.9f, 0.25f, 0.6f}), vec4(0.38f, 0.36f, 0.33f, 1));
    });
    // Hand-placed points, the nearest about 7.2 from the centre. Keep that distance in mind when
    // adding one.
    const vec3 spots[] = {{6.5f, 0, 3.0f}, {-4.0f, 0, 7.5f}, {-8.0f, 0, -2.5f}, {2.0f, 0, -9.0f}, {9.5f, 0, -5.5f}, {-5.0f, 0, -8.0f}};
    std::vector<Piece> out;
    // Feeds only the yaw: steps of 53 degrees show the same mesh from a different side at each
    // spot.
    int i = 0;
    for (const vec3& p : spots)
        out.push_back({boulder, SolidMat("boulder", 0.15f), {{Solid::Sphere, {0, 0.55f, 0}, {1.15f, 0, 0}}}, p, 53.0f * i++, nullptr, nullptr});
    return out;
}

// Adds one collider to a piece. A turned solid gets a child object that carries the rotation,
// since the collider calls used here set only size and centre.
void AddSolid(eng::Scene& scene, eng::GameObject& piece, const Solid& s) {
    eng::GameObject* holder = &piece;
    if (s.yaw != 0.0f) {
        holder = scene.CreateObject("Solid", &piece.transform());
        holder->transform().SetLocalRotation(eng::EulerDegrees({0.0f, s.yaw, 0.0f}));
        holder->transform().SetLocalPosition(s.center);
    }
    // The child already stands at the solid's centre, so its collider is centred on zero; using
    // s.center again would apply the offset twice.
    const vec3 c = s.yaw != 0.0f ? vec3(0.0f) : s.center;
    eng::Collider* col = nullptr;
    if (s.kind == Solid::Box) {
        auto* b = holder->AddComponent<eng::BoxCollider>();
        b->SetSize(s.size);
        col = b;
    } else if (s.kind == Solid::Cylinder) {
        auto* cyl = holder->AddComponent<eng::CylinderCollider>();
        cyl->SetRadius(s.size.x);
        cyl->SetHeight(s.size.y);
        col = cyl;
    } else {
        auto* sph = holder->AddComponent<eng::SphereCollider>();
        sph->SetRadius(s.size.x);
        col = sph;
    }
    col->SetCenter(c);
    col->SetMaterial(kBumper);
}

// The pieces pop up one after another: from a speck to a little over full size and back.
std::shared_ptr<eng::AnimationClip> SpawnClip(const std::string& id, size_t pieces) {
    // The state name comes from the set's id, such as "Obstacle_001_spawn", and the tracks find
    // their objects by the names that BuildSet gives them.
    auto clip = std::make_shared<eng::AnimationClip>(id + "_spawn");
    const float stagger = 0.12f;
    for (size_t i = 0; i < pieces; ++i) {
        float t0 = stagger * static_cast<float>(i);
        // The second key holds the speck size until the piece's turn; without it the piece would
        // start growing at time zero. Piece 3 waits until 0.36, peaks at 0.66 and settles at 0.81.
        // Scaling works about the piece's origin, so the crescent walls also slide outward from
        // the centre as they grow.
        clip->Scale("Piece_" + std::to_string(i), {{0.0f, vec3(0.01f)},
                                                  {t0, vec3(0.01f)},
                                                  {t0 + 0.3f, vec3(1.18f), eng::Ease::OutQuad},
                                                  {t0 + 0.45f, vec3(1.0f), eng::Ease::InOutQuad}});
    }
    return clip;
}

eng::GameObject* BuildSet(eng::Scene& scene, const std::string& id, const std::vector<Piece>& pieces) {
    eng::GameObject* root = scene.CreateObject(id);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        // The name must match the "Piece_" track names in SpawnClip, and both count from zero.
        eng::GameObject* piece = scene.CreateObject("Piece_" + std::to_string(i), &root->transform());
        piece->transform().SetLocalPosition(p.position);
        piece->transform().SetLocalRotation(eng::EulerDegrees({0.0f, p.yaw, 0.0f}));
        piece->AddComponent<eng::MeshRenderer>(p.mesh, p.material);
        if (p.glow) {
            eng::GameObject* glow = scene.CreateObject("Glow", &piece->transform());
            glow->AddComponent<eng::MeshRenderer>(p.glow, p.glowMaterial);
        }
        for (const Solid& s : p.solids) AddSolid(scene, *piece, s);
    }
    // The animator sits on the root so that the clip can address the pieces below it. The state is
    // only added here, not played.
    root->AddComponent<eng::Animator>()->AddState(SpawnClip(id, pieces.size()));
    return root;
}

}  // namespace

void GameContent::RegisterObstacles(eng::Resources& r) {
    // The order decides the ids: index 0 becomes Obstacle_001 and index 5 becomes Obstacle_006. A
    // new set also needs the loop bound below raised.
    const std::function<std::vector<Piece>()> sets[] = {FourStones, BumperRing, CrescentWalls,
                                                        CrossBlocks, CrystalGrove, BoulderField};
    for (int i = 0; i < 6; ++i) {
        const std::string id = "Obstacle_" + Id3(i + 1);
        // Copied because the array is gone once this function returns, while the factory is called
        // later. The piece list is rebuilt for each instance.
        auto make = sets[i];
        r.Register("Prefabs/Obstacle/" + id, [id, make](eng::Scene& s) { return BuildSet(s, id, make()); });
    }
}
