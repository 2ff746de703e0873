#include "game/content/GyroModels.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "game/content/ContentMeshes.h"

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using CM = ContentMesh;

const GyroFamilyLook kLooks[GyroModels::kFamilies] = {
    {"GH001", {0.62f, 0.66f, 0.70f, 1}, {0.30f, 0.75f, 0.25f, 1}, {0.80f, 0.82f, 0.85f, 1}, {0.45f, 1.00f, 0.35f}},
    {"GH002", {0.08f, 0.52f, 0.68f, 1}, {0.78f, 0.96f, 1.00f, 1}, {0.70f, 0.80f, 0.85f, 1}, {0.20f, 0.80f, 1.00f}},
    {"GH003", {0.95f, 0.42f, 0.10f, 1}, {1.00f, 0.84f, 0.20f, 1}, {0.45f, 0.30f, 0.25f, 1}, {1.00f, 0.50f, 0.10f}},
    {"GH004", {0.72f, 0.42f, 0.85f, 1}, {0.96f, 0.86f, 1.00f, 1}, {0.55f, 0.50f, 0.62f, 1}, {0.90f, 0.50f, 1.00f}},
    {"GH005", {0.92f, 0.94f, 0.97f, 1}, {0.32f, 0.62f, 0.95f, 1}, {0.65f, 0.70f, 0.78f, 1}, {0.50f, 0.80f, 1.00f}},
    {"GH006", {0.58f, 0.28f, 0.14f, 1}, {0.86f, 0.78f, 0.60f, 1}, {0.40f, 0.36f, 0.34f, 1}, {1.00f, 0.45f, 0.15f}},
    {"GH007", {0.64f, 0.54f, 0.90f, 1}, {1.00f, 0.95f, 0.55f, 1}, {0.78f, 0.76f, 0.85f, 1}, {1.00f, 0.95f, 0.50f}},
    {"GH008", {0.17f, 0.40f, 0.21f, 1}, {0.86f, 0.70f, 0.30f, 1}, {0.45f, 0.42f, 0.36f, 1}, {0.60f, 1.00f, 0.30f}},
    {"GH009", {0.34f, 0.35f, 0.42f, 1}, {0.86f, 0.88f, 0.93f, 1}, {0.60f, 0.62f, 0.70f, 1}, {0.70f, 0.80f, 1.00f}},
    {"GH010", {0.68f, 0.87f, 0.98f, 1}, {0.98f, 1.00f, 1.00f, 1}, {0.50f, 0.62f, 0.72f, 1}, {0.60f, 0.90f, 1.00f}},
    {"GH011", {0.12f, 0.24f, 0.76f, 1}, {0.62f, 0.76f, 1.00f, 1}, {0.70f, 0.72f, 0.80f, 1}, {0.30f, 0.50f, 1.00f}},
    {"GH012", {0.86f, 0.72f, 0.47f, 1}, {0.70f, 0.37f, 0.21f, 1}, {0.55f, 0.48f, 0.40f, 1}, {1.00f, 0.75f, 0.40f}},
    {"GH013", {0.45f, 0.20f, 0.70f, 1}, {1.00f, 0.92f, 0.20f, 1}, {0.60f, 0.55f, 0.70f, 1}, {1.00f, 0.95f, 0.30f}},
    {"GH014", {0.30f, 0.30f, 0.33f, 1}, {0.82f, 0.50f, 0.28f, 1}, {0.55f, 0.56f, 0.58f, 1}, {1.00f, 0.60f, 0.30f}},
    {"GH015", {0.10f, 0.09f, 0.14f, 1}, {0.56f, 0.25f, 0.82f, 1}, {0.32f, 0.30f, 0.38f, 1}, {0.70f, 0.30f, 1.00f}},
    {"GH016", {0.16f, 0.10f, 0.10f, 1}, {1.00f, 0.36f, 0.05f, 1}, {0.38f, 0.30f, 0.28f, 1}, {1.00f, 0.42f, 0.05f}},
    {"GH017", {0.10f, 0.14f, 0.36f, 1}, {1.00f, 0.82f, 0.35f, 1}, {0.85f, 0.86f, 0.95f, 1}, {1.00f, 0.90f, 0.60f}},
};

// Proportions of a family's silhouette (world units; the tip touches y = 0).
struct Shape {
    float rimR = 1.1f;       // outer radius of the attack ring
    float rimY = 0.52f;      // height of the ring's lower edge
    float rimThick = 0.14f;  // ring height
    float bellyR = 0.85f;    // lower body radius just under the ring
    float crownR = 0.55f;    // crown base radius
    float crownH = 0.34f;    // crown height
    int segments = 40;
    bool faceted = false;
};

const Shape kShapes[GyroModels::kFamilies] = {
    {1.08f, 0.52f, 0.14f, 0.86f, 0.58f, 0.34f, 40, false},  // Bramble Bolt: a plain steel all-rounder
    {1.12f, 0.50f, 0.10f, 0.90f, 0.50f, 0.30f, 40, false},  // Tidecutter: slim ring for its blades
    {0.92f, 0.46f, 0.12f, 0.70f, 0.44f, 0.40f, 36, false},  // Ember Wren: small and tall-crowned
    {1.05f, 0.50f, 0.18f, 0.82f, 0.62f, 0.42f, 6, true},    // Quartz Mantle: six cut faces
    {1.10f, 0.50f, 0.10f, 0.80f, 0.48f, 0.30f, 40, false},  // Gale Warden: fins carry its width
    {1.06f, 0.50f, 0.16f, 0.88f, 0.60f, 0.30f, 14, false},  // Rustfang: a coarse, battered rim
    {0.98f, 0.52f, 0.10f, 0.76f, 0.46f, 0.36f, 40, false},  // Lumen Moth: light body under wings
    {1.06f, 0.50f, 0.14f, 0.90f, 0.70f, 0.30f, 40, false},  // Thornback: broad back for spikes
    {0.96f, 0.52f, 0.14f, 0.80f, 0.52f, 0.40f, 40, false},  // Orbit Vandal: round moon-like body
    {1.02f, 0.50f, 0.18f, 0.84f, 0.56f, 0.30f, 28, false},  // Frostgear: toothed gear rim
    {1.10f, 0.48f, 0.12f, 0.84f, 0.52f, 0.38f, 40, false},  // Cobalt Howl: swept hunter
    {1.18f, 0.30f, 0.08f, 1.00f, 0.70f, 0.16f, 48, false},  // Sandshear: low and wide
    {0.96f, 0.50f, 0.10f, 0.72f, 0.42f, 0.32f, 40, false},  // Volt Lotus: petals carry the width
    {1.12f, 0.48f, 0.22f, 0.96f, 0.74f, 0.40f, 32, false},  // Ironbloom: layered and heavy
    {0.92f, 0.54f, 0.08f, 0.66f, 0.32f, 0.70f, 40, false},  // Nightspindle: tall thin spindle
    {1.05f, 0.50f, 0.14f, 0.86f, 0.64f, 0.28f, 40, false},  // Magma Crown: a crown of spikes
    {1.08f, 0.52f, 0.12f, 0.84f, 0.54f, 0.36f, 40, false},  // Astral Drift: star points
};

vec4 Shade(const vec4& c, float k) { return {glm::clamp(vec3(c) * k, 0.0f, 1.0f), c.a}; }

// Driver tip, lower body, attack ring and crown as one vertex-coloured mesh.
void BuildBody(eng::Mesh& m, const Shape& s, const GyroFamilyLook& look, bool giga, float& crownTop) {
    int seg = s.segments;
    auto part = [&](std::vector<vec2> profile, const vec4& color) {
        auto lathe = eng::Mesh::Lathe(profile, seg);
        CM::AppendPart(m, s.faceted ? *CM::Faceted(*lathe) : *lathe, glm::mat4(1.0f), color);
    };
    float rimR = s.rimR * (giga ? 1.06f : 1.0f);
    float top = s.rimY + s.rimThick;
    part({{0.04f, 0.0f}, {0.15f, 0.10f}, {0.24f, 0.26f}, {0.30f, 0.34f}}, look.metal);
    part({{0.30f, 0.34f}, {s.bellyR, s.rimY - 0.04f}, {rimR, s.rimY}}, Shade(look.body, 0.8f));
    part({{rimR, s.rimY}, {rimR + 0.02f, s.rimY + s.rimThick * 0.5f}, {rimR, top}, {rimR * 0.84f, top + 0.06f},
          {s.crownR + 0.06f, top + 0.09f}},
         look.body);
    float cr = s.crownR * (giga ? 1.12f : 1.0f);
    float ch = s.crownH * (giga ? 1.4f : 1.0f);
    float base = top + 0.08f;
    part({{cr, base}, {cr * 0.94f, base + ch * 0.45f}, {cr * 0.62f, base + ch * 0.82f}, {cr * 0.26f, base + ch},
          {0.0f, base + ch}},
         look.accent);
    crownTop = base + ch;
    // Painted spokes on the disc's face: they make the spin visible from above.
    const float inner = s.crownR * (giga ? 1.12f : 1.0f) + 0.06f, outer = rimR * 0.86f;
    if (outer - inner > 0.12f) {
        auto spoke = eng::Mesh::Box({outer - inner, 0.03f, giga ? 0.09f : 0.12f});
        CM::AppendRadial(m, *spoke, giga ? 6 : 3, CM::Place({0.5f * (inner + outer), top + 0.08f, 0}), Shade(look.accent, 0.9f));
    }
    if (giga) {
        // Giga: a metal trim around the attack ring and a second, raised band on the crown.
        auto trim = eng::Mesh::Ring(rimR + 0.02f, rimR + 0.12f, 0.07f, seg);
        CM::AppendPart(m, s.faceted ? *CM::Faceted(*trim) : *trim, CM::Place({0, s.rimY + s.rimThick * 0.3f, 0}), look.metal);
        auto band = eng::Mesh::Ring(cr * 0.98f, cr * 1.12f, 0.1f, seg);
        CM::AppendPart(m, *band, CM::Place({0, base + ch * 0.2f, 0}), look.metal);
    }
}

// Ornaments on the rim and crown that give each family its silhouette.
void BuildOrnaments(int family, eng::Mesh& m, const Shape& s, const GyroFamilyLook& look, bool giga, float crownTop) {
    const float g = giga ? 1.2f : 1.0f;
    const int extra = giga ? 2 : 0;
    const float rimR = s.rimR * (giga ? 1.06f : 1.0f);
    const float rimMid = s.rimY + s.rimThick * 0.5f;
    const float top = s.rimY + s.rimThick;
    auto cone = [](float r, float h, int seg = 10) { return CM::Cone(r, h, seg); };
    switch (family) {
        case 0:  // Bramble Bolt: thorns all around its steel ring
            CM::AppendRadial(m, *cone(0.08f * g, 0.32f * g, 8), 10 + extra * 2,
                             CM::Place({rimR - 0.04f, rimMid, 0}, {0, 0, -90}), look.accent);
            break;
        case 1:  // Tidecutter: six swept wave blades
            CM::AppendRadial(m, *eng::Mesh::Box({0.55f * g, 0.06f, 0.22f}), 6 + extra,
                             CM::Place({rimR - 0.05f, rimMid + 0.02f, 0}, {0, 38, 12}), look.accent);
            break;
        case 2:  // Ember Wren: three long swept wings
            CM::AppendRadial(m, *eng::Mesh::Box({0.85f * g, 0.05f, 0.26f}), 3 + extra / 2,
                             CM::Place({rimR - 0.1f, rimMid, 0.12f}, {0, 52, 8}), look.accent);
            break;
        case 3: {  // Quartz Mantle: crystal spires around the crown
            auto spire = CM::Faceted(*cone(0.14f * g, 0.55f * g, 5));
            CM::AppendRadial(m, *spire, 6, CM::Place({s.crownR * 0.95f, top + 0.02f, 0}, {0, 0, -22}), look.accent, 30);
            break;
        }
        case 4:  // Gale Warden: wide upright fins
            CM::AppendRadial(m, *eng::Mesh::Box({0.62f * g, 0.34f * g, 0.05f}), 5 + extra,
                             CM::Place({rimR - 0.02f, rimMid + 0.08f, 0}, {0, 24, 0}), look.accent);
            break;
        case 5: {  // Rustfang: jagged teeth of two lengths
            auto tooth = CM::Faceted(*cone(0.14f, 0.34f * g, 3));
            auto shortTooth = CM::Faceted(*cone(0.12f, 0.2f * g, 3));
            CM::AppendRadial(m, *tooth, 7, CM::Place({rimR - 0.04f, rimMid, 0}, {0, 0, -90}), look.accent);
            CM::AppendRadial(m, *shortTooth, 7, CM::Place({rimR - 0.04f, rimMid, 0}, {0, 0, -90}), Shade(look.accent, 0.8f),
                             360.0f / 14.0f);
            break;
        }
        case 6: {  // Lumen Moth: four shimmering wings
            auto wing = eng::Mesh::Sphere(0.5f, 16, 8);
            CM::AppendRadial(m, *wing, 4, CM::Place({rimR * 0.78f, rimMid + 0.08f, 0}, {0, 30, 10}, {1.05f * g, 0.12f, 0.55f * g}),
                             Shade(look.accent, 1.0f), 45);
            break;
        }
        case 7:  // Thornback: two rows of blunt spikes over its back
            CM::AppendRadial(m, *cone(0.1f * g, 0.2f * g, 8), 12 + extra * 2,
                             CM::Place({rimR * 0.82f, top + 0.04f, 0}, {0, 0, -25}), look.accent);
            CM::AppendRadial(m, *cone(0.09f * g, 0.18f * g, 8), 8 + extra,
                             CM::Place({s.crownR * 0.9f, top + 0.14f, 0}, {0, 0, -15}), Shade(look.accent, 0.85f), 22.5f);
            break;
        case 8: {  // Orbit Vandal: a tilted orbit with its moons
            auto orbit = eng::Mesh::Ring(rimR + 0.06f, rimR + 0.14f, 0.05f, 48);
            glm::mat4 tilt = CM::Place({0, rimMid + 0.05f, 0}, {8, 0, 0});
            CM::AppendPart(m, *orbit, tilt, look.accent);
            auto moon = eng::Mesh::Sphere(0.16f * g, 14, 8);
            for (int i = 0; i < 3 + extra / 2; ++i) {
                float yaw = 120.0f * static_cast<float>(i) + 20.0f;
                CM::AppendPart(m, *moon, tilt * CM::Place({0, 0, 0}, {0, yaw, 0}) * CM::Place({rimR + 0.1f, 0.04f, 0}),
                               look.metal);
            }
            break;
        }
        case 9:  // Frostgear: gear teeth on the rim and on the crown
            CM::AppendRadial(m, *eng::Mesh::Box({0.2f, s.rimThick + 0.04f, 0.2f}), 14 + extra * 2,
                             CM::Place({rimR + 0.06f, rimMid, 0}), look.accent);
            CM::AppendRadial(m, *eng::Mesh::Box({0.12f, 0.14f, 0.12f}), 8,
                             CM::Place({s.crownR + 0.04f, top + 0.15f, 0}), look.metal, 22.5f);
            break;
        case 10:  // Cobalt Howl: five swept fangs
            CM::AppendRadial(m, *cone(0.12f * g, 0.58f * g, 10), 5 + extra,
                             CM::Place({rimR - 0.1f, rimMid, 0}, {0, 32, -90}), look.accent);
            break;
        case 11:  // Sandshear: many thin shearing blades around a low disc
            CM::AppendRadial(m, *eng::Mesh::Box({0.32f * g, 0.04f, 0.1f}), 16 + extra * 4,
                             CM::Place({rimR + 0.05f, rimMid, 0}, {0, 20, 0}), look.accent);
            break;
        case 12: {  // Volt Lotus: eight petals opening upward
            auto petal = eng::Mesh::Sphere(0.5f, 14, 8);
            CM::AppendRadial(m, *petal, 8, CM::Place({rimR * 0.72f, top + 0.1f, 0}, {0, 0, 32}, {0.95f * g, 0.09f, 0.4f}),
                             look.accent);
            break;
        }
        case 13: {  // Ironbloom: hammered layers and rivets
            for (int i = 0; i < 2 + extra / 2; ++i) {
                float r = rimR * (0.9f - 0.14f * static_cast<float>(i));
                auto layer = eng::Mesh::Ring(r * 0.7f, r, 0.08f, s.segments);
                CM::AppendPart(m, *layer, CM::Place({0, top + 0.02f + 0.08f * static_cast<float>(i), 0}),
                               i % 2 ? look.accent : Shade(look.body, 1.25f));
            }
            CM::AppendRadial(m, *eng::Mesh::Sphere(0.06f, 8, 4), 12, CM::Place({rimR - 0.02f, rimMid, 0}), look.accent);
            break;
        }
        case 14: {  // Nightspindle: three thin sickles under a tall spindle
            CM::AppendRadial(m, *eng::Mesh::Box({0.6f * g, 0.04f, 0.12f}), 3 + extra / 2,
                             CM::Place({rimR * 0.9f, rimMid, 0.1f}, {0, 60, 0}), look.accent);
            auto needle = cone(0.05f, 0.3f * g, 8);
            CM::AppendPart(m, *needle, CM::Place({0, crownTop - 0.02f, 0}), look.accent);
            break;
        }
        case 15:  // Magma Crown: a ring of upright spikes around the crown
            CM::AppendRadial(m, *cone(0.1f * g, 0.46f * g, 8), 8 + extra * 2,
                             CM::Place({s.crownR * 0.95f, top + 0.04f, 0}, {0, 0, -12}), look.accent);
            break;
        case 16: {  // Astral Drift: five star points
            auto point = CM::Faceted(*cone(0.2f * g, 0.5f * g, 4));
            CM::AppendRadial(m, *point, 5, CM::Place({rimR - 0.06f, rimMid, 0}, {0, 0, -90}, {1, 1, 0.5f}), look.accent);
            break;
        }
        default:
            break;
    }
}

// Giga forms carry lights: a ring on the disc, a gem on the crown, and lamps on the rim.
eng::MeshPtr BuildGlow(const Shape& s, float crownTop) {
    auto m = std::make_shared<eng::Mesh>();
    float top = s.rimY + s.rimThick;
    float rimR = s.rimR * 1.06f;
    CM::AppendPart(*m, *eng::Mesh::Ring(rimR * 0.7f, rimR * 0.76f, 0.03f, s.segments), CM::Place({0, top + 0.045f, 0}),
                   vec4(1.0f));
    CM::AppendPart(*m, *CM::Faceted(*eng::Mesh::Sphere(0.16f, 8, 4)), CM::Place({0, crownTop + 0.06f, 0}), vec4(1.0f));
    CM::AppendRadial(*m, *eng::Mesh::Sphere(0.055f, 8, 4), 6, CM::Place({rimR + 0.12f, s.rimY + s.rimThick * 0.5f, 0}),
                     vec4(1.0f), 15);
    m->name = "GyroGlow";
    return m;
}

int NumberAfter(const std::string& id, const char* prefix) {
    std::string p(prefix);
    if (id.size() <= p.size() || id.compare(0, p.size(), p) != 0) return -1;
    int n = 0;
    for (size_t i = p.size(); i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return -1;
        n = n * 10 + (id[i] - '0');
        if (n > 100000) return -1;
    }
    return n;
}

}  // namespace

int GyroModels::FamilyOfVariant(const std::string& variantId) {
    int n = NumberAfter(variantId, "GD");
    if (n < 1) return -1;
    int family = (n + 2) / 3 - 1;
    return family < kFamilies ? family : -1;
}

bool GyroModels::IsGiga(const std::string& variantId) {
    int n = NumberAfter(variantId, "GD");
    return n > 0 && n % 3 == 0;
}

int GyroModels::FamilyOfHeader(const std::string& headerId) {
    int n = NumberAfter(headerId, "GH");
    return n >= 1 && n <= kFamilies ? n - 1 : -1;
}

const GyroFamilyLook& GyroModels::Look(int family) {
    return kLooks[std::clamp(family, 0, kFamilies - 1)];
}

GyroVisual GyroModels::Build(int family, bool giga) {
    family = std::clamp(family, 0, kFamilies - 1);
    const Shape& s = kShapes[family];
    const GyroFamilyLook& look = kLooks[family];
    GyroVisual v;
    v.body = std::make_shared<eng::Mesh>();
    float crownTop = 0.0f;
    BuildBody(*v.body, s, look, giga, crownTop);
    BuildOrnaments(family, *v.body, s, look, giga, crownTop);
    v.body->name = std::string(look.headerId) + (giga ? " Giga" : " Kilo");
    v.bodyMaterial = eng::Material::Make(vec4(1.0f), v.body->name);
    v.bodyMaterial->specular = 0.55f;
    v.bodyMaterial->shininess = 40.0f;
    v.radius = s.rimR * (giga ? 1.06f : 1.0f);
    v.height = crownTop;
    if (giga) {
        v.glow = BuildGlow(s, crownTop);
        v.glowMaterial = eng::Material::Make(vec4(look.glow, 1.0f), v.body->name + " glow");
        v.glowMaterial->unlit = true;  // lights in their own colour, whatever the ambient
    }
    return v;
}
