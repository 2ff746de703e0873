#pragma once
// Mesh and texture helpers for the game's procedural models: parts placed and painted into one
// mesh, cones, open tubes with a vertical colour gradient, faceted copies, tileable textures.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Mesh.h"

class ContentMesh {
public:
    // A transform for AppendPart: translate, then rotate (euler degrees), then scale.
    static glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                    const glm::vec3& scale = glm::vec3(1.0f));

    // Appends `part` moved by `xf` and painted `color` (per-vertex colour) to `dst`.
    static void AppendPart(eng::Mesh& dst, const eng::Mesh& part, const glm::mat4& xf, const glm::vec4& color);
    // The same keeping the part's own vertex colours (white where it has none).
    static void AppendPart(eng::Mesh& dst, const eng::Mesh& part, const glm::mat4& xf);

    // Appends `count` copies of `part` around +Y, the first at angle `startDegrees`; each copy is
    // placed by `local` (relative to the copy's own frame) before it is turned into place.
    static void AppendRadial(eng::Mesh& dst, const eng::Mesh& part, int count, const glm::mat4& local,
                      const glm::vec4& color, float startDegrees = 0.0f);

    // A cone standing on +Y: base radius at y = 0, apex at `height`.
    static eng::MeshPtr Cone(float radius, float height, int segments);

    // An open tube about +Y from y = 0 to `height`, seen from both sides, coloured `bottom` at its
    // foot fading to `top` at its head (alpha included): energy walls, light shafts, rain sheets.
    static eng::MeshPtr GradientTube(float radius, float height, int segments, const glm::vec4& bottom,
                              const glm::vec4& top, int rows = 4);

    // A flat ring facing +Y whose colour peaks mid-way between the radii and fades to clear at
    // both edges: halos and glowing floor marks.
    static eng::MeshPtr GlowAnnulus(float inner, float outer, int segments, const glm::vec4& color);

    // A copy with every triangle's corners unshared and lit by the face normal: cut-gem looks.
    static eng::MeshPtr Faceted(const eng::Mesh& mesh);

    // Tileable value-noise texture in grey levels [lo, hi] (water, stone, caustics).
    static eng::ImagePtr NoiseTexture(int size, uint32_t seed, float lo, float hi, int octaves = 4);
    // Horizontal bands: bright lines of width `duty` (0..1) repeated `bands` times (energy walls).
    static eng::ImagePtr BandTexture(int width, int height, int bands, float duty);
    // A radial spot: opaque white centre fading to transparent (glows, soft particles).
    static eng::ImagePtr GlowTexture(int size, float hardness = 2.0f);
    // Thin vertical streaks on clear (rain sheets); `count` streaks.
    static eng::ImagePtr RainTexture(int width, int height, int count, uint32_t seed);
    // Concentric painted rings on a disc (arena floors): `rings` alternating grey levels.
    static eng::ImagePtr RingsTexture(int size, int rings, float lo, float hi);
};
