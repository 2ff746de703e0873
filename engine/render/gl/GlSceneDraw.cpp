// The 3D pass of the GL renderer: meshes, particles and world labels.
#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRendererImpl.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/WorldLabel.h"

namespace eng {

namespace {

// The six planes of the view volume (Gribb and Hartmann), normals inward.
struct Frustum {
    // Each plane holds (n, d), and a point p is on its inner side when dot(n, p) + d >= 0.
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        // GLM stores columns, so the transpose makes t[i] the i-th row of the matrix. Clip x is
        // then dot(t[0], p) and clip w is dot(t[3], p), and the test -w <= x becomes the plane
        // t[3] + t[0].
        glm::mat4 t = glm::transpose(vp);
        planes[0] = t[3] + t[0];
        planes[1] = t[3] - t[0];
        planes[2] = t[3] + t[1];
        planes[3] = t[3] - t[1];
        planes[4] = t[3] + t[2];
        planes[5] = t[3] - t[2];
        // With a unit normal the plane equation gives a distance in world units, which Sphere
        // compares with a radius.
        for (auto& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane. One near a corner can be outside
    // and still pass, which costs a draw but loses nothing visible.
    bool Sphere(const glm::vec3& c, float r) const {
        for (const auto& p : planes)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
        return true;
    }
};

// Length of the longest basis column, used to grow a local bounding radius. Scales of (1, 2, 3)
// give squares 1, 4 and 9, so the result is 3 and a radius of 0.5 becomes 1.5.
float MaxScale(const glm::mat4& m) {
    return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                               glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

struct Item {
    const gl::GpuMesh* mesh;
    glm::mat4 model;
    const Material* material;
    float depth;
    int order;
};

// Makes `p` current with what every scene program reads alike: the camera, the fog and the
// texture unit.
void UseWithView(gl::Program& p, const LitFrame& f) {
    // glUniform calls write to the current program, so this has to come before the sets.
    p.Use();
    p.Set("uViewProj", f.viewProj);
    p.Set("uCameraPos", f.cameraPos);
    p.Set("uFog", f.fog);
    p.Set("uFogColor", f.fogColor);
    p.Set("uTexture", 0);
}

}  // namespace

glm::vec4 LitFrame::FogTerms(const RenderSettings& rs) {
    if (!rs.fog) return NoFog();
    constexpr float kLog2E = 1.44269504f;  // e^-x = 2^-(x log2 e)
    switch (rs.fogMode) {
        case FogMode::Linear: {
            // The floor avoids a division by zero when start and end meet. With start 10 and end
            // 50 the span is 40, the scale -0.025 and the offset 1.25, so visibility at distance
            // 30 is 0.5.
            const float span = std::max(rs.fogEnd - rs.fogStart, 1e-4f);
            return {-1.0f / span, rs.fogEnd / span, 0.0f, 0.0f};
        }
        // Scale 0 and offset 1 hold the linear factor at 1, leaving just the exponential.
        case FogMode::Exponential: return {0.0f, 1.0f, rs.fogDensity * kLog2E, 0.0f};
        // The shader squares rate times distance when the last term is 1, so the rate carries the
        // root of log2 e, and the square brings back the whole factor.
        case FogMode::ExponentialSquared: return {0.0f, 1.0f, rs.fogDensity * std::sqrt(kLog2E), 1.0f};
    }
    return NoFog();
}

// Uniforms belong to a program object, so each of the three surface programs gets its own copy.
// `lit` comes last in the list and stays current, which is what meshProgram records for DrawMesh.
void GLRenderer::Impl::SetLitFrame(const LitFrame& f) {
    UseWithView(unlit, f);
    for (gl::Program* p : {&litDetail, &lit}) {
        UseWithView(*p, f);
        p->Set("uLightDir", f.lightDir);
        p->Set("uLightColor", f.lightColor);
        p->Set("uAmbient", f.ambient);
    }
    meshProgram = &lit;
}

// Makes the sprite program current without touching meshProgram, so mesh draws that follow need
// SetLitFrame again first.
void GLRenderer::Impl::SetSpriteFrame(const LitFrame& f) { UseWithView(sprite, f); }

// Expects SetLitFrame to have run and the caller to have set blending and depth state. It changes
// the culling state and does not put it back.
void GLRenderer::Impl::DrawMesh(const gl::GpuMesh& gm, const glm::mat4& model, const Material& mat,
                                const LitFrame& f, FrameInfo& info) {
    if (gm.indexCount == 0) return;
    // The detail sample has a program of its own; other unlit surfaces take the unlit one.
    const bool detail = mat.texture && mat.detailStrength > 0.0f;
    // An unlit material with detail still runs the lit program, so it needs the lit uniforms too;
    // uUnlit then makes the shader drop the lighting.
    const bool useLit = !mat.unlit || detail;
    gl::Program& p = detail ? litDetail : mat.unlit ? unlit : lit;
    if (&p != meshProgram) {
        p.Use();
        meshProgram = &p;
    }
    p.Set("uModel", model);
    // Whole repeats are dropped to keep the offset small as time grows: speed 0.3 at time 12 gives
    // 3.6, sent as 0.6.
    glm::vec2 off = glm::fract(mat.uvScrollSpeed * f.time);
    p.Set("uUvTransform", glm::vec4(mat.uvScale, off));
    p.Set("uColor", mat.color);
    p.Set("uEmissive", mat.emissive);
    p.Set("uOpaque", mat.transparent ? 0.0f : 1.0f);
    if (useLit) {
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale.
        // Their length may change, and the fragment shader normalizes them.
        glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(model)));
        p.Set("uNormalMatrix", nm);
        // Shininess is held at 1 or more because GLSL leaves pow(0, y) undefined for y <= 0, and
        // the highlight's base can be 0.
        p.Set("uSpecular", glm::vec3(mat.specular, std::max(1.0f, mat.shininess), mat.rimLight));
        if (detail) {
            glm::vec2 off2 = glm::fract(mat.detailScrollSpeed * f.time);
            p.Set("uUvTransform2", glm::vec4(mat.uvScale * mat.detailScale, off2));
            p.Set("uDetail", mat.detailStrength);
            p.Set("uUnlit", mat.unlit ? 1.0f : 0.0f);
        }
    }
    // The program keeps this value after the draw, so the frame's fog is put back below for the
    // next mesh.
    if (!mat.fog) p.Set("uFog", LitFrame::NoFog());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.Get(mat.texture, frame));
    // A sampler object overrides the texture's own filtering and wrapping; with none bound, the
    // texture's settings apply.
    glBindSampler(0, 0);
    if (mat.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        // Our front faces appear clockwise once the view mirrors Z; a mirroring model flips that again.
        glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
    }
    glBindVertexArray(gm.vao);
    glDrawElements(GL_TRIANGLES, gm.indexCount, GL_UNSIGNED_INT, nullptr);
    if (!mat.fog) p.Set("uFog", f.fog);
    ++info.drawCalls;
    info.triangles += gm.indexCount / 3;
    ++info.meshesDrawn;
}

// Opaque meshes go first and fill the depth buffer; blended meshes, particles and labels then test
// against it without writing.
void GLRenderer::Impl::DrawScene(Scene& sc, const Camera& cam, float aspect, float time, const RenderSettings& rs,
                                 FrameInfo& info) {
    LitFrame f;
    glm::mat4 view = cam.ViewMatrix();
    f.viewProj = cam.ProjectionMatrix(aspect) * view;
    const Transform& ct = cam.transform();
    f.cameraPos = ct.position();
    glm::quat cr = ct.rotation();
    f.cameraRight = cr * glm::vec3(1, 0, 0);
    f.cameraUp = cr * glm::vec3(0, 1, 0);
    f.cameraForward = cr * glm::vec3(0, 0, 1);
    // Without a main light, the light fields keep LitFrame's defaults.
    if (Light* light = Light::main()) {
        f.lightDir = light->direction();
        f.lightColor = glm::vec3(light->color) * light->intensity;
    }
    f.ambient = glm::vec3(rs.ambientLight);
    f.fog = LitFrame::FogTerms(rs);
    f.fogColor = glm::vec3(rs.fogColor);
    f.time = time;
    const Frustum frustum(f.viewProj);

    RenderRegistry<MeshRenderer>::Active(sc, renderers);
    std::vector<Item> opaque, blended;
    opaque.reserve(renderers.size());
    for (MeshRenderer* r : renderers) {
        if (!r->mesh || !r->material || r->mesh->indices.empty()) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        // The bounding sphere lives in the cached mesh, so even a mesh that ends up culled goes
        // through the cache first.
        const gl::GpuMesh& gm = meshes.Get(r->mesh, frame);
        glm::vec3 c = glm::vec3(model * glm::vec4(gm.center, 1.0f));
        if (!frustum.Sphere(c, gm.radius * MaxScale(model))) {
            ++info.meshesCulled;
            continue;
        }
        // Depth is measured along the view direction to the sphere's centre, not as a straight
        // distance.
        float depth = glm::dot(c - f.cameraPos, f.cameraForward);
        Item it{&gm, model, r->material.get(), depth, r->sortingOrder};
        (r->material->transparent ? blended : opaque).push_back(it);
    }
    // Opaque: front to back, so the depth test rejects hidden pixels before they are shaded
    // (filling pixels is what a software rasterizer spends its time on, not state changes).
    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.depth < b.depth;
    });
    // Blending depends on what is already drawn, so farther surfaces come first within one sorting
    // order; a lower order goes first whatever its depth.
    std::sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.depth > b.depth;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    SetLitFrame(f);
    for (const Item& it : opaque) DrawMesh(*it.mesh, it.model, *it.material, f, info);

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const Item& it : blended) {
        // Colours leave the shader already multiplied by alpha, so the source factor is GL_ONE in
        // both modes.
        if (it.material->additive) glBlendFunc(GL_ONE, GL_ONE);
        else glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawMesh(*it.mesh, it.model, *it.material, f, info);
    }
    // The last blended mesh may have been additive; the sprites below rely on the premultiplied
    // mode.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    RenderRegistry<ParticleSystem>::Active(sc, systems);
    RenderRegistry<WorldLabel>::Active(sc, labels);
    DrawParticles(f, info);
    DrawLabels(f, info);
    // Depth writes must be back on before a later depth clear, since glClear obeys the mask.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

namespace {
// Nine floats per vertex: position, texture coordinate, colour. The order matches attributes 0, 1
// and 2 of the sprite vertex shader.
void PushVertex(std::vector<float>& v, const glm::vec3& p, float u, float t, const glm::vec4& c) {
    v.insert(v.end(), {p.x, p.y, p.z, u, t, c.r, c.g, c.b, c.a});
}
}  // namespace

void GLRenderer::Impl::DrawParticles(const LitFrame& f, FrameInfo& info) {
    if (systems.empty()) return;
    // Far systems first; within a blended system, far particles first.
    auto depthOf = [&](const glm::vec3& p) { return glm::dot(p - f.cameraPos, f.cameraForward); };
    // Whole systems are ordered by their transform's position, so particles of two overlapping
    // systems are not interleaved.
    std::sort(systems.begin(), systems.end(), [&](ParticleSystem* a, ParticleSystem* b) {
        return depthOf(a->transform().position()) > depthOf(b->transform().position());
    });
    SetSpriteFrame(f);
    std::vector<std::pair<float, size_t>> order;
    for (ParticleSystem* ps : systems) {
        const auto& parts = ps->particles();
        if (parts.empty()) continue;
        glm::mat4 model = ps->transform().localToWorldMatrix();
        order.clear();
        for (size_t i = 0; i < parts.size(); ++i) {
            glm::vec3 p = ps->worldSpace ? parts[i].position : glm::vec3(model * glm::vec4(parts[i].position, 1.0f));
            order.push_back({depthOf(p), i});
        }
        // Additive light sums to the same result in any order, so the sort is skipped.
        if (!ps->additive)
            std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
        verts.clear();
        for (auto& [_, i] : order) {
            const Particle& p = parts[i];
            glm::vec3 pos = ps->worldSpace ? p.position : glm::vec3(model * glm::vec4(p.position, 1.0f));
            float h = ps->SizeOf(p) * 0.5f;
            float c = std::cos(p.rotation), s = std::sin(p.rotation);
            // r and u are the camera's right and up axes turned by the particle's rotation, so the
            // quad faces the camera. At a quarter turn r points along camera up and u along camera
            // left.
            glm::vec3 r = (c * f.cameraRight + s * f.cameraUp) * h;
            glm::vec3 u = (c * f.cameraUp - s * f.cameraRight) * h;
            glm::vec4 col = ps->ColorOf(p);
            PushVertex(verts, pos - r + u, 0, 0, col);
            PushVertex(verts, pos + r + u, 1, 0, col);
            PushVertex(verts, pos + r - u, 1, 1, col);
            PushVertex(verts, pos - r - u, 0, 1, col);
        }
        EnsureQuadIndices(parts.size());
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(ps->texture ? ps->texture : softDot, frame));
        glBindSampler(0, clampSampler);
        // Additive sprites output alpha 0, which turns GL_ONE_MINUS_SRC_ALPHA into 1. Both kinds
        // therefore share one blend function.
        sprite.Set("uAdditive", ps->additive ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(parts.size() * 6), GL_UNSIGNED_INT, nullptr);
        ++info.drawCalls;
        info.particles += static_cast<int>(parts.size());
        info.triangles += 2 * static_cast<int>(parts.size());
    }
    glBindSampler(0, 0);
}

void GLRenderer::Impl::DrawLabels(const LitFrame& f, FrameInfo& info) {
    if (labels.empty()) return;
    std::vector<std::pair<float, WorldLabel*>> sorted;
    for (WorldLabel* l : labels)
        sorted.push_back({glm::dot(l->transform().position() - f.cameraPos, f.cameraForward), l});
    std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first > b.first; });
    SetSpriteFrame(f);
    sprite.Set("uAdditive", 0.0f);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBindSampler(0, clampSampler);
    for (auto& [_, l] : sorted) {
        const ImagePtr& img = l->Raster();
        // The height check also guards the division in the width below.
        if (!img || img->height <= 0) continue;
        // `size` is the height of one text line. Size 0.5 with two lines gives h = 1, and a 256 by
        // 64 image then gives w = 4.
        float h = l->size * static_cast<float>(l->rasterLines());
        float w = h * static_cast<float>(img->width) / static_cast<float>(img->height);
        // Pivot y counts down from the top edge. With w = 4, h = 1 and pivot (0.5, 0.5), the quad
        // spans -2 to 2 across and -0.5 to 0.5 upward.
        float left = -l->pivot.x * w, top = l->pivot.y * h;
        glm::mat4 model = l->transform().localToWorldMatrix();
        // Corners go through the label's own transform, so it turns with its object and does not
        // face the camera by itself.
        auto at = [&](float x, float y) { return glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)); };
        verts.clear();
        PushVertex(verts, at(left, top), 0, 0, l->color);
        PushVertex(verts, at(left + w, top), 1, 0, l->color);
        PushVertex(verts, at(left + w, top - h), 1, 1, l->color);
        PushVertex(verts, at(left, top - h), 0, 1, l->color);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                     GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures.Get(img, frame));
        if (l->depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        ++info.drawCalls;
        ++info.labels;
    }
    // The last label may have switched the depth test off.
    glEnable(GL_DEPTH_TEST);
    glBindSampler(0, 0);
}

}  // namespace eng
