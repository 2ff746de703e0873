// Procedural meshes: faces wind the way their normals point, and closed
// shapes face outward (the renderer culls by winding, lights by normal).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Mesh.h"

using namespace eng;

namespace {

// Builds each procedural shape, works out every triangle's direction again from its corner
// positions and compares that with the stored normals. A table of cases drives the main test,
// which first checks that a mesh's arrays fit together and then walks its indices three at a time.
// The later tests pin the facing of flat shapes, the closing of a lathe's ends, and what appending
// and recalculating do to a mesh.
struct BuilderCase {
    std::string name;
    std::function<MeshPtr()> build;
    // Must stay false for flat shapes: their faces lie in the plane of the centre, so the outward
    // dot product is 0 and would count as inward.
    bool convexAboutOrigin;  // every face points away from the centre of its bounds
};

// The middle of the bounding box, not the average of the vertices, so crowded vertices do not
// shift it. Corners (0,0,0) and (2,1,3) give (1, 0.5, 1.5).
glm::vec3 BoundsCentre(const Mesh& m) {
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (auto& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return (lo + hi) * 0.5f;
}

}  // namespace

TEST(MeshBuilders, FacesWindWithTheirNormalsAndPointOutward) {
    const std::vector<BuilderCase> cases = {
        {"box", [] { return Mesh::Box({2, 1, 3}); }, true},
        {"sphere", [] { return Mesh::Sphere(1.5f, 24, 12); }, true},
        {"cylinder", [] { return Mesh::Cylinder(1.0f, 2.0f, 24); }, true},
        {"disc", [] { return Mesh::Disc(2.0f, 24); }, false},
        {"annulus", [] { return Mesh::Ring(1.0f, 2.0f, 0.0f, 24); }, false},
        {"ring wall", [] { return Mesh::Ring(1.0f, 1.3f, 0.5f, 24); }, false},
        {"plane", [] { return Mesh::Plane(4, 2, 3); }, false},
        {"quad", [] { return Mesh::Quad(2, 1); }, false},
        {"lathe top", [] { return Mesh::Lathe({{0, 0}, {0.5f, 0.4f}, {0.8f, 0.6f}, {0.3f, 0.9f}, {0.1f, 1.2f}}, 32); },
         true},
    };
    for (const auto& c : cases) {
        MeshPtr m = c.build();
        // These are fatal because the loop below uses one index for both positions and normals and
        // reads three indices at a time.
        ASSERT_EQ(m->normals.size(), m->positions.size()) << c.name;
        ASSERT_EQ(m->indices.size() % 3, 0u) << c.name;
        ASSERT_FALSE(m->indices.empty()) << c.name;
        glm::vec3 centre = BoundsCentre(*m);
        int wrongWinding = 0, inward = 0, faces = 0;
        for (size_t i = 0; i < m->indices.size(); i += 3) {
            uint32_t a = m->indices[i], b = m->indices[i + 1], d = m->indices[i + 2];
            ASSERT_LT(std::max({a, b, d}), m->positions.size()) << c.name;
            // The direction follows the corner order: edges (0,0,1) and (1,0,0) give (0,1,0), and
            // swapping b and d would flip it.
            glm::vec3 n = glm::cross(m->positions[b] - m->positions[a], m->positions[d] - m->positions[a]);
            if (glm::length(n) < 1e-7f) continue;  // a sliver at a pole
            ++faces;
            // Left unnormalised, since only the sign of the dot product is used.
            glm::vec3 stored = m->normals[a] + m->normals[b] + m->normals[d];
            if (glm::dot(n, stored) <= 0) ++wrongWinding;
            glm::vec3 mid = (m->positions[a] + m->positions[b] + m->positions[d]) / 3.0f;
            if (c.convexAboutOrigin && glm::dot(n, mid - centre) <= 0) ++inward;
        }
        // Without this, a mesh made only of slivers would pass with both error counts at 0.
        EXPECT_GT(faces, 0) << c.name;
        EXPECT_EQ(wrongWinding, 0) << c.name;
        EXPECT_EQ(inward, 0) << c.name;
    }
}

TEST(MeshBuilders, FlatShapesFaceTheWayTheirDocumentationSays) {
    EXPECT_EQ(Mesh::Disc(1, 8)->normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(Mesh::Plane(1, 1)->normals[0], glm::vec3(0, 1, 0));
    EXPECT_EQ(Mesh::Quad(1, 1)->normals[0], glm::vec3(0, 0, -1));
}

TEST(MeshBuilders, LatheCapsOpenEndsAndKeepsSharpCornersHard) {
    // A cylinder-like profile: open at both ends with radius 1, one right-angle corner.
    MeshPtr m = Mesh::Lathe({{1, 0}, {1, 1}, {0.5f, 1}}, 16);
    // One vertex is enough to set a flag. A normal averaged across the right-angle corner has y
    // near 0.707 and sets none of them.
    bool up = false, down = false, side = false;
    for (auto& n : m->normals) {
        if (n.y > 0.999f) up = true;
        if (n.y < -0.999f) down = true;
        if (std::abs(n.y) < 1e-4f) side = true;
    }
    EXPECT_TRUE(down) << "the bottom is closed";
    EXPECT_TRUE(up) << "the top is flat, not smoothed into the side";
    EXPECT_TRUE(side) << "the wall keeps horizontal normals";
    EXPECT_TRUE(Mesh::Lathe({{1, 0}}, 16)->indices.empty()) << "one point is no surface";
}

TEST(MeshBuilders, AppendKeepsStreamsAlignedAndRecalculateNormalsIsOutward) {
    Mesh a = *Mesh::Box({1, 1, 1});
    Mesh b = *Mesh::Quad(1, 1);
    b.SetColor({1, 0, 0, 1});
    uint32_t v0 = a.version;
    a.Append(b);
    // 24 box vertices plus the quad's 4; the quad's indices must therefore move up by 24, so its
    // vertex 3 becomes 27.
    EXPECT_EQ(a.positions.size(), 28u);
    EXPECT_EQ(a.colors.size(), a.positions.size());
    EXPECT_EQ(a.uvs.size(), a.positions.size());
    EXPECT_EQ(a.colors[0], glm::vec4(1.0f)) << "the box gets white";
    EXPECT_EQ(a.colors[27], glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(a.indices.back(), 24u + b.indices.back());
    EXPECT_NE(a.version, v0);

    Mesh s = *Mesh::Sphere(1, 16, 8);
    s.RecalculateNormals();
    for (size_t i = 0; i < s.positions.size(); ++i)
        if (std::abs(s.positions[i].y) < 0.9f) {  // the poles' duplicates touch only slivers
            // The sphere is centred on the origin, so a vertex's position doubles as its outward
            // direction.
            EXPECT_GT(glm::dot(s.normals[i], s.positions[i]), 0.0f);
        }
}
