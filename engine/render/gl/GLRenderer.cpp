#include "engine/render/gl/GLRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/RuntimeLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRendererImpl.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/ProceduralTextures.h"

namespace eng {

namespace {
// SDL2_image (and the codecs it links: TIFF, JPEG, WebP...) is opened by the first screenshot.
#define GYRO_IMAGE_FUNCTIONS(X) X(SavePNG, IMG_SavePNG)
GYRO_RUNTIME_API(ImageApi, GYRO_IMAGE_FUNCTIONS, "libSDL2_image-2.0.so.0");
}  // namespace

bool GLRenderer::Impl::Create() {
    namespace s = gl::shaders;
    // The overlay draws the first frame (the loading screen) and shows that the context runs
    // this dialect; the scene's programs are built when the scene first draws with them.
    if (!overlay.Build("overlay", s::kOverlayVertex, s::kOverlayFragment)) return false;
    lit.BuildWhenUsed("lit", s::kLitVertex, s::kLitFragment);
    litDetail.BuildWhenUsed("lit detail", s::kLitVertex, s::kLitDetailFragment);
    unlit.BuildWhenUsed("unlit", s::kUnlitVertex, s::kUnlitFragment);
    sprite.BuildWhenUsed("sprite", s::kSpriteVertex, s::kSpriteFragment);
    glGenSamplers(1, &clampSampler);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenSamplers(1, &flatSampler);
    glSamplerParameteri(flatSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(flatSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(flatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(flatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

    // Sprites: position 3, uv 2, colour 4.
    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glGenBuffers(1, &quadEbo);
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    const int spriteSizes[3] = {3, 2, 4};
    size_t off = 0;
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, spriteSizes[a], GL_FLOAT, GL_FALSE, 9 * sizeof(float), reinterpret_cast<void*>(off));
        off += spriteSizes[a] * sizeof(float);
    }
    // Overlay: position 2, uv 2, colour 4, local 2, fill 4.
    glGenVertexArrays(1, &overlayVao);
    glGenBuffers(1, &overlayVbo);
    glBindVertexArray(overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    const int overlaySizes[5] = {2, 2, 4, 2, 4};
    off = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, overlaySizes[a], GL_FLOAT, GL_FALSE, 14 * sizeof(float), reinterpret_cast<void*>(off));
        off += overlaySizes[a] * sizeof(float);
    }
    glBindVertexArray(0);
    EnsureQuadIndices(1024);
    softDot = MakeSoftDotTexture(64);
    ready = true;
    return true;
}

void GLRenderer::Impl::EnsureQuadIndices(size_t quads) {
    if (quads <= quadEboQuads) return;
    quads = std::max(quads, quadEboQuads * 2);
    std::vector<uint32_t> idx;
    idx.reserve(quads * 6);
    for (uint32_t q = 0; q < quads; ++q) {
        uint32_t b = q * 4;  // corners in order top-left, top-right, bottom-right, bottom-left
        idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // The element buffer is shared by both quad VAOs (each recorded it when created);
    // bind it through one of them so no other VAO's element binding changes.
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadEbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
    quadEboQuads = quads;
    glBindVertexArray(0);
}

void GLRenderer::Impl::Destroy() {
    if (!ready) return;
    textures.Release();
    meshes.Release();
    scene.Release();
    final.Release();
    icon.Release();
    glDeleteSamplers(1, &clampSampler);
    glDeleteSamplers(1, &flatSampler);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteVertexArrays(1, &overlayVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteBuffers(1, &overlayVbo);
    glDeleteBuffers(1, &quadEbo);
    lit.Release();
    litDetail.Release();
    unlit.Release();
    sprite.Release();
    overlay.Release();
    ready = false;
}

ImagePtr GLRenderer::Impl::Read(const gl::Target& t) {
    if (!t.fbo) return nullptr;
    auto img = std::make_shared<Image>(t.w, t.h);
    std::vector<uint8_t> raw(img->pixels.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.w, t.h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(t.w) * 4;
    for (int y = 0; y < t.h; ++y)  // GL rows run bottom to top
        std::copy_n(raw.begin() + static_cast<ptrdiff_t>((t.h - 1 - y) * row), row,
                    img->pixels.begin() + static_cast<ptrdiff_t>(y * row));
    return img;
}

// ---- GLRenderer

GLRenderer::GLRenderer(SDL_Window* window) : impl_(std::make_unique<Impl>()), window_(window) {}

GLRenderer::~GLRenderer() { ReleaseGpu(); }

bool GLRenderer::Init() {
#ifndef __EMSCRIPTEN__  // the browser's context is WebGL 2 or none at all
    int version = epoxy_gl_version();
    if (version < 33) {
        Log::ErrorF("render: OpenGL 3.3 is needed, the context offers {}.{}", version / 10, version % 10);
        return false;
    }
#endif
    Log::InfoF("render: {} / {}", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return impl_->Create();
}

void GLRenderer::ReleaseGpu() {
    if (impl_) impl_->Destroy();
    if (window_) {  // the window goes with the context: keep its last size, forget the window
        offscreenW_ = screenWidth();
        offscreenH_ = screenHeight();
        window_ = nullptr;
    }
}

int GLRenderer::screenWidth() const {
    if (!window_) return offscreenW_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, w);
}

int GLRenderer::screenHeight() const {
    if (!window_) return offscreenH_;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return std::max(1, h);
}

void GLRenderer::SetOffscreenSize(int width, int height) {
    offscreenW_ = std::max(1, width);
    offscreenH_ = std::max(1, height);
}

void GLRenderer::Render(Engine& engine) {
    Impl& m = *impl_;
    if (!m.ready) {
        overlay_.Clear();
        return;
    }
    ++m.frame;
    info_ = {};
    // Pictures painted when shown are painted before the passes begin: a painter may draw with
    // this renderer (a model's icon), which must not happen in the middle of a pass.
    for (const DrawQuad2D& q : overlay_.quads)
        if (q.image && !q.image->realized() && m.textures.NeedsPixels(*q.image, DrawnMinified(q))) q.image->Realize();
    const int W = screenWidth(), H = screenHeight();
    Camera* cam = Camera::main();
#ifndef __EMSCRIPTEN__
    // Nothing but the overlay on a shown window (the loading screen): drawn straight into the
    // window. No offscreen target and no copy to the window, whose shader a software renderer
    // would compile before the first picture could be shown.
    if (!cam && present_ && window_) {
        m.DrawOverlayAlone(0, overlay_, W, H, info_);
        SDL_GL_SwapWindow(window_);
        m.windowFrame.quads.swap(overlay_.quads);  // kept for CaptureFrame: a window cannot be read back once shown
        m.frameInWindow = true;
        overlay_.Clear();
        FinishFrame();
        return;
    }
#endif
    m.windowFrame.Clear();
    m.frameInWindow = false;
    if (!m.final.Ensure(W, H, true)) {
        overlay_.Clear();
        return;
    }
    const bool scaled = renderWidth() != W || renderHeight() != H;
    gl::Target& target = scaled ? m.scene : m.final;
    if (scaled && !m.scene.Ensure(renderWidth(), renderHeight(), true)) {
        overlay_.Clear();
        return;
    }
    if (!scaled) m.scene.Release();

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.w, target.h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glm::vec4 bg = cam ? cam->backgroundColor : glm::vec4(0, 0, 0, 1);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam)
        m.DrawScene(engine.scene(), *cam, static_cast<float>(W) / static_cast<float>(H),
                    static_cast<float>(engine.time().time), settings_, info_);
    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.scene.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.final.fbo);
        glBlitFramebuffer(0, 0, m.scene.w, m.scene.h, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m.final.fbo);
    glViewport(0, 0, W, H);
    m.DrawOverlay(overlay_, W, H, info_);
    overlay_.Clear();

    if (present_ && window_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.final.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, W, H, 0, 0, W, H, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        SDL_GL_SwapWindow(window_);
    }
    FinishFrame();
}

void GLRenderer::FinishFrame() {
    Impl& m = *impl_;
    m.textures.Collect(m.frame);
    m.meshes.Collect(m.frame);
    info_.textures = m.textures.size();
    info_.meshes = m.meshes.size();
    m.hasFrame = true;
    ++framesRendered_;
}

ImagePtr GLRenderer::CaptureFrame() {
    Impl& m = *impl_;
    if (!m.ready || !m.hasFrame) return nullptr;
    if (m.frameInWindow) {  // drawn into the window: drawn again as the offscreen target would have it
        const int W = screenWidth(), H = screenHeight();
        if (!m.final.Ensure(W, H, true)) return nullptr;
        FrameInfo scratch;
        m.DrawOverlayAlone(m.final.fbo, m.windowFrame, W, H, scratch);
    }
    ImagePtr img = m.Read(m.final);
    if (img)
        for (size_t i = 3; i < img->pixels.size(); i += 4) img->pixels[i] = 255;  // the screen is opaque
    return img;
}

bool GLRenderer::Screenshot(const std::string& path) {
    ImagePtr img = CaptureFrame();
    if (!img) {
        Log::ErrorF("screenshot {} not written: nothing has been drawn yet", path);
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img->pixels.data(), img->width, img->height, 32,
                                                        img->width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::ErrorF("screenshot {} not written: {}", path, SDL_GetError());
        return false;
    }
    std::string why;
    const ImageApi* image = ImageApi::Open(why);
    bool ok = image && image->SavePNG(s, path.c_str()) == 0;
    if (image && !ok) why = IMG_GetError();
    if (!ok) Log::ErrorF("screenshot {} not written: {}", path, why);
    SDL_FreeSurface(s);
    return ok;
}

ImagePtr GLRenderer::RenderToImage(const Mesh& mesh, const Material& material, int width, int height,
                                   const IconView& view) {
    Impl& m = *impl_;
    width = std::clamp(width, 1, 2048);
    height = std::clamp(height, 1, 2048);
    auto out = std::make_shared<Image>(width, height);
    out->name = "icon:" + mesh.name;
    if (!m.ready) return out;
    constexpr int kSuper = 2;  // drawn at twice the size and averaged: smooth edges
    if (!m.icon.Ensure(width * kSuper, height * kSuper, true)) return out;

    // A model drawn only for its picture lets go of its buffers right after (shop icons: dozens of
    // models, each drawn once); one the scene draws too stays.
    const bool onlyForThis = !m.meshes.Has(mesh);
    const gl::GpuMesh& gm = m.meshes.Get(mesh, m.frame);
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    float halfFov = glm::radians(view.fieldOfView) * 0.5f;
    float halfFovX = std::atan(std::tan(halfFov) * aspect);
    float radius = std::max(gm.radius, 1e-3f) * view.padding;
    float distance = radius / std::sin(std::min(halfFov, halfFovX));
    glm::quat rot = EulerDegrees({view.pitchDegrees, view.yawDegrees, 0.0f});
    glm::vec3 forward = rot * glm::vec3(0, 0, 1);
    glm::vec3 eye = gm.center - forward * distance;
    glm::mat4 camWorld = glm::translate(glm::mat4(1.0f), eye) * glm::mat4_cast(rot);
    glm::mat4 viewM = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(camWorld);
    glm::mat4 proj = glm::perspective(glm::radians(view.fieldOfView), aspect, distance * 0.05f, distance + radius * 4);

    LitFrame f;
    f.viewProj = proj * viewM;
    f.cameraPos = eye;
    f.lightDir = glm::normalize(view.lightDirection);
    f.lightColor = glm::vec3(view.lightColor);
    f.ambient = glm::vec3(view.ambient);
    f.time = 0.0f;

    glBindFramebuffer(GL_FRAMEBUFFER, m.icon.fbo);
    glViewport(0, 0, m.icon.w, m.icon.h);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(view.background.r * view.background.a, view.background.g * view.background.a,
                 view.background.b * view.background.a, view.background.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    FrameInfo scratch;
    m.SetLitFrame(f);
    m.DrawMesh(gm, glm::mat4(1.0f), material, f, scratch);
    ImagePtr big = m.Read(m.icon);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (onlyForThis) m.meshes.Drop(mesh);
    if (!big) return out;
    // Average each 2x2 block (premultiplied), then back to straight alpha.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < kSuper; ++dy)
                for (int dx = 0; dx < kSuper; ++dx) {
                    const uint8_t* p = big->At(x * kSuper + dx, y * kSuper + dy);
                    for (int c = 0; c < 4; ++c) acc[c] += p[c];
                }
            uint8_t* o = out->At(x, y);
            float a = acc[3] / (kSuper * kSuper);
            o[3] = static_cast<uint8_t>(std::lround(a));
            for (int c = 0; c < 3; ++c) {
                float v = a > 0 ? acc[c] / (kSuper * kSuper) * 255.0f / a : 0.0f;
                o[c] = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
            }
        }
    }
    return out;
}

}  // namespace eng
