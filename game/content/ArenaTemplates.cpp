// The five arenas: a platform over the water with a painted floor, scenery around it, and the
// "Bound" plane below that knocks out every gyro that falls off the edge.
#include <cmath>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/physics/Colliders.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/content/ContentMeshes.h"
#include "game/content/ContentMotion.h"
#include "game/content/EffectKit.h"
#include "game/content/GameContent.h"
#include "game/content/SceneSettings.h"

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using CM = ContentMesh;

// The playable radius: from the centre to the edge of a round arena, or to the middle of a
// polygon's flat side.
constexpr float kR = SceneSettings::kArenaRadius;

// Noise blends base into grain, line colours the rings and spokes, and accent the medallion and
// the outer band.
struct FloorPaint {
    vec4 base, grain, line, accent;
    int rings;      // painted circles
    int spokes;     // painted lines from the centre (0: none)
    uint32_t seed;
    int tiles = 0;  // flagstones across the floor (0: none)
};

// One arena's recipe for BuildArena. The side count decides the mesh segments, the faceting and
// the collider's shape; rim, side and foot colour the platform from top to bottom. An empty
// scenery function is allowed.
struct ArenaLook {
    const char* id;
    int sides;  // 0: round
    FloorPaint floor;
    vec4 rim, side, foot;
    float floorSpecular;
    std::function<void(eng::Scene&, eng::GameObject*)> scenery;
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// The floor picture, laid on the platform's top disc (the disc's uv square holds the circle).
// Painted when first drawn, so that building an arena costs no picture until it shows.
void PaintFloor(const FloorPaint& p, eng::Image* img) {
    const int size = img->width;
    auto grain = CM::NoiseTexture(size, p.seed, 0.0f, 1.0f, 5);
    // Half the distance between the first and last pixel: 255.5 for 512 pixels, so both ends of
    // the middle row come out at about r = 1. The picture's corners go beyond 1 and lie outside
    // the disc.
    const float c = (size - 1) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            vec2 d(static_cast<float>(x) - c, static_cast<float>(y) - c);
            float r = glm::length(d) / c;  // 0 centre, 1 edge
            float g = grain->At(x, y)[0] / 255.0f;
            vec4 col = glm::mix(p.base, p.grain, g);
            // Line strength at distance v from its middle: 1 on the line, falling evenly to 0 at
            // distance w, which gives soft edges. With w = 0.012, a distance of 0.006 gives 0.5.
            auto near = [&](float v, float w) { return std::clamp(1.0f - std::abs(v) / w, 0.0f, 1.0f); };
            float line = 0.0f;
            // Rings divide the radius evenly and leave out the centre and the edge: 3 rings lie at
            // 0.25, 0.5 and 0.75. Taking the maximum keeps crossing lines from adding up beyond
            // full strength.
            for (int i = 1; i <= p.rings; ++i) line = std::max(line, near(r - static_cast<float>(i) / (p.rings + 1.0f), 0.012f));
            line = std::max(line, near(r - 0.93f, 0.02f));
            if (p.spokes > 0 && r > 0.2f && r < 0.9f) {
                // The angle counted in spokes. With 8 spokes a quarter turn gives 2, exactly on a
                // spoke, and 22.5 degrees gives 0.5, midway between two. The count must be whole,
                // or the pattern breaks where atan2 jumps from pi to -pi.
                float a = std::atan2(d.y, d.x) / 6.2831853f * static_cast<float>(p.spokes);
                float f = a - std::round(a);
                // Multiplying by r turns the angle into a sideways distance, so a spoke keeps its
                // width instead of fanning out towards the edge.
                line = std::max(line, near(f * r * 6.0f, 0.02f));
            }
            if (p.tiles > 0) {  // flagstone joints, a shade darker than the stone
                // Pixel position counted in tiles; f below is the distance to the nearest joint on
                // each axis. With 14 tiles on 512 pixels a tile is about 37 pixels wide, and a
                // joint fades out about 1.5 pixels to either side.
                vec2 t = (vec2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(size)) * static_cast<float>(p.tiles);
                vec2 f = glm::abs(t - glm::round(t));
                float joint = std::clamp(1.0f - std::min(f.x, f.y) / 0.04f, 0.0f, 1.0f);
                col = glm::mix(col, col * 0.72f, joint);
            }
            // Painted after the joints, so that rings and spokes cover the stone pattern; the
            // accents follow and tint whatever lies beneath them.
            col = glm::mix(col, p.line, line);
            // A centre medallion and an outer band in the accent colour.
            if (r < 0.1f) col = glm::mix(col, p.accent, 0.85f);
            // The edge line around 0.93 has faded out by 0.95, so the band does not run into it.
            if (r > 0.955f) col = glm::mix(col, p.accent, 0.7f);
            uint8_t* px = img->At(x, y);
            px[0] = Byte(col.r);
            px[1] = Byte(col.g);
            px[2] = Byte(col.b);
            px[3] = 255;
        }
}

eng::ImagePtr FloorTexture(const FloorPaint& p) {
    // The lambda keeps its own copy of the paint, because it runs after this call has returned.
    auto img = eng::Image::Deferred(512, 512, [p](eng::Image& out) { PaintFloor(p, &out); });
    img->name = "arena floor";
    return img;
}

// Radius at the corners of a polygon whose flat sides lie at the playable radius.
float OuterRadius(int sides) { return sides > 0 ? kR / std::cos(3.14159265f / static_cast<float>(sides)) : kR; }

// The position is relative to the parent, so the part moves with it.
void AddMesh(eng::Scene& scene, eng::GameObject* parent, const char* name, eng::MeshPtr mesh, eng::MaterialPtr mat,
             const vec3& pos = vec3(0.0f)) {
    eng::GameObject* go = scene.CreateObject(name, &parent->transform());
    go->transform().SetLocalPosition(pos);
    go->AddComponent<eng::MeshRenderer>(std::move(mesh), std::move(mat));
}

// The material stays white so that it does not tint the colours given to AppendPart or the floor
// picture's tones.
eng::MaterialPtr Painted(const std::string& name, float specular = 0.2f) {
    auto m = eng::Material::Make(vec4(1.0f), name);
    m->specular = specular;
    return m;
}

// Unlit, so lamps keep their full colour whatever the scene's light. The colour belongs to the
// material, hence one colour for all lamps of a mesh.
eng::MaterialPtr LampMaterial(const vec3& color) {
    auto m = eng::Material::Make(vec4(color, 1.0f), "lamp");
    m->unlit = true;
    return m;
}

// Builds the visible platform, then the colliders as separate objects, then the scenery, all under
// one root that is returned. The colliders do not follow from the meshes: a change to the
// platform's radius or depth has to reach both.
eng::GameObject* BuildArena(eng::Scene& scene, const ArenaLook& look) {
    eng::GameObject* root = scene.CreateObject(look.id);
    const int seg = look.sides > 0 ? look.sides : 72;
    // The corner radius. For 8 sides it is about 1.082 times kR, which leaves the middles of the
    // sides at kR; a round arena gets kR itself.
    const float R = OuterRadius(look.sides);
    const float depth = SceneSettings::kArenaDepth;

    // Platform: the painted top, a bevelled rim and the drum down into the water.
    auto topMat = eng::Material::Make(vec4(1.0f), std::string(look.id) + " floor");
    topMat->texture = FloorTexture(look.floor);
    topMat->specular = look.floorSpecular;
    topMat->shininess = 24.0f;
    // The disc reaches 0.01 over the rim's inner edge and lies 0.001 higher, which avoids both a
    // gap and flicker between two faces at the same height.
    AddMesh(scene, root, "Floor", eng::Mesh::Disc(R - 0.35f, seg), topMat, {0.0f, 0.001f, 0.0f});
    auto body = std::make_shared<eng::Mesh>();
    // Profiles are pairs of radius and height. Each starts at the point where the one before ends,
    // so rim, side and foot close without a seam; move such a point in both.
    auto rim = eng::Mesh::Lathe({{R - 0.36f, 0.0f}, {R - 0.1f, 0.0f}, {R, -0.12f}, {R, -0.45f}}, seg);
    auto side = eng::Mesh::Lathe({{R, -0.45f}, {R * 0.985f, -depth * 0.6f}, {R * 1.04f, -depth}}, seg);
    auto foot = eng::Mesh::Lathe({{R * 1.04f, -depth}, {R * 1.12f, -depth - 0.6f}, {R * 0.2f, -depth - 0.8f}}, seg);
    bool flat = look.sides > 0;
    // Polygon platforms go through Faceted, round ones keep the lathe's surface. The three parts
    // end up in one mesh with a single material.
    CM::AppendPart(*body, flat ? *CM::Faceted(*rim) : *rim, glm::mat4(1.0f), look.rim);
    CM::AppendPart(*body, flat ? *CM::Faceted(*side) : *side, glm::mat4(1.0f), look.side);
    CM::AppendPart(*body, flat ? *CM::Faceted(*foot) : *foot, glm::mat4(1.0f), look.foot);
    AddMesh(scene, root, "Platform", body, Painted(std::string(look.id) + " platform", 0.3f));

    // Physics: the floor's solid (the top face at y = 0), and the kill plane below.
    eng::GameObject* floorBody = scene.CreateObject("FloorCollider", &root->transform());
    // A polygon's solid is the convex hull of its corners, one point at the top and one at the
    // bottom for each: 16 points for 8 sides. It ignores the rim's bevel and the foot below the
    // depth.
    if (look.sides > 0) {
        std::vector<vec3> hull;
        for (int i = 0; i < look.sides; ++i) {
            float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(look.sides);
            hull.push_back({R * std::cos(a), 0.0f, R * std::sin(a)});
            hull.push_back({R * std::cos(a), -depth, R * std::sin(a)});
        }
        auto* mc = floorBody->AddComponent<eng::MeshCollider>();
        mc->SetConvex(true);
        mc->SetMesh(hull, {});
    } else {
        auto* cyl = floorBody->AddComponent<eng::CylinderCollider>();
        cyl->SetRadius(R);
        cyl->SetHeight(depth);
        // Lowered by half its height, which brings the top face to y = 0.
        cyl->SetCenter({0.0f, -depth * 0.5f, 0.0f});
    }
    eng::GameObject* kill = scene.CreateObject("KillPlane", &root->transform());
    kill->tag = "Bound";
    auto* box = kill->AddComponent<eng::BoxCollider>();
    // The box is 2 high and centred 1 below kKillPlaneY, so its top face lies exactly there. It
    // reaches 200 to each side, to catch gyros thrown far out.
    box->SetSize({400.0f, 2.0f, 400.0f});
    box->SetCenter({0.0f, SceneSettings::kKillPlaneY - 1.0f, 0.0f});

    eng::GameObject* scenery = scene.CreateObject("Scenery", &root->transform());
    if (look.scenery) look.scenery(scene, scenery);
    return root;
}

// ---- Scenery -------------------------------------------------------------------------------

// The scenery of an arena in two meshes: painted parts and lamps (emissive).
struct Dressing {
    // Body parts carry their own colours; lamps are added in white and take their colour in
    // Finish.
    eng::Mesh body;
    eng::Mesh lamps;
    void Add(const eng::Mesh& part, const glm::mat4& xf, const vec4& color) { CM::AppendPart(body, part, xf, color); }
    void Lamp(const eng::Mesh& part, const glm::mat4& xf) { CM::AppendPart(lamps, part, xf, vec4(1.0f)); }
    // Call this once, after the last part: it copies the meshes, so parts added later would not
    // show and a second call would double the objects. A mesh without parts creates no object, as
    // with the body in MoonTemple.
    void Finish(eng::Scene& scene, eng::GameObject* parent, const vec3& lampColor) {
        if (!body.positions.empty()) AddMesh(scene, parent, "Scenery", std::make_shared<eng::Mesh>(body), Painted("scenery", 0.25f));
        if (!lamps.positions.empty()) AddMesh(scene, parent, "Lamps", std::make_shared<eng::Mesh>(lamps), LampMaterial(lampColor));
    }
};

// Turns first and then moves out along the turned x axis, so the frame's x points away from the
// centre. Swapping the factors would spin the item in place at one spot.
glm::mat4 Around(float yawDeg, float radius, float y) {
    return CM::Place({0, 0, 0}, {0, yawDeg, 0}) * CM::Place({radius, y, 0});
}

// A rocky islet in the water; returns the frame on top of it.
glm::mat4 Islet(Dressing& d, float yawDeg, float radius, const vec4& rock, float size = 1.0f) {
    // Built on the first call and shared by all islets.
    static const eng::MeshPtr stone = CM::Faceted(*eng::Mesh::Sphere(1.0f, 7, 4));
    glm::mat4 at = Around(yawDeg, radius, SceneSettings::kWaterLevel);
    // The extra turn of three times the yaw makes neighbouring islets show different sides of the
    // same stone.
    d.Add(*stone, at * CM::Place({0, 0, 0}, {0, yawDeg * 3.0f, 0}, vec3(2.0f, 1.2f, 1.7f) * size), rock);
    d.Add(*stone, at * CM::Place({1.4f * size, -0.1f, 0.9f * size}, {0, 40, 0}, vec3(0.9f, 0.6f, 0.8f) * size),
          vec4(vec3(rock) * 0.8f, 1.0f));
    // The frame lies at 0.95 of the size while the stone peaks at 1.2, so whatever stands on it
    // sinks in a little and leaves no gap. It carries the islet's turn but not its scale.
    return at * CM::Place({0, 0.95f * size, 0});
}

void MeadowDojo(eng::Scene& scene, eng::GameObject* parent) {
    Dressing d;
    const vec4 stone(0.72f, 0.72f, 0.68f, 1), roof(0.28f, 0.3f, 0.33f, 1), rock(0.5f, 0.52f, 0.48f, 1);
    for (int i = 0; i < 6; ++i) {
        glm::mat4 top = Islet(d, 60.0f * i + 15.0f, kR + 5.5f, rock);
        // A stone lantern, stacked by height: the base ends at 0.3, the post at 1.6, the cap at
        // 1.68 and the lamp at 2.2, where the roof begins. Changing one height means moving
        // everything above it.
        d.Add(*eng::Mesh::Box({1.0f, 0.3f, 1.0f}), top * CM::Place({0, 0.15f, 0}), stone);
        d.Add(*eng::Mesh::Cylinder(0.22f, 1.3f, 8), top * CM::Place({0, 0.95f, 0}), stone);
        d.Add(*eng::Mesh::Box({0.8f, 0.12f, 0.8f}), top * CM::Place({0, 1.62f, 0}), stone);
        d.Lamp(*eng::Mesh::Box({0.5f, 0.5f, 0.5f}), top * CM::Place({0, 1.95f, 0}));
        d.Add(*CM::Faceted(*CM::Cone(0.75f, 0.6f, 4)), top * CM::Place({0, 2.2f, 0}, {0, 45, 0}), roof);
    }
    for (int i = 0; i < 5; ++i) {  // pines on the far islets
        glm::mat4 top = Islet(d, 72.0f * i + 45.0f, kR + 10.0f, rock, 1.4f);
        d.Add(*eng::Mesh::Cylinder(0.2f, 1.2f, 6), top * CM::Place({0, 0.6f, 0}), vec4(0.4f, 0.28f, 0.18f, 1));
        // Three cones per tree, each 0.9 higher, 0.3 narrower and a little lighter than the one
        // below: radii 1.3, 1.0 and 0.7.
        for (int k = 0; k < 3; ++k)
            d.Add(*CM::Faceted(*CM::Cone(1.3f - 0.3f * k, 1.5f, 7)), top * CM::Place({0, 1.0f + 0.9f * k, 0}),
                  vec4(0.16f + 0.04f * k, 0.42f + 0.05f * k, 0.2f, 1));
    }
    d.Finish(scene, parent, {1.0f, 0.82f, 0.5f});
}

void SunsetOctagon(eng::Scene& scene, eng::GameObject* parent) {
    Dressing d;
    // The posts stand 0.45 outside the octagon's corners. With a radius of 0.22 they clear the
    // platform, and their 45 degree steps match the corners of the collider.
    const float R = OuterRadius(8) + 0.45f;
    const vec4 wood(0.55f, 0.36f, 0.2f, 1), rope(0.85f, 0.78f, 0.6f, 1);
    for (int i = 0; i < 8; ++i) {
        glm::mat4 at = Around(45.0f * i, R, 0.0f);
        // Centred at -1 with a height of 4.6, the post runs from -3.3 to 1.3, and the lamp sits on
        // its upper end.
        d.Add(*eng::Mesh::Cylinder(0.22f, 4.6f, 8), at * CM::Place({0, -1.0f, 0}), wood);
        d.Lamp(*eng::Mesh::Sphere(0.26f, 10, 6), at * CM::Place({0, 1.55f, 0}));
        d.Add(*eng::Mesh::Box({0.05f, 0.5f, 0.8f}), at * CM::Place({0, 1.0f, 0.42f}), i % 2 ? vec4(0.9f, 0.25f, 0.2f, 1) : vec4(0.98f, 0.8f, 0.3f, 1));
    }
    // Eight segments at the posts' radius, one for each gap between posts.
    auto ropeRing = eng::Mesh::Ring(R - 0.05f, R + 0.05f, 0.08f, 8);
    d.Add(*ropeRing, CM::Place({0, 0.9f, 0}), rope);
    for (int i = 0; i < 7; ++i) {  // buoys bobbing far out
        // 51.4 degrees is about a seventh of a turn; the distance switches between 7 and 9 units
        // beyond the playable radius.
        glm::mat4 at = Around(51.4f * i + 20.0f, kR + 7.0f + 2.0f * (i % 2), SceneSettings::kWaterLevel);
        d.Add(*eng::Mesh::Sphere(0.55f, 12, 8), at, i % 2 ? vec4(0.95f, 0.95f, 0.92f, 1) : vec4(0.9f, 0.22f, 0.18f, 1));
    }
    d.Finish(scene, parent, {1.0f, 0.7f, 0.35f});
}

void CrystalAtoll(eng::Scene& scene, eng::GameObject* parent) {
    Dressing d;
    const vec4 rock(0.3f, 0.36f, 0.42f, 1);
    for (int i = 0; i < 8; ++i) {
        glm::mat4 top = Islet(d, 45.0f * i + 10.0f, kR + 5.0f + 2.0f * (i % 2), rock, 1.1f);
        for (int k = 0; k < 3; ++k) {
            // Heights are 1.6, 2.5 and 3.4. Each cluster has all three, and their order shifts
            // from islet to islet.
            float h = 1.6f + 0.9f * ((i + k) % 3);
            // With k - 1 running over -1, 0 and 1, the middle crystal stands upright and the outer
            // two tilt in opposite directions.
            d.Lamp(*CM::Faceted(*CM::Cone(0.38f, h, 5)), top * CM::Place({0.5f * (k - 1), 0, 0.3f * (k % 2)}, {12.0f * (k - 1), 0, 10.0f * (k - 1)}));
        }
    }
    // A glowing inlay along the platform's bevel.
    d.Lamp(*eng::Mesh::Ring(OuterRadius(12) - 0.32f, OuterRadius(12) - 0.22f, 0.04f, 12), CM::Place({0, 0.0f, 0}));
    d.Finish(scene, parent, {0.45f, 0.95f, 1.0f});
}

void IronFoundry(eng::Scene& scene, eng::GameObject* parent) {
    Dressing d;
    const float R = OuterRadius(16);
    const vec4 steel(0.42f, 0.44f, 0.47f, 1), yellow(0.95f, 0.78f, 0.1f, 1), black(0.08f, 0.08f, 0.09f, 1);
    // 32 steps of 11.25 degrees make a full turn, and the even count keeps yellow and black
    // alternating where the ring closes.
    for (int i = 0; i < 32; ++i)  // hazard blocks along the rim
        d.Add(*eng::Mesh::Box({0.3f, 0.14f, 2.6f}), Around(11.25f * i, R - 0.05f, 0.02f), i % 2 ? yellow : black);
    for (int i = 0; i < 4; ++i) {  // pylons with beacons
        // The frame starts 1 below the water, so the pylon's foot stays hidden. The column ends at
        // 9.0, inside the cap that spans 8.95 to 9.25, and the beacon rests on that.
        glm::mat4 at = Around(90.0f * i + 45.0f, kR + 6.0f, SceneSettings::kWaterLevel - 1.0f);
        d.Add(*eng::Mesh::Box({1.2f, 9.0f, 1.2f}), at * CM::Place({0, 4.5f, 0}), steel);
        d.Add(*eng::Mesh::Box({2.2f, 0.3f, 2.2f}), at * CM::Place({0, 9.1f, 0}), black);
        d.Lamp(*eng::Mesh::Sphere(0.45f, 10, 6), at * CM::Place({0, 9.6f, 0}));
    }
    for (int i = 0; i < 6; ++i) {  // drums floating in the water
        glm::mat4 at = Around(60.0f * i + 15.0f, kR + 4.0f, SceneSettings::kWaterLevel + 0.3f);
        // The 90 degree pitch lays the drum on its side. Its axis is 0.3 above the water and its
        // radius 0.6, so it dips 0.3 under the surface.
        d.Add(*eng::Mesh::Cylinder(0.6f, 1.4f, 12), at * CM::Place({0, 0, 0}, {90, 30.0f * i, 0}), i % 2 ? vec4(0.7f, 0.2f, 0.15f, 1) : steel);
    }
    d.Finish(scene, parent, {1.0f, 0.25f, 0.15f});
}

void MoonTemple(eng::Scene& scene, eng::GameObject* parent) {
    Dressing d;
    const vec4 obsidian(0.16f, 0.13f, 0.22f, 1), gold(0.9f, 0.72f, 0.3f, 1);
    d.Lamp(*eng::Mesh::Ring(kR - 0.3f, kR - 0.18f, 0.04f, 72), CM::Place({0, 0.0f, 0}));
    // Finished before the obelisks, which stay out of the merged mesh because each one moves on
    // its own.
    d.Finish(scene, parent, {0.7f, 0.55f, 1.0f});
    // Obelisks float and bob around the temple, each with glowing runes.
    auto obelisk = std::make_shared<eng::Mesh>();
    CM::AppendPart(*obelisk, *CM::Faceted(*eng::Mesh::Lathe({{0.7f, 0}, {0.55f, 4.5f}, {0.0f, 5.4f}}, 4)), glm::mat4(1.0f), obsidian);
    CM::AppendPart(*obelisk, *eng::Mesh::Box({1.6f, 0.25f, 1.6f}), CM::Place({0, 0.1f, 0}, {0, 45, 0}), gold);
    auto runes = std::make_shared<eng::Mesh>();
    // One rune per quarter turn, 0.52 from the axis, at heights alternating between 2.2 and 2.9.
    for (int k = 0; k < 4; ++k)
        CM::AppendPart(*runes, *eng::Mesh::Box({0.1f, 0.5f, 0.3f}), CM::Place({0, 0, 0}, {0, 90.0f * k + 45.0f, 0}) * CM::Place({0.52f, 2.2f + 0.7f * (k % 2), 0}),
                       vec4(1.0f));
    auto stoneMat = Painted("obelisk", 0.5f);
    auto runeMat = LampMaterial({0.75f, 0.55f, 1.0f});
    for (int i = 0; i < 8; ++i) {
        eng::GameObject* o = scene.CreateObject("Obelisk", &parent->transform());
        float yaw = 45.0f * i + 22.5f;
        // Only the translation column of the frame is used here; the turn is set separately below
        // from the same yaw, so the two must stay in step.
        o->transform().SetLocalPosition(vec3(Around(yaw, kR + 5.0f, -0.5f)[3]));
        o->transform().SetLocalRotation(eng::EulerDegrees({0.0f, yaw, 0.0f}));
        o->AddComponent<eng::MeshRenderer>(obelisk, stoneMat);
        auto* hover = o->AddComponent<Hover>();
        hover->amplitude = 0.35f;
        hover->period = 4.0f;
        // Steps of an eighth spread the eight obelisks over a range of 1, so they do not move in
        // unison.
        hover->phase = 0.125f * i;
        // A child of the obelisk, so the runes follow its motion. All eight share the same meshes
        // and materials.
        AddMesh(scene, o, "Runes", runes, runeMat);
    }
}

// Entries follow the field order of ArenaLook and FloorPaint; a floor without a last number has no
// tiles. The side counts 8, 12 and 16 are repeated in the OuterRadius calls of the matching
// scenery functions and must change together with them.
const ArenaLook kArenas[] = {
    {"AR001", 0, {{0.74f, 0.71f, 0.64f, 1}, {0.6f, 0.58f, 0.52f, 1}, {0.78f, 0.2f, 0.16f, 1}, {0.36f, 0.56f, 0.28f, 1}, 2, 0, 11, 14},
     {0.62f, 0.6f, 0.56f, 1}, {0.45f, 0.44f, 0.42f, 1}, {0.3f, 0.33f, 0.3f, 1}, 0.15f, MeadowDojo},
    {"AR002", 8, {{0.66f, 0.45f, 0.26f, 1}, {0.52f, 0.33f, 0.18f, 1}, {0.96f, 0.92f, 0.82f, 1}, {0.9f, 0.3f, 0.2f, 1}, 3, 8, 23},
     {0.46f, 0.3f, 0.17f, 1}, {0.36f, 0.24f, 0.14f, 1}, {0.25f, 0.18f, 0.12f, 1}, 0.2f, SunsetOctagon},
    {"AR003", 12, {{0.46f, 0.7f, 0.78f, 1}, {0.36f, 0.56f, 0.7f, 1}, {0.9f, 1.0f, 1.0f, 1}, {0.36f, 0.44f, 0.8f, 1}, 2, 12, 37},
     {0.6f, 0.82f, 0.9f, 1}, {0.3f, 0.42f, 0.56f, 1}, {0.2f, 0.27f, 0.38f, 1}, 0.3f, CrystalAtoll},
    {"AR004", 16, {{0.44f, 0.46f, 0.5f, 1}, {0.34f, 0.36f, 0.4f, 1}, {0.95f, 0.78f, 0.12f, 1}, {0.85f, 0.3f, 0.12f, 1}, 3, 4, 41},
     {0.3f, 0.31f, 0.34f, 1}, {0.24f, 0.25f, 0.27f, 1}, {0.16f, 0.16f, 0.18f, 1}, 0.45f, IronFoundry},
    {"AR005", 0, {{0.17f, 0.14f, 0.24f, 1}, {0.1f, 0.08f, 0.15f, 1}, {0.9f, 0.72f, 0.32f, 1}, {0.55f, 0.35f, 0.85f, 1}, 4, 16, 53},
     {0.25f, 0.2f, 0.32f, 1}, {0.15f, 0.12f, 0.2f, 1}, {0.1f, 0.08f, 0.14f, 1}, 0.55f, MoonTemple},
};

}  // namespace

void GameContent::RegisterArenas(eng::Resources& r) {
    // The builder keeps a reference to its table entry, which holds because kArenas lives as long
    // as the program; a reference to a local copy would dangle. Nothing is built here, only
    // registered under paths such as "Prefabs/Arena/AR001".
    for (const ArenaLook& look : kArenas)
        r.Register(std::string("Prefabs/Arena/") + look.id, [&look](eng::Scene& s) { return BuildArena(s, look); });
}
