#pragma once
// Inside of GLRenderer (private to engine/render).
#include <unordered_set>
#include <vector>

#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GlResources.h"
#include "engine/render/RenderSettings.h"

namespace eng {

class Camera;
class MeshRenderer;
class ParticleSystem;
class WorldLabel;
class Scene;

// What a lit draw needs from the frame: camera, light, ambient, fog.
struct LitFrame {
    glm::mat4 viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    glm::vec3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
    glm::vec3 lightDir{0, -1, 0};
    glm::vec3 lightColor{0.0f};
    glm::vec3 ambient{0.5f};
    glm::vec4 fog = NoFog();  // the shaders' fog terms, see FogTerms
    glm::vec3 fogColor{0.0f};
    float time = 0.0f;

    // What the shaders' fog takes: visibility = clamp(d * x + y, 0, 1) * 2^-k, with k = z * d,
    // squared when w is 1. Linear fog uses the first factor only, the exponential kinds the second.
    static glm::vec4 NoFog() { return {0.0f, 1.0f, 0.0f, 0.0f}; }
    static glm::vec4 FogTerms(const RenderSettings& rs);
};

// A quad smaller on screen than the image region's texels: that sampling needs mipmaps.
inline bool DrawnMinified(const DrawQuad2D& q) {
    if (!q.image) return false;
    const glm::vec2 size = q.max - q.min;
    const glm::vec2 texels = glm::abs(q.uvMax - q.uvMin) * glm::vec2(q.image->width, q.image->height);
    return size.x < texels.x * 0.99f || size.y < texels.y * 0.99f;
}

struct GLRenderer::Impl {
    gl::Program lit, litDetail, unlit, sprite, overlay;
    gl::Program* meshProgram = nullptr;  // the one of lit, litDetail and unlit in use for meshes
    gl::TextureCache textures;
    gl::MeshCache meshes;
    gl::Target scene, final, icon;
    GLuint clampSampler = 0;
    GLuint flatSampler = 0;  // the same without mipmaps
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint overlayVao = 0, overlayVbo = 0, quadEbo = 0;
    size_t quadEboQuads = 0;
    ImagePtr softDot;
    uint64_t frame = 0;
    bool ready = false;
    bool hasFrame = false;
    bool frameInWindow = false;  // the last frame went straight to the window, not into `final`
    DrawList2D windowFrame;      // and this was its overlay

    // Scratch lists reused every frame.
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> systems;
    std::vector<WorldLabel*> labels;
    std::vector<float> verts;
    std::unordered_set<uint64_t> minified;  // ids of the images the overlay draws smaller somewhere

    bool Create();
    void Destroy();
    void EnsureQuadIndices(size_t quads);  // index buffer for quads, bound to the current VAO

    // 3D pass into the bound target.
    void DrawScene(Scene& scene, const Camera& cam, float aspect, float time, const RenderSettings& rs,
                   FrameInfo& info);
    void DrawMesh(const gl::GpuMesh& gm, const glm::mat4& model, const Material& mat, const LitFrame& f,
                  FrameInfo& info);
    void DrawParticles(const LitFrame& f, FrameInfo& info);
    void DrawLabels(const LitFrame& f, FrameInfo& info);
    void SetLitFrame(const LitFrame& f);
    void SetSpriteFrame(const LitFrame& f);
    // 2D pass over the bound target.
    void DrawOverlay(const DrawList2D& list, int width, int height, FrameInfo& info);
    // The overlay alone on black into `fbo` (0: the window), as a frame without a camera shows.
    void DrawOverlayAlone(GLuint fbo, const DrawList2D& list, int width, int height, FrameInfo& info);
    // Reads a target back, rows top to bottom.
    ImagePtr Read(const gl::Target& t);
};

}  // namespace eng
