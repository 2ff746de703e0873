#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Mesh;
using MeshPtr = std::shared_ptr<Mesh>;

// Triangle geometry in the object's local space. The renderer uploads it on
// first use and again whenever `version` changes (bump it after editing).
// Front faces: for a triangle (a, b, c), cross(b - a, c - a) points out of
// the front; the builders below all follow this.
struct Mesh {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;   // one per position (empty: computed on upload)
    std::vector<glm::vec2> uvs;       // optional
    std::vector<glm::vec4> colors;    // optional, multiplies the material colour
    std::vector<uint32_t> indices;    // triangles
    uint64_t id = NextId();
    uint32_t version = 0;
    std::string name;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    // Smooth normals from the triangles (shared vertices share a normal).
    void RecalculateNormals();
    // Paints every vertex one colour (fills `colors`).
    void SetColor(const glm::vec4& color);
    // Appends another mesh's geometry (its colours default to white).
    void Append(const Mesh& other);

    // Builders. Sizes are in world units; all are centred on the origin
    // unless said otherwise.
    // A surface of revolution about +Y: profile points are (radius, height),
    // from the bottom up. Corners sharper than 40 degrees stay hard; an end
    // with a radius above zero is closed with a flat cap.
    static MeshPtr Lathe(const std::vector<glm::vec2>& profile, int segments);
    // A flat disc in the XZ plane facing +Y.
    static MeshPtr Disc(float radius, int segments);
    // A ring wall between two radii, from y = 0 to `height`, closed on top and
    // bottom; with height 0 a flat annulus facing +Y whose uv runs around (u)
    // and from the inner to the outer edge (v).
    static MeshPtr Ring(float innerRadius, float outerRadius, float height, int segments);
    // A closed cylinder about +Y from y = -height/2 to +height/2.
    static MeshPtr Cylinder(float radius, float height, int segments);
    static MeshPtr Box(const glm::vec3& size);
    static MeshPtr Sphere(float radius, int segments, int rings);
    // A grid in the XZ plane facing +Y, `cells` squares along each side.
    static MeshPtr Plane(float width, float depth, int cells = 1);
    // A rectangle in the XY plane facing -Z (towards a camera looking along +Z), uv (0,0) top left.
    static MeshPtr Quad(float width, float height);

    static uint64_t NextId() {
        static uint64_t next = 1;
        return next++;
    }
};

}  // namespace eng
