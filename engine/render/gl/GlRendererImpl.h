#pragma once
// Inside of GLRenderer (private to engine/render).
#include <vector>

#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GlResources.h"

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
    glm::vec4 fog{0.0f};  // mode, start, end, density
    glm::vec3 fogColor{0.0f};
    float time = 0.0f;
};

struct GLRenderer::Impl {
    gl::Program lit, unlit, sprite, overlay;
    bool litInUse = true;  // which of lit and unlit the meshes' draws have in use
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

    // Scratch lists reused every frame.
    std::vector<MeshRenderer*> renderers;
    std::vector<ParticleSystem*> systems;
    std::vector<WorldLabel*> labels;
    std::vector<float> verts;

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
    // Reads a target back, rows top to bottom.
    ImagePtr Read(const gl::Target& t);
};

}  // namespace eng
