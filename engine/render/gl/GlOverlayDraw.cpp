// The 2D pass of the GL renderer: the overlay's quads in drawing order, batched
// while the texture and clip stay the same.
#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/gl/GlRendererImpl.h"

namespace eng {

namespace {

struct Batch {
    GLuint texture = 0;
    const Image* image = nullptr;  // none: the white texture
    glm::ivec4 clip{0};  // x, y, w, h in GL terms; w < 0: no clip
    size_t firstQuad = 0, quads = 0;
};

// Where a radial fill of `amount` cuts, as the overlay shader's pseudo-angle: the fraction of the
// diamond walked clockwise from the origin side. Clockwise fills keep what lies before the cut,
// counter-clockwise ones what lies after the cut at 1 - amount.
float RadialCut(float amount, bool clockwise) {
    if (clockwise && amount >= 1.0f) return 1.0f;
    const float angle = glm::two_pi<float>() * (clockwise ? amount : 1.0f - amount);
    const float x = std::sin(angle), y = std::cos(angle);
    const float t = y / std::max(std::abs(x) + std::abs(y), 1e-6f);
    const float p = x >= 0.0f ? 1.0f - t : 3.0f + t;
    return p * 0.25f;
}

glm::ivec4 ClipRect(const glm::vec4& c, int height) {
    if (c == glm::vec4(0.0f)) return {0, 0, -1, -1};
    int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    int x1 = static_cast<int>(std::ceil(c.z)), y1 = static_cast<int>(std::ceil(c.w));
    return {x0, height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void GLRenderer::Impl::DrawOverlayAlone(GLuint fbo, const DrawList2D& list, int width, int height, FrameInfo& info) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawOverlay(list, width, height, info);
}

void GLRenderer::Impl::DrawOverlay(const DrawList2D& list, int width, int height, FrameInfo& info) {
    if (list.quads.empty()) return;
    verts.clear();
    // An image drawn both at its size and smaller gets its mip chain with its first upload, not
    // from a second one that would have to paint its pixels again.
    minified.clear();
    for (const DrawQuad2D& q : list.quads)
        if (DrawnMinified(q)) minified.insert(q.image->id);
    std::vector<Batch> batches;
    size_t quadCount = 0;
    for (const DrawQuad2D& q : list.quads) {
        glm::vec2 size = q.max - q.min;
        if (size.x <= 0 || size.y <= 0 || q.color.a <= 0.0f) continue;
        // The part of the quad that stays, in its own 0..1 terms (y down).
        glm::vec2 lo(0.0f), hi(1.0f);
        float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
        glm::vec4 fill(0.0f);
        switch (q.fill) {
            case FillMethod::Horizontal:
                if (q.fillOrigin == 1) lo.x = 1.0f - amount;
                else hi.x = amount;
                break;
            case FillMethod::Vertical:
                if (q.fillOrigin == 1) hi.y = amount;
                else lo.y = 1.0f - amount;
                break;
            case FillMethod::Radial360:
                fill = {1.0f, RadialCut(amount, q.fillClockwise), static_cast<float>(((q.fillOrigin % 4) + 4) % 4),
                        q.fillClockwise ? 1.0f : 0.0f};
                break;
            case FillMethod::None:
                break;
        }
        if (q.fill != FillMethod::None && amount <= 0.0f) continue;

        glm::vec2 center = (q.min + q.max) * 0.5f;
        float rad = glm::radians(q.rotationDegrees);
        float cs = std::cos(rad), sn = std::sin(rad);
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        for (const glm::vec2& l : corners) {
            glm::vec2 d = q.min + l * size - center;
            // Positive degrees turn counter-clockwise on screen (y runs down).
            glm::vec2 p = center + glm::vec2(d.x * cs + d.y * sn, -d.x * sn + d.y * cs);
            glm::vec2 uv = glm::mix(q.uvMin, q.uvMax, l);
            verts.insert(verts.end(), {p.x, p.y, uv.x, uv.y, q.color.r, q.color.g, q.color.b, q.color.a, l.x, l.y,
                                       fill.x, fill.y, fill.z, fill.w});
        }
        GLuint tex = textures.Get(q.image, frame, q.image && minified.count(q.image->id) > 0);
        glm::ivec4 clip = ClipRect(q.clip, height);
        if (batches.empty() || batches.back().texture != tex || batches.back().clip != clip)
            batches.push_back({tex, q.image.get(), clip, quadCount, 0});
        ++batches.back().quads;
        ++quadCount;
    }
    if (!quadCount) return;
    EnsureQuadIndices(quadCount);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    overlay.Use();
    overlay.Set("uScreen", glm::vec2(width, height));
    overlay.Set("uTexture", 0);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches) {
        // Read now: a later quad of the frame may have needed the mip chain of an earlier one.
        glBindSampler(0, b.image && !textures.Mipmapped(*b.image) ? flatSampler : clampSampler);
        if (b.clip.z < 0) {
            glDisable(GL_SCISSOR_TEST);
        } else {
            if (b.clip.z == 0 || b.clip.w == 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.clip.x, b.clip.y, b.clip.z, b.clip.w);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++info.drawCalls;
    }
    info.overlayQuads = static_cast<int>(quadCount);
    info.triangles += 2 * static_cast<int>(quadCount);
    glDisable(GL_SCISSOR_TEST);
    glBindSampler(0, 0);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace eng
